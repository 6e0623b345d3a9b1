#!/usr/bin/python3
"""A VMP recorder on 127.0.0.1, for the VexTal SDK's tests.

Usage: vmp_sim.py

Prints "PORT <web>", "VMPPORT <n>", "SILENTPORT <n>" and "MEDIAPORT <n>"
(tools/vmp_sim_media.py: live view, search, playback) once bound, then
serves until SIGTERM or SIGINT.

The web port speaks HTTP, and VMP as well when a connection's first two
bytes are BC BC (a client that retries its login on the port it was given).
The VMP port speaks VMP only. The silent port accepts and reads, never
answers.

VMP: messages are cut at BC BC, their IEs walked; a reply carries the
request's message id. Codes answered:
  6  device information: IEs 617, 619, 620, 621, 622; 698 when "key" is set
  0  login: user name (IE 0 bytes 0..19) and the MD5 hex digest of the
     password (IE 0 bytes 20..83) are checked; success gives IE 2 (login
     handle at value offset 20), IE 500 and IE 11 (device type, local and
     IP channels at value bytes 0, 4, 5); a wrong pair fails with 50801;
     "login_result" forces a failure number (50801, 50802, 50806, 50810)
  1  logout, 2 keep-alive: empty success
  further codes: vmp_sim_ops.py
Anything else fails with 50002.

Control endpoints on the web port (never logged):
  PUT  /__sim/config   JSON object merged into the settings
  POST /__sim/reset    settings back to their start values, log cleared
  POST /__sim/push     {"code": 5 | 7}: a notice or alarm report on every
                       kept alarm connection (vmp_sim_ops.py)
  GET  /__sim/log      JSON array: {"port": "vmp"|"web"|"silent", "code",
                       "id", "ies": [[id, len], ...], "values": [[id, hex],
                       ...], "order"} per VMP request
                       and {"port": "http", "path", "body"} per web request

Settings (DEFAULTS below):
  user, password, handle, dev_type, local_channels, ip_channels
  key          [exponent, modulus] sent in IE 698, or null
  big_endian   replies in big-endian order (flag 1)
  split        replies written in three parts
  merged       a reply with another id and the real reply in one write
  garbage      bytes before the reply's sync
  foreign_first a reply with another id written first, on its own
  delay        seconds before replying
  silent       never reply; close: close the connection instead
  short_ies    IE 11 of the login reply only 10 bytes long
  huge_body    a header claiming a body of 0xFFFFFFF0 bytes instead of a reply
  web          "ok" | "404" (every web path) | "nonjson" (Version.html is
               not JSON) | "nourl" (Version.html without "URL")
  device_type  "DeviceType" of Version.html
  sdk_port     "vmp" | "silent": which port the port list names as APPPort
  ip_addr      list for "IPAddr" (default ["127.0.0.1"])
  ddns         {"result": n, "name", "ip", "li"} answer of POST /v3/s;
               "account" is the account word its "p" is checked with
"""

import copy
import hashlib
import json
import signal
import socket
import socketserver
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler

import vmp_sim_ops as ops

DEFAULTS = {
    "user": "admin",
    "password": "secret",
    "handle": 7,
    "dev_type": 3,
    "local_channels": 4,
    "ip_channels": 8,
    "key": None,
    "big_endian": False,
    "split": False,
    "merged": False,
    "garbage": False,
    "foreign_first": False,
    "delay": 0,
    "silent": False,
    "close": False,
    "short_ies": False,
    "huge_body": False,
    "login_result": 0,
    "web": "ok",
    "device_type": "NVR-16",
    "sdk_port": "vmp",
    "ip_addr": ["127.0.0.1"],
    "ddns": {"result": 0, "name": "", "ip": "203.0.113.9", "li": "127.0.0.1"},
    "account": "vextal",
}
DEFAULTS.update(ops.DEFAULTS)

import vmp_sim_media  # noqa: E402  live view, search, playback, media port
DEFAULTS.update(vmp_sim_media.DEFAULTS)

STATE = {"settings": copy.deepcopy(DEFAULTS), "log": [], "ports": {}}
LOCK = threading.Lock()


def settings():
    with LOCK:
        return copy.deepcopy(STATE["settings"])


def log(entry):
    with LOCK:
        STATE["log"].append(entry)


def ie(ie_id, value):
    return (ie_id, value)


def build(code, msg_id, msg_type, result, ies, big):
    e = ">" if big else "<"
    body = b""
    for ie_id, value in ies:
        body += struct.pack(e + "HH", ie_id, len(value)) + value
    head = bytes([0xBC, 0xBC, 5, msg_type])
    head += struct.pack(e + "HHIIIIII", code, result, msg_id, 0, 254, 0, 0, len(body))
    head += bytes([1 if big else 0, 0, 0, 0])
    return head + body


