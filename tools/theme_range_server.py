#!/usr/bin/python3
"""HTTPS server of theme archives that answers ranges the way a test needs.

  theme_range_server.py CERT KEY DIR

Serves the files of DIR on a port of 127.0.0.1 it binds itself and prints
"PORT <port>"; each request is printed as "REQ <path> <Range header or ->".
Exits when standard input closes.

Routes (FILE is a file of DIR):
  /range/FILE      a plain server: 206 from the asked offset, or 200
  /full/FILE       200 with the whole file, whatever the Range
  /gone/FILE       416 "bytes */<the file's length>"
  /other416/FILE   416 "bytes */<the file's length + 7>"
  /wrong/FILE      206 from offset 0 whatever the Range asked
  /status/N/FILE   status N with a short body
  /cut/N/FILE      like /range, but the connection closes after N body bytes
"""

import http.server
import os
import re
import ssl
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, headers, body, limit=None):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        data = body if limit is None else body[:limit]
        try:
            self.wfile.write(data)
            self.wfile.flush()
        except OSError:
            pass
        self.close_connection = True

    def do_GET(self):
        asked = self.headers.get("Range")
        print("REQ %s %s" % (self.path, asked or "-"), flush=True)
        parts = self.path.strip("/").split("/")
        mode, args, name = parts[0], parts[1:-1], parts[-1]
        path = os.path.join(self.server.root, os.path.basename(name))
        if not os.path.isfile(path):
            return self.send(404, [], b"missing")
        data = open(path, "rb").read()
        start = 0
        m = re.fullmatch(r"bytes=(\d+)-", asked or "")
        if m:
            start = int(m.group(1))
        if mode == "full":
            return self.send(200, [], data)
        if mode == "gone":
            return self.send(416, [("Content-Range", "bytes */%d" % len(data))], b"")
        if mode == "other416":
            return self.send(416, [("Content-Range", "bytes */%d" % (len(data) + 7))], b"")
        if mode == "wrong":
            return self.send(206, [("Content-Range", "bytes 0-%d/%d" % (len(data) - 1, len(data)))],
                             data)
        if mode == "status":
            return self.send(int(args[0]), [], b"status body")
        limit = int(args[0]) if mode == "cut" else None
        if mode not in ("range", "cut"):
            return self.send(404, [], b"unknown route")
        if m and start >= len(data):
            return self.send(416, [("Content-Range", "bytes */%d" % len(data))], b"")
        if m:
            return self.send(206, [("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1,
                                                                         len(data)))],
                             data[start:], limit)
        return self.send(200, [], data, limit)


def main():
    cert, key, root = sys.argv[1:4]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.root = root
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
