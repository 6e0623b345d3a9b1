#!/usr/bin/env python3
"""The far side of a TCP-over-UDP tunnel for the tests, Python stdlib only.

Wire format: every datagram starts with "T2U.", version uint16 = 1, type
uint16, handle uint64, sequence number uint32 (big-endian), then the body,
then 4 zero bytes. Types: 0 connect request (service name, NUL), 1 connect
response (result uint32), 2 close, 3 close response, 4 data (payload), 5 data
response (count int32), 6 retransmit request.

Binds a UDP socket on 127.0.0.1 and prints "PORT <n>". Every datagram that
arrives is printed as
  RECV <type> <handle> <seq> <length> <body hex> [BAD <why>]
where BAD flags a header or trailer that breaks the format. Commands on
standard input, one a line, each answered by a line starting with "OK":
  peer <port>                  send to 127.0.0.1:<port> from now on
  raw <hex>                    send the bytes as they are
  connreq <handle> <service>   connect request
  connresp <handle> <result>   connect response
  close <handle>
  data <handle> <seq> <hex>    data message
  resp <handle> <seq> <count>  data response
  retrans <handle> <seq>       retransmit request
  ack <on|off>                 answer every data message with its full count
  serve <service> <tcp port>   answer connect requests for the service with
                               result 0 and a fresh handle (the request's
                               plus a counter above it), without connecting
  count <type>                 "OK <n>": datagrams of the type received so far
  drain                        "OK": every datagram sent to us so far printed
The program ends when standard input closes.
"""
import os
import select
import socket
import struct
import sys

MAGIC = b"T2U."


def build(mtype, handle, seq, body=b""):
    return MAGIC + struct.pack(">HHQI", 1, mtype, handle, seq) + body + b"\0\0\0\0"


def describe(data):
    if len(data) < 24:
        return "RECV - - - %d %s BAD short" % (len(data), data.hex())
    _, version, mtype, handle, seq = struct.unpack(">4sHHQI", data[:20])
    body = data[20:-4]
    line = "RECV %d %d %d %d %s" % (mtype, handle, seq, len(data), body.hex())
    why = []
    if data[:4] != MAGIC:
        why.append("magic")
    if version != 1:
        why.append("version")
    if data[-4:] != b"\0\0\0\0":
        why.append("trailer")
    expected = {1: 28, 2: 24, 3: 24, 5: 28, 6: 24}
    if mtype in expected and len(data) != expected[mtype]:
        why.append("length")
    if mtype == 0 and (not body or body[-1] != 0):
        why.append("name")
    if why:
        line += " BAD " + ",".join(why)
    return line, mtype, handle, seq, body


class Peer:
    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.dest = None
        self.counts = {}
        self.ack = False
        self.serving = {}
        self.counter = 0

    def send(self, data):
        if self.dest:
            self.sock.sendto(data, self.dest)

    def receive(self):
        data, _ = self.sock.recvfrom(65536)
        desc = describe(data)
        if isinstance(desc, str):
            print(desc, flush=True)
            return
        line, mtype, handle, seq, body = desc
        self.counts[mtype] = self.counts.get(mtype, 0) + 1
        print(line, flush=True)
        if self.ack and mtype == 4:
            self.send(build(5, handle, seq, struct.pack(">i", len(body))))
        if mtype == 0 and body[:-1].decode("latin-1") in self.serving:
            self.counter += 1
            self.send(build(1, handle + (self.counter << 32), 0, struct.pack(">I", 0)))

    def drain(self):
        while select.select([self.sock], [], [], 0)[0]:
            self.receive()

    def command(self, line):
        words = line.split()
        if not words:
            return
        cmd, args = words[0], words[1:]
        reply = "OK"
        if cmd == "peer":
            self.dest = ("127.0.0.1", int(args[0]))
        elif cmd == "raw":
            self.send(bytes.fromhex(args[0] if args else ""))
        elif cmd == "connreq":
            self.send(build(0, int(args[0]), 0, args[1].encode() + b"\0"))
        elif cmd == "connresp":
            self.send(build(1, int(args[0]), 0, struct.pack(">I", int(args[1]))))
        elif cmd == "close":
            self.send(build(2, int(args[0]), 0))
        elif cmd == "data":
            payload = bytes.fromhex(args[2] if len(args) > 2 else "")
            self.send(build(4, int(args[0]), int(args[1]), payload))
        elif cmd == "resp":
            self.send(build(5, int(args[0]), int(args[1]), struct.pack(">i", int(args[2]))))
        elif cmd == "retrans":
            self.send(build(6, int(args[0]), int(args[1])))
        elif cmd == "ack":
            self.ack = args[0] == "on"
        elif cmd == "serve":
            self.serving[args[0]] = int(args[1])
        elif cmd == "count":
            self.drain()
            reply = "OK %d" % self.counts.get(int(args[0]), 0)
        elif cmd == "drain":
            self.drain()
        else:
            reply = "OK unknown"
        print(reply, flush=True)

    def run(self):
        print("PORT %d" % self.sock.getsockname()[1], flush=True)
        pending = b""
        while True:
            ready, _, _ = select.select([0, self.sock], [], [])
            if self.sock in ready:
                self.receive()
            if 0 not in ready:
                continue
            chunk = os.read(0, 65536)
            if not chunk:
                return
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                self.command(line.decode())


if __name__ == "__main__":
    Peer().run()
