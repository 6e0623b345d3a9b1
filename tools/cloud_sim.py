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

The tunnel server (with --tls CERT KEY): HTTPS on --https-addr (127.0.0.1)
and --https-port (0: a free one), port printed as "HTTPS <port>". POST /v2/rs and /rs take the phone's XML tunnel request;
each is printed as "TUNNEL <path> <t> <cid> <op> <sp> <sn-or-n>" (a dash for
an empty value). <u> must equal --user and <p> --password or its MD5, else the
answer is 200 "<r>AuthFailed</r>". Otherwise the answer follows the current
reply mode (command "reply"): ok (200 "<r>Ok</r>" plus "<m>M</m>" when a mode
M is set with "mode M"), nook (200 without Ok), status (503), drop (the
connection closed unanswered). With --device HOST:PORT (the device's
control port of tools/cloud_device_sim.py) an accepted request is also acted
on: "TryStun" sends "<t>TryStun</t>" with the device's public address from
the STUN socket to the phone's first mapping and asks the device to probe
the phone's second mapping; "TryTurn" opens a relay socket pair and does the
same with the relay standing in for the device (knob "relay-off" makes the
relay drop everything). More commands:
  reply ok|nook|status|drop
  mode <m> | mode -      the <m> of an Ok answer (dash: none)
  repeat <n>             send each TryStun n times
  peerid <text>          the device is told to expect this PeerID
  device <host:port>     the device's control port (as --device)
The upgrade server (tools/cloud_sim_upgrade.py, POST /u) and the REST
services (tools/cloud_rest.py) share the HTTPS port; their
commands (rest, next, next-status, pulls) are listed there.
The device service (tools/cloud_sim_services.py) with --services-tls CERT
KEY on --services-ports N ports of its own; --services-only runs just it.
Its scripted replies (commands script, unscript, sizefile) are listed there.
Ends when standard input closes.
"""
import argparse
import http.server
import os
import re
import ssl
import select
import socket
import struct
import sys
import threading

import cloud_rest
import cloud_sim_services
import cloud_sim_upgrade

OUT_LOCK = threading.Lock()


def say(line):
    """One whole line to standard output: threads never interleave."""
    with OUT_LOCK:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()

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
STATE = {"device": None, "reply": "ok", "mode": None, "repeat": 1, "peerid": None, "relay_off": False}
SOCKS = {}


def commands(first, second):
    for line in sys.stdin:
        cmd, _, rest = line.rstrip("\n").partition(" ")
        peer = LAST.get("peer")
        if cmd in ("send", "spoof") and peer:
            (first if cmd == "send" else second).sendto(rest.encode(), peer)
            say("SENT")
        elif cmd == "mapped":
            say("MAPPED %s %d" % (peer if peer else ("-", 0)))
        elif cmd == "reply":
            STATE["reply"] = rest
            say("OK")
        elif cmd == "mode":
            STATE["mode"] = None if rest == "-" else rest
            say("OK")
        elif cmd == "repeat":
            STATE["repeat"] = int(rest)
            say("OK")
        elif cmd == "peerid":
            STATE["peerid"] = rest
            say("OK")
        elif cmd == "device":
            host, _, port = rest.rpartition(":")
            STATE["device"] = (host, int(port))
            say("OK")
        elif cloud_rest.command(cmd, rest, say):
            pass
        elif cloud_sim_upgrade.command(cmd, rest, say):
            pass
        elif cloud_sim_services.command(cmd, rest):
            say("OK")
        elif cmd == "relay-off":
            STATE["relay_off"] = True
            say("OK")
        else:
            say("ERR")
    os._exit(0)


def element(body, tag):
    m = re.search("<%s>([^<]*)" % tag, body)
    return m.group(1) if m else ""


def device_call(device, text):
    """One request to the device's control port; its answer line."""
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.settimeout(5)
    try:
        s.sendto(text.encode(), device)
        return s.recvfrom(2048)[0].decode()
    except OSError:
        return ""
    finally:
        s.close()


def relay(a_sock, b_sock):
    """Forwards datagrams between the two relay sockets: whoever last sent
    to one side is where the other side's datagrams go."""
    peers = {a_sock: None, b_sock: None}
    while True:
        ready, _, _ = select.select([a_sock, b_sock], [], [])
        for s in ready:
            data, peer = s.recvfrom(4096)
            peers[s] = peer
            other = b_sock if s is a_sock else a_sock
            if peers[other] and not STATE["relay_off"]:
                other.sendto(data, peers[other])


