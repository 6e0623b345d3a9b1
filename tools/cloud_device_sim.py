#!/usr/bin/env python3
"""A cloud device's side of a NAT-traversal tunnel, for the tests and the
NAT lab. Python stdlib only.

One UDP socket (the tunnel socket) on --addr does everything:
- STUN: a Binding Request of the private dialect (32-bit type and length,
  0xFF000001, a 16-byte id) to --stun every second keeps the device's NAT
  mapping open; the MAPPED-ADDRESS of the answers (attribute 0xFF000001:
  0, family, port, IPv4) is the device's public address.
- Punch probes: "<root><PeerID>id</PeerID><PeerIP>ip</PeerIP><PeerPort>p
  </PeerPort></root>". Told to probe a phone, it sends the probe with an empty
  PeerIP every 100 ms; a probe received with the expected PeerID is answered
  with the address and port it came from, and from then on the probes carry
  that address, three more times.
- The tunnel (mode 1): datagrams "T2U." + version 1 (uint16) + type (uint16)
  + handle (uint64) + seq (uint32), big-endian, body, 4 zero bytes. A connect
  request (0, service name NUL) for "HttpPort", "RTSPPort" or
  "MyCloudKeepAlive" connects to that service (--http, --rtsp, or the
  sim's own line service that writes "KeepAlive OK\\n" and closes) and
  answers a connect response (1) with result 0 under the handle
  request + (counter << 32); data (4) is written to the connection in order
  and answered with a data response (5, byte count); the connection's bytes
  go back as data with seq from 1, resent every 500 ms until answered; a
  retransmit request (6) resends; close (2) both ways.

Several phones (or one phone's racing attempts) may hold tunnels at once:
each probe command is an attempt of its own, and each connection answers
the address its connect request came from.

Control: a UDP socket on --ctl-addr (127.0.0.1) and --ctl-port (0: a free one); each
datagram is one command, answered by one datagram:
  where                    "<ip> <port>" public address (bound one until STUN answers)
  probe <id> <ip> <port>   start probing the phone at ip:port; "OK"
  relay <ip> <port>        the next probe goes and is answered through this
                           address instead; "OK"
  direct off|on            ignore (or not) probes that do not come through the relay
  silent on|off            ignore every tunnel datagram (a device gone away)
  keepalive off|on         the line service accepts but says nothing
Prints "PORT <tunnel port>" and "CTL <control port>"; ends when standard
input closes.
"""
import argparse
import os
import re
import select
import socket
import struct
import sys
import threading
import time

OUT_LOCK = threading.Lock()


def say(line):
    """One whole line to standard output: threads never interleave."""
    with OUT_LOCK:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()

MAGIC = b"T2U."
LOCK = threading.RLock()
STATE = {"direct": True, "silent": False, "keepalive": True}


def build(mtype, handle, seq, body=b""):
    return MAGIC + struct.pack(">HHQI", 1, mtype, handle, seq) + body + b"\0\0\0\0"


def hostport(text):
    host, _, port = text.rpartition(":")
    return host, int(port)


class Session:
    def __init__(self, handle, conn):
        self.handle = handle
        self.conn = conn
        self.peer = None  # where this connection's datagrams go
        self.send_seq = 0
        self.recv_seq = 0
        self.held = {}
        self.unacked = {}  # seq -> [datagram, last sent]
        self.eof = False


