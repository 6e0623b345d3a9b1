#!/usr/bin/env python3
"""A web server for tests of range downloads that go wrong, on 127.0.0.1.

  range_fault_server.py FILE [--stall-after N] [--stall-seconds S]

Serves the bytes of FILE at every path; the first part of the path picks
how the answer goes wrong:

  /ignore-range/...      the whole file with 200, whatever Range asked
  /404/... and /416/...  that status, no body
  /no-content-range/...  206 with the asked bytes but no Content-Range
  /stall/...             a correct answer that stops after N bytes (default
                         65536) and stays silent for S seconds (default 25)
  /pause-N/...           the same, stopping after N bytes
  /short-total/...       206 with all the asked bytes, but a Content-Range
                         whose total is half the file's length
  /reset/...             the connection reset before any answer
  /ok/...                a correct answer (200, or 206 for a Range)

Prints "PORT <n>" once listening, then one line per request:
"REQ <path> <Range or ->". Ends when its standard input closes.
"""
import argparse
import http.server
import os
import re
import socket
import socketserver
import struct
import sys
import threading
import time


def parse_range(header, size):
    m = re.fullmatch(r"bytes=(\d+)-(\d*)", header or "")
    if not m:
        return None
    first = int(m.group(1))
    last = int(m.group(2)) if m.group(2) else size - 1
    if first >= size or last < first:
        return None
    return first, min(last, size - 1)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        data = self.server.data
        rng = self.headers.get("Range")
        print("REQ %s %s" % (self.path, rng or "-"), flush=True)
        mode = self.path.strip("/").split("/")[0]
        if mode == "reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
            # Closing the descriptor itself with a zero linger sends the reset.
            self.close_connection = True
            os.close(self.connection.detach())
            return
        if mode in ("404", "416"):
            self.send_response(int(mode))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        asked = parse_range(rng, len(data)) if rng else None
        if mode == "ignore-range" or asked is None:
            first, last, status = 0, len(data) - 1, 200
        else:
            first, last = asked
            status = 206
        self.send_response(status)
        self.send_header("Content-Type", "video/mp4")
        self.send_header("Content-Length", str(last - first + 1))
        total = len(data) // 2 if mode == "short-total" else len(data)
        if status == 206 and mode != "no-content-range":
            self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, total))
        self.end_headers()
        body = data[first:last + 1]
        try:
            if mode == "stall" or mode.startswith("pause-"):
                count = self.server.stall_after if mode == "stall" else int(mode[6:])
                self.wfile.write(body[:count])
                self.wfile.flush()
                time.sleep(self.server.stall_seconds)
                return
            self.wfile.write(body)
        except OSError:
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--stall-after", type=int, default=65536)
    parser.add_argument("--stall-seconds", type=float, default=25.0)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    with open(args.file, "rb") as f:
        server.data = f.read()
    server.stall_after = args.stall_after
    server.stall_seconds = args.stall_seconds
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