def act(kind, cid, op, args, body):
    """Has the phone punch to the device (or to the relay)."""
    si = element(body, "si").split(";")
    sp = element(body, "sp").split(";")
    if len(si) < 3 or len(sp) != 2:
        return
    phone = (si[1], int(sp[0]))
    phone2 = (si[2], int(sp[1]))
    device = STATE["device"]
    pub = device_call(device, "where").split()
    if len(pub) != 2:
        return
    dev_ip, dev_port = pub[0], int(pub[1])
    target_ip, target_port = dev_ip, dev_port
    if kind == "TryTurn":
        a = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        b = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        a.bind((args.addr, 0))
        b.bind((args.addr, 0))
        threading.Thread(target=relay, args=(a, b), daemon=True).start()
        say("RELAY %d %d" % (a.getsockname()[1], b.getsockname()[1]))
        target_ip, target_port = args.addr, a.getsockname()[1]
        # The device sends to the relay's other side, which hands its
        # datagrams to the phone's side and back.
        device_call(device, "relay %s %d" % (args.addr, b.getsockname()[1]))
    peerid = STATE["peerid"] or cid
    device_call(device, "probe %s %s %d" % (peerid, phone2[0], phone2[1]))
    msg = ("<root><t>TryStun</t><sp>0;%d</sp><ci>%s</ci><cid>%s</cid><op>%s</op></root>" %
           (target_port, target_ip, cid, op or "op"))
    for _ in range(STATE["repeat"]):
        SOCKS["stun"].sendto(msg.encode(), phone)


def make_handler(args):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def do_GET(self):
            cloud_rest.handle(self, "GET", say)

        def do_PUT(self):
            cloud_rest.handle(self, "PUT", say)

        def do_POST(self):
            if cloud_sim_upgrade.handle(self, say):
                return
            if self.path not in ("/v2/rs", "/rs"):
                cloud_rest.handle(self, "POST", say)
                return
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length).decode("utf-8", "replace")
            kind = element(body, "t")
            cid = element(body, "cid")
            op = element(body, "op")
            dev = element(body, "sn") or element(body, "n")
            say("TUNNEL %s %s %s %s %s %s" % (self.path, kind or "-", cid or "-", op or "-",
                                               element(body, "sp") or "-", dev or "-"))
            say("BODY %s" % body)
            mode = STATE["reply"]
            if mode == "drop":
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            # The password or its MD5 (what an account login that hashed it
            # keeps), as the REST services take it.
            if element(body, "u") != args.user or element(body, "p") not in (
                    args.password, cloud_rest.md5(args.password[:63])):
                answer, status = "<root><r>AuthFailed</r></root>", 200
            elif mode == "status":
                answer, status = "busy", 503
            elif mode == "nook":
                answer, status = "<root><r>Later</r></root>", 200
            else:
                m = STATE["mode"]
                answer = "<root><r>Ok</r>%s</root>" % ("<m>%s</m>" % m if m else "")
                status = 200
            data = answer.encode()
            self.send_response(status)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            if (status == 200 and "Ok" in answer and STATE["device"] and
                    kind in ("TryStun", "TryTurn")):
                threading.Thread(target=act, args=(kind, cid, op, args, body),
                                 daemon=True).start()

    return Handler


def start_https(args):
    server = http.server.ThreadingHTTPServer((args.https_addr, args.https_port),
                                             make_handler(args))
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(args.tls[0], args.tls[1])
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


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
    ap.add_argument("--tls", nargs=2)
    ap.add_argument("--https-addr", default="127.0.0.1")
    ap.add_argument("--https-port", type=int, default=0)
    ap.add_argument("--user", default="user")
    ap.add_argument("--password", default="secret")
    ap.add_argument("--device")
    ap.add_argument("--services-tls", nargs=2)
    ap.add_argument("--services-ports", type=int, default=1)
    ap.add_argument("--services-user", action="append", default=[])
    ap.add_argument("--services-files")
    ap.add_argument("--au-key", default="")
    ap.add_argument("--ddns-key", default="")
    ap.add_argument("--services-only", action="store_true")
    args = ap.parse_args()
    if args.services_tls:
        ports = cloud_sim_services.start(args.services_tls[0], args.services_tls[1],
                                         args.services_ports, args.services_user, args.au_key,
                                         args.ddns_key, args.services_files, say)
        say("SERVICES " + " ".join(str(p) for p in ports))
        if args.services_only:
            for line in sys.stdin:
                cmd, _, rest = line.rstrip("\n").partition(" ")
                say("OK" if cloud_sim_services.command(cmd, rest) else "ERR")
            return
    if args.device:
        host, _, port = args.device.rpartition(":")
        STATE["device"] = (host, int(port))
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
    SOCKS["stun"] = socks[0]
    say("PORT %d" % p)
    say("PORT2 %d" % p2)
    if args.tls:
        say("HTTPS %d" % start_https(args))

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
            elif s is socks[0] and peer != LAST["peer"]:
                LAST["peer2"] = peer
            say("REQ %d %d" % (tid[0], flags))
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
