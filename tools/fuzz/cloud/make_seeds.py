#!/usr/bin/env python3
"""Writes the seed corpora of the cloud fuzzers (tools/fuzz/cloud/corpus/).

t2u: datagram sequences, each datagram preceded by its 2-byte length, as
the dispatch harness reads them; the harness's context has rule "a" (mode
1) and rule "b" (mode 0), and its first session of a request with handle h
gets h + 2^32. stun: single messages of both dialects. server: the
server's UDP messages and the tunnel reply as libcloud reads them
(tools/cloud_sim.py's TryStun and Ok answers, a TryDetect burst order),
then truncated, oversized and wrong-type forms. rest: byte 0 picks a
request of the cloud SDK's REST client (0 login, 1 no-account update, 2-4
NAT record, 5 device list, 6 DDNS, 7 live ID, 8 RTMP address, 9 pull start,
10 pull stop, 11 push status, 12 pull keep-alive, 13 recording times, 14
playlist), the rest is the reply (tools/cloud_rest.py's shapes, then broken
ones).
"""
import json
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def t2u(mtype, handle, seq, body=b""):
    return b"T2U." + struct.pack(">HHQI", 1, mtype, handle, seq) + body + b"\0\0\0\0"


def seq_of(*datagrams):
    return b"".join(struct.pack(">H", len(d)) + d for d in datagrams)


S = 1 + (1 << 32)
T2U = {
    "connect_a": seq_of(t2u(0, 1, 0, b"a\0")),
    "connect_b": seq_of(t2u(0, 1, 0, b"b\0")),
    "data_in_order": seq_of(t2u(0, 1, 0, b"a\0"), t2u(4, S, 1, b"x" * 10), t2u(4, S, 2, b"y")),
    "data_gap": seq_of(t2u(0, 1, 0, b"a\0"), t2u(4, S, 1, b"1"), t2u(4, S, 3, b"3"),
                       t2u(4, S, 4, b"4"), t2u(4, S, 2, b"2")),
    "data_old_and_ahead": seq_of(t2u(0, 1, 0, b"a\0"), t2u(4, S, 0xFFFFFFF0, b"o"),
                                 t2u(4, S, 40, b"f"), t2u(4, S, 1, b"n")),
    "responses": seq_of(t2u(0, 1, 0, b"a\0"), t2u(5, S, 1, struct.pack(">i", 1)),
                        t2u(5, S, 2, struct.pack(">i", -1)), t2u(6, S, 1)),
    "connect_response": seq_of(t2u(1, 5, 0, struct.pack(">I", 0)),
                               t2u(1, 5 + (9 << 32), 0, struct.pack(">I", 1))),
    "close": seq_of(t2u(0, 1, 0, b"a\0"), t2u(2, S, 0)),
    "short_and_odd": seq_of(b"T2U.", t2u(3, 0, 0), t2u(0, 1, 0, b"aaaa"),
                            t2u(1, 1, 0)[:24], t2u(5, S, 1)[:24]),
    "bad_version": seq_of(b"T2U." + struct.pack(">HHQI", 2, 0, 1, 0) + b"a\0\0\0\0\0"),
}


def attr(wide, t, v):
    if wide:
        return struct.pack(">II", 0xFF000000 | t, len(v)) + v
    return struct.pack(">HH", t, len(v)) + v


def msg(wide, attrs):
    body = b"".join(attrs)
    tid = bytes([1]) + bytes(range(15))
    if wide:
        return struct.pack(">II", 0xFF000101, len(body)) + tid + body
    return struct.pack(">HH", 0x0101, len(body)) + tid + body


ADDR = struct.pack(">BBHI", 0, 1, 5000, 0x7F000001)
STUN = {}
for wide, tag in ((False, "classic"), (True, "private")):
    cr = struct.pack(">I", 6) if not wide else struct.pack(">H", 0x60)
    STUN[tag + "_answer"] = msg(wide, [attr(wide, 1, ADDR), attr(wide, 4, ADDR), attr(wide, 5, ADDR)])
    STUN[tag + "_request"] = msg(wide, [attr(wide, 3, cr)])
    STUN[tag + "_all"] = msg(wide, [attr(wide, 6, b"user"), attr(wide, 7, b"pass"),
                                    attr(wide, 8, bytes(20)), attr(wide, 9, bytes(7)),
                                    attr(wide, 0xA, bytes(4)), attr(wide, 0xB, ADDR),
                                    attr(wide, 0x21, b""), attr(wide, 0x8020, ADDR),
                                    attr(wide, 0x8022, b"srv\0"), attr(wide, 0x8050, ADDR)])
    STUN[tag + "_bad_error"] = msg(wide, [attr(wide, 9, bytes(8))])

TRY_STUN = ("<root><t>TryStun</t><sp>0;40001</sp><ci>203.0.113.7</ci>"
            "<cid>c0ffee-1</cid><op>open</op></root>")
