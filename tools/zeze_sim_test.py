#!/usr/bin/python3
"""Self-test of the ZEZE device simulator: starts it on a free port and talks
to it with the curl command-line client and with hand-built requests."""

import base64
import hashlib
import http.client
import json
import os
import re
import signal
import socket
import subprocess
import sys
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
SIM = os.path.join(HERE, "zeze_sim.py")
# An unrouted path: the default envelope.
INFO = "/ZEZE/V1.0/System/Unrouted"


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


class SimTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.proc = subprocess.Popen(["/usr/bin/python3", SIM, "--port", "0"],
                                    stdout=subprocess.PIPE, text=True)
        line = cls.proc.stdout.readline()
        m = re.fullmatch(r"PORT (\d+)\n", line)
        if not m:
            cls.proc.kill()
            raise RuntimeError("simulator did not start: %r" % line)
        cls.port = int(m.group(1))

    @classmethod
    def tearDownClass(cls):
        cls.proc.send_signal(signal.SIGTERM)
        try:
            rc = cls.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            cls.proc.kill()
            raise
        cls.proc.stdout.close()
        if rc != 0:
            raise RuntimeError("simulator exit code %d" % rc)

    def setUp(self):
        self.assertEqual(self.request("POST", "/__sim/reset")[0], 200)

    # -- helpers --------------------------------------------------------------

    def request(self, method, target, body=None, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request(method, target, body=body, headers=headers or {})
            resp = conn.getresponse()
            return resp.status, resp.getheaders(), resp.read().decode()
        finally:
            conn.close()

    def config(self, **settings):
        status, _, _ = self.request("PUT", "/__sim/config", json.dumps(settings))
        self.assertEqual(status, 200)

    def log(self):
        return json.loads(self.request("GET", "/__sim/log")[2])

    def curl(self, *args):
        out = subprocess.run(["curl", "-s", "-w", "\n%{http_code}", *args],
                             capture_output=True, text=True, timeout=20, check=True).stdout
        body, _, code = out.rpartition("\n")
        return int(code), body

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def challenge(self, target=INFO, method="GET"):
        status, headers, _ = self.request(method, target)
        self.assertEqual(status, 401)
        line = [v for k, v in headers if k == "WWW-Authenticate"][0]
        return dict(re.findall(r'(\w+)="([^"]*)"', line)), line

    @staticmethod
    def digest_line(method, uri, nonce, qop, password="admin123", realm="ZEZE Device"):
        # Built the way the SDK builds it: nc always 00000001, qop unquoted.
        ha1 = md5("admin:%s:%s" % (realm, password))
        ha2 = md5("%s:%s" % (method, uri))
        if qop:
            cnonce = "0123456789abcdef0123"
            resp = md5("%s:%s:00000001:%s:%s:%s" % (ha1, nonce, cnonce, qop, ha2))
            return ('Digest username="admin", realm="%s", nonce="%s", uri="%s", response="%s", '
                    'qop=%s, nc=00000001, cnonce="%s"' % (realm, nonce, uri, resp, qop, cnonce))
        resp = md5("%s:%s:%s" % (ha1, nonce, ha2))
        return ('Digest username="admin", realm="%s", nonce="%s", uri="%s", response="%s"'
                % (realm, nonce, uri, resp))

    # -- tests ----------------------------------------------------------------

    def test_default_envelope_with_curl_digest(self):
        code, body = self.curl("--digest", "-u", "admin:admin123", self.url(INFO + "?a=1"))
        self.assertEqual(code, 200)
        self.assertEqual(json.loads(body), {"Response": {
            "ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": {}}})
        entries = self.log()
        self.assertEqual(len(entries), 2)
        self.assertNotIn("Authorization", entries[0]["headers"])
        self.assertTrue(entries[1]["headers"]["Authorization"].startswith("Digest "))
        self.assertEqual(entries[1]["path"], INFO)
        self.assertEqual(entries[1]["query"], "a=1")

    def test_curl_digest_post_body_and_opaque(self):
        self.config(opaque="0paque")
        code, _ = self.curl("--digest", "-u", "admin:admin123", "-X", "PUT",
                            "-H", "Content-Type: application/json",
                            "-d", '{"Name":"cam"}', self.url("/ZEZE/V1.0/System/Name"))
        self.assertEqual(code, 200)
        entry = self.log()[-1]
        self.assertEqual(entry["method"], "PUT")
        self.assertEqual(entry["body"], '{"Name":"cam"}')

    def lock(self):
        return json.loads(self.request("GET", "/__sim/lock")[2])

    def test_wrong_password_refused(self):
        code, _ = self.curl("--digest", "-u", "admin:nope", self.url(INFO))
        self.assertEqual(code, 401)
        # one refused answer, one try of the account; challenges and stale
        # nonces cost none
        self.assertEqual(self.lock(), {"refused": 1, "remain": 4, "locked": 0})
        params, _ = self.challenge()
        self.request("GET", INFO, headers={
            "Authorization": self.digest_line("GET", INFO, "feedbeef", "auth")})
        self.assertEqual(self.curl("--digest", "-u", "admin:admin123", self.url(INFO))[0], 200)
        self.assertEqual(self.lock()["refused"], 1)
        # any path counts, the session login answers with what is left
        self.request("GET", "/ZEZE/V1.1/System/Security/RSA", headers={
            "Authorization": self.digest_line("GET", "/ZEZE/V1.1/System/Security/RSA",
                                              params["nonce"], "auth", password="nope")})
        self.assertEqual(self.lock(), {"refused": 2, "remain": 3, "locked": 0})

    def test_sdk_style_digest_and_cached_nonce(self):
        params, _ = self.challenge()
        nonce = params["nonce"]
        for _ in range(3):  # the same nonce, nc 00000001 each time
            status, _, _ = self.request("GET", INFO, headers={
                "Authorization": self.digest_line("GET", INFO, nonce, params["qop"])})
            self.assertEqual(status, 200)
        # uri of another resource, or an unknown nonce
        status, _, _ = self.request("GET", INFO, headers={
            "Authorization": self.digest_line("GET", "/ZEZE/other", nonce, "auth")})
        self.assertEqual(status, 401)
        status, headers, _ = self.request("GET", INFO, headers={
            "Authorization": self.digest_line("GET", INFO, "feedbeef", "auth")})
        self.assertEqual(status, 401)
        self.assertIn("stale=true", dict(headers)["WWW-Authenticate"])

    def test_qop_list_rfc2069_and_opaque(self):
        self.config(qop="auth,auth-int")
        params, _ = self.challenge()
        self.assertEqual(params["qop"], "auth,auth-int")
        status, _, _ = self.request("GET", INFO, headers={
            "Authorization": self.digest_line("GET", INFO, params["nonce"], "auth,auth-int")})
        self.assertEqual(status, 200)

        self.config(qop="")
        params, line = self.challenge()
        self.assertNotIn("qop", line)
        status, _, _ = self.request("GET", INFO, headers={
            "Authorization": self.digest_line("GET", INFO, params["nonce"], "")})
        self.assertEqual(status, 200)

        self.config(qop="auth", opaque="xyz")
        params, _ = self.challenge()
        self.assertEqual(params["opaque"], "xyz")
        plain = self.digest_line("GET", INFO, params["nonce"], "auth")
        self.assertEqual(self.request("GET", INFO, headers={"Authorization": plain})[0], 401)
        self.assertEqual(self.request("GET", INFO, headers={
            "Authorization": plain + ', opaque="xyz"'})[0], 200)

    def test_stale_every_rotate_and_nonce_len(self):
        self.config(stale_every=2, nonce_len=80)
        params, _ = self.challenge()
        self.assertEqual(len(params["nonce"]), 80)
        auth = {"Authorization": self.digest_line("GET", INFO, params["nonce"], "auth")}
        self.assertEqual(self.request("GET", INFO, headers=auth)[0], 200)
        status, headers, _ = self.request("GET", INFO, headers=auth)
        self.assertEqual(status, 401)
        self.assertIn("stale=true", dict(headers)["WWW-Authenticate"])

        self.config(stale_every=0, rotate_nonce=True)
        params, _ = self.challenge()
        auth = {"Authorization": self.digest_line("GET", INFO, params["nonce"], "auth")}
        self.assertEqual(self.request("GET", INFO, headers=auth)[0], 200)
        self.assertEqual(self.request("GET", INFO, headers=auth)[0], 401)

    def test_basic_mode(self):
        self.config(auth="basic")
        _, line = self.challenge()
        self.assertTrue(line.startswith("Basic "))
        self.assertEqual(self.curl("--basic", "-u", "admin:admin123", self.url(INFO))[0], 200)
        self.assertEqual(self.curl("--basic", "-u", "admin:wrong", self.url(INFO))[0], 401)
        self.assertEqual(self.lock()["refused"], 1)

    def test_unknown_scheme_and_none(self):
        self.config(auth="unknown")
        _, line = self.challenge()
        self.assertNotIn("Digest", line)
        self.assertNotIn("Basic", line)
        self.assertEqual(self.curl("--anyauth", "-u", "admin:admin123", self.url(INFO))[0], 401)
        self.config(auth="none")
        self.assertEqual(self.request("GET", INFO)[0], 200)

    def test_routes(self):
        self.config(auth="none", routes={
            "GET " + INFO: {"status": 500, "body": "raw text", "headers": {"X-Test": "1"}},
            "POST /ZEZE/j": {"json": {"Response": {"StatusCode": 60068, "Data": {}}}},
        })
        status, headers, body = self.request("GET", INFO + "?q=1")
        self.assertEqual((status, body, dict(headers)["X-Test"]), (500, "raw text", "1"))
        status, _, body = self.request("POST", "/ZEZE/j", body="{}")
        self.assertEqual(json.loads(body)["Response"]["StatusCode"], 60068)
        self.assertEqual(self.request("GET", "/elsewhere")[0], 404)
        # routes merge one by one; null removes one
        self.config(routes={"POST /ZEZE/j": None, "DELETE /ZEZE/d": {"drop": True}})
        self.assertEqual(self.request("GET", INFO)[0], 500)
        self.assertEqual(self.request("POST", "/ZEZE/j")[0], 200)
        with self.assertRaises((http.client.HTTPException, ConnectionError)):
            self.request("DELETE", "/ZEZE/d")

    def test_log_and_reset(self):
        self.config(auth="none")
        self.request("POST", "/ZEZE/a?x=2", body='{"k":1}',
                     headers={"Content-Type": "application/json"})
        entries = self.log()
        self.assertEqual(len(entries), 1)
        e = entries[0]
        self.assertEqual((e["method"], e["path"], e["query"], e["body"]),
                         ("POST", "/ZEZE/a", "x=2", '{"k":1}'))
        self.assertEqual(e["headers"]["Content-Type"], "application/json")
        self.request("POST", "/__sim/reset")
        self.assertEqual(self.log(), [])
        self.assertEqual(self.request("GET", INFO)[0], 401)

    # -- built-in device endpoints ------------------------------------------

    def authed(self, method, path, body=None, password="admin123"):
        params, _ = self.challenge(path, method)
        return self.request(method, path, body=body, headers={
            "Authorization": self.digest_line(method, path, params["nonce"], params["qop"],
                                              password)})

    def test_session_login_keepalive_and_lock_counters(self):
        login = "/ZEZE/V1.0/System/Security/Login"
        # A nonce-only Authorization (the SDK's first login request) is challenged.
        status, _, _ = self.request("PUT", login, headers={"Authorization": 'Digest nonce="ab"'})
        self.assertEqual(status, 401)
        status, _, body = self.authed("PUT", login, "{}")
        self.assertEqual((status, json.loads(body)["Response"]["Data"]), (200, {"Session": 1001}))
        for fail in (11211, 3, 11201):
            self.config(login={"fail_status": fail, "remain_lock_times": 3,
                               "remain_unlock_time": 60})
            for remain in (2, 1, 0, 0):
                status, _, body = self.authed("PUT", login, "{}", password="wrong")
                resp = json.loads(body)["Response"]
                self.assertEqual((status, resp["StatusCode"], resp["Data"]),
                                 (200, fail, {"RemainLockTimes": remain,
                                              "RemainUnlockTime": 60}))
            self.authed("PUT", login, "{}")  # a success starts the count again
        # other paths keep refusing a wrong password with a challenge
        self.assertEqual(self.authed("GET", INFO, password="wrong")[0], 401)
        status, _, body = self.authed("PUT", "/ZEZE/V1.0/System/Security/KeepAlive")
        self.assertEqual(json.loads(body)["Response"]["Data"], {"DeviceStatusCode": "0"})
        self.config(device_status=None)
        status, _, body = self.authed("PUT", "/ZEZE/V1.0/System/Security/KeepAlive")
        self.assertEqual(json.loads(body)["Response"]["Data"], {})

    def test_last_try_locks_the_account(self):
        login = "/ZEZE/V1.0/System/Security/Login"
        self.config(login={"session": 1001, "fail_status": 11211, "remain_lock_times": 2,
                           "remain_unlock_time": 0, "lock_seconds": 600})

        def answer(password):
            status, _, body = self.authed("PUT", login, "{}", password=password)
            resp = json.loads(body)["Response"]
            return status, resp["StatusCode"], resp["Data"]

        self.assertEqual(answer("wrong"),
                         (200, 11211, {"RemainLockTimes": 1, "RemainUnlockTime": 0}))
        self.assertEqual(self.lock()["locked"], 0)
        # the last try locks: the lock's time comes with the refusal
        status, fail, data = answer("wrong")
        self.assertEqual((status, fail, data["RemainLockTimes"]), (200, 11211, 0))
        self.assertTrue(590 <= data["RemainUnlockTime"] <= 600, data)
        # locked, the right password is refused too, and costs no try
        status, fail, data = answer("admin123")
        self.assertEqual((status, fail, data["RemainLockTimes"]), (200, 11211, 0))
        self.assertGreater(data["RemainUnlockTime"], 0)
        state = self.lock()
        self.assertEqual((state["refused"], state["remain"]), (2, 0))
        self.assertGreater(state["locked"], 0)

    def test_keepalive_script(self):
        keepalive = "/ZEZE/V1.0/System/Security/KeepAlive"
        self.config(keepalive=[{"device_status": "7"}, {"response_code": 5},
                               {"status_code": 11213}])
        got = []
        for _ in range(4):
            resp = json.loads(self.authed("PUT", keepalive)[2])["Response"]
            got.append((resp["ResponseCode"], resp["StatusCode"], resp["Data"]))
        self.assertEqual(got, [(0, 0, {"DeviceStatusCode": "7"}),
                               (5, 0, {"DeviceStatusCode": "0"}),
                               (0, 11213, {"DeviceStatusCode": "0"}),
                               (0, 0, {"DeviceStatusCode": "0"})])

    def test_rsa_key_and_secret_fields(self):
        from cryptography.hazmat.primitives.asymmetric import padding, rsa
        v10 = json.loads(self.authed("GET", "/ZEZE/V1.0/System/Security/RSA")[2])
        v11 = json.loads(self.authed("GET", "/ZEZE/V1.1/System/Security/RSA")[2])
        d10, d11 = v10["Response"]["Data"], v11["Response"]["Data"]
        self.assertEqual((d10["RSAPublicKeyE"], d11["RSAPublicKeyE"]), ("65537", "10001"))
        self.assertEqual(d10["RSAPublicKeyN"], d11["RSAPublicKeyN"])
        self.assertEqual(len(d11["RSAPublicKeyN"]), 256)
        key = rsa.RSAPublicNumbers(65537, int(d11["RSAPublicKeyN"], 16)).public_key()
        coded = base64.b64encode(key.encrypt(b"s3cret", padding.PKCS1v15())).decode()
        status, _, body = self.request("POST", "/__sim/decrypt", json.dumps({"cipher": coded}))
        self.assertEqual((status, json.loads(body)), (200, {"plain": "s3cret"}))
        self.assertEqual(self.request("POST", "/__sim/decrypt", '{"cipher":"AAAA"}')[0], 400)
        # secret fields: refused with 60068 unless they decrypt
        self.config(rsa_fields={"PUT /ZEZE/V1.0/Security/Users": ["PIN"]})
        path = "/ZEZE/V1.0/Security/Users"
        for pin, want in (("", 60068), ("bad", 60068), (coded, 0)):
            body = self.authed("PUT", path, json.dumps({"PIN": pin}))[2]
            self.assertEqual(json.loads(body)["Response"]["StatusCode"], want)
        self.assertEqual(self.log()[-1]["decrypted"], {"PIN": "s3cret"})
        # a new key: the old cipher no longer decrypts; V1.1 can be switched off
        self.request("POST", "/__sim/rekey")
        body = self.authed("PUT", path, json.dumps({"PIN": coded}))[2]
        self.assertEqual(json.loads(body)["Response"]["StatusCode"], 60068)
        self.config(rsa_v11=False)
        self.assertEqual(self.authed("GET", "/ZEZE/V1.1/System/Security/RSA")[0], 404)

    def test_nat_out_address(self):
        path = "/ZEZE/V1.0/Network/NATOutAddress"
        data = json.loads(self.authed("GET", path)[2])["Response"]["Data"]
        self.assertEqual(data, {"IPAddress": "203.0.113.7"})
        self.config(nat_ip=None)
        self.assertEqual(json.loads(self.authed("GET", path)[2])["Response"]["Data"], {})

    def data(self, method, path, body=None):
        status, _, text = self.authed(method, path, body)
        self.assertEqual(status, 200, text)
        return json.loads(text)["Response"]["Data"]

    def test_live_url_rsa_plain_and_refusal(self):
        from cryptography.hazmat.primitives.asymmetric import padding, rsa
        live = "/ZEZE/V1.0/Channels/2/Media/Video/Streams/0/LiveStreamURL"
        self.config(stream_base="rtsp://127.0.0.1:8554")
        plain = self.data("GET", live + "?TransType=1&TransProtocol=1")
        self.assertEqual(plain, {"URL": "rtsp://127.0.0.1:8554/live/2/0",
                                 "LoginName": "viewer", "PIN": "v1ew-Pass"})
        key = rsa.generate_private_key(public_exponent=65537, key_size=1024)
        n = key.public_key().public_numbers().n
        got = self.data("POST", live, json.dumps({"RSAPublicKeyE": "010001",
                                                  "RSAPublicKeyN": "%X" % n}))
        self.assertIn("RSAPublicKey", got)
        pin = key.decrypt(base64.b64decode(got["PIN"]), padding.PKCS1v15())
        self.assertEqual(pin, b"v1ew-Pass")
        # the scramble of a known text, fixed so that both sides stay in step
        sys.path.insert(0, HERE)
        import zeze_sim
        self.assertEqual(got["LoginName"], zeze_sim.scramble_b64("viewer"))
        self.assertEqual(base64.b64decode(zeze_sim.scramble_b64("ab")), bytes([0x62 + 0x17, 0x61 - 1 + 0x2B]))
        # no key to encrypt under: an invalid parameter
        status, _, text = self.authed("POST", live, json.dumps({"RSAPublicKeyE": "",
                                                                "RSAPublicKeyN": ""}))
        self.assertEqual((status, json.loads(text)["Response"]["StatusCode"]), (200, 12821))
        self.config(live_rsa="refuse")
        self.assertEqual(self.authed("POST", live, "{}")[0], 404)
        self.config(live_plain_scrambled=True)
        plain = self.data("GET", live)
        self.assertEqual((plain["LoginName"], plain["PIN"]),
                         (zeze_sim.scramble_b64("viewer"), zeze_sim.scramble_b64("v1ew-Pass")))

    def test_record_lists_and_paging(self):
        self.config(records=[{"FileName": "a", "RecordType": 8, "Begin": 1, "End": 2}],
                    daily=list(range(40)), labels_total=1200,
                    locks=[{"LocKID": "L%d" % i} for i in range(3)], lock_ids=["x", "y"])
        got = self.data("GET", "/ZEZE/V1.0/Channels/1/Media/Video/Streams/0/Records?Begin=1&End=2")
        self.assertEqual(got["Nums"], 1)
        # Recordings kept per stream and position.
        self.config(records_at={"1:2": [{"FileName": "b"}]})
        at = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/%d/Records?Begin=1&End=2&Position=%d"
        self.assertEqual(self.data("GET", at % (1, 2))["RecordInfos"], [{"FileName": "b"}])
        self.assertEqual(self.data("GET", at % (1, 1))["Nums"], 0)
        self.assertEqual(self.data("GET", at % (0, 2))["Nums"], 0)
        self.config(records_at=None)
        day = self.data("GET", "/ZEZE/V1.0/Channels/1/Media/Video/Streams/Records/DailyDistribution")
        self.assertEqual(len(day["DailyStatuses"]), 40)
        # Days kept per channel and position; an object answered as it stands.
        self.config(daily_at={"1:0": {"Nums": 40, "DailyStatuses": [1] * 10},
                              "3:2": [0] * 10, "3:1": [0, 5]})
        got = self.data("GET", "/ZEZE/V1.0/Channels/1/Media/Video/Streams/Records/DailyDistribution"
                        "?Year=2024&Month=2&Position=0")
        self.assertEqual((got["Nums"], len(got["DailyStatuses"])), (40, 10))
        many = "/ZEZE/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution"
        asked = lambda position: self.data("PUT", many, json.dumps(
            {"ChannelIDs": [3], "year": 2024, "Month": 2, "Position": position}))
        self.assertEqual(asked(2), {"Nums": 10, "DailyStatuses": [0] * 10})
        self.assertEqual(asked(1), {"Nums": 2, "DailyStatuses": [0, 5]})
        self.assertEqual(asked(0), {"Nums": 0, "DailyStatuses": []})
        self.config(daily_at=None)
        tags = "/ZEZE/V1.0/Channels/Media/RecordTag"
        pages = [self.data("POST", tags, json.dumps({"Limit": 500, "Offset": i})) for i in range(3)]
        self.assertEqual([p["Num"] for p in pages], [500, 500, 200])
        self.assertEqual([p["Offset"] for p in pages], [0, 1, 2])
        self.assertEqual(pages[2]["TagInfos"][-1]["TagID"], "T1199")
        self.config(deleted_tags=["B"])
        done = self.data("DELETE", tags, json.dumps({"TagInfos": [{"TagID": "A"}, {"TagID": "B"}]}))
        self.assertEqual(done, {"Num": 1, "TagInfos": [{"TagID": "B"}]})
        locks = self.data("POST", "/ZEZE/V1.0/Channels/Media/Video/Records/Lock", "{}")
        self.assertEqual((locks["Total"], locks["Num"]), (3, 3))
        ids = self.data("PUT", "/ZEZE/V1.0/Channels/1/Media/Video/Records/Lock", "{}")
        self.assertEqual(ids, {"Num": 2, "LockIDList": ["x", "y"]})

    def test_record_window_types_and_a_failing_search(self):
        self.config(records_window=True, records=[
            {"FileName": "a", "RecordType": 4, "Begin": 100, "End": 160},
            {"FileName": "b", "RecordType": 128, "Begin": 200, "End": 260},
            {"FileName": "c"}])
        path = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/0/Records?Begin=%d&End=%d%s"
        names = lambda begin, end, more="": [r["FileName"] for r in self.data(
            "GET", path % (begin, end, more))["RecordInfos"]]
        self.assertEqual(names(0, 100), ["c"])  # ending at a record's begin
        self.assertEqual(names(150, 210), ["a", "b", "c"])
        self.assertEqual(names(260, 300), ["c"])
        self.assertEqual(names(0, 300, "&Types=132&RelationOfTypes=1"), ["a", "b"])
        self.assertEqual(names(0, 300, "&Types=4"), ["a"])
        # The second search from here on fails, the others answer.
        self.config(fail_search=2)
        codes = [json.loads(self.authed("GET", path % (0, 300, ""))[2])["Response"]["StatusCode"]
                 for _ in range(3)]
        self.assertEqual(codes, [0, 1, 0])
        self.config(fail_search=0, records_window=False)
        self.assertEqual(names(0, 1), ["a", "b", "c"])

    def test_layouts_and_scramble_are_kept(self):
        layouts = "/ZEZE/V1.0/Media/CustomLayouts"
        self.assertEqual(self.data("GET", layouts)["Num"], 0)
        res = self.data("PUT", layouts, json.dumps({"Num": 1, "CustomLayoutList": [{"ID": 5}]}))
        self.assertEqual(res, {"Num": 1, "Result": [{"ID": 5, "ResultCode": 0}]})
        self.assertEqual(self.data("GET", layouts)["CustomLayoutList"], [{"ID": 5}])
        scr = "/ZEZE/V1.0/Channels/3/Media/Video/Streams/Scramble"
        self.assertEqual(self.data("GET", scr), {"Enabled": 0})
        self.data("PUT", scr, json.dumps({"Enabled": 1}))
        self.assertEqual(self.data("GET", scr), {"Enabled": 1})

    def test_clock_state_and_required_members(self):
        t = "/ZEZE/V1.0/Channels/2/System/Time"
        self.assertEqual(self.data("GET", t)["TimeZone"], "GMT+08:00")
        status, _, text = self.authed("PUT", t, json.dumps({"TimeZone": "GMT+01:00"}))
        self.assertEqual(json.loads(text)["Response"]["StatusCode"], 40001)
        doc = {"TimeZone": "GMT+01:00", "DeviceTime": 5, "DateFormat": 1, "HourFormat": 0}
        self.data("PUT", t, json.dumps(doc))
        self.assertEqual(self.data("GET", t), doc)
        self.assertEqual(self.data("GET", "/ZEZE/V1.0/System/Time")["DeviceTime"], 1700000000)

    def test_upgrade_upload_is_hashed_and_percent_rises(self):
        task = self.data("PUT", "/ZEZE/V1.0/Channels/System/Upgrade",
                         json.dumps({"Channels": [3], "UpgradeType": 3}))["UpgradeTaskID"]
        code, _ = self.curl("--digest", "-u", "admin:admin123", "-F", "file=@" + SIM,
                            self.url("/ZEZE/V1.0/Channels/System/UploadFirmware?UpgradeTaskID="
                                     + urllib.parse.quote(task, safe="")))
        self.assertEqual(code, 200)
        with open(SIM, "rb") as f:
            digest = hashlib.md5(f.read()).hexdigest()
        settings = json.loads(self.request("PUT", "/__sim/config", "{}")[2])
        state = settings["family_state"]["system_config"]["upgrade_state"]
        self.assertEqual(state["uploads"][0]["md5"], digest)
        seen = [self.data("GET", "/ZEZE/V1.0/Channels/System/UpgradeStatuses")["UpgradeStatuses"]
                for _ in range(4)]
        self.assertEqual([s[0]["Percent"] for s in seen], [25, 50, 75, 100])
        self.assertEqual(seen[-1][-1], {"ID": 9, "Status": 2, "Percent": 0})
        self.config(family_state={"system_config": {"upgrade": {"reply": "html_500"}}})
        code, body = self.curl("--digest", "-u", "admin:admin123", "-F", "file=@" + SIM,
                               self.url("/ZEZE/V1.0/System/UploadFirmware?UpgradeTaskID="
                                        + urllib.parse.quote(task, safe="")))
        self.assertEqual((code, body.startswith("<html>")), (500, True))

    # -- family route tables ------------------------------------------------

    def family(self, method, path, body=None):
        args = ["--digest", "-u", "admin:admin123", "-X", method, self.url(path)]
        if body is not None:
            args += ["-d", json.dumps(body)]
        code, text = self.curl(*args)
        self.assertEqual(code, 200)
        return json.loads(text)["Response"]

    def test_network_tomography_sends_the_burst_to_the_url(self):
        receiver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        receiver.bind(("127.0.0.1", 0))
        receiver.settimeout(5)
        port = receiver.getsockname()[1]
        path = "/ZEZE/V1.0/System/NetworkTomography"

        def put(body):
            code, text = self.curl("--digest", "-u", "admin:admin123", "-X", "PUT",
                                   self.url(path), "--data-binary", body)
            self.assertEqual(code, 200)
            return json.loads(text)["Response"]["StatusCode"]

        doc = {"size": 100, "num": 20, "duration": 1, "url": "udp://127.0.0.1:%d" % port}
        self.assertEqual(put("Json=\n" + json.dumps(doc)), 0)
        got = 0
        while got < 20 * 100:
            got += len(receiver.recv(2048))
        receiver.close()
        self.assertEqual(got, 2000)
        settings = json.loads(self.request("PUT", "/__sim/config", "{}")[2])
        [record] = settings["family_state"]["system"]["tomographies"]
        self.assertEqual((record["url"], record["num"]), (doc["url"], 20))
        # Missing members are refused; values the device cannot carry out
        # are taken but send nothing, and the SDK's capitalised form counts.
        self.assertEqual(put("Json=\n" + json.dumps({"size": 100, "num": 20, "duration": 1})),
                         40001)
        for body in (dict(doc, size=0), dict(doc, num=10 ** 6), dict(doc, url="udp://127.0.0.1"),
                     dict(doc, url="ftp://x:1"), {"Size": 1, "Num": 1, "Duration": 1, "Url": "x"}):
            self.assertEqual(put(json.dumps(body)), 0, body)
        settings = json.loads(self.request("PUT", "/__sim/config", "{}")[2])
        records = settings["family_state"]["system"]["tomographies"]
        self.assertEqual(len(records), 6)
        self.assertEqual([r["sent"] for r in records[1:]], [0] * 5)

    def test_family_state_changes_and_required_members(self):
        path = "/ZEZE/V1.0/Channels/4/System/VisibleRangeInfo"
        self.assertEqual(self.family("GET", path)["Data"]["Distance"], 0)
        full = {m: i + 0.5 for i, m in enumerate(
            ["AzimuthHorizontal", "AzimuthVertical", "InclinationHorizontal",
             "AngelHorizontal", "AngelVertical", "Distance", "InstallationHeight"])}
        self.assertEqual(self.family("PUT", path, full)["StatusCode"], 0)
        self.assertEqual(self.family("GET", path)["Data"], full)
        # A body without a required member changes nothing.
        self.assertEqual(self.family("PUT", path, {"Distance": 1})["StatusCode"], 40001)
        self.assertEqual(self.family("GET", path)["Data"], full)
        # Tests set the state; a reset brings the start state back.
        self.config(family_state={"system": {"channels": 2}})
        self.assertEqual(len(self.family("GET", "/ZEZE/V1.0/Channels/System/ChannelDetailInfos")
                             ["Data"]["DetailInfos"]), 2)
        self.request("POST", "/__sim/reset")
        self.assertEqual(self.family("GET", path)["Data"]["Distance"], 0)

    def test_output_switch_takes_its_run_mode_alone_under_digest(self):
        path = "/ZEZE/V1.0/IO/OutputSwitches/205/BasicInfos"
        self.assertEqual(self.family("GET", path)["Data"]["RunMode"], 2)
        self.assertEqual(self.family("PUT", path, {"RunMode": 1})["StatusCode"], 0)
        siren = self.family("GET", path)["Data"]
        self.assertEqual((siren["RunMode"], siren["Name"]), (1, "Siren"))
        # Another run mode alone, an output the device lacks and a partial
        # record are refused and change nothing.
        for doc, target in (({"RunMode": 7}, path), ({"RunMode": 2}, path.replace("205", "9")),
                            ({"RunMode": 2, "Name": "x"}, path)):
            self.assertEqual(self.family("PUT", target, doc)["StatusCode"], 40001)
        self.assertEqual(self.family("GET", path)["Data"]["RunMode"], 1)
        whole = dict(siren, RunMode=2, Name="Bell")
        self.assertEqual(self.family("PUT", path, whole)["StatusCode"], 0)
        self.assertEqual(self.family("GET", path)["Data"]["Name"], "Bell")
        # Without the Digest login nothing is switched.
        status, _, _ = self.request("PUT", path, json.dumps({"RunMode": 1}))
        self.assertEqual(status, 401)
        self.assertEqual(self.family("GET", path)["Data"]["RunMode"], 2)

    def test_alarm_store_keeps_each_path(self):
        grid = "/ZEZE/V1.0/Channels/2/Alarm/MotionDetection/Areas/Grid"
        self.assertEqual(self.family("GET", grid)["Data"]["Grid"], "zwA=")
        doc = {"Enabled": 1, "Sensitivity": 9, "Grid": "gAA="}
        self.assertEqual(self.family("PUT", grid, doc)["StatusCode"], 0)
        self.assertEqual(self.family("GET", grid)["Data"], doc)
        # Another channel keeps its own document; a body short of a member is refused.
        other = grid.replace("/2/", "/3/")
        self.assertEqual(self.family("GET", other)["Data"]["Grid"], "zwA=")
        self.assertEqual(self.family("PUT", grid, {"Enabled": 0})["StatusCode"], 40001)
        self.assertEqual(self.family("GET", grid)["Data"], doc)
        links = "/ZEZE/V1.0/IO/InputSwitches/105/LinkageActions"
        actions = {"Num": 1, "Actions": [{"ActID": 9}]}
        self.assertEqual(self.family("PUT", links, actions)["StatusCode"], 0)
        self.assertEqual(self.family("GET", links)["Data"], actions)
        # The capability documents are read-only.
        self.assertEqual(self.family("GET", "/ZEZE/V1.0/Alarm/Exceptions/Capabilities")
                         ["Data"]["SupportType"], [1, 2, 5])

    def test_input_linkage_scripted_per_input(self):
        links = "/ZEZE/V1.0/IO/InputSwitches/%d/LinkageActions"
        self.config(family_state={"linkage": {"inputs": {
            "1": {"video_ids": [5]}, "2": {"video_ids": [1, 2], "other_actions": False},
            "3": {"video_ids": []}, "4": {"status": 60001}}}})
        self.assertEqual(self.family("GET", links % 1)["Data"]["Actions"],
                         [{"ActID": 2, "ActParam": {"IDs": [1]}},
                          {"ActID": 3, "ActParam": {"IDs": [5]}}])
        self.assertEqual(self.family("GET", links % 2)["Data"],
                         {"Num": 1, "Actions": [{"ActID": 3, "ActParam": {"IDs": [1, 2]}}]})
        self.assertEqual([a["ActID"] for a in self.family("GET", links % 3)["Data"]["Actions"]],
                         [2])
        self.assertEqual(self.family("GET", links % 4)["StatusCode"], 60001)
        # An input not scripted answers the alarm store.
        self.assertEqual(self.family("GET", links % 9)["Data"], {"Num": 0, "Actions": []})

    def test_ptz_presets_by_channel(self):
        path = "/ZEZE/V1.0/Channels/1/PTZ/Presets"
        self.assertEqual(self.family("GET", path)["Data"], {"Nums": 0, "PresetInfos": []})
        self.config(family_state={"ptz": {"presets": {"1": [{"ID": 3, "Name": "Gate"}]}}})
        self.assertEqual(self.family("GET", path)["Data"],
                         {"Nums": 1, "PresetInfos": [{"ID": 3, "Name": "Gate"}]})
        self.assertEqual(self.family("GET", path.replace("/1/", "/2/"))["Data"]["Nums"], 0)

    def test_ptz_moves_limit_and_recorder_puts(self):
        ctrl = "/ZEZE/V1.0/Channels/2/PTZ/PTZCtrl"
        for command in (0x0402, 0x0901):
            self.assertEqual(self.family("PUT", ctrl, {"PTZCmd": command, "Para1": 5})
                             ["StatusCode"], 0)
        self.assertNotEqual(self.family("PUT", ctrl, {"Para1": 5})["StatusCode"], 0)
        presets = "/ZEZE/V1.0/Channels/1/PTZ/Presets"
        full = [{"ID": n, "Name": "p%d" % n} for n in range(1, 257)]
        self.config(family_state={"ptz": {"presets": {"1": full}}})
        self.assertEqual(self.family("POST", presets, {"ID": 257, "Name": "x"})["StatusCode"],
                         60001)
        # Renaming one the channel holds is no new preset.
        self.assertEqual(self.family("POST", presets, {"ID": 7, "Name": "y"})["StatusCode"], 0)
        self.config(family_state={"ptz": {"presets": {"1": [{"ID": 1, "Name": "a"}]}}})
        self.assertEqual(self.family("PUT", presets + "/4", {"Name": "b"})["StatusCode"], 60031)
        self.config(family_state={"ptz": {"presets": {"1": [{"ID": 1, "Name": "a"}]},
                                          "put_creates": True}})
        self.assertEqual(self.family("PUT", presets + "/4", {"Name": "b"})["StatusCode"], 0)
        self.assertEqual([p["ID"] for p in self.family("GET", presets)["Data"]["PresetInfos"]],
                         [1, 4])
        self.assertEqual(self.family("DELETE", presets + "/9")["StatusCode"], 60031)
        # Going to a preset: only to one the channel holds.
        self.assertEqual(self.family("PUT", presets + "/4/Goto")["StatusCode"], 0)
        self.assertEqual(self.family("PUT", presets + "/9/Goto")["StatusCode"], 60031)

    def test_family_knobs(self):
        info = "/ZEZE/V1.0/System/RunInfo"
        self.config(knobs={"num_off": 3, "missing": ["Name"], "strings": True, "status": 11201})
        reply = self.family("GET", info)
        self.assertEqual(reply["StatusCode"], 11201)
        self.assertEqual(reply["Data"]["NetInterfaceNum"], "5")
        self.assertEqual(reply["Data"]["NetInterfaceInfoList"][0], {"InboundRate": "1000",
                                                                    "OutboundRate": "2000"})
        self.config(knobs={"true": True}, family_state={"system": {"channels": 5}})
        chan = self.family("GET", "/ZEZE/V1.0/Channels/System/ChannelDetailInfos")["Data"]
        self.assertIs(chan["DetailInfos"][0]["PtzSupport"], True)
        self.assertIs(chan["DetailInfos"][1]["PtzSupport"], False)
        self.config(knobs={"refuse_key_once": True, "knobs_path": "RunInfo"})
        self.assertEqual(self.family("GET", "/ZEZE/V1.0/System/DeviceInfo")["StatusCode"], 0)
        self.assertEqual(self.family("GET", info)["StatusCode"], 60068)
        self.assertEqual(self.family("GET", info)["StatusCode"], 0)

    def test_recorder_state_pins_and_given_key(self):
        from cryptography.hazmat.primitives import serialization
        from cryptography.hazmat.primitives.asymmetric import padding, rsa
        key = rsa.generate_private_key(public_exponent=65537, key_size=1024)
        pem = key.private_bytes(serialization.Encoding.PEM,
                                serialization.PrivateFormat.TraditionalOpenSSL,
                                serialization.NoEncryption())
        self.assertEqual(self.request("POST", "/__sim/key", pem)[0], 200)
        data = json.loads(self.authed("GET", "/ZEZE/V1.1/System/Security/RSA")[2])
        self.assertEqual(int(data["Response"]["Data"]["RSAPublicKeyN"], 16),
                         key.public_key().public_numbers().n)
        pin = base64.b64encode(key.public_key().encrypt(b"pw", padding.PKCS1v15())).decode()
        devices = "/ZEZE/V1.0/Devices/System/BasicInfos"
        add = {"Num": 2, "BasicInfos": [{"Name": "a", "PIN": pin}, {"Name": "b", "PIN": pin}]}
        reply = self.family("POST", devices, add)
        self.assertEqual([r["ID"] for r in reply["Data"]["Result"]], [100, 101])
        self.assertEqual(len(self.family("GET", devices)["Data"]["BasicInfos"]), 5)
        # A PIN under another key changes nothing.
        add["BasicInfos"][1]["PIN"] = "AAAA"
        self.assertEqual(self.family("POST", devices, add)["StatusCode"], 60068)
        reply = self.family("DELETE", devices, {"Num": 2, "Devices": [100, 7]})
        self.assertEqual(reply["Data"]["Result"], [{"ID": 100, "ResultCode": 0},
                                                   {"ID": 7, "ResultCode": 60001}])
        status = "/ZEZE/V1.0/System/Diagnosis/PackStatus?FilePath=x"
        self.assertEqual([self.family("GET", status)["Data"]["Status"] for _ in range(4)],
                         [1, 1, 2, 2])
        logs = "/ZEZE/V1.0/System/Logs"
        query = {"Num": 1, "Limit": 5, "Offset": 0,
                 "QueryInfos": [{"QryType": 6, "QryCondition": 0, "QryData": "Login,Nope"}]}
        self.assertEqual(self.family("POST", logs, query)["StatusCode"], 40002)
        query["QueryInfos"][0]["QryData"] = "Login,Logout"
        self.assertEqual(self.family("POST", logs, query)["Data"]["Num"], 3)

    def test_event_subscription_push_renew_lapse_cancel(self):
        import socket
        sub_path = "/ZEZE/V1.0/System/Event/Subscription"
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(4)
        port = listener.getsockname()[1]
        with listener:
            body = {"AddressType": 0, "IPAddress": "127.0.0.1", "Port": port,
                    "Duration": 600, "Type": 15}
            data = self.family("POST", sub_path, body)["Data"]
            sub_id = data["ID"]
            self.assertGreater(sub_id, 2 ** 31)
            self.assertEqual(data["TerminationTime"] - data["CurrentTime"], 600)
            # A subscribe without its members changes nothing.
            self.assertEqual(self.family("POST", sub_path, {"Type": 15})["StatusCode"], 40001)
            push = {"subscription": sub_id, "notification": {"AlarmInfo": {"AlarmType": "x"}}}
            listener.settimeout(10)

            def accept_one():
                conn, _ = listener.accept()
                with conn:
                    got = b""
                    while b"\r\n\r\n" not in got:
                        got += conn.recv(4096)
                return got
            import threading
            seen = []
            t = threading.Thread(target=lambda: seen.append(accept_one()))
            t.start()
            status, _, reply = self.request("POST", "/__sim/push", json.dumps(push))
            t.join()
            self.assertEqual(status, 200, reply)
            self.assertTrue(seen[0].startswith(b"POST /ZEZE/V1.0/System/Event/Notification/Alarm"))
            # Renewed, it outlives its first term; unrenewed, it lapses.
            self.config(event_clock_offset=500)
            self.assertEqual(self.family("PUT", "%s/%d" % (sub_path, sub_id),
                                         {"Duration": 600})["StatusCode"], 0)
            self.config(event_clock_offset=1000)
            self.assertEqual(self.family("PUT", "%s/%d" % (sub_path, sub_id),
                                         {"Duration": 600})["StatusCode"], 0)
            self.config(event_clock_offset=1700)
            self.assertEqual(self.family("PUT", "%s/%d" % (sub_path, sub_id),
                                         {"Duration": 600})["StatusCode"], 40004)
            self.assertEqual(self.request("POST", "/__sim/push", json.dumps(push))[0], 404)
            second = self.family("POST", sub_path, body)["Data"]["ID"]
            self.assertEqual(second, sub_id + 1)
            self.assertEqual(self.family("DELETE", "%s/%d" % (sub_path, second))["StatusCode"], 0)
            self.assertEqual(self.family("DELETE", "%s/%d" % (sub_path, second))["StatusCode"],
                             40004)

if __name__ == "__main__":
    unittest.main(verbosity=1)
