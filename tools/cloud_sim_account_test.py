#!/usr/bin/python3
"""Self-test of the cloud account simulator: one simulator per test, talked
to over HTTPS with a client that trusts only the test's certificates, its
clock moved on through its control lines instead of waiting."""

import base64
import hashlib
import hmac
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
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cloud_sim_account_geo  # noqa: E402

DIGEST = "a" * 32
ANN = {"UserGuid": "guid-1", "UserName": "ann lee", "Password": DIGEST,
       "Mobile": "8613912345678", "Email": "ann@x.org", "SecretTokenKey": "key-1"}
BOB = {"UserGuid": "guid-2", "UserName": "bob", "Password": "b" * 32, "Mobile": "4470000001",
       "Email": "bob@x.org", "SecretTokenKey": "key-2"}


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def token(user):
    head = b64url(b'{"alg":"HS256","typ":"JWT"}')
    body = b64url(json.dumps({"name": user["UserName"], "uGuid": user["UserGuid"]}).encode())
    text = "%s.%s.%d" % (head, body, time.time() + 300)
    mac = hmac.new(user["SecretTokenKey"].encode(), text.encode(), hashlib.sha256).digest()
    return text + "." + b64url(mac)


class Sim:
    def __init__(self, *options):
        self.dir = tempfile.mkdtemp(prefix="acct-sim-test-")
        cert, key = cloud_sim_account_geo.make_certificate(self.dir)
        os.mkdir(os.path.join(self.dir, "geo"))
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "cloud_sim_account.py"), "--tls", cert,
             key, "--geo-dir", os.path.join(self.dir, "geo")] + list(options),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.port = int(self.wait("PORT "))
        self.geo_port = int(self.wait("GEOPORT "))
        self.geo_cert = self.wait("GEOCERT ")
        self.context = ssl.create_default_context(cafile=cert)
        for user in (ANN, BOB):
            self.command("user " + json.dumps(user), "USER ")

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait(self, prefix):
        """The rest of the next line starting with prefix; earlier lines are dropped."""
        while True:
            line = self.lines.get(timeout=20)
            if line.startswith(prefix):
                return line[len(prefix):]

    def command(self, line, answer):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.wait(answer)

    def call(self, method, name, params=None, user=None, port=None, context=None):
        conn = http.client.HTTPSConnection("127.0.0.1", port or self.port,
                                           context=context or self.context, timeout=10)
        headers = {"Content-Type": "application/json"}
        if user:
            headers["Authorization"] = token(user)
        path = name if name.startswith("/") else "/API/v1/" + name
        body = None
        if method == "GET" and params:
            path += "?" + urllib.parse.urlencode(params)
        elif params is not None:
            body = json.dumps(params)
        conn.request(method, path, body, headers)
        reply = conn.getresponse()
        data = json.loads(reply.read())
        conn.close()
        return data if port is None else (reply.status, data)

    def result(self, *args, **kw):
        return self.call(*args, **kw)["Result"]

    def code_for(self, mobile, email, repeat):
        reply = self.call("POST", "VerificationCode",
                          {"MobileNum": mobile, "Email": email, "IsCheckRepeat": repeat})
        self.assert_ok(reply)
        return json.loads(self.wait("CODE "))["Code"]

    def proof_for(self, mobile, email, repeat):
        code = self.code_for(mobile, email, repeat)
        reply = self.call("GET", "VerificationCode", {"MobileNum": mobile, "Email": email,
                                                      "Code": code})
        self.assert_ok(reply)
        return reply["Data"]["VertifyResultGuid"]

    @staticmethod
    def assert_ok(reply):
        if reply.get("Result") != 0:
            raise AssertionError(reply)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class AccountSimTest(unittest.TestCase):
    def setUp(self):
        self.sim = Sim("--login-limit", "3", "--login-lock", "60")
        self.addCleanup(self.sim.close)

    def login(self, account, digest):
        return self.sim.result("POST", "Login", {"UserName": account, "Password": digest})

    def test_login_wrong_password_and_the_failure_limit(self):
        steps = [
            ("ann lee", "x" * 32, 16), ("ann lee", "x" * 32, 16),
            ("8613912345678", DIGEST, 0),  # a good login ends the count
            ("ann lee", "x" * 32, 16), ("ann@x.org", "x" * 32, 16), ("ann lee", "x" * 32, 16),
            ("ann lee", DIGEST, 16),  # locked: the right password too
            ("bob", "b" * 32, 0),  # the lock is the account's own
            ("nobody", DIGEST, 16), ("", DIGEST, 16),
        ]
        for i, (account, digest, want) in enumerate(steps):
            self.assertEqual(self.login(account, digest), want, "step %d" % i)
        self.sim.command("clock 61", "CLOCK ")
        self.assertEqual(self.login("ann lee", DIGEST), 0)

    def test_code_requests_are_checked_paced_and_logged(self):
        cases = [  # MobileNum, Email, IsCheckRepeat, Result
            ("8613912345678", "", "true", 10), ("", "ann@x.org", "true", 12),
            ("8613900000000", "ann@x.org", "true", 210), ("8613900000000", "", "false", 11),
            ("", "new@x.org", "false", 13), ("8613900000000", "new@x.org", "false", 20),
            ("", "", "true", 25), ("", "no-at", "true", 25), ("12ab34", "", "true", 137),
            ("8613912345678", "", "false", 0), ("8613900000000", "new@x.org", "true", 0),
            ("8613912345678", "", "false", 135),  # again too soon
        ]
        for mobile, email, repeat, want in cases:
            got = self.sim.result("POST", "VerificationCode",
                                  {"MobileNum": mobile, "Email": email, "IsCheckRepeat": repeat})
            self.assertEqual(got, want, (mobile, email, repeat))
        sent = json.loads(self.sim.command("codes", "CODES "))
        self.assertEqual([(c["MobileNum"], c["Email"]) for c in sent],
                         [("8613912345678", ""), ("8613900000000", "new@x.org")])
        self.assertRegex(sent[0]["Code"], "^[0-9]{6}$")
        self.sim.command("clock 30", "CLOCK ")
        self.assertEqual(self.sim.result("POST", "VerificationCode", {
            "MobileNum": "8613912345678", "Email": "", "IsCheckRepeat": "false"}), 0)
        self.sim.command('config {"code_pace": 0, "code_send": false}', "CONFIG ")
        self.assertEqual(self.sim.result("POST", "VerificationCode", {
            "MobileNum": "8613912345678", "Email": "", "IsCheckRepeat": "false"}), 17)

    def test_code_checks_and_the_proof(self):
        check = {"MobileNum": "", "Email": "new@x.org"}
        self.assertEqual(self.sim.result("GET", "VerificationCode", dict(check, Code="1")), 86)
        first = self.sim.code_for("", "new@x.org", "true")
        self.sim.command("clock 30", "CLOCK ")
        second = self.sim.code_for("", "new@x.org", "true")
        if first != second:  # a new code replaces the earlier one
            self.assertEqual(
                self.sim.result("GET", "VerificationCode", dict(check, Code=first)), 19)
        self.sim.command("clock 301", "CLOCK ")
        self.assertEqual(self.sim.result("GET", "VerificationCode", dict(check, Code=second)),
                         102)
        third = self.sim.code_for("", "new@x.org", "true")
        other = self.sim.call("GET", "VerificationCode",
                              {"MobileNum": "", "Email": "bob@x.org", "Code": third})
        self.assertEqual(other["Result"], 86)  # a code is its own pair's only
        reply = self.sim.call("GET", "VerificationCode", dict(check, Code=third))
        self.assertEqual(reply["Result"], 0)
        self.assertTrue(reply["Data"]["VertifyResultGuid"])
        self.assertEqual(self.sim.result("GET", "VerificationCode", dict(check, Code=third)), 86)

    def test_sign_up_and_password_reset(self):
        proof = self.sim.proof_for("4471234567", "", "true")
        form = {"Mobile": "4471234567", "Email": "", "VertifyResultGuid": proof,
                "CountryCode": "GB", "UserName": "", "Password": "c" * 32, "RegisterCode": ""}
        self.assertEqual(self.sim.result("POST", "Users", dict(form, VertifyResultGuid="x")), 87)
        self.assertEqual(self.sim.result("POST", "Users", dict(form, Mobile="4470000001")), 87)
        made = self.sim.call("POST", "Users", form)
        self.assertEqual(made["Result"], 0)
        record = made["Data"]
        self.assertEqual((record["Mobile"], record["CountryCode"]), ("4471234567", "GB"))
        self.assertTrue(record["UserGuid"] and record["UserName"] and record["SecretTokenKey"])
        self.assertNotIn("Password", record)
        self.assertEqual(self.sim.result("POST", "Users", form), 87)  # the proof is used up
        self.assertEqual(self.login(record["UserName"], "c" * 32), 0)

        self.assertEqual(self.sim.result("PUT", "Users/Password", {
            "Mobile": "", "Email": "nobody@x.org", "NewPwd": "d" * 32,
            "VertifyResultGuid": "x"}), 87)
        for _ in range(3):
            self.login("4471234567", "x" * 32)  # locked now
        self.sim.command("clock 30", "CLOCK ")  # past the pace of the sign-up's code
        proof = self.sim.proof_for("4471234567", "", "false")
        reset = {"Mobile": "4471234567", "Email": "", "NewPwd": "d" * 32,
                 "VertifyResultGuid": proof}
        self.assertEqual(self.sim.result("PUT", "Users/Password", dict(reset, NewPwd="")), 25)
        self.assertEqual(self.sim.result("PUT", "Users/Password", reset), 0)
        self.assertEqual(self.sim.result("PUT", "Users/Password", reset), 87)
        self.assertEqual(self.login("4471234567", "c" * 32), 16)
        self.assertEqual(self.login("4471234567", "d" * 32), 0)  # and the lock is lifted

    def test_signed_changes(self):
        cases = [  # what, body, Result
            ("wrong current password", {"Password": "x" * 32, "NewPwd": "e" * 32}, 16),
            ("password", {"Password": DIGEST, "NewPwd": "e" * 32}, 0),
            ("name of another", {"UserName": "bob"}, 14),
            ("another's phone as name", {"UserName": "4470000001"}, 14),
            ("blank name", {"UserName": "  "}, 25),
            ("name", {"UserName": "ann b"}, 0),
            ("phone without a code", {"Mobile": "4479999999", "Email": "",
                                      "VerificationCode": "1", "Flag": 0}, 86),
            ("another's e-mail", {"Mobile": "", "Email": "bob@x.org",
                                  "VerificationCode": "1", "Flag": 1}, 12),
            ("no e-mail", {"Mobile": "", "Email": "", "VerificationCode": "1", "Flag": 1}, 25),
        ]
        for what, body, want in cases:
            self.assertEqual(self.sim.result("PUT", "Users", body, user=ANN), want, what)
        self.assertEqual(self.login("ann b", "e" * 32), 0)
        self.assertEqual(self.sim.result("PUT", "Users", {"UserName": "x"}), 401)

        code = self.sim.code_for("4479999999", "", "true")
        wrong = "%06d" % ((int(code) + 1) % 10**6)
        change = {"Mobile": "4479999999", "Email": "", "VerificationCode": wrong, "Flag": 0}
        self.assertEqual(self.sim.result("PUT", "Users", change, user=ANN), 19)
        changed = self.sim.call("PUT", "Users", dict(change, VerificationCode=code), user=ANN)
        self.assertEqual((changed["Result"], changed["Data"]["Mobile"]), (0, "4479999999"))
        self.sim.command('plant {"MobileNum": "", "Email": "ann@y.org", "Code": "99"}',
                         "PLANTED")
        self.assertEqual(self.sim.result("PUT", "Users", {
            "Mobile": "", "Email": "ann@y.org", "VerificationCode": "99", "Flag": 1},
            user=ANN), 0)
        users = {u["UserGuid"]: u for u in json.loads(self.sim.command("users", "USERS "))}
        self.assertEqual((users["guid-1"]["Mobile"], users["guid-1"]["Email"]),
                         ("4479999999", "ann@y.org"))
        self.assertEqual(users["guid-2"]["Email"], "bob@x.org")

    def test_device_pages_with_what_the_devices_command_adds(self):
        cases = [("devices 3", None, None), ("devices 3 admin;viewer", "admin;viewer", None),
                 ('devices 3 {"OnlineStatus": "true"}', None, "true")]
        for line, roles, online in cases:
            self.sim.command(line, "DEVICES")
            page = self.sim.call("GET", "0/Devices", {"PageSize": 2, "CurrentPage": 2},
                                 user=ANN)["Data"]
            self.assertEqual([d["DeviceIndex"] for d in page["DeviceInfos"]], ["jq2"], line)
            self.assertEqual(page["DeviceInfos"][0].get("DeviceUser"), roles, line)
            self.assertEqual(page["DeviceInfos"][0].get("OnlineStatus"), online, line)

    def test_phone_support_per_region(self):
        self.sim.command("country GB false 44", "COUNTRY ")
        cases = [("CN", True, "86"), ("US", True, "1"), ("DE", False, "49"),
                 ("GB", False, "44"), ("ZZ", False, "")]
        for region, supported, calling in cases:
            reply = self.sim.call("GET", "VerificationCode/country", {"country_code": region})
            self.assertEqual(reply["Result"], 0)
            self.assertEqual(reply["Data"], {"SupportFlag": supported, "E164": calling}, region)

    def test_geolocation_on_its_own_port(self):
        trusting = ssl.create_default_context(cafile=self.sim.geo_cert)
        self.sim.command("geo 203.0.113.7 GB", "GEOSET ")
        cases = [("203.0.113.7", 200, "GB"), ("198.51.100.1", 200, None),
                 ("not-an-address", 400, None)]
        for address, status, region in cases:
            got, reply = self.sim.call("GET", "/json/" + address, port=self.sim.geo_port,
                                       context=trusting)
            self.assertEqual(got, status, address)
            self.assertEqual(reply.get("countryCode"), region, address)
            self.assertEqual(json.loads(self.sim.wait("GEOREQ "))["address"], address)
        self.sim.command("geo * US", "GEOSET ")
        self.sim.command("geo 203.0.113.7 -", "GEOSET ")
        for address, region in (("198.51.100.1", "US"), ("203.0.113.7", None)):
            _, reply = self.sim.call("GET", "/json/" + address, port=self.sim.geo_port,
                                     context=trusting)
            self.assertEqual(reply.get("countryCode"), region, address)
        # Not the account port's certificate: only the one it printed.
        with self.assertRaises(ssl.SSLError):
            self.sim.call("GET", "/json/1.2.3.4", port=self.sim.geo_port)


if __name__ == "__main__":
    unittest.main()
