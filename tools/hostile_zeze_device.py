#!/usr/bin/python3
"""A hostile ZEZE device on 127.0.0.1, for the SDK's tests.

Usage: hostile_zeze_device.py --port 0 [one behaviour switch]

Prints "PORT <n>" as its first line once bound, then serves (HTTP/1.1, one
thread per connection) until SIGTERM or SIGINT.

Every request without an "Authorization: Digest" header is answered 401 with
a Digest challenge (MD5, qop "auth"); the answer's value is not checked. The
session login (PUT /ZEZE/V1.0/System/Security/Login) is answered with a
success envelope carrying a session number. Every other request gets the
behaviour of the switch:
  (none)                  a success envelope with an empty "Data"
  --stall                 nothing: the request is read and the connection
                          held open without an answer
  --stall-login           as --stall, for every request, the login included
  --late-login SECONDS    the login's success answered SECONDS late (the
                          challenge at once)
  --endless-reply         a 200 head without a length, then a body that never
                          ends (1 KiB every 10 ms)
  --huge-header-line      a 200 head with a header line of 1 MiB
  --content-length TEXT   a 200 head with "Content-Length: TEXT" and a short
                          body, then the connection held open
"""

import argparse
import http.server
import json
import os
import secrets
import signal
import socketserver
import sys
import time

LOGIN_PATH = "/ZEZE/V1.0/System/Security/Login"


def envelope(data):
    return json.dumps({"Response": {"ResponseCode": 0, "StatusCode": 0,
                                    "StatusString": "OK", "Data": data}}).encode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # quiet
        pass

    def hold(self):
        # The peer that stops answering: the connection stays open, silent,
        # until the client gives up.
        while True:
            try:
                if not self.connection.recv(65536):
                    return
            except OSError:
                return

    def send_body(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_one(self):
        a = self.server.args
        length = int(self.headers.get("Content-Length") or 0)
        if length > 0:
            self.rfile.read(length)
        path = self.path.split("?", 1)[0]
        print("REQUEST %s %s" % (self.command, path), flush=True)
        if a.stall_login:
            self.hold()
            return
        auth = self.headers.get("Authorization") or ""
        if not auth.lower().startswith("digest "):
            challenge = ('Digest realm="hostile", qop="auth", nonce="%s", algorithm=MD5'
                         % secrets.token_hex(16))
            self.send_body(401, b"", [("WWW-Authenticate", challenge)])
            return
        if self.command == "PUT" and path == LOGIN_PATH:
            if a.late_login is not None:
                time.sleep(a.late_login)
            self.send_body(200, envelope({"Session": 4711}))
            return
        if a.stall:
            self.hold()
            return
        if a.endless_reply:
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"[" + b" " * 1023
            try:
                while True:
                    self.wfile.write(chunk)
                    self.wfile.flush()
                    time.sleep(0.01)
            except OSError:
                return
        if a.huge_header_line:
            self.send_response(200)
            self.send_header("X-Filler", "a" * (1 << 20))
            self.send_header("Content-Length", "2")
            self.end_headers()
            try:
                self.wfile.write(b"{}")
            except OSError:
                pass
            return
        if a.content_length is not None:
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", a.content_length)
            self.end_headers()
            try:
                self.wfile.write(envelope({}))
                self.wfile.flush()
            except OSError:
                return
            self.hold()
            return
        self.send_body(200, envelope({}))

    do_GET = do_PUT = do_POST = do_DELETE = handle_one


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64


def main():
    p = argparse.ArgumentParser(description="hostile ZEZE device")
    p.add_argument("--port", type=int, default=0)
    g = p.add_mutually_exclusive_group()
    g.add_argument("--stall", action="store_true")
    g.add_argument("--stall-login", action="store_true")
    g.add_argument("--late-login", type=float)
    g.add_argument("--endless-reply", action="store_true")
    g.add_argument("--huge-header-line", action="store_true")
    g.add_argument("--content-length")
    args = p.parse_args()

    server = Server(("127.0.0.1", args.port), Handler)
    server.args = args

    def stop(signum, frame):
        sys.stdout.flush()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever(poll_interval=0.2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
