#!/usr/bin/python3
"""Self-test of the cloud device service's scripted replies: one
--services-only simulator per test, scripted through its standard input and
asked over HTTPS with a client that trusts only the test's certificate."""

import base64
import http.client
import json
import os
import queue
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cloud_sim_account_geo  # noqa: E402

USER = "ann:" + "a" * 32
BASIC = "Basic " + base64.b64encode(USER.encode()).decode()


class Sim:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="services-sim-test-")
        cert, key = cloud_sim_account_geo.make_certificate(self.dir)
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "cloud_sim.py"), "--services-tls", cert, key,
             "--services-only", "--services-user", USER],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.port = int(self.wait("SERVICES ").split()[0])
        self.context = ssl.create_default_context(cafile=cert)
        self.context.check_hostname = False

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait(self, prefix):
        while True:
            line = self.lines.get(timeout=10)
            if line.startswith(prefix):
                return line[len(prefix):]

    def say(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        while True:
            answer = self.lines.get(timeout=10)
            if answer in ("OK", "ERR"):
                return answer

    def ask(self, method, path, body=None, auth=BASIC):
        conn = http.client.HTTPSConnection("127.0.0.1", self.port, context=self.context,
                                           timeout=10)
        headers = {"Authorization": auth} if auth else {}
        data = None
        if body is not None:
            data = json.dumps(body)
            headers["Content-Type"] = "application/json"
        conn.request(method, "/" + path, data, headers)
        reply = json.loads(conn.getresponse().read())
        conn.close()
        return reply

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def command(t, **fields):
    body = {"u": "ann", "p": "a" * 32, "t": t}
    body.update(fields)
    return body


class ScriptedReplies(unittest.TestCase):
    def setUp(self):
        self.sim = Sim()

    def tearDown(self):
        self.sim.close()

    def test_once_answers_one_request_and_always_every_one(self):
        cases = [
            ("Register", lambda: self.sim.ask("POST", "v2/s", command("Register", sn="S1"))),
            ("v2/m", lambda: self.sim.ask("GET", "v2/m/jq-S1")),
            ("ShareCancel", lambda: self.sim.ask("POST", "v2/s", command("ShareCancel"))),
            ("ShareCancelV2", lambda: self.sim.ask("POST", "v4/s", command("ShareCancelV2"))),
            ("Cancelbinding", lambda: self.sim.ask("POST", "v2/s", command("Cancelbinding"))),
            ("Getdevpwd", lambda: self.sim.ask("POST", "v2/s", command("Getdevpwd", pc="SN"))),
            ("AlarmSet", lambda: self.sim.ask("POST", "v2/s", command("AlarmSet", mi="m", sn="S1",
                                                                      af="true"))),
            ("AlarmSetDetail", lambda: self.sim.ask("POST", "v2/s",
                                                    command("AlarmSetDetail", sn="S1"))),
            ("netdelay", lambda: self.sim.ask("GET", "v2/netdelay/S1")),
            ("nettest", lambda: self.sim.ask("POST", "v2/nettest", command("nettest"))),
            ("nettest-result", lambda: self.sim.ask("GET", "v2/nettest/tid-1")),
        ]
        for op, ask in cases:
            with self.subTest(op=op):
                normal = ask()
                self.assertEqual(self.sim.say("script %s once 30 {\"x\": 1}" % op), "OK")
                self.assertEqual(ask(), {"result": 30, "description": "scripted",
                                         "data": {"x": 1}})
                self.assertEqual(ask(), normal)
                self.assertEqual(self.sim.say("script %s always 36" % op), "OK")
                self.assertEqual(ask()["result"], 36)
                self.assertEqual(ask()["result"], 36)
                self.assertEqual(self.sim.say("script %s always 37" % op), "OK")
                self.assertEqual(ask()["result"], 37)
                self.assertEqual(self.sim.say("unscript " + op), "OK")
                self.assertEqual(ask(), normal)

    def test_an_empty_list_and_bad_lines(self):
        self.assertEqual(self.sim.say("script v2/m once 0 []"), "OK")
        self.assertEqual(self.sim.ask("GET", "v2/m/jq-S1")["data"], [])
        self.assertEqual(self.sim.say("script Nothing once 0"), "ERR")
        self.assertEqual(self.sim.say("script v2/m sometimes 0"), "ERR")
        self.assertEqual(self.sim.say("script v2/m once zero"), "ERR")

    def test_credentials_are_still_checked_first(self):
        self.sim.say("script netdelay always 0 {\"delay\": \"1\"}")
        self.assertEqual(self.sim.ask("GET", "v2/netdelay/S1", auth="Basic eDp5")["result"], 2)

    def test_the_result_poll_counts_what_arrived_in_the_file(self):
        path = os.path.join(self.sim.dir, "burst")
        self.assertEqual(self.sim.say("sizefile " + path), "OK")
        cases = [(0, "0", "0"), (1440 * 2880, "8000", "8000"), (1440 * 3600, "10000", "10000"),
                 (1440 * 3600 + 99, "10000", "10000"), (1000, "2", "0"), (1440 * 3599, "9997", "9997")]
        for size, sizeper, numper in cases:
            with open(path, "wb") as f:
                f.write(b"\0" * size)
            data = self.sim.ask("GET", "v2/nettest/tid-1")["data"]
            self.assertEqual((data["sizeper"], data["numper"]), (sizeper, numper), size)
        os.remove(path)
        self.assertEqual(self.sim.ask("GET", "v2/nettest/tid-1")["data"]["sizeper"], "0")
        self.sim.say("sizefile -")
        self.assertEqual(self.sim.ask("GET", "v2/nettest/tid-1")["data"]["sizeper"], "50")


class AlarmSettings(unittest.TestCase):
    def setUp(self):
        self.sim = Sim()

    def tearDown(self):
        self.sim.close()

    def test_switches_are_logged_per_phone_and_device(self):
        for mi, sn, af in (("tok-a", "S1", "true"), ("", "S2", "false")):
            self.assertEqual(self.sim.ask("POST", "v2/s", command("AlarmSet", mi=mi, sn=sn,
                                                                  af=af))["result"], 0)
            self.assertEqual(json.loads(self.sim.wait("ALARMSET ")),
                             {"mi": mi, "sn": sn, "af": af})
        bad = self.sim.ask("POST", "v2/s", command("AlarmSet", mi="m", sn="S1", af="yes"))
        self.assertEqual(bad["result"], 1)

    def test_details_are_answered_by_v4_a(self):
        self.assertEqual(self.sim.ask("GET", "v4/a")["data"], [])
        self.sim.ask("POST", "v2/s", command("AlarmSetDetail", sn="S1", at="1;3", ac="0;2",
                                             tz="+480", tb="all", wk="1;2"))
        self.sim.ask("POST", "v2/s", command("AlarmSetDetail", sn="S2", at="", ac="all",
                                             tz="all", tb="all", wk="all"))
        everything = self.sim.ask("GET", "v4/a")["data"]
        self.assertEqual([r["sn"] for r in everything], ["S1", "S2"])
        self.assertEqual(everything[0], {"sn": "S1", "n": "jq-S1", "at": "1;3", "ac": "0;2",
                                         "tz": "+480", "tb": "all", "wk": "1;2"})
        self.assertEqual(everything[1]["at"], "all")
        self.assertEqual(self.sim.ask("GET", "v4/a/jq-S2")["data"], [everything[1]])
        self.assertEqual(self.sim.ask("GET", "v4/a/jq-none")["data"], [])


if __name__ == "__main__":
    unittest.main()