DETECT = ("<root><t>TryDetect</t><si>10.0.0.5</si><sp>30010</sp><di>198.51.100.2</di>"
          "<dp>3478</dp><pl>1400</pl><pn>100</pn><pt>20</pt></root>")
SERVER = {
    "seed_try_stun": TRY_STUN,
    "seed_try_detect": DETECT,
    "seed_reply_ok_mode": "<root><r>Ok</r><m>Relay</m></root>",
    "seed_reply_no_mode": "<root><r>Ok</r></root>",
    "seed_try_stun_truncated": TRY_STUN[:60],
    "seed_try_detect_partial": "<t>TryDetect</t><pn>4</pn><si>",
    "seed_oversized": "<t>TryStun</t><ci>" + "9" * 300 + "</ci><cid>" + "c" * 300 +
                      "<op>" + "o" * 700 + "<m>" + "M" * 200,
    "seed_wrong_types": "<t>TryDetect</t><sp>x</sp><dp>-1</dp><pl>99999999999</pl>"
                        "<pn>-5</pn><pt>0</pt><sp>1;</sp>",
    "seed_caps_broken": DETECT.replace("<pn>100</pn>", "<pn>101</pn>"),
    "seed_nul_inside": "<t>TryStun</t><ci>1.2.3.4\0</ci><cid>x</cid>",
}
SERVER = {k: v.encode() for k, v in SERVER.items()}



def ok(data=None, result=0):
    out = {"result": result}
    if data is not None:
        out["data"] = data
    return json.dumps(out)


NAT = {"pl": "http;https;sdk;rtsp;stun;stun_tunnel", "lp": "80;443;6060;554;3478;3479",
       "np": "8080;8443;16060;1554;13478;13479", "ip": "203.0.113.7", "li": "192.168.1.64",
       "du": "admin;guest", "dp": "dynpass", "sn": "SN0001", "sip": "198.51.100.1",
       "os": "true", "ek": "key", "et": "1700000000", "sm": "A", "ki": "https://dev.cloud.test",
       "sc": []}
DEVICE = {"ip": "203.0.113.7", "n": "dev1", "n2": "Front door", "t": "VX-3210", "sn": "SN0001",
          "orgid": 3, "cm": 1, "df": 0, "dvt": 1, "np": "6060;80", "os": "true"}
REST = {
    "seed_login": (0, ok({"u": "user", "sa": "https://cloud2.test"})),
    "seed_login_plain_server": (0, ok({"u": "user", "sa": "http://evil.test"})),
    "seed_noaccount": (1, ok({"u": "na-user", "p": "na-pass"})),
    "seed_nat": (2, ok([NAT])),
    "seed_nat_shared": (3, ok([dict(NAT, sc=["x"]), NAT])),
    "seed_nat_preset": (4, ok([dict(NAT, du="a" * 300, ip="9" * 40, ki="x" * 300)])),
    "seed_nat_wrong_types": (2, ok([{"pl": 1, "lp": [], "np": {}, "sc": 5}])),
    "seed_nat_short_ports": (2, ok([dict(NAT, lp="80", np="")])),
    "seed_devices": (5, ok([DEVICE, dict(DEVICE, np="x;", os="false")])),
    "seed_devices_long": (5, ok([{k: ("v" * 400 if isinstance(v, str) else 1e300)
                                  for k, v in DEVICE.items()}])),
    "seed_ddns": (6, ok({"ip": "203.0.113.9", "np": "6060;80"})),
    "seed_ddns_no_port": (6, ok({"ip": "203.0.113.9", "np": ";;"})),
    "seed_live_id": (7, ok({"LiveID": "live-SN1-1", "LMS": 2})),
    "seed_rtmp": (8, ok({"Addr": "rtmp://relay.test/live/live-1"})),
    "seed_pull_start": (9, ok({"RequestID": "req-1"})),
    "seed_pull_stop": (10, ok()),
    "seed_push_status": (11, ok({"Status": "1"})),
    "seed_keepalive": (12, ok({"ND": 1e12})),
    "seed_times": (13, ok([{"BT": 100.5, "ET": 200}, {"BT": "x"}, 7])),
    "seed_m3u8": (14, ok({"OBT": 1, "OET": 2, "Expire": 3, "M3u8": "#EXTM3U\n" + "x" * 100})),
    "seed_result_text": (7, '{"result":"46"}'),
    "seed_auth_head": (5, "WWW-Authenticate: Basic realm=\"x\"\r\n" + ok([DEVICE]) + " tail"),
    "seed_truncated": (2, ok([NAT])[:70]),
    "seed_not_json": (0, "}{"),
}
REST = {k: bytes([v[0]]) + v[1].encode() for k, v in REST.items()}

for folder, seeds in (("t2u", T2U), ("stun", STUN), ("server", SERVER), ("rest", REST)):
    out = os.path.join(HERE, "corpus", folder)
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
