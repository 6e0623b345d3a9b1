#!/usr/bin/python3
"""Writes the seed corpora of the VexTal fuzzers (corpus/recv, corpus/alarm,
corpus/decode).

alarm: what a recorder writes on an alarm connection (tools/vmp_sim_ops.py's
       notice and alarm report, the subscription's reply), in the pieces of
       recv, then truncated, oversized and wrong-type forms.
"""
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
    write("decode", "login", b"\x00\x00" + reply)
    write("decode", "login_be", b"\x00\x00" + msg(0, 7, 2, LOGIN, big=True))
    write("decode", "status", b"\x00\x07" + msg(206, 7, 2, [(3, bytes(4)), (511, bytes(8))]))
    write("decode", "outputs", b"\x00\x0d" + msg(1005, 7, 2, [(536, bytes(4)), (5, bytes(8))]))
    write("decode", "alarm", b"\x00\x03" + msg(7, 7, 1, [(5, bytes(8)), (644, bytes(20))]))
    write("decode", "records_be",
          b"\x00\x05" + msg(201, 7, 2, [(510, bytes(76)), (510, bytes(76))], big=True))


if __name__ == "__main__":
    main()
