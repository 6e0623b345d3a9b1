#!/usr/bin/python3
"""A ZEZE device as a client behind a NAT meets it: the client opens one TCP
connection, subscribes to events over it with HTTP/1.1 keep-alive, and the
device answers renewals and pushes its notifications on that same connection.

Usage: zeze_wan_sim.py [--port N] [--user U] [--password P]
Prints "PORT <n>" once listening.

Every device request needs HTTP Digest (MD5, qop=auth); a request without a
valid answer gets a body-less 401 challenge. Subscriptions:
  POST   /ZEZE/V1.0/System/Event/Subscription            ordinary
  POST   /ZEZE/V1.0/System/Event/Subscription/Permanent  permanent
  PUT    .../Subscription/<id>, .../Permanent {"ID"}     renew
  DELETE .../Subscription/<id>, .../Permanent {"ID"}     cancel
  POST   /ZEZE/V1.0/Channels/<ch>/Smart/Subscription     smart (PUT/DELETE .../<id>)

Control (its own connection, any method, answered and closed):
  /__sim/reset                       forget log, settings and subscriptions
  /__sim/set?name=value              settings:
      refuse_ordinary=1   the ordinary form is refused (status 4)
      status3=data|nodata the next subscription answers status 3 (with or without "Data")
      challenge_next=1    the next request is challenged again (new nonce)
      basic=1             challenge with Basic only (and accept Basic)
      other_scheme=1      challenge with a scheme nobody speaks (the body names others)
      hold_next=1         the next request is answered (status 7) only after the
                          one that follows it, both in one write
      push_before_next=1  a push goes in the same write just before the next reply
      push_after_next=1   a push goes in the same write just after the next reply
      next_id=N           the next subscription ID
  /__sim/push?pattern=P[&id=N]       pushes on the subscription's connection (the
      latest when no id): one, split (three writes), two (one write, the first
      followed by a stray line end), close (one whole push, half of the next,
      then the connection closes)
  /__sim/close[?id=N]                the device closes that connection
  /__sim/log                         every request as JSON: conn, method, path,
                                     body, auth ("none", "digest", "basic"), status
"""

import argparse
import base64
import hashlib
import json
import os
import re
import socket
import socketserver
import sys
import threading
import time
import urllib.parse

REALM = "zeze-wan-sim"
BASE = "/ZEZE/V1.0/System/Event/Subscription"
PERMANENT = BASE + "/Permanent"
SMART = re.compile(r"^/ZEZE/V1\.0/Channels/(\d+)/Smart/Subscription(?:/(\d+))?$")
ORDINARY_ID = re.compile(r"^" + re.escape(BASE) + r"/(\d+)$")
PUSH_PATH = "/ZEZE/V1.0/System/Event/Notification/Alarm"


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


class State:
    def __init__(self, user, password):
        self.lock = threading.Lock()
        self.user = user
        self.password = password
        self.reset()

    def reset(self):
        self.log = []
        self.settings = {}
        self.nonce = os.urandom(12).hex()
        self.subs = {}        # id -> {"conn": Conn, "kind": str}
        self.latest = None    # id of the latest subscription
        self.next_id = 17
        self.push_seq = 0
        self.conn_seq = 0

    def take(self, name):
        return self.settings.pop(name, None)


class Conn:
    def __init__(self, sock, number):
        self.sock = sock
        self.number = number
        self.send_lock = threading.Lock()
        self.held = None
        self.open = True

    def write(self, data):
        with self.send_lock:
            if self.open:
                try:
                    self.sock.sendall(data)
                except OSError:
                    self.open = False

    def close(self):
        with self.send_lock:
            if self.open:
                self.open = False
                try:
                    self.sock.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


STATE = None


def push_message(state):
    with state.lock:
        state.push_seq += 1
        seq = state.push_seq
    body = json.dumps({"Seq": seq, "EventType": "Motion", "Channel": 1}).encode()
    head = ("POST %s HTTP/1.1\r\nHost: client\r\nContent-Type: application/json\r\n"
            "Content-Length: %d\r\n\r\n" % (PUSH_PATH, len(body))).encode()
    return head + body


