#!/usr/bin/python3
"""Writes the small seed corpus of the device SDK's reader fuzzers (tools/fuzz/sdk/corpus/).

Usage: make_seeds.py [CORPUS_DIR]

Files named seed_* come from here; files named by a hash were kept by
libFuzzer (tools/fuzz/run_all.sh, then the harness with -merge=1 into this corpus).

challenge: reply heads and bare WWW-Authenticate values.
envelope:  byte 0 (bit 0 challenged again, bit 1 key reply V1.1), then a
           reply body: login, key and refusal replies, broken envelopes.
live:      byte 0 (bit 0 RSA form), then a live-address reply body.
chnlist:   channel-list reply bodies.
json:      JSON texts with members of every type.
timezone:  TZ texts.
onvifevent: a notification message's topic, a line end, then its message
           element.
httppush:  byte 0 (bytes per receive less one), then a connection's byte
           stream: pushed requests, responses, broken heads and lengths.
The ONVIF targets' seeds (soapreply, onvifxml, videoout, ruleshape, probe)
come from onvif_seeds.py beside this script, which says what each holds;
those of the device object and the notification server's receive
(onvifdevice, eventserver) from onvif_device_seeds.py.
Running it again rewrites the same files.
"""

import base64
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import onvif_device_seeds  # noqa: E402
import onvif_seeds  # noqa: E402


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


def items(tag, pairs):
    return "<tt:%s>%s</tt:%s>" % (tag, "".join('<tt:SimpleItem Name="%s" Value="%s"/>' % p for p in pairs), tag)


def message(inner, utc="2023-05-01T12:34:56Z"):
    return '<tt:Message UtcTime="%s" PropertyOperation="Changed">%s</tt:Message>' % (utc, inner)


MOTION = message(items("Source", [("VideoSourceToken", "VideoSource_1")]) + items("Data", [("State", "true")]))
ONVIF_EVENT = {
    "motion": "tns1:VideoSource/MotionAlarm\n" + MOTION,
    "cell_motion": "tns1:RuleEngine/CellMotionDetector/Motion\n" + message(
        items("Source", [("VideoSourceConfigurationToken", "vsc"), ("Rule", "r")]) + items("Data", [("IsMotion", "false")])),
    "input": "tns1:Device/Trigger/DigitalInput\n" + message(
        items("Source", [("InputToken", "DI_" + "9" * 80)]) + items("Data", [("LogicalState", "true")])),
    "profile": "tns1:Configuration/Profile\n" + message(
        items("Source", [("ProfileToken", "Profile_1")]) + '<tt:Data><tt:ElementItem Name="Config">x</tt:ElementItem></tt:Data>'),
    "bandwidth": "tns1:UserAlarm/BandwidthChange\n" + message(items("Data", [
        ("TotalBandwidth", "99999999999999"), ("RemainingBandwidth", "-1"), ("TotalStreamNum", "x"), ("FreeStreamNum", "")])),
    "disk": "tns1:UserAlarm/DiskOffline\n" + message(items("Source", [("DiskID", "4294967296")])),
    "field": "tns1:RuleEngine/FieldDetector/ObjectsInside\n" + message(
        items("Source", [("VideoSourceConfigurationToken", "v" * 200)]) + items("Data", [("IsInside", "true")])),
    "no_message": "tns1:UserAlarm/Motion/AlarmOn",
    "unknown_topic": "tns1:Nothing\n" + MOTION,
    "bad_time": "tns1:VideoSource/MotionAlarm\n" + MOTION.replace("2023-05-01T12:34:56Z", "2023-13-45T99:99:99"),
    "cut": "tns1:VideoSource/MotionAlarm\n" + MOTION[:70],
    "other_prefix": "tns1:VideoSource/MotionAlarm\n" + MOTION.replace("tt:", "a:"),
    "entities": "tns1:VideoSource/MotionAlarm\n" + MOTION.replace("VideoSource_1", "&lt;&#0;&#x10FFFF;&bogus;"),
}


def post(body, path="/ZEZE/V1.0/System/Event/Notification/Alarm", length=None, extra=""):
    return ("POST %s HTTP/1.1\r\nHost: 127.0.0.1:55000\r\nContent-Type: application/json\r\n%s"
            "Content-Length: %s\r\n\r\n%s" % (path, extra, len(body) if length is None else length, body))


ALARM = json.dumps({"AlarmType": "MotionDetectOn", "TimeStamp": 1682944496, "RelatedID": 1})
NOTIFY = ('<?xml version="1.0"?><env:Envelope><env:Body><wsnt:Notify><wsnt:NotificationMessage>'
          '<wsnt:Topic Dialect="x">tns1:VideoSource/MotionAlarm</wsnt:Topic><wsnt:Message>%s</wsnt:Message>'
          '</wsnt:NotificationMessage></wsnt:Notify></env:Body></env:Envelope>' % MOTION)
HTTP_PUSH = {
    "push": b"\x0f" + post(ALARM).encode(),
    "push_bytewise": b"\x00" + post(ALARM).encode(),
    "two_pushes": b"\xff" + (post(ALARM) + "\r\n" + post("{}")).encode(),
    "response_then_push": b"\x07" + ("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}" + post(ALARM)).encode(),
    "notify": b"\x3f" + post(NOTIFY, path="/onvif/notify").replace("application/json", "application/soap+xml").encode(),
    "lf_only": b"\x1f" + b"POST /a HTTP/1.1\nContent-Length: 3\n\nabc",
    "no_length": b"\x1f" + b"PUT /a HTTP/1.1\r\nHost: h\r\n\r\n",
    "short_body": b"\x1f" + post(ALARM, length=len(ALARM) + 100).encode(),
    "huge_length": b"\x1f" + post(ALARM, length="99999999999999999999").encode(),
    "over_cap": b"\x1f" + post(ALARM, length=10485761).encode(),
    "two_lengths": b"\x1f" + post(ALARM, extra="Content-Length: 1\r\n").encode(),
    "bad_length": b"\x1f" + post(ALARM, length="12x").encode(),
    "garbage_first": b"\x03" + b"\x00\x01junk\r\nHTT" + post(ALARM).encode(),
    "head_only": b"\x1f" + b"POST /ZEZE/V1.0/x HTTP/1.1\r\nContent-Length: 5",
    "length_in_body": b"\x1f" + b"POST /a HTTP/1.1\r\n\r\nContent-Length: 7\r\n",
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    enc = lambda d: {k: v if isinstance(v, bytes) else v.encode() for k, v in d.items()}
    groups = {"challenge": enc(CHALLENGE), "envelope": ENVELOPE, "live": LIVE,
              "chnlist": enc(CHN), "json": enc(JSON), "timezone": enc(TZ),
              "onvifevent": enc(ONVIF_EVENT), "httppush": HTTP_PUSH}
    groups.update(onvif_seeds.groups())
    groups.update(onvif_device_seeds.groups())
    for target, seeds in groups.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed_" + name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
