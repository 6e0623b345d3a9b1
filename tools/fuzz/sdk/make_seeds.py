#!/usr/bin/python3
"""Writes the small seed corpus of the device SDK's reader fuzzers (tools/fuzz/sdk/corpus/).

Usage: make_seeds.py [CORPUS_DIR]

Files named seed_* come from here; files named by a hash were kept by
libFuzzer (run_fuzz.sh, then fuzz_<target> -merge=1 into this corpus).

challenge: reply heads and bare WWW-Authenticate values.
envelope:  byte 0 (bit 0 challenged again, bit 1 key reply V1.1), then a
           reply body: login, key and refusal replies, broken envelopes.
live:      byte 0 (bit 0 RSA form), then a live-address reply body.
chnlist:   channel-list reply bodies.
json:      JSON texts with members of every type.
timezone:  TZ texts. Running it again rewrites the same files.
"""

import base64
import json
import os
import sys


def head(*lines, body=""):
    return "HTTP/1.1 401 Unauthorized\r\n" + "".join(l + "\r\n" for l in lines) + "\r\n" + body


def envelope(data=None, code=0, status=0, **extra):
    resp = {"ResponseURL": "/ZEZE/V1.0/x", "ResponseCode": code, "SubResponseCode": 0,
            "ResponseString": "Succeed", "StatusCode": status, "StatusString": "Succeed"}
    if data is not None:
        resp["Data"] = data
    resp.update(extra)
    return json.dumps({"Response": resp})


MOD = "C" + "3" * 255
CHALLENGE = {
    "digest": head('WWW-Authenticate: Digest realm="cam", qop="auth", nonce="6d3f", opaque="op"'),
    "digest_md5sess": head('WWW-Authenticate: Digest realm="r", nonce="n", algorithm=MD5-sess, qop="auth,auth-int"'),
    "auth_int_only": head('WWW-Authenticate: Digest realm="r", nonce="n", qop="auth-int"'),
    "sha256": head('WWW-Authenticate: Digest realm="r", nonce="n", algorithm=SHA-256'),
    "basic": head('WWW-Authenticate: Basic realm="cam"'),
    "both_one_line": head('www-authenticate: Basic realm="a", Digest realm="b, c", nonce=xyz'),
    "two_lines": head('WWW-Authenticate: Negotiate abc==', 'WWW-Authenticate: Digest nonce="q\\"x", realm=r'),
    "escaped": head('WWW-Authenticate: Digest realm="a\\\\b", nonce="\\"", opaque=""'),
    "unterminated": head('WWW-Authenticate: Digest realm="open, nonce="n'),
    "body_after": head('Content-Type: text/html', body='WWW-Authenticate: Digest nonce="body"'),
    "bare": 'Digest realm="x", nonce="y", qop=auth',
    "long_nonce": head('WWW-Authenticate: Digest realm="r", nonce="%s"' % ("a" * 1100)),
    "json_body": '{"WWW-Authenticate: Digest nonce=1"}',
}

ENVELOPE = {
    "login_ok": b"\x00" + envelope({"Session": 12345}).encode(),
    "login_locked": b"\x00" + envelope({"RemainLockTimes": 2, "RemainUnlockTime": 300}, code=1, status=11201).encode(),
    "login_again": b"\x01" + b"<html>401</html>",
    "status3": b"\x00" + envelope({"RemainLockTimes": "x"}, status=3).encode(),
    "rsa_v10": b"\x00" + envelope({"RSAPublicKeyE": "65537", "RSAPublicKeyN": MOD}).encode(),
    "rsa_v11": b"\x02" + envelope({"RSAPublicKeyE": "10001", "RSAPublicKeyN": "00" + MOD}).encode(),
    "rsa_bad": b"\x02" + envelope({"RSAPublicKeyE": "zz", "RSAPublicKeyN": "1" * 300}).encode(),
    "rsa_small": b"\x00" + envelope({"RSAPublicKeyE": "3", "RSAPublicKeyN": "0F"}).encode(),
    "response_code5": b"\x00" + envelope({}, code=5).encode(),
    "no_data": b"\x00" + envelope(None).encode(),
    "created": b"\x00" + envelope({"a": 1}, CreatedID=7).encode(),
    "wrong_types": b"\x00" + json.dumps({"Response": {"ResponseCode": "0", "StatusCode": [1], "Data": "x"}}).encode(),
    "secrets": b"\x00" + envelope({"Password": "p", "Key": {"Token": "t"}, "PIN": 1}).encode(),
    "cut": b"\x00" + envelope({"Session": 1}).encode()[:40],
    "not_json": b"\x00HTTP/1.1 200 OK",
}