def envelope(path, status, data):
    resp = {"ResponseURL": path, "ResponseCode": 0 if status == 0 else 1,
            "SubResponseCode": 0, "ResponseString": "Succeed" if status == 0 else "Fail",
            "StatusCode": status, "StatusString": "Succeed" if status == 0 else "Fail"}
    if data is not None:
        resp["Data"] = data
    return json.dumps({"Response": resp}).encode()


def response(code, reason, body=b"", extra=""):
    head = "HTTP/1.1 %d %s\r\n%sContent-Type: application/json\r\nContent-Length: %d\r\n\r\n" % (
        code, reason, extra, len(body))
    return head.encode() + body


def parse_auth(value):
    scheme, _, rest = value.partition(" ")
    params = {}
    for m in re.finditer(r'(\w+)=(?:"([^"]*)"|([^,\s]+))', rest):
        params[m.group(1)] = m.group(2) if m.group(2) is not None else m.group(3)
    return scheme.lower(), params


def check_auth(state, method, path, headers):
    """("digest"|"basic"|"none", ok)."""
    value = headers.get("authorization", "")
    if not value:
        return "none", False
    scheme, params = parse_auth(value)
    if scheme == "basic":
        try:
            plain = base64.b64decode(value.split(" ", 1)[1]).decode()
        except Exception:
            return "basic", False
        return "basic", state.settings.get("basic") == "1" and plain == "%s:%s" % (
            state.user, state.password)
    if scheme != "digest":
        return scheme, False
    if params.get("username") != state.user or params.get("realm") != REALM:
        return "digest", False
    if params.get("nonce") != state.nonce or params.get("uri") != path:
        return "digest", False
    ha1 = md5("%s:%s:%s" % (state.user, REALM, state.password))
    ha2 = md5("%s:%s" % (method, path))
    if params.get("qop"):
        want = md5(":".join([ha1, state.nonce, params.get("nc", ""), params.get("cnonce", ""),
                             params["qop"], ha2]))
    else:
        want = md5("%s:%s:%s" % (ha1, state.nonce, ha2))
    return "digest", params.get("response") == want


def challenge(state):
    if state.settings.get("other_scheme") == "1":
        # The body names the known schemes: only header lines may count.
        return response(401, "Unauthorized", b'{"Hint": "Digest or Basic"}',
                        'WWW-Authenticate: Negotiate abc\r\n')
    elif state.settings.get("basic") == "1":
        extra = 'WWW-Authenticate: Basic realm="%s"\r\n' % REALM
    else:
        extra = 'WWW-Authenticate: Digest realm="%s", qop="auth", nonce="%s"\r\n' % (
            REALM, state.nonce)
    return response(401, "Unauthorized", b"", extra)


def handle_device(state, conn, method, path, body):
    """The reply bytes for one device request (auth already passed)."""
    try:
        doc = json.loads(body) if body.strip() else {}
    except ValueError:
        return 400, envelope(path, 2, None)
    with state.lock:
        if method == "POST" and path in (BASE, PERMANENT):
            if path == BASE and state.settings.get("refuse_ordinary") == "1":
                return 200, envelope(path, 4, None)
            s3 = state.take("status3")
            if s3:
                return 200, envelope(path, 3, {"Reason": "busy"} if s3 == "data" else None)
            sid = int(state.settings.pop("next_id", state.next_id))
            state.next_id = sid + 1
            kind = "permanent" if path == PERMANENT else "ordinary"
            state.subs[sid] = {"conn": conn, "kind": kind}
            state.latest = sid
            data = {"ID": sid}
            if kind == "ordinary":
                now = int(time.time())
                data.update({"CurrentTime": now, "TerminationTime": now + int(doc.get("Duration", 0))})
            return 200, envelope(path, 0, data)
        m = ORDINARY_ID.match(path)
        sid = int(m.group(1)) if m else doc.get("ID") if path == PERMANENT else None
        sm = SMART.match(path)
        if sm and method == "POST" and not sm.group(2):
            sid = state.next_id
            state.next_id += 1
            state.subs[sid] = {"conn": conn, "kind": "smart"}
            state.latest = sid
            now = int(time.time())
            return 200, envelope(path, 0, {"ID": sid, "CurrrntTime": now, "EndTime": now + 600})
        if sm and sm.group(2):
            sid = int(sm.group(2))
        if sid is None or sid not in state.subs:
            return 200, envelope(path, 6, None)
        if method == "PUT":
            return 200, envelope(path, 0, {})
        if method == "DELETE":
            del state.subs[sid]
            return 200, envelope(path, 0, {})
    return 200, envelope(path, 6, None)


