#!/usr/bin/env python3
"""A listener for the multicast credential burst, as a camera on the air
hears it: an AF_PACKET socket on one link (in the Wi-Fi lab, the far end of
the phone's wl0 in the air namespace) reads every IPv4 UDP datagram to port
14340 that the phone sends (other ports and other traffic are ignored) and
decodes the blocks carried in the destination addresses: a header
239.0.L.X, then 239.k.a.b for k = 1 .. ceil(L/2), the last single byte of an
odd block padded with 0.

Output lines:
  LISTENING dev=DEV
  CYCLE n ADDR ADDR ...      the destination addresses of the first --show
                             cycles of each block (n counts all cycles
                             from 1)
  BLOCK len=L check=X ok|bad hex=HEX
                             each new block; "ok" when X is the exclusive-or
                             of its bytes
  CONFIG name=NAME password=PASSWORD
                             when the block is a Wi-Fi configuration block
                             (01 03 n name m password 00)
  RATE hex=HEX cycles=N seconds=S rate=R
                             at the end, for each block: its whole cycles
                             and cycles per second
  SUMMARY cycles=N datagrams=D broken=B badcheck=C ttl=T,.. payload=P,..
          port=14340 seconds=S rate=R
                             at the end (SIGTERM, SIGINT, --seconds): N whole
                             cycles, B cycles that were cut short or out of
                             order, the TTLs and payloads (hex) seen, R whole
                             cycles per second between the first and last
                             header
Usage: ulink_receiver.py --dev DEV [--show N] [--seconds S]
"""
import argparse
import signal
import socket
import struct
import sys
import time

PORT = 14340
ETH_P_IP = 0x0800
# Every protocol: a frame arriving on a bridge port reaches only the taps of
# all protocols before the bridge takes it.
ETH_P_ALL = 0x0003
PACKET_OUTGOING = 4


def parse(frame):
    """(ttl, dst octets, dport, payload) of an IPv4 UDP frame, or None."""
    if len(frame) < 14 + 20 or struct.unpack("!H", frame[12:14])[0] != ETH_P_IP:
        return None
    ip = frame[14:]
    ihl = (ip[0] & 0x0F) * 4
    if ip[0] >> 4 != 4 or ihl < 20 or ip[9] != 17 or len(ip) < ihl + 8:
        return None
    total = struct.unpack("!H", ip[2:4])[0]
    udp = ip[ihl:total]
    if len(udp) < 8:
        return None
    dport, length = struct.unpack("!2xHH", udp[:6])
    return ip[8], tuple(ip[16:20]), dport, bytes(udp[8:length])


def config_text(block):
    """(name, password) of a configuration block, or None."""
    if len(block) < 5 or block[0] != 1 or block[1] != 3:
        return None
    n = block[2]
    if 3 + n >= len(block):
        return None
    m = block[3 + n]
    if 4 + n + m + 1 != len(block) or block[-1] != 0:
        return None
    return (block[3:3 + n].decode(errors="replace"),
            block[4 + n:4 + n + m].decode(errors="replace"))


class Decoder:
    def __init__(self, show):
        self.show = show
        self.cycles = 0
        self.datagrams = 0
        self.broken = 0
        self.badcheck = 0
        self.ttls = set()
        self.payloads = set()
        self.blocks = {}  # (bytes, check) -> whole cycles
        self.spans = {}  # (bytes, check) -> [first, last] cycle end
        self.first = self.last = None
        self.cur = None  # [length, check, next pair, bytes, addresses]

    def take(self, ttl, dst, payload, now):
        self.datagrams += 1
        self.ttls.add(ttl)
        self.payloads.add(payload.hex())
        if dst[0] != 239:
            return
        if dst[1] == 0:
            if self.cur is not None:
                self.broken += 1
            if self.first is None:
                self.first = now
            self.cur = [dst[2], dst[3], 1, bytearray(), ["%d.%d.%d.%d" % dst]]
            self.finish_if_whole(now)
            return
        if self.cur is None:
            return
        length, _check, k, data, addrs = self.cur
        if dst[1] != k:
            self.broken += 1
            self.cur = None
            return
        addrs.append("%d.%d.%d.%d" % dst)
        data.append(dst[2])
        if len(data) < length:
            data.append(dst[3])
        elif dst[3] != 0:
            self.broken += 1
            self.cur = None
            return
        self.cur[2] = k + 1
        self.finish_if_whole(now)

    def finish_if_whole(self, now):
        length, check, _k, data, addrs = self.cur
        if len(data) < length:
            return
        self.cur = None
        self.cycles += 1
        self.last = now
        x = 0
        for b in data:
            x ^= b
        ok = x == check
        if not ok:
            self.badcheck += 1
        key = (bytes(data), check)
        seen = self.blocks.get(key, 0) + 1
        self.blocks[key] = seen
        self.spans.setdefault(key, [now, now])[1] = now
        if seen <= self.show:
            print("CYCLE %d %s" % (self.cycles, " ".join(addrs)), flush=True)
        if seen == 1:
            print("BLOCK len=%d check=%d %s hex=%s" % (length, check, "ok" if ok else "bad",
                                                      bytes(data).hex()), flush=True)
            text = config_text(bytes(data))
            if text:
                print("CONFIG name=%s password=%s" % text, flush=True)

    def summary(self):
        for key, n in self.blocks.items():
            first, last = self.spans[key]
            rate = (n - 1) / (last - first) if last > first else 0.0
            print("RATE hex=%s cycles=%d seconds=%.3f rate=%.1f" % (key[0].hex(), n, last - first,
                                                                  rate), flush=True)
        seconds = (self.last - self.first) if self.first is not None and self.last else 0.0
        rate = (self.cycles - 1) / seconds if seconds > 0 else 0.0
        print("SUMMARY cycles=%d datagrams=%d broken=%d badcheck=%d ttl=%s payload=%s port=%d "
              "seconds=%.3f rate=%.1f" % (self.cycles, self.datagrams, self.broken, self.badcheck,
                                          ",".join(str(t) for t in sorted(self.ttls)) or "-",
                                          ",".join(sorted(self.payloads)) or "-", PORT, seconds,
                                          rate), flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dev", required=True)
    ap.add_argument("--show", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=0)
    args = ap.parse_args()
    s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_ALL))
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4 << 20)
    s.bind((args.dev, 0))
    dec = Decoder(args.show)

    def end(_signum, _frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, end)
    signal.signal(signal.SIGINT, end)
    print("LISTENING dev=%s" % args.dev, flush=True)
    deadline = time.monotonic() + args.seconds if args.seconds > 0 else None
    def take(frame, addr):
        if addr[2] == PACKET_OUTGOING:
            return  # sent to the phone, not by it
        got = parse(frame)
        if got is not None and got[2] == PORT:
            dec.take(got[0], got[1], got[3], time.monotonic())

    try:
        while True:
            if deadline is not None:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                s.settimeout(left)
            try:
                take(*s.recvfrom(65535))
            except socket.timeout:
                break
    finally:
        # What arrived before the end is still queued: read it all.
        s.setblocking(False)
        while True:
            try:
                take(*s.recvfrom(65535))
            except (BlockingIOError, InterruptedError):
                break
        dec.summary()
    return 0


if __name__ == "__main__":
    sys.exit(main())
