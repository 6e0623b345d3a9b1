#!/usr/bin/python3
"""Small HTTP server for the SDK's HTTP helper tests.

It does what a well-behaved server will not: oversized replies, silence,
two challenges in one reply, lower-case header names, cut-off bodies. It also
echoes each request back so that a test can check what went over the wire.

Listens on two ports of 127.0.0.1 (both picked by the system) and prints
"PORT <port>" per port (one line each) once both are bound. Each
"--tls CERT KEY" argument adds one more port that speaks HTTPS with that
certificate and key (PEM), printed after the first two in the order given.
Exits when standard input closes, so it never outlives the test that started it.

Routes (any method):
  /echo                 200, the request as text (method, path, headers, body)
  /status/<code>        that status with a short body
  /big/<n>              200 with n bytes of "x"
  /silent               reads the request and never answers
  /challenge2           401 with a Digest and then a Basic challenge
  /lowercase            401 with its challenge header in small letters
  /longchallenge        401 with a challenge line longer than 2048 bytes
  /redirect?to=<url>    302 to <url>
  /truncated            200 promising 1000 bytes, sends 10 and closes
  /chunks               200 with 120 bytes sent as two pieces of 60
  /digest/...           Digest-protected echo (alice / s3cret)
  /basic/...            Basic-protected echo (alice / s3cret)
  /log                  one line per earlier request: port method path scheme
  /peer                 200, "port=<client port> connection=<Connection header or none>";
                        the one route that keeps the connection open
  /json                 200 application/json: the request as JSON (method, path,
                        query, headers, body as text)
  /typed?ct=<type>      200 with that Content-Type and the body {"typed":true}
  /text?body=<text>     200 application/json with that body as it stands
  /multipart            200 application/json: the multipart/form-data body's parts,
                        each {name, filename, type, data}
"""

import base64
import email.parser
import email.policy
import hashlib
import http.server
import json
import re
import ssl
import sys
import threading
import time
import urllib.parse

USER = "alice"
PASSWORD = "s3cret"
REALM = "fixture"
NONCE = "5f1c0a9e7d3b2a61"

LOG = []
LOG_LOCK = threading.Lock()
STOP = threading.Event()


def md5(text):
    return hashlib.md5(text.encode("latin-1")).hexdigest()


