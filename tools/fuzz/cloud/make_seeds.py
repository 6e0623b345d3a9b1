#!/usr/bin/env python3
"""Writes the seed corpora of the cloud fuzzers (tools/fuzz/cloud/corpus/).

t2u: datagram sequences, each datagram preceded by its 2-byte length, as
the dispatch harness reads them; the harness's context has rule "a" (mode
1) and rule "b" (mode 0), and its first session of a request with handle h
gets h + 2^32. stun: single messages of both dialects. server: the
server's UDP messages and the tunnel reply as libcloud reads them
(tools/cloud_sim.py's TryStun and Ok answers, a TryDetect burst order),
then truncated, oversized and wrong-type forms.
"""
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

for folder, seeds in (("t2u", T2U), ("stun", STUN), ("server", SERVER)):
    out = os.path.join(HERE, "corpus", folder)
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
