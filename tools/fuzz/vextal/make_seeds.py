#!/usr/bin/python3
"""Writes the seed corpora of the VexTal fuzzers (corpus/recv, corpus/alarm,
corpus/decode).

alarm: what a recorder writes on an alarm connection (tools/vmp_sim_ops.py's
       notice and alarm report, the subscription's reply), in the pieces of
       recv, then truncated, oversized and wrong-type forms.
http:  byte 0 picks a request of the web port, the DDNS and account lookups or
       the upgrade commands (vextal_fuzz_targets.h), then its replies, each
       a 2-byte big-endian length and its text (tools/vmp_sim.py,
       vmp_sim_ops.py and vextal_cloud_sim.py's answers, then broken ones).
soap:  byte 0 picks a camera request (vextal_soap_fuzz_targets.h), then its
       replies as whole HTTP responses in the same framing
       (tools/vextal_soap_cam.py's replies and faults of both SOAP
       versions, then truncated, oversized and wrong-type forms).
found_*: inputs of findings, kept as they were found.
"""
import json
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def msg(code, msg_id, msg_type, ies, big=False):
    e = ">" if big else "<"
    body = b"".join(struct.pack(e + "HH", i, len(v)) + v for i, v in ies)
    head = bytes([0xBC, 0xBC, 5, msg_type])
    head += struct.pack(e + "HHIIIIII", code, 0, msg_id, 0, 254, 0, 0, len(body))
    return head + bytes([1 if big else 0, 0, 0, 0]) + body


def res_code(kind, channel, res_type=1):
    return bytes([kind, 0, channel & 0xFF, 0, res_type, 0, 0, channel & 0xFF])


def pieces(*parts):
    return b"".join(struct.pack(">H", len(p)) + p for p in parts)


LOGIN = [(2, bytes(20) + struct.pack("<IH", 7, 0) + bytes(18)), (500, bytes(8)), (11, bytes(44))]


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


ENV11 = "http://schemas.xmlsoap.org/soap/envelope/"
ENV12 = "http://www.w3.org/2003/05/soap-envelope"


def envelope(body, version=11):
    env = ENV11 if version == 11 else ENV12
    enc = ("http://schemas.xmlsoap.org/soap/encoding/" if version == 11
           else "http://www.w3.org/2003/05/soap-encoding")
    return ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" '
            'xmlns:SOAP-ENC="%s" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:tt="http://www.onvif.org/ver10/schema" '
            'xmlns:trt="http://www.onvif.org/ver10/media/wsdl" '
            'xmlns:tptz="http://www.onvif.org/ver20/ptz/wsdl" '
            'xmlns:wsnt="http://docs.oasis-open.org/wsn/b-2" '
            'xmlns:wsa5="http://www.w3.org/2005/08/addressing">'
            '<SOAP-ENV:Body>%s</SOAP-ENV:Body></SOAP-ENV:Envelope>' % (env, enc, body))


def fault(version, text):
    if version == 12:
        return envelope('<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver'
                        '</SOAP-ENV:Value><SOAP-ENV:Subcode><SOAP-ENV:Value>%s</SOAP-ENV:Value>'
                        '</SOAP-ENV:Subcode></SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text '
                        'xml:lang="en">failed</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>'
                        % text, 12)
    return envelope('<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>'
                    '<faultstring>%s</faultstring></SOAP-ENV:Fault>' % text, 11)


def http(body, status=None, length=True):
    status = status or (500 if "Fault>" in body else 200)
    head = "HTTP/1.1 %d %s\r\nContent-Type: text/xml; charset=utf-8\r\n" % (
        status, "OK" if status == 200 else "Internal Server Error")
    if length:
        head += "Content-Length: %d\r\n" % len(body.encode("latin-1"))
    return head + "Connection: close\r\n\r\n" + body


def char_array(name, text, size):
    raw = text.encode("latin-1")[: size - 1]
    raw = raw + b"\0" * (size - len(raw))
    items = "".join("<item>%d</item>" % (b - 256 if b > 127 else b) for b in raw)
    return ('<%s xsi:type="SOAP-ENC:Array" SOAP-ENC:arrayType="CHAR[%d]">%s</%s>'
            % (name, size, items, name))


