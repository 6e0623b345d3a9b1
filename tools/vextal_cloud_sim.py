#!/usr/bin/python3
"""The VexTal cloud and DDNS lookup services on 127.0.0.1 over HTTPS.

Usage: vextal_cloud_sim.py --dir FOLDER

Makes a test CA and a server certificate for 127.0.0.1 in FOLDER (openssl),
then prints "CA <path of the CA certificate>" and "PORT <n>" and serves
until SIGTERM or SIGINT.

  POST /v3/s          DDNS lookup {"t": "GetDevInfo", "n", "u", "p"}; "p" must
                      be the MD5 hex digest of "u" followed by "n"
  GET  /v4/m/<name>   account lookup with Basic credentials (account_user,
                      account_password); "data" holds the configured entries

Control (never logged): PUT /__sim/config merges a JSON object into the
settings; GET /__sim/log lists {"method", "path", "auth"} of the others.

Settings: account_user, account_password, account_word, entries (list of
"data" entries of the account lookup: one gives an object, two or more a
list), ddns_result.
"""

import argparse
import base64
import copy
import hashlib
import json
import os
import signal
import ssl
import subprocess
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ENTRY = {"pl": "http;sdk;rtsp", "lp": "80;6060;554", "np": "8080;16060;1554",
         "ip": "203.0.113.7", "li": "192.168.1.20", "du": "admin;x", "dp": "devpass",
         "n": "front", "sn": "SN1", "sip": "", "os": "true", "sm": "A", "et": "1481472001",
         "ek": "key", "dvt": "1", "cm": 2, "sc": []}
DEFAULTS = {"account_user": "owner", "account_password": "pw", "account_word": "vextal",
            "entries": [ENTRY], "ddns_result": 0}
STATE = {"settings": copy.deepcopy(DEFAULTS), "log": []}
LOCK = threading.Lock()


def make_certs(folder):
    ca_key, ca_crt = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.crt")
    key, csr, crt = (os.path.join(folder, n) for n in ("srv.key", "srv.csr", "srv.crt"))
    ext = os.path.join(folder, "srv.ext")
    run = lambda *a: subprocess.run(a, check=True, capture_output=True)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key,
        "-out", ca_crt, "-days", "2", "-subj", "/CN=vextal test CA")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
        "-subj", "/CN=127.0.0.1")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    run("openssl", "x509", "-req", "-in", csr, "-CA", ca_crt, "-CAkey", ca_key,
        "-CAcreateserial", "-out", crt, "-days", "2", "-extfile", ext)
    return ca_crt, crt, key


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, doc):
        data = json.dumps(doc).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def body(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n else b""

    def do_GET(self):
        self.route()

    def do_POST(self):
        self.route()

    def do_PUT(self):
        self.route()

    def route(self):
        body = self.body()
        with LOCK:
            s = copy.deepcopy(STATE["settings"])
        if self.path == "/__sim/config":
            with LOCK:
                STATE["settings"].update(json.loads(body or b"{}"))
            return self.send(200, {})
        if self.path == "/__sim/log":
            with LOCK:
                return self.send(200, STATE["log"])
        auth = self.headers.get("Authorization", "")
        with LOCK:
            STATE["log"].append({"method": self.command, "path": self.path, "auth": auth})
        if self.command == "POST" and self.path == "/v3/s":
            req = json.loads(body or b"{}")
            want = hashlib.md5((s["account_word"] + req.get("n", "")).encode()).hexdigest()
            if req.get("p") != want:
                return self.send(200, {"result": 1})
            if s["ddns_result"]:
                return self.send(200, {"result": s["ddns_result"]})
            e = s["entries"][0]
            return self.send(200, {"result": 0, "n": req.get("n"),
                                   "data": {k: e[k] for k in ("pl", "lp", "np", "ip", "li", "sn")}})
        if self.command == "GET" and self.path.startswith("/v4/m/"):
            want = "Basic " + base64.b64encode(
                ("%s:%s" % (s["account_user"], s["account_password"])).encode()).decode()
            if auth != want:
                return self.send(401, {"result": 401})
            entries = s["entries"]
            return self.send(200, {"result": 0, "data": entries[0] if len(entries) == 1 else entries})
        return self.send(404, {})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True)
    args = ap.parse_args()
    ca, crt, key = make_certs(args.dir)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(crt, key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("CA %s" % ca, flush=True)
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *a: done.set())
    signal.signal(signal.SIGINT, lambda *a: done.set())
    done.wait()


if __name__ == "__main__":
    sys.exit(main())