def parse(msg):
    big = msg[32] == 1
    e = ">" if big else "<"
    code, result, msg_id = struct.unpack(e + "HHI", msg[4:12])
    (body_len,) = struct.unpack(e + "I", msg[28:32])
    ies = []
    pos = 36
    end = 36 + body_len
    while pos + 4 <= end:
        ie_id, ln = struct.unpack(e + "HH", msg[pos:pos + 4])
        if pos + 4 + ln > end:
            break
        ies.append((ie_id, msg[pos + 4:pos + 4 + ln]))
        pos += 4 + ln
    return code, msg_id, ies, big


def answer(code, ies, s, big=False):
    """(type, result, reply IEs) for one request in byte order `big`."""
    e = ">" if s["big_endian"] else "<"
    if (media := vmp_sim_media.answer(code, ies, s)) is not None:
        return media
    if code == 6:
        out = [ie(617, b"\0" * 4)] + [ie(i, b"\0" * 32) for i in (619, 620, 621, 622)]
        if s["key"]:
            out.append(ie(698, struct.pack(e + "I", s["key"][0]) + struct.pack("<Q", s["key"][1])))
        return 2, 0, out
    if code == 0:
        login = dict(ies).get(0, b"")
        name = login[0:20].split(b"\0")[0].decode(errors="replace")
        digest = login[20:84].split(b"\0")[0].decode(errors="replace")
        want = hashlib.md5(s["password"].encode()).hexdigest()
        if s["login_result"]:
            return 3, s["login_result"], []
        if name != s["user"] or digest != want:
            return 3, 50801, []
        session = bytes(range(1, 21)) + struct.pack(e + "IH", s["handle"], 0) + b"\0" * 18
        info = bytearray(44)
        info[0] = s["dev_type"]
        info[4] = s["local_channels"]
        info[5] = s["ip_channels"]
        info_len = 10 if s["short_ies"] else 44
        return 2, 0, [ie(2, session), ie(500, b"\0" * 8), ie(11, bytes(info[:info_len]))]
    if code in (1, 2):
        return 2, 0, []
    return ops.answer(code, ies, s, big) or (3, 50002, [])


def serve_vmp(conn, port_name, first=b""):
    buf = bytearray(first)
    while True:
        while True:
            start = buf.find(b"\xbc\xbc")
            if start < 0:
                del buf[:-1 if buf.endswith(b"\xbc") else len(buf)]
                break
            del buf[:start]
            if len(buf) < 36:
                break
            big = buf[32] == 1
            (body_len,) = struct.unpack((">" if big else "<") + "I", buf[28:32])
            if len(buf) < 36 + body_len:
                break
            msg = bytes(buf[:36 + body_len])
            del buf[:36 + body_len]
            reply(conn, port_name, msg)
        data = conn.recv(65536)
        if not data:
            return
        buf += data