B64 = lambda s: base64.b64encode(s.encode()).decode()
LIVE = {
    "plain": b"\x00" + envelope({"URL": "rtsp://192.0.2.1:554/unicast/c1/s0/live", "LoginName": B64("admin"), "PIN": B64("p@ss:w/rd")}).encode(),
    "plain_clear": b"\x00" + envelope({"URL": "rtsp://192.0.2.1/x", "LoginName": "admin", "PIN": "not base64!"}).encode(),
    "rsa": b"\x01" + envelope({"URL": "rtsp://[2001:db8::1]:554/a?straight=1", "LoginName": B64("u"), "PIN": B64("x" * 128), "RSAPublicKey": {}}).encode(),
    "rsa_nokey": b"\x01" + envelope({"URL": "rtsp://192.0.2.1/x"}).encode(),
    "no_url": b"\x00" + envelope({"LoginName": "a"}).encode(),
    "url_number": b"\x00" + envelope({"URL": 5}).encode(),
    "http_url": b"\x00" + envelope({"URL": "http://user:pw@192.0.2.1:80/path", "LoginName": "", "PIN": ""}).encode(),
    "long_pin": b"\x01" + envelope({"URL": "rtsp://h/", "PIN": "A" * 600, "RSAPublicKey": 1}).encode(),
}

CHN = {
    "list": envelope({"Num": 2, "Total": 2, "VideoInChannelList": [
        {"ID": 1, "Name": "Front", "Status": 1, "OfflineReason": 0,
         "VMSCommon": {"DevID": 3, "OrgID": 4, "ChlIndex": 0, "Permission": 4294967295}},
        {"ID": 2, "Name": "n" * 200, "Status": "1"}]}),
    "bad_items": envelope({"Num": 3, "Total": 2147483648, "List": [1, None, "x", {"VMSCommon": 5}]}),
    "nested": envelope({"A": [[{"ID": 1}]], "B": {"ID": 2}}),
    "no_data": envelope(None),
}

JSON = {
    "types": json.dumps({"s": "text", "i": 2147483647, "big": 1e300, "neg": -2147483649, "f": 1.5,
                         "t": True, "n": None, "arr": [1, "2"], "obj": {"x": "42"}, "u": 4294967296,
                         "ns": "  -12abc", "e": "", "hex": "0x10", "inf": "inf", "nan": "nan"}),
    "case": json.dumps({"Name": "a", "name": "b", "NAME": 3}),
    "deep": "[" * 20 + "{}" + "]" * 20,
    "strings": json.dumps({"u": "\u00e9\u4e2d", "esc": "a\"b\\c\n", "long": "x" * 300}),
    "numbers_as_text": json.dumps({"a": "1e10", "b": "-0", "c": "65536", "d": "999999999999999999999"}),
    "array_root": json.dumps([{"a": 1}, 2, "three"]),
}

TZ = {
    "cst": "CST-8:00:00DST-7:00:00,M3.2.0/02:00:00,M11.1.0/02:00:00",
    "est": "EST5EDT,M3.2.0/2,M11.1.0/2",
    "plain": "UTC0",
    "half": "IST-5:30",
    "odd": "GMT+12:45:59",
    "bad_rule": "CET-1CEST,M13.9.9/99,M0.0.0",
    "julian": "AAA3BBB,J60/2,300/2",
    "long": "A" * 100 + "-99999999999DST,M1.1.1/1:1:1,M2.2.2/2:2:2",
    "signs": "X--1Y++2,M3.2.0/-2,M11.1.0/+2",
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    enc = lambda d: {k: v if isinstance(v, bytes) else v.encode() for k, v in d.items()}
    groups = {"challenge": enc(CHALLENGE), "envelope": ENVELOPE, "live": LIVE,
              "chnlist": enc(CHN), "json": enc(JSON), "timezone": enc(TZ)}
    for target, seeds in groups.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed_" + name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