def control(state, target):
    url = urllib.parse.urlsplit(target)
    q = dict(urllib.parse.parse_qsl(url.query))
    cmd = url.path[len("/__sim/"):]
    if cmd == "reset":
        with state.lock:
            state.reset()
        return b"{}"
    if cmd == "set":
        with state.lock:
            state.settings.update(q)
            if q.get("challenge_next") == "1":
                state.nonce = os.urandom(12).hex()
        return b"{}"
    if cmd == "log":
        with state.lock:
            return json.dumps(state.log).encode()
    with state.lock:
        sid = int(q["id"]) if "id" in q else state.latest
        sub = state.subs.get(sid)
    if sub is None:
        return b'{"error":"no subscription"}'
    c = sub["conn"]
    if cmd == "close":
        c.close()
        return b"{}"
    if cmd == "push":
        pattern = q.get("pattern", "one")
        if pattern == "one":
            c.write(push_message(state))
        elif pattern == "split":
            msg = push_message(state)
            cuts = [0, 20, len(msg) - 9, len(msg)]
            for a, b in zip(cuts, cuts[1:]):
                c.write(msg[a:b])
                time.sleep(0.05)
        elif pattern == "two":
            c.write(push_message(state) + b"\r\n" + push_message(state))
        elif pattern == "close":
            whole = push_message(state)
            half = push_message(state)
            c.write(whole + half[: len(half) // 2])
            time.sleep(0.05)
            c.close()
        return b"{}"
    return b'{"error":"unknown"}'


class Handler(socketserver.BaseRequestHandler):
    def read_request(self, buf):
        while b"\r\n\r\n" not in buf:
            chunk = self.request.recv(65536)
            if not chunk:
                return None, buf
            buf += chunk
        head, _, rest = buf.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        method, target, _ = (lines[0].split(" ", 2) + ["", ""])[:3]
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0"))
        while len(rest) < length:
            chunk = self.request.recv(65536)
            if not chunk:
                return None, b""
            rest += chunk
        return (method, target, headers, rest[:length].decode()), rest[length:]

    def handle(self):
        state = STATE
        conn = Conn(self.request, 0)
        buf = b""
        while conn.open:
            req, buf = self.read_request(buf)
            if req is None:
                break
            method, target, headers, body = req
            if target.startswith("/__sim/"):
                out = control(state, target)
                self.request.sendall(("HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(out)).encode() + out)
                break
            path = target
            if conn.number == 0:  # device connections only are numbered
                with state.lock:
                    state.conn_seq += 1
                    conn.number = state.conn_seq
            scheme, ok = check_auth(state, method, path, headers)
            entry = {"conn": conn.number, "method": method, "path": path, "body": body,
                     "auth": scheme, "keepalive": headers.get("connection", "")}
            if ok:
                status, reply = handle_device(state, conn, method, path, body)
                reply = response(status, "OK" if status == 200 else "Bad Request", reply)
            else:
                status, reply = 401, challenge(state)
            entry["status"] = status
            with state.lock:
                state.log.append(entry)
                hold = state.take("hold_next")
                before = state.take("push_before_next")
                after = state.take("push_after_next")
            if hold == "1":
                conn.held = response(200, "OK", envelope(path, 7, {}))
                continue
            out = b""
            if conn.held is not None:
                out += conn.held
                conn.held = None
            if before == "1":
                out += push_message(state)
            out += reply
            if after == "1":
                out += push_message(state)
            conn.write(out)
        conn.close()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global STATE
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--user", default="admin")
    ap.add_argument("--password", default="admin123")
    args = ap.parse_args()
    STATE = State(args.user, args.password)
    server = Server(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
