#!/usr/bin/env python3
"""A seeded UDP relay that drops, duplicates and reorders, Python stdlib only.

Two endpoints A and B on 127.0.0.1 talk through it: A sends to the relay's
first port, B to its second, and each gets the other's datagrams from the
port it sends to. Datagrams from any other sender are ignored.

Usage: udp_impair.py --a-peer <port> --b-peer <port>
                     [--loss PCT] [--dup PCT] [--reorder PCT] [--seed N]
                     [--drop-a N,...] [--drop-b N,...]
                     [--drop-a-first HEX@OFFSET,...] [--drop-b-first HEX@OFFSET,...]
Prints "PORT <first>" and "PORT2 <second>". Per datagram, with the seeded
generator: dropped with --loss percent; else sent twice with --dup percent;
else, with --reorder percent, held back and sent after the next datagram of
the same direction (or after 2 ms when none follows). --drop-a and --drop-b
drop the datagrams of those numbers (1 the first) that A or B sends, before
any of the others apply; --drop-a-first and --drop-b-first drop, for each
pattern, the first datagram whose bytes at OFFSET are HEX (a tunnel message
of one type, say, whose number in the stream is not known beforehand).
Command on standard input: "stats" answers "OK <forwarded> <dropped>
<duplicated> <reordered>". Ends when standard input closes.
"""
import argparse
import os
import random
import select
import socket
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--a-peer", type=int, required=True)
    ap.add_argument("--b-peer", type=int, required=True)
    ap.add_argument("--loss", type=float, default=0.0)
    ap.add_argument("--dup", type=float, default=0.0)
    ap.add_argument("--reorder", type=float, default=0.0)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--drop-a", default="")
    ap.add_argument("--drop-b", default="")
    ap.add_argument("--drop-a-first", default="")
    ap.add_argument("--drop-b-first", default="")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    sa = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sb = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    for s in (sa, sb):
        s.bind(("127.0.0.1", 0))
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4 << 20)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4 << 20)
    a = ("127.0.0.1", args.a_peer)
    b = ("127.0.0.1", args.b_peer)
    # For each receiving socket: who may send to it, and where it goes.
    route = {sa: (a, sb, b), sb: (b, sa, a)}
    held = {sa: None, sb: None}
    held_at = {sa: 0.0, sb: 0.0}
    stats = [0, 0, 0, 0]

    def numbers(text):
        return {int(n) for n in text.split(",") if n.strip()}

    drop = {sa: numbers(args.drop_a), sb: numbers(args.drop_b)}

    def patterns(text):
        out = []
        for item in text.split(","):
            if item.strip():
                value, offset = item.strip().split("@")
                out.append((int(offset), bytes.fromhex(value)))
        return out

    # Each pattern drops one datagram, then is spent.
    first = {sa: patterns(args.drop_a_first), sb: patterns(args.drop_b_first)}

    def matches_first(s, data):
        for i, (offset, value) in enumerate(first[s]):
            if data[offset:offset + len(value)] == value:
                del first[s][i]
                return True
        return False
    seen = {sa: 0, sb: 0}
    print("PORT %d" % sa.getsockname()[1])
    print("PORT2 %d" % sb.getsockname()[1], flush=True)

    def out(sock, data, dest):
        try:
            sock.sendto(data, dest)
            stats[0] += 1
        except OSError:
            stats[1] += 1

    pending = b""
    while True:
        timeout = 0.002 if any(held.values()) else None
        ready, _, _ = select.select([0, sa, sb], [], [], timeout)
        now = time.monotonic()
        for s in (sa, sb):
            if held[s] is not None and (s not in ready) and now - held_at[s] >= 0.002:
                _, via, dest = route[s]
                out(via, held[s], dest)
                held[s] = None
        for s in (sa, sb):
            if s not in ready:
                continue
            for _ in range(64):
                try:
                    data, sender = s.recvfrom(65536, socket.MSG_DONTWAIT)
                except BlockingIOError:
                    break
                source, via, dest = route[s]
                if sender != source:
                    continue
                seen[s] += 1
                if seen[s] in drop[s] or matches_first(s, data):
                    stats[1] += 1
                    continue
                r = rng.random() * 100
                if r < args.loss:
                    stats[1] += 1
                    continue
                if r < args.loss + args.dup:
                    stats[2] += 1
                    out(via, data, dest)
                    out(via, data, dest)
                elif r < args.loss + args.dup + args.reorder and held[s] is None:
                    stats[3] += 1
                    held[s] = data
                    held_at[s] = now
                    continue
                else:
                    out(via, data, dest)
                if held[s] is not None:
                    out(via, held[s], dest)
                    held[s] = None
        if 0 in ready:
            chunk = os.read(0, 4096)
            if not chunk:
                return
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                if line.strip() == b"stats":
                    print("OK %d %d %d %d" % tuple(stats), flush=True)
                else:
                    print("OK unknown", flush=True)


if __name__ == "__main__":
    main()