def auth_params(value):
    return {m.group(1).lower(): (m.group(2) if m.group(2) is not None else m.group(3))
            for m in re.finditer(r'(\w+)=(?:"((?:[^"\\]|\\.)*)"|([^\s,]+))', value)}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def reply(self, code, body, headers=(), keep=False):
        """Closes the connection after the reply unless `keep` is set; then
        it stays open unless the client asked for a close."""
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        if not keep:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        if not keep:
            self.close_connection = True

    def echo_text(self, body):
        lines = ["method=%s" % self.command, "path=%s" % self.path]
        for name, value in self.headers.items():
            lines.append("header=%s: %s" % (name, value))
        lines.append("body-length=%d" % len(body))
        return ("\n".join(lines) + "\nbody=").encode("latin-1") + body

    def digest_ok(self):
        value = self.headers.get("Authorization") or ""
        if not value.startswith("Digest "):
            return False
        p = auth_params(value)
        if p.get("username") != USER or p.get("nonce") != NONCE or p.get("uri") != self.path:
            return False
        ha1 = md5("%s:%s:%s" % (USER, REALM, PASSWORD))
        ha2 = md5("%s:%s" % (self.command, p.get("uri")))
        if p.get("qop"):
            want = md5(":".join([ha1, NONCE, p.get("nc", ""), p.get("cnonce", ""), p["qop"], ha2]))
        else:
            want = md5(":".join([ha1, NONCE, ha2]))
        return p.get("response") == want

    def basic_ok(self):
        value = self.headers.get("Authorization") or ""
        if not value.startswith("Basic "):
            return False
        try:
            return base64.b64decode(value[6:]).decode() == "%s:%s" % (USER, PASSWORD)
        except ValueError:
            return False

    def multipart_parts(self, body):
        head = "Content-Type: %s\r\nMIME-Version: 1.0\r\n\r\n" % self.headers.get(
            "Content-Type", "")
        msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            head.encode("latin-1") + body)
        parts = []
        if not msg.is_multipart():
            return {"error": "not multipart"}
        for part in msg.iter_parts():
            data = part.get_payload(decode=True) or b""
            parts.append({"name": part.get_param("name", header="content-disposition"),
                          "filename": part.get_param("filename", header="content-disposition"),
                          "type": part.get("Content-Type"),
                          "data": data.decode("latin-1")})
        return {"content-type": self.headers.get("Content-Type", ""), "parts": parts}

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        if path != "/log":
            scheme = (self.headers.get("Authorization") or "none").split(" ")[0]
            with LOG_LOCK:
                LOG.append("%d %s %s %s" % (self.server.server_address[1], self.command,
                                            path, scheme))
        body = self.read_body()
        if path == "/echo":
            self.reply(200, self.echo_text(body))
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.reply(code, ("status %d" % code).encode())
        elif path.startswith("/big/"):
            n = int(path[len("/big/"):])
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.send_header("Connection", "close")
            self.end_headers()
            piece = b"x" * 65536
            try:
                while n > 0:
                    self.wfile.write(piece[:min(n, len(piece))])
                    n -= min(n, len(piece))
            except OSError:
                pass
            self.close_connection = True
        elif path == "/silent":
            STOP.wait(30)
            self.close_connection = True
        elif path == "/challenge2":
            self.reply(401, b"denied", [
                ("WWW-Authenticate", 'Digest realm="%s", nonce="%s", qop="auth"' % (REALM, NONCE)),
                ("WWW-Authenticate", 'Basic realm="%s"' % REALM)])
        elif path == "/lowercase":
            self.reply(401, b"denied", [
                ("www-authenticate", 'Digest realm="low", nonce="n1"')])
        elif path == "/longchallenge":
            self.reply(401, b"denied", [
                ("WWW-Authenticate", 'Digest realm="%s", nonce="n2"' % ("r" * 2100))])
        elif path == "/redirect":
            to = urllib.parse.parse_qs(url.query).get("to", [""])[0]
            self.reply(302, b"moved", [("Location", to)])
        elif path == "/truncated":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
        elif path == "/chunks":
            self.send_response(200)
            self.send_header("Content-Length", "120")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"a" * 60)
            self.wfile.flush()
            time.sleep(0.3)
            self.wfile.write(b"b" * 60)
            self.close_connection = True
        elif path.startswith("/digest/"):
            if self.digest_ok():
                self.reply(200, self.echo_text(body))
            else:
                self.reply(401, b"need digest", [
                    ("WWW-Authenticate",
                     'Digest realm="%s", nonce="%s", qop="auth", opaque="op"' % (REALM, NONCE)),
                    ("WWW-Authenticate", 'Basic realm="%s"' % REALM)])
        elif path.startswith("/basic/"):
            if self.basic_ok():
                self.reply(200, self.echo_text(body))
            else:
                self.reply(401, b"need basic", [("WWW-Authenticate", 'Basic realm="%s"' % REALM)])
        elif path == "/json":
            doc = {"method": self.command, "path": path,
                   "query": urllib.parse.parse_qs(url.query, keep_blank_values=True),
                   "headers": {k.lower(): v for k, v in self.headers.items()},
                   "body": body.decode("utf-8", "replace")}
            self.reply(200, json.dumps(doc).encode(), [("Content-Type", "application/json")])
        elif path == "/typed":
            ct = urllib.parse.parse_qs(url.query).get("ct", ["application/json"])[0]
            self.reply(200, b'{"typed":true}', [("Content-Type", ct)])
        elif path == "/text":
            text = urllib.parse.parse_qs(url.query).get("body", [""])[0]
            self.reply(200, text.encode(), [("Content-Type", "application/json")])
        elif path == "/multipart":
            self.reply(200, json.dumps(self.multipart_parts(body)).encode(),
                       [("Content-Type", "application/json")])
        elif path == "/peer":
            self.reply(200, ("port=%d connection=%s" % (
                self.client_address[1], self.headers.get("Connection") or "none")).encode(),
                keep=True)
        elif path == "/chunked":
            # Chunked with an extension and a trailer, the connection kept.
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            self.wfile.write(b"5;ext=1\r\nhello\r\n")
            self.wfile.flush()
            self.wfile.write(b"6\r\n world\r\n0\r\nX-Trailer: t\r\n\r\n")
        elif path == "/quiet-close":
            # Says nothing of a close, and closes: the client finds out when
            # it sends its next request.
            self.send_response(200)
            text = ("port=%d" % self.client_address[1]).encode()
            self.send_header("Content-Length", str(len(text)))
            self.end_headers()
            self.wfile.write(text)
            self.close_connection = True
        elif path == "/log":
            with LOG_LOCK:
                text = "".join(line + "\n" for line in LOG)
            self.reply(200, text.encode())
        else:
            self.reply(404, b"no such route")

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


class TlsServer(http.server.ThreadingHTTPServer):
    """Handshakes in the request's own thread, so a client that never finishes
    its handshake (or refuses the certificate) holds up no one else."""

    context = None

    def process_request_thread(self, request, client_address):
        try:
            request.settimeout(10)
            request = self.context.wrap_socket(request, server_side=True)
            request.settimeout(None)
        except (OSError, ssl.SSLError):
            self.shutdown_request(request)
            return
        super().process_request_thread(request, client_address)


def main():
    servers = [http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler) for _ in range(2)]
    args = sys.argv[1:]
    while len(args) >= 3 and args[0] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args[1], args[2])
        server = TlsServer(("127.0.0.1", 0), Handler)
        server.context = context
        servers.append(server)
        args = args[3:]
    for s in servers:
        s.daemon_threads = True
        threading.Thread(target=s.serve_forever, daemon=True).start()
    for s in servers:
        print("PORT %d" % s.server_address[1], flush=True)
    sys.stdin.read()
    STOP.set()


if __name__ == "__main__":
    main()