def login_reply(nonce=None, user_id="U-77", client="127.0.0.1", extra=""):
    tag = "MW-SDK-USER-LOGIN-INFO-S" if nonce is None else "MW-SDK-USER-LOGIN-INFO-EX-S"
    fields = char_array("szUserName", "admin", 64) + char_array("szPassword", "", 64)
    if nonce is not None:
        fields += char_array("szNonce", nonce, 64) + char_array("szResponse", "", 64)
    fields += char_array("szUserID", user_id, 48) + char_array("szServerIP", client, 64)
    return envelope("<%s>%s%s<usServerPort>81</usServerPort></%s>" % (tag, fields, extra, tag))


def soap_seeds():
    profiles = envelope("<trt:GetProfilesResponse>%s</trt:GetProfilesResponse>" % "".join(
        '<trt:Profiles token="%s" fixed="true"><tt:Name>%s</tt:Name></trt:Profiles>' % (t, n)
        for n, t in (("media_profile1", "tok1"), ("media_profile2", "tok2"))))
    uri = envelope("<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>rtsp://10.0.0.5:554/media/"
                   "video1</tt:Uri></trt:MediaUri></trt:GetStreamUriResponse>")
    sub = envelope("<wsnt:SubscribeResponse><wsnt:SubscriptionReference><wsa5:Address>"
                   "http://127.0.0.1:81/onvif/sub?Idx=42</wsa5:Address>"
                   "</wsnt:SubscriptionReference><wsnt:CurrentTime>2026-01-01T00:00:00Z"
                   "</wsnt:CurrentTime></wsnt:SubscribeResponse>")
    cap = lambda n, text: envelope("<MW-SDK-GET-DATA-S><ulDataLen>%s</ulDataLen><pcData>%s"
                                   "</pcData></MW-SDK-GET-DATA-S>" % (n, text))
    plain = lambda op: envelope("<%sResponse><plResult>0</plResult></%sResponse>" % (op, op))
    return {
        "login": (0, [http(login_reply())]),
        "login_fault12": (0, [http(fault(12, "SOAP-ENC:user password invalid"))]),
        "login_fault11": (0, [http(fault(11, "SOAP-ENC:sdk user full"))]),
        "login_long_arrays": (0, [http(login_reply(user_id="U" * 200, client="9" * 300))]),
        "login_wrong_types": (0, [http(envelope(
            "<MW-SDK-USER-LOGIN-INFO-S><szUserID>text</szUserID><szServerIP><item>999</item>"
            "<item>x</item></szServerIP><usServerPort>-1</usServerPort>"
            "</MW-SDK-USER-LOGIN-INFO-S>"))]),
        "login_ex": (1, [http(login_reply(nonce="4e6f6e6365", user_id="")),
                         http(login_reply(nonce="", user_id="U-77"))]),
        "login_ex_no_nonce": (1, [http(fault(12, "SOAP-ENC:CommonFail"))]),
        "login_ex_fault_escaped": (1, [http(login_reply(nonce="n")), http(fault(
            12, " SOAP-ENC:Remote user with weak passwd&amp;&lt; "))]),
        "logout": (2, [http(plain("SDK-Logout"))]),
        "keepalive_fault_timeout": (3, [http(fault(11, "Timeout"))]),
        "ptz": (4, [http(plain("SDK-PtzCommand"))]),
        "capability": (5, [http(cap(14, "&lt;cap&gt;ptz&lt;/cap&gt;"))]),
        "capability_too_long": (5, [http(cap(1000, "x" * 100))]),
        "capability_length_wraps": (5, [http(cap(18446744073709551615, "x"))]),
        "capability_no_data": (5, [http(cap(10, ""))]),
        "stop_stream": (6, [http(envelope("<SDK-StopMediaStreamResponse><pulResult>0</pulResult>"
                                          "</SDK-StopMediaStreamResponse>"))]),
        "profiles": (7, [http(profiles)]),
        "profiles_long": (7, [http(profiles.replace("tok1", "t" * 300).replace(
            "media_profile2", "n" * 300))]),
        "stream_uri": (8, [http(profiles), http(uri)]),
        "stream_uri_long": (8, [http(profiles), http(uri.replace("media/", "m" * 400))]),
        "stream_uri_not_authorized": (8, [http(fault(12, "ter:NotAuthorized"))]),
        "preset": (9, [http(envelope("<tptz:SetPresetResponse><tptz:PresetToken>3</tptz:"
                                     "PresetToken></tptz:SetPresetResponse>"))]),
        "goto_remove": (10, [http(envelope("<tptz:GotoPresetResponse/>")),
                             http(envelope("<tptz:RemovePresetResponse/>"))]),
        "sync_point": (11, [http(envelope("<trt:SetSynchronizationPointResponse/>"))]),
        "subscribe": (12, [http(sub), http(envelope("<wsnt:UnsubscribeResponse/>"))]),
        "subscribe_long_ref": (12, [http(sub.replace("Idx=42", "Idx=" + "4" * 300))]),
        "truncated": (0, [http(login_reply())[:300]]),
        "no_length_chunked": (7, ["HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                  "10\r\n" + profiles[:16] + "\r\nzz\r\n"]),
        "not_http": (2, ["\x00\xffSOAP"]),
    }


def main():
    reply = msg(0, 7, 2, LOGIN)
    write("recv", "whole", pieces(reply))
    write("recv", "split", pieces(reply[:10], reply[10:50], reply[50:]))
    write("recv", "garbage", pieces(b"\x01\xbc\x02" + reply))
    write("recv", "foreign_then_real", pieces(msg(0, 9, 2, []) + reply))
    write("recv", "big_endian", pieces(msg(0, 7, 2, LOGIN, big=True)))
    huge = bytearray(msg(0, 7, 2, []))
    huge[28:32] = struct.pack("<I", 0xFFFFFFF0)
    write("recv", "huge_body", pieces(bytes(huge)))
    notice = msg(5, 0x0ABCDEF, 0, [(5, res_code(0x10, 2)), (505, struct.pack("<II", 0x1234, 9))])
    info = bytearray(20)
    struct.pack_into("<H", info, 0, 0x0102)
    info[4:12] = bytes(range(0x11, 0x19))
    alarm = msg(7, 0x0ABCDF0, 1, [(5, res_code(0x10, 3)), (644, bytes(info))])
    subscribed = msg(3, 7, 2, [])
    write("alarm", "seed_subscribe_then_reports", pieces(subscribed, notice, alarm))
    write("alarm", "seed_reports_big_endian",
          pieces(msg(7, 9, 1, [(5, res_code(0x10, 3)), (644, bytes(info))], big=True)))
    write("alarm", "seed_split_everywhere",
          pieces(*[(notice + alarm)[i:i + 7] for i in range(0, len(notice + alarm), 7)]))
    write("alarm", "seed_truncated", pieces(alarm[:-5]))
    write("alarm", "seed_short_ies", pieces(msg(7, 9, 1, [(5, bytes(2)), (644, bytes(4))]),
                                            msg(5, 9, 0, [(505, bytes(1))]), notice))
    write("alarm", "seed_missing_ies", pieces(msg(7, 9, 1, []), msg(5, 9, 0, [(5, bytes(8))]),
                                              alarm))
    write("alarm", "seed_wrong_types", pieces(msg(7, 9, 0, [(5, bytes(8))]),
                                              msg(5, 9, 1, [(5, bytes(8))]),
                                              msg(3, 8, 3, []), msg(1602, 7, 2, [])))
    huge = bytearray(alarm)
    huge[28:32] = struct.pack("<I", 0x00200000)
    write("alarm", "seed_oversized_then_report", pieces(bytes(huge), alarm))
    write("alarm", "seed_garbage_between", pieces(b"\xbc" + notice + b"\x00\xbc\x01" + alarm))
    ports = {"IPAddr": ["127.0.0.1"], "HTTPPort": 80, "APPPort": 6060, "LivePort": 6000,
             "RTSPPort": 554, "NATHTTPPort": 80, "NATAPPPort": 6060, "NATLivePort": 16000,
             "NATRTSPPort": 1554}
    entry = {"pl": "http;sdk;rtsp", "lp": "80;6060;554", "np": "8080;16060;1554",
             "ip": "203.0.113.7", "li": "192.168.1.64", "du": "admin;guest", "dp": "pw",
             "n": "dev1", "sn": "SN0001", "sip": "198.51.100.1", "os": "online", "sm": "A",
             "et": "1700000000", "ek": "key", "dvt": "NVR", "cm": 1, "sc": []}
    status = {"code": 0, "u32UpdateStatus": 0, "u32SoftWareVerNum": 3,
              "astCloudUpList": [{"szSoftwareVer": "V2.0.1", "szURL": "http://fw.test/fw.bin",
                                  "u32SoftSize": 1048576}]}
    http = {
        "version_nvr": (0, [{"DeviceType": "NVR", "URL": "ports.json"}]),
        "version_html": (0, ["<html>device</html>"]),
        "version_wrong_types": (0, [{"DeviceType": 7, "URL": ["x"]}]),
        "ports": (1, [{"DeviceType": "IPC", "URL": "ports.json"}, ports]),
        "ports_wrong_types": (1, [{"DeviceType": "NVR", "URL": "p" * 200},
                                  dict(ports, IPAddr="127.0.0.1", HTTPPort="80", APPPort=1e20)]),
        "ports_truncated": (1, [{"URL": "ports.json"}, json.dumps(ports)[:40]]),
        "ddns": (2, [{"result": 0, "n": "dev1", "data": {k: entry[k] for k in
                                                          ("pl", "lp", "np", "ip", "li", "sn")}}]),
        "ddns_no_domain": (2, [{"result": 23}]),
        "ddns_long": (2, [{"result": 0, "n": "n" * 300, "data": dict(entry, ip="9" * 100,
                                                                    pl="http;" * 50)}]),
        "account_one": (3, [{"result": 0, "data": entry}]),
        "account_two": (4, [{"result": 0, "data": [dict(entry, sc=["x"]), entry]}]),
        "account_wrong_types": (3, [{"result": 0, "data": [{"pl": 5, "lp": None}]}]),
        "account_long": (4, [{"result": 0, "data": [{k: (v * 50 if isinstance(v, str) else v)
                                                     for k, v in entry.items()}]}]),
        "version_status": (5, [status]),
        "version_status_checking": (5, [dict(status, u32UpdateStatus=1)]),
        "version_status_wrong": (5, [dict(status, astCloudUpList={"szURL": 5},
                                          u32SoftWareVerNum="3")]),
        "download": (6, [{"code": 0, "szFileNamePath": "/mnt/up/fw.bin"}]),
        "download_refused": (6, [{"code": 4}]),
        "rate": (7, [{"code": 0, "u8DownloadRate": 57}]),
        "command_no_code": (8, [{"u32UpdateStatus": 0}]),
        "check": (9, [{"code": 0}, dict(status, u32UpdateStatus=1), status]),
        "check_long_version": (9, [{"code": 0}, dict(status, astCloudUpList=[
            {"szSoftwareVer": "V" * 600}])]),
        "check_never_done": (9, [{"code": 0}] + [dict(status, u32UpdateStatus=1)] * 6),
    }
    for name, (pick, answers) in http.items():
        texts = [a if isinstance(a, str) else json.dumps(a) for a in answers]
        write("http", "seed_" + name, bytes([pick]) + pieces(*[t.encode() for t in texts]))
    for name, (pick, answers) in soap_seeds().items():
        write("soap", "seed_" + name, bytes([pick]) + pieces(*[a.encode() for a in answers]))
    write("decode", "login", b"\x00\x00" + reply)
    write("decode", "login_be", b"\x00\x00" + msg(0, 7, 2, LOGIN, big=True))
    write("decode", "status", b"\x00\x07" + msg(206, 7, 2, [(3, bytes(4)), (511, bytes(8))]))
    write("decode", "outputs", b"\x00\x0d" + msg(1005, 7, 2, [(536, bytes(4)), (5, bytes(8))]))
    write("decode", "alarm", b"\x00\x03" + msg(7, 7, 1, [(5, bytes(8)), (644, bytes(20))]))
    write("decode", "records_be",
          b"\x00\x05" + msg(201, 7, 2, [(510, bytes(76)), (510, bytes(76))], big=True))


if __name__ == "__main__":
    main()
