#!/usr/bin/python3
"""Writes the seed corpora of the VexTal fuzzers (corpus/recv, corpus/decode)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def msg(code, msg_id, msg_type, ies, big=False):
    e = ">" if big else "<"
    body = b"".join(struct.pack(e + "HH", i, len(v)) + v for i, v in ies)
    head = bytes([0xBC, 0xBC, 5, msg_type])
    head += struct.pack(e + "HHIIIIII", code, 0, msg_id, 0, 254, 0, 0, len(body))
    return head + bytes([1 if big else 0, 0, 0, 0]) + body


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
    write("decode", "login", b"\x00\x00" + reply)
    write("decode", "login_be", b"\x00\x00" + msg(0, 7, 2, LOGIN, big=True))
    write("decode", "status", b"\x00\x07" + msg(206, 7, 2, [(3, bytes(4)), (511, bytes(8))]))
    write("decode", "outputs", b"\x00\x0d" + msg(1005, 7, 2, [(536, bytes(4)), (5, bytes(8))]))
    write("decode", "alarm", b"\x00\x03" + msg(7, 7, 1, [(5, bytes(8)), (644, bytes(20))]))
    write("decode", "records_be",
          b"\x00\x05" + msg(201, 7, 2, [(510, bytes(76)), (510, bytes(76))], big=True))


if __name__ == "__main__":
    main()
