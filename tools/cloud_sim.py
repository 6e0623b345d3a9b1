#!/usr/bin/env python3
"""The cloud's servers for the tests, Python stdlib only.

For now: a STUN server of the private dialect (32-bit type and length
fields, attribute types 0xFF000000 + the RFC 3489 type, CHANGE-REQUEST as a
16-bit value with 0x40 change IP and 0x20 change port) on two ports of two
addresses. It answers a Binding Request 0xFF000001 with a Binding Response
0xFF000101 carrying MAPPED-ADDRESS (the sender), SOURCE-ADDRESS and
CHANGED-ADDRESS (the other address and port), sent from the socket the
CHANGE-REQUEST asks for.

Usage: cloud_sim.py --addr A --addr2 B [--port 4000 --port2 4001]
  --port 0 picks a free pair (the same two ports on both addresses) and
  prints "PORT <p>" and "PORT2 <p2>".
Faults for the tests: --forge-from C sends every answer from address C
instead; --foreign-id answers with a changed transaction id; --silent never
answers; --no-change ignores CHANGE-REQUEST (answers from the first socket).
Every request received is printed as "REQ <test number> <change flags>".
Server messages to the phone, commands on standard input, one a line:
  send <text>    sends the text from the first STUN socket to the first
                 sender seen on it (the phone's first mapping); "SENT"
  spoof <text>   the same from the socket of the second port; "SENT"
  mapped         "MAPPED <ip> <port>" of that sender (or "MAPPED - 0")
Ends when standard input closes.
"""
import argparse
import os
import select
import socket
import struct
import sys
import threading

BIND_REQ = 0xFF000001
BIND_RESP = 0xFF000101
A_MAPPED, A_CHANGE, A_SOURCE, A_CHANGED = 0x01, 0x03, 0x04, 0x05


def attr_addr(kind, ip, port):
    return struct.pack(">II", 0xFF000000 | kind, 8) + struct.pack(
        ">BBH4s", 0, 1, port, socket.inet_aton(ip))


def parse_request(data):
    if len(data) < 24:
        return None
    mtype, mlen = struct.unpack(">II", data[:8])
    if mtype != BIND_REQ or mlen + 24 != len(data):
        return None
    tid = data[8:24]
    flags = 0
    off = 24
    while off + 8 <= len(data):
        atype, alen = struct.unpack(">II", data[off:off + 8])
        if off + 8 + alen > len(data):
            return None
        if atype == 0xFF000000 | A_CHANGE and alen == 2:
            flags = struct.unpack(">H", data[off + 8:off + 10])[0]
        off += 8 + alen
    return tid, flags


def bind_pair(addr, addr2, port, port2):
    """Binds the four sockets; with port 0 finds a pair free on both."""
    for _ in range(50):
        socks = []
        try:
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.bind((addr, port))
            p = s.getsockname()[1]
            p2 = port2 if port2 else p + 1
            socks.append(s)
            for a, q in ((addr, p2), (addr2, p), (addr2, p2)):
                t = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                socks.append(t)
                t.bind((a, q))
            return socks, p, p2
        except OSError:
            for s in socks:
                s.close()
            if port:
                raise
    raise OSError("no free port pair")


LAST = {}


def commands(first, second):
    for line in sys.stdin:
        cmd, _, rest = line.rstrip("\n").partition(" ")
        peer = LAST.get("peer")
        if cmd in ("send", "spoof") and peer:
            (first if cmd == "send" else second).sendto(rest.encode(), peer)
            print("SENT", flush=True)
        elif cmd == "mapped":
            print("MAPPED %s %d" % (peer if peer else ("-", 0)), flush=True)
        else:
            print("ERR", flush=True)
    os._exit(0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--addr", default="127.0.0.1")
    ap.add_argument("--addr2", default="127.0.0.2")
    ap.add_argument("--port", type=int, default=4000)
    ap.add_argument("--port2", type=int, default=0)
    ap.add_argument("--forge-from")
    ap.add_argument("--foreign-id", action="store_true")
    ap.add_argument("--silent", action="store_true")
    ap.add_argument("--no-change", action="store_true")
    args = ap.parse_args()
    port2 = args.port2 if args.port2 else (0 if args.port == 0 else args.port + 1)
    socks, p, p2 = bind_pair(args.addr, args.addr2, args.port, port2)
    # (address index, port index) of each socket
    where = {socks[0]: (0, 0), socks[1]: (0, 1), socks[2]: (1, 0), socks[3]: (1, 1)}
    by_where = {v: k for k, v in where.items()}
    addrs = (args.addr, args.addr2)
    ports = (p, p2)
    forger = None
    if args.forge_from:
        forger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        forger.bind((args.forge_from, 0))
    print("PORT %d" % p)
    print("PORT2 %d" % p2, flush=True)

    threading.Thread(target=commands, args=(socks[0], socks[1]), daemon=True).start()
    while True:
        ready, _, _ = select.select(list(where), [], [])
        for s in ready:
            data, peer = s.recvfrom(2048)
            req = parse_request(data)
            if req is None:
                continue
            tid, flags = req
            if s is socks[0] and "peer" not in LAST:
                LAST["peer"] = peer
            print("REQ %d %d" % (tid[0], flags), flush=True)
            if args.silent:
                continue
            ai, pi = where[s]
            if not args.no_change:
                if flags & 0x40:
                    ai = 1 - ai
                if flags & 0x20:
                    pi = 1 - pi
            out = by_where[(ai, pi)]
            if args.foreign_id:
                tid = bytes([tid[0]]) + bytes(15 - i for i in range(15))
            body = (attr_addr(A_MAPPED, peer[0], peer[1]) +
                    attr_addr(A_SOURCE, addrs[ai], ports[pi]) +
                    attr_addr(A_CHANGED, addrs[1 - where[s][0]], ports[1 - where[s][1]]))
            msg = struct.pack(">II", BIND_RESP, len(body)) + tid + body
            (forger or out).sendto(msg, peer)


if __name__ == "__main__":
    main()