def reply(conn, port_name, msg):
    code, msg_id, ies, big = parse(msg)
    log({"port": port_name, "code": code, "id": msg_id,
         "ies": [[i, len(v)] for i, v in ies], "order": 1 if big else 0,
         "values": [[i, v.hex()] for i, v in ies]})
    s = settings()
    if port_name == "silent" or s["silent"]:
        return
    silence = ops.silenced(code, s)
    if silence == "close":
        conn.shutdown(socket.SHUT_RDWR)
    if silence:
        return
    if s["close"]:
        conn.shutdown(socket.SHUT_RDWR)
        return
    if s["delay"]:
        time.sleep(s["delay"])
    if s["huge_body"]:
        head = bytearray(build(code, msg_id, 2, 0, [], s["big_endian"]))
        e = ">" if s["big_endian"] else "<"
        head[28:32] = struct.pack(e + "I", 0xFFFFFFF0)
        conn.sendall(bytes(head) + b"\0" * 64)
        return
    msg_type, result, out = answer(code, ies, s, big)
    data = build(code, msg_id, msg_type, result, out, s["big_endian"])
    foreign = build(code, (msg_id + 1000) & 0x0FFFFFFF, 2, 0, [], s["big_endian"])
    if s["garbage"]:
        data = b"\x01\x02\xbc\x03garbage" + data
    # The connection is kept (or let go) before the reply leaves: a client
    # that asks for a push as soon as its subscription is answered finds it.
    ops.before_reply(conn, code)
    if s["merged"]:
        data = foreign + data
    if s["foreign_first"]:
        conn.sendall(foreign)
        time.sleep(0.05)
    if s["split"]:
        third = max(1, len(data) // 3)
        for part in (data[:third], data[third:2 * third], data[2 * third:]):
            conn.sendall(part)
            time.sleep(0.05)
    else:
        conn.sendall(data)


class VmpHandler(socketserver.BaseRequestHandler):
    def handle(self):
        try:
            serve_vmp(self.request, self.server.port_name)
        except OSError:
            pass


class WebHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, ctype="application/json"):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def body(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n else b""

    def do_PUT(self):
        self.route()

    def do_POST(self):
        self.route()

    def do_GET(self):
        self.route()

    def route(self):
        path = self.path.split("?")[0]
        body = self.body()
        if path.startswith("/__sim/"):
            return self.control(path, body)
        log({"port": "http", "path": path, "body": body.decode(errors="replace")})
        s = settings()
        if s["web"] == "404":
            return self.send(404, "not found", "text/plain")
        if path == "/Version.html":
            if s["web"] == "nonjson":
                return self.send(200, "<html>device</html>", "text/html")
            doc = {"DeviceType": s["device_type"]}
            if s["web"] != "nourl":
                doc["URL"] = "ports.json"
            return self.send(200, json.dumps(doc))
        if path == "/ports.json":
            ports = STATE["ports"]
            sdk = ports["vmp"] if s["sdk_port"] == "vmp" else ports["silent"]
            return self.send(200, json.dumps({
                "IPAddr": s["ip_addr"], "HTTPPort": ports["web"], "APPPort": sdk,
                "LivePort": ports.get("media", 6000), "RTSPPort": 554, "NATHTTPPort": ports["web"],
                "NATAPPPort": sdk, "NATLivePort": 16000, "NATRTSPPort": 1554}))
        if path == "/v3/s" and self.command == "POST":
            return self.ddns(body, s)
        routed = ops.web(self.command, path, body, s)
        if routed is not None:
            return self.send(routed[0], routed[1])
        return self.send(404, "not found", "text/plain")

    def ddns(self, body, s):
        try:
            req = json.loads(body)
        except ValueError:
            return self.send(400, "bad")
        want = hashlib.md5((s["account"] + req.get("n", "")).encode()).hexdigest()
        if req.get("t") != "GetDevInfo" or req.get("p") != want:
            return self.send(200, json.dumps({"result": 1}))
        d = s["ddns"]
        if d["result"]:
            return self.send(200, json.dumps({"result": d["result"]}))
        ports = STATE["ports"]
        return self.send(200, json.dumps({
            "result": 0, "n": req.get("n"),
            "data": {"pl": "http;sdk", "lp": "%d;%d" % (ports["web"], ports["vmp"]),
                     "np": "%d;%d" % (ports["web"], ports["vmp"]),
                     "ip": d["ip"], "li": d["li"], "sn": "SN0001"}}))

    def control(self, path, body):
        if path == "/__sim/config":
            with LOCK:
                STATE["settings"].update(json.loads(body or b"{}"))
            return self.send(200, "{}")
        if path == "/__sim/reset":
            with LOCK:
                STATE["settings"] = copy.deepcopy(DEFAULTS)
                STATE["log"] = []
            ops.reset()
            return self.send(200, "{}")
        if path == "/__sim/push":
            code = json.loads(body or b"{}").get("code", 5)
            return self.send(200, json.dumps({"sent": ops.push(code, build)}))
        if path == "/__sim/log":
            with LOCK:
                return self.send(200, json.dumps(STATE["log"]))
        return self.send(404, "{}")


class WebOrVmpHandler(socketserver.BaseRequestHandler):
    def handle(self):
        conn = self.request
        try:
            first = conn.recv(2, socket.MSG_PEEK)
        except OSError:
            return
        if first == b"\xbc\xbc":
            try:
                serve_vmp(conn, "web")
            except OSError:
                pass
            return
        WebHandler(conn, self.client_address, self.server)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, handler, port_name):
        self.port_name = port_name
        super().__init__(("127.0.0.1", 0), handler)


def main():
    servers = {"web": Server(WebOrVmpHandler, "web"), "vmp": Server(VmpHandler, "vmp"),
               "silent": Server(VmpHandler, "silent")}
    for name, srv in servers.items():
        STATE["ports"][name] = srv.server_address[1]
        threading.Thread(target=srv.serve_forever, daemon=True).start()
    vmp_sim_media.start(STATE, log, settings)
    print("PORT %d" % STATE["ports"]["web"], flush=True)
    print("VMPPORT %d" % STATE["ports"]["vmp"], flush=True)
    print("SILENTPORT %d" % STATE["ports"]["silent"], flush=True)
    print("MEDIAPORT %d" % STATE["ports"]["media"], flush=True)
    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *a: done.set())
    signal.signal(signal.SIGINT, lambda *a: done.set())
    done.wait()


if __name__ == "__main__":
    sys.exit(main())
