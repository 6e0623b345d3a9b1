#!/usr/bin/env python3
"""A point-to-point link with delay, loss and a rate, in user space.

For kernels without tc netem: two TUN devices, "lka" and "lkb", made in the
namespace this runs in; the caller moves each into the namespace of one end
and gives it its address (a /32 with the other end as peer). Every IP packet
read from one device is written to the other, per direction as netem would:
dropped with --loss percent (seeded generator), else queued behind the
packets before it at --rate Mbit/s (tail drop past --limit packets waiting),
then held --delay ms more. TUN devices carry no offloads, so each packet is
one on the wire.

Usage: link_emu.py [--delay MS] [--loss PCT] [--rate MBIT] [--limit N]
                   [--seed N]
Prints "READY" once both devices exist; ends on SIGTERM, printing
"STATS <forwarded> <lost> <tail-dropped>" per direction (a to b first).
"""
import argparse
import fcntl
import heapq
import os
import random
import select
import signal
import struct
import sys
import time

TUNSETIFF = 0x400454CA
IFF_TUN = 0x0001
IFF_NO_PI = 0x1000


def open_tun(name):
    fd = os.open("/dev/net/tun", os.O_RDWR | os.O_NONBLOCK)
    fcntl.ioctl(fd, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TUN | IFF_NO_PI))
    return fd


class Direction:
    def __init__(self, out_fd, args, rng):
        self.out = out_fd
        self.args = args
        self.rng = rng
        self.busy_until = 0.0  # when the last queued packet is fully sent
        self.waiting = []  # send-end times of queued packets, oldest first
        self.forwarded = self.lost = self.dropped = 0

    def take(self, now, packet, pending, order):
        if self.rng.random() * 100 < self.args.loss:
            self.lost += 1
            return
        while self.waiting and self.waiting[0] <= now:
            self.waiting.pop(0)
        if len(self.waiting) >= self.args.limit:
            self.dropped += 1
            return
        start = max(now, self.busy_until)
        self.busy_until = start + len(packet) * 8 / (self.args.rate * 1e6)
        self.waiting.append(self.busy_until)
        heapq.heappush(pending, (self.busy_until + self.args.delay / 1000, next(order), self, packet))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--delay", type=float, default=25.0)
    ap.add_argument("--loss", type=float, default=0.0)
    ap.add_argument("--rate", type=float, default=20.0)
    ap.add_argument("--limit", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    fa, fb = open_tun("lka"), open_tun("lkb")
    ab, ba = Direction(fb, args, rng), Direction(fa, args, rng)
    route = {fa: ab, fb: ba}
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    print("READY", flush=True)
    pending = []
    order = iter(range(1 << 62))
    inputs = [fa, fb]
    while not stop:
        now = time.monotonic()
        while pending and pending[0][0] <= now:
            _, _, d, packet = heapq.heappop(pending)
            try:
                os.write(d.out, packet)
                d.forwarded += 1
            except OSError:
                pass  # the far device is down or not moved yet
        wait = max(0.0, pending[0][0] - now) if pending else 1.0
        try:
            ready, _, _ = select.select(inputs, [], [], wait)
        except InterruptedError:
            continue
        now = time.monotonic()
        for fd in ready:
            for _ in range(64):
                try:
                    packet = os.read(fd, 65536)
                except BlockingIOError:
                    break
                route[fd].take(now, packet, pending, order)
    for d in (ab, ba):
        print("STATS %d %d %d" % (d.forwarded, d.lost, d.dropped), flush=True)


if __name__ == "__main__":
    main()
