#!/usr/bin/python3
"""Self-test of the cloud device service's share store: two accounts of one
region and one of another, a device of the first with two roles; shares,
withdrawals, share QR codes and their scanning, scripted failures and the
count of requests in flight, asked over HTTPS like the app asks."""

import base64
import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cloud_sim_services_test as base  # noqa: E402

DIGEST = "a" * 32


def basic(name):
    return "Basic " + base64.b64encode(("%s:%s" % (name, DIGEST)).encode()).decode()


class StoreSim(base.Sim):
    """The service-only simulator with three accounts and the store set up."""

    def __init__(self):
        self.dir = base.tempfile.mkdtemp(prefix="share-store-test-")
        cert, key = base.cloud_sim_account_geo.make_certificate(self.dir)
        users = []
        for name in ("ann", "bob", "cat"):
            users += ["--services-user", "%s:%s" % (name, DIGEST)]
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "cloud_sim.py"), "--services-tls", cert, key,
             "--services-only"] + users,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = base.queue.Queue()
        base.threading.Thread(target=self._read, daemon=True).start()
        self.port = int(self.wait("SERVICES ").split()[0])
        self.context = base.ssl.create_default_context(cafile=cert)
        self.context.check_hostname = False
        for line in ("share-account ann eu", "share-account bob eu 13800000001 b@x",
                     "share-account cat us - c@x", "share-device jq-1 ann Gate admin;viewer"):
            assert self.say(line) == "OK", line

    def cmd(self, who, t, path="v2/s", **fields):
        body = {"u": who, "p": DIGEST, "t": t}
        body.update(fields)
        return self.ask("POST", path, body, auth=None)

    def get(self, who, path):
        return self.ask("GET", path, auth=basic(who))

    def dump(self):
        self.proc.stdin.write("share-dump\n")
        self.proc.stdin.flush()
        data = json.loads(self.wait("SHARESTORE "))
        self.wait("OK")
        return data


def func_sc(ch=2, sp="1;0;1;0;0;0", sdt="3600"):
    return [{"sdt": sdt, "ch": str(ch), "sd": "", "sp": sp, "chn": "Yard"}]