class Device:
    def __init__(self, args):
        self.args = args
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((args.addr, 0))
        self.ctl = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.ctl.bind((args.ctl_addr, args.ctl_port))
        self.line = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.line.bind(("127.0.0.1", 0))
        self.line.listen(16)
        self.public = None
        self.stun = hostport(args.stun) if args.stun else None
        # One attempt per probe command: id -> [id, (ip, port), heard_from or
        # None, confirmations left, deadline, relay or None, next probe time].
        self.probings = {}
        self.relay = None  # the relay of the next probe command
        self.sessions = {}
        self.counter = 0
        self.services = {"HttpPort": hostport(args.http) if args.http else None,
                         "RTSPPort": hostport(args.rtsp) if args.rtsp else None,
                         "MyCloudKeepAlive": ("127.0.0.1", self.line.getsockname()[1])}

    # --- STUN
    def stun_request(self):
        if self.stun:
            body = b""
            msg = struct.pack(">II", 0xFF000001, len(body)) + os.urandom(16) + body
            self.sock.sendto(msg, self.stun)

    def stun_answer(self, data):
        if len(data) < 24:
            return False
        mtype, mlen = struct.unpack(">II", data[:8])
        if mtype != 0xFF000101:
            return False
        off = 24
        while off + 8 <= len(data):
            atype, alen = struct.unpack(">II", data[off:off + 8])
            if atype == 0xFF000001 and alen == 8:
                _, _, port, ip = struct.unpack(">BBH4s", data[off + 8:off + 16])
                self.public = (socket.inet_ntoa(ip), port)
            off += 8 + alen
        return True

    # --- punch
    def probe_text(self, pid, seen):
        ip, port = seen if seen else ("", 0)
        return ("<root><PeerID>%s</PeerID><PeerIP>%s</PeerIP><PeerPort>%d</PeerPort></root>" %
                (pid, ip, port)).encode()

    def probe_tick(self):
        now = time.time()
        for pid, p in list(self.probings.items()):
            if now < p[6]:
                continue
            p[6] = now + 0.1
            if now > p[4] or p[3] <= 0:
                del self.probings[pid]
                continue
            self.sock.sendto(self.probe_text(p[0], p[2]), p[5] or p[1])
            if p[2]:
                p[3] -= 1

    def on_probe(self, data, sender):
        m = re.search(rb"<PeerID>([^<]*)", data)
        p = self.probings.get(m.group(1).decode("latin-1")) if m else None
        if not p:
            return
        if not STATE["direct"] and sender != p[5]:
            return
        p[2] = sender
        self.sock.sendto(self.probe_text(p[0], sender), sender)

    # --- tunnel
    def send(self, data, to):
        if to:
            self.sock.sendto(data, to)

    def on_tunnel(self, data, sender):
        if len(data) < 24 or data[:4] != MAGIC or data[-4:] != b"\0\0\0\0":
            return
        _, mtype, handle, seq = struct.unpack(">HHQI", data[4:20])
        body = data[20:-4]
        s = self.sessions.get(handle)
        if s:
            s.peer = sender
        if mtype == 0:
            name = body.rstrip(b"\0").decode("latin-1")
            target = self.services.get(name)
            result = 1
            new = handle
            if target:
                try:
                    conn = socket.create_connection(target, timeout=5)
                    conn.setblocking(False)
                    self.counter += 1
                    new = handle + (self.counter << 32)
                    self.sessions[new] = Session(new, conn)
                    self.sessions[new].peer = sender
                    result = 0
                except OSError:
                    pass
            self.send(build(1, new, 0, struct.pack(">I", result)), sender)
        elif mtype == 4:
            if not s:
                return
            if seq == s.recv_seq + 1:
                self.deliver(s, seq, body)
                while s.recv_seq + 1 in s.held:
                    nxt = s.recv_seq + 1
                    self.deliver(s, nxt, s.held.pop(nxt))
            elif seq <= s.recv_seq:
                self.send(build(5, handle, seq, struct.pack(">i", len(body))), s.peer)
            else:
                s.held[seq] = body
        elif mtype == 5:
            if s:
                for k in [k for k in s.unacked if k <= seq]:
                    del s.unacked[k]
                self.maybe_close(s)
        elif mtype == 6:
            if s and seq in s.unacked:
                self.send(s.unacked[seq][0], s.peer)
        elif mtype == 2:
            s = self.sessions.pop(handle, None)
            if s:
                s.conn.close()

    def deliver(self, s, seq, body):
        try:
            s.conn.setblocking(True)
            s.conn.sendall(body)
            s.conn.setblocking(False)
            count = len(body)
        except OSError:
            count = -1
        s.recv_seq = seq
        self.send(build(5, s.handle, seq, struct.pack(">i", count)), s.peer)

    def maybe_close(self, s):
        if s.eof and not s.unacked:
            self.send(build(2, s.handle, 0), s.peer)
            self.sessions.pop(s.handle, None)
            s.conn.close()

    def on_conn(self, s):
        if len(s.unacked) >= 64:
            return
        try:
            chunk = s.conn.recv(1000)
        except BlockingIOError:
            return
        except OSError:
            chunk = b""
        if not chunk:
            s.eof = True
            self.maybe_close(s)
            return
        s.send_seq += 1
        dg = build(4, s.handle, s.send_seq, chunk)
        s.unacked[s.send_seq] = [dg, time.time()]
        self.send(dg, s.peer)

    def resend(self):
        now = time.time()
        for s in list(self.sessions.values()):
            for seq in sorted(s.unacked):
                entry = s.unacked[seq]
                if now - entry[1] > 0.5:
                    self.send(entry[0], s.peer)
                    entry[1] = now

    # --- line service
    def on_line(self):
        conn, _ = self.line.accept()
        if STATE["keepalive"]:
            try:
                conn.sendall(b"KeepAlive OK\n")
            except OSError:
                pass
            conn.close()
        else:
            threading.Timer(30, conn.close).start()

    # --- control
    def on_ctl(self):
        data, sender = self.ctl.recvfrom(2048)
        words = data.decode().split()
        reply = "OK"
        with LOCK:
            if words and words[0] == "where":
                ip, port = self.public or self.sock.getsockname()
                reply = "%s %d" % (ip, port)
            elif words and words[0] == "probe" and len(words) == 4:
                self.probings[words[1]] = [words[1], (words[2], int(words[3])), None, 3,
                                           time.time() + 15, self.relay, 0]
                self.relay = None
            elif words and words[0] == "relay" and len(words) == 3:
                self.relay = (words[1], int(words[2]))
            elif words and words[0] in ("direct", "silent", "keepalive") and len(words) == 2:
                STATE[words[0]] = words[1] == "on"
            else:
                reply = "ERR"
        say("CTL-CMD %s" % " ".join(words))
        self.ctl.sendto(reply.encode(), sender)

    def run(self):
        say("PORT %d" % self.sock.getsockname()[1])
        say("CTL %d" % self.ctl.getsockname()[1])
        threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
        next_stun = 0
        while True:
            now = time.time()
            if now >= next_stun:
                self.stun_request()
                next_stun = now + (1 if self.public else 0.1)
            conns = {s.conn: s for s in self.sessions.values() if len(s.unacked) < 64}
            ready, _, _ = select.select([self.sock, self.ctl, self.line] + list(conns), [], [],
                                        0.1)
            with LOCK:
                for r in ready:
                    if r is self.ctl:
                        self.on_ctl()
                    elif r is self.line:
                        self.on_line()
                    elif r is self.sock:
                        data, sender = self.sock.recvfrom(65536)
                        if self.stun and sender == self.stun and self.stun_answer(data):
                            continue
                        if STATE["silent"]:
                            continue
                        if data[:4] == MAGIC:
                            self.on_tunnel(data, sender)
                        elif b"<PeerID>" in data:
                            self.on_probe(data, sender)
                    elif r in conns:
                        self.on_conn(conns[r])
                self.probe_tick()
                self.resend()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--addr", default="127.0.0.1")
    ap.add_argument("--stun")
    ap.add_argument("--http")
    ap.add_argument("--rtsp")
    ap.add_argument("--ctl-port", type=int, default=0)
    ap.add_argument("--ctl-addr", default="127.0.0.1")
    Device(ap.parse_args()).run()


if __name__ == "__main__":
    main()