class ShareStore(unittest.TestCase):
    def setUp(self):
        self.sim = StoreSim()

    def tearDown(self):
        self.sim.close()

    def test_role_share_answers_ok_or_pok_with_reasons(self):
        cases = [
            ("bob", "Ok", []),
            ("bob;nobody", "POk", [{"su": "nobody", "fr": 15}]),
            ("ann", "POk", [{"su": "ann", "fr": 24}]),
            ("cat;bob", "POk", [{"su": "cat", "fr": 42}]),
        ]
        for st, description, data in cases:
            with self.subTest(st=st):
                r = self.sim.cmd("ann", "ShareSet", n="jq-1", st=st, sdt="2592000", du="viewer", sd="")
                self.assertEqual((r["result"], r["description"], r["data"]),
                                 (0, description, data))
        listed = self.sim.get("ann", "v2/p")["data"]
        self.assertEqual([(e["stu"], e["du"], e["stm"]) for e in listed],
                         [("bob", "viewer", "13800000001")])
        self.assertIn(".", listed[0]["dt"])
        self.assertAlmostEqual(float(listed[0]["dt"]), 2592000, delta=30)
        self.assertIn(".", listed[0]["ct"])

    def test_share_commands_refuse_bad_fields_and_foreign_devices(self):
        cases = [
            ("ShareSet", "v2/s", dict(st="bob", sdt="0", du="viewer"), 25),
            ("ShareSet", "v2/s", dict(st="bob", sdt="60", du="king"), 25),
            ("ShareSetV2", "v4/s", dict(st="bob", sc=func_sc(sp="1;2")), 25),
            ("ShareSetV2", "v4/s", dict(st="bob", sc="nope"), 25),
            ("ShareSetV2", "v4/s", dict(st="bob", sc=func_sc(sdt="x")), 25),
        ]
        for t, path, fields, result in cases:
            with self.subTest(t=t, fields=fields):
                self.assertEqual(self.sim.cmd("ann", t, path, n="jq-1", **fields)["result"],
                                 result)
        r = self.sim.cmd("bob", "ShareSet", n="jq-1", st="cat", sdt="60", du="viewer")
        self.assertEqual(r["result"], 31)

    def test_function_share_lists_change_and_withdraw(self):
        r = self.sim.cmd("ann", "ShareSetV2", "v4/s", n="jq-1", st=["bob"], sc=func_sc())
        self.assertEqual(r["description"], "Ok")
        entry = self.sim.get("ann", "v4/p/jq-1")["data"][0]
        self.assertEqual((entry["n"], entry["n2"]), ("jq-1", "Gate"))
        self.assertEqual([(s["stu"], s["ch"], s["sp"], s["chn"]) for s in entry["sr"]],
                         [("bob", 2, "1;0;1;0;0;0", "Yard")])
        # A second share of the same channel to the same target replaces it.
        self.sim.cmd("ann", "ShareSetV2", "v4/s", n="jq-1", st="bob", sc=func_sc(sdt="60"))
        sr = self.sim.get("ann", "v4/p")["data"][0]["sr"]
        self.assertEqual(len(sr), 1)
        self.assertLess(float(sr[0]["sdt"]), 61)
        # Another channel stays when channel 2 is withdrawn.
        self.sim.cmd("ann", "ShareSetV2", "v4/s", n="jq-1", st="bob", sc=func_sc(ch=3))
        r = self.sim.cmd("ann", "ShareCancelV2", "v4/s", of="true", n="jq-1", ch=2, st=["bob"])
        self.assertEqual(r["result"], 0)
        self.assertEqual([s["ch"] for s in self.sim.dump()["func"]], [3])
        # The target gives up its own share without naming itself.
        self.sim.cmd("bob", "ShareCancelV2", "v4/s", of="false", n="jq-1", ch=3)
        self.assertEqual(self.sim.dump()["func"], [])
        self.assertEqual(self.sim.get("ann", "v4/p")["data"], [])

    def test_qr_code_created_listed_scanned_and_deleted(self):
        cp = hashlib.md5(b"pw-1").hexdigest()
        bad = [dict(du="viewer", sdt="60", cp="plain"), dict(du="king", sdt="60", cp=cp),
               dict(du="viewer", sdt="-1", cp=cp)]
        for fields in bad:
            with self.subTest(fields=fields):
                self.assertEqual(self.sim.cmd("ann", "CreateQRCode", n="jq-1", sd="", cover="1",
                                              **fields)["result"], 25)
        r = self.sim.cmd("ann", "CreateQRCode", n="jq-1", du="viewer", sdt="600", sd="", cp=cp,
                         cover="1")
        qrid = r["data"]["qrid"]
        self.assertRegex(qrid, r"^[A-Za-z0-9]{8}$")
        listed = self.sim.get("ann", "v2/q")["data"]
        self.assertEqual([(q["qrid"], q["n"], q["du"]) for q in listed], [(qrid, "jq-1", "viewer")])
        self.assertNotIn("cp", listed[0])
        self.assertEqual(self.sim.get("bob", "v2/q")["data"], [])
        # Scanning: wrong digest, unknown code, the owner, then the right one.
        self.assertEqual(self.sim.cmd("bob", "ShareSetAPP", qrid=qrid, cp=DIGEST)["result"], 16)
        self.assertEqual(self.sim.cmd("bob", "ShareSetAPP", qrid="nocode00", cp=cp)["result"], 28)
        self.assertEqual(self.sim.cmd("ann", "ShareSetAPP", qrid=qrid, cp=cp)["result"], 24)
        self.assertEqual(self.sim.get("bob", "v2/m")["data"], [])
        self.assertEqual(self.sim.cmd("bob", "ShareSetAPP", qrid=qrid, cp=cp)["result"], 0)
        devices = self.sim.get("bob", "v2/m")["data"]
        self.assertEqual([(d["n"], d["sf"], d["du"]) for d in devices], [("jq-1", "true", "viewer")])
        self.assertEqual([e["stu"] for e in self.sim.get("ann", "v2/p")["data"]], ["bob"])
        # Deleting: one scripted refusal, one foreign code, one deleted.
        second = self.sim.cmd("ann", "CreateQRCode", n="jq-1", du="admin", sdt="600", sd="", cp=cp,
                              cover="1")["data"]["qrid"]
        self.assertEqual(self.sim.say("share-fail DeleteQRCode %s once 1" % second), "OK")
        r = self.sim.cmd("ann", "DeleteQRCode", qrid="%s;%s;zzzzzzzz" % (qrid, second))
        self.assertEqual(r["data"], [{"qrid": qrid, "fr": 0}, {"qrid": second, "fr": 1},
                                     {"qrid": "zzzzzzzz", "fr": 28}])
        self.assertEqual(list(self.sim.dump()["codes"]), [second])

    def test_scripted_failure_names_one_target_and_in_flight_is_counted(self):
        for target in ("bob", "cat", "dan"):
            self.sim.say("share-account %s eu" % target)
        self.sim.cmd("ann", "ShareSetV2", "v4/s", n="jq-1", st="bob;cat;dan", sc=func_sc())
        self.assertEqual(self.sim.say("share-fail ShareCancelV2 cat once 18"), "OK")
        self.assertEqual(self.sim.say("share-delay 300"), "OK")
        self.assertEqual(self.sim.say("share-stats-reset"), "OK")
        with concurrent.futures.ThreadPoolExecutor(3) as pool:
            results = dict(pool.map(lambda t: (t, self.sim.cmd(
                "ann", "ShareCancelV2", "v4/s", of="true", n="jq-1", ch=2, st=[t])["result"]),
                ("bob", "cat", "dan")))
        self.assertEqual(results, {"bob": 0, "cat": 18, "dan": 0})
        dump = self.sim.dump()
        self.assertEqual([s["stu"] for s in dump["func"]], ["cat"])
        self.assertEqual(dump["counts"], {"ShareCancelV2": 3})
        self.assertGreaterEqual(dump["max_in_flight"], 2)
        self.assertEqual(dump["in_flight"], 0)

    def test_whole_command_failure_and_lists_of_unknown_accounts_unchanged(self):
        self.assertEqual(self.sim.say("share-fail v4/p * once 1"), "OK")
        self.assertEqual(self.sim.get("ann", "v4/p")["result"], 1)
        self.assertEqual(self.sim.get("ann", "v4/p")["result"], 0)
        self.assertEqual(self.sim.say("share-fail v2/q bogus"), "ERR")

    def test_scripted_answer_names_the_refusal_in_words_once(self):
        self.assertEqual(self.sim.say("share-answer ShareSet Refused"), "OK")
        r = self.sim.cmd("ann", "ShareSet", n="jq-1", st="bob", sdt="60", du="viewer")
        self.assertEqual((r["result"], r["description"], "data" in r), (0, "Refused", False))
        r = self.sim.cmd("ann", "ShareSet", n="jq-1", st="bob", sdt="60", du="viewer")
        self.assertEqual(r["description"], "Ok")
        self.assertEqual(self.sim.say("share-answer Nope Refused"), "ERR")


if __name__ == "__main__":
    unittest.main()
