#!/usr/bin/python3
"""A peer that misbehaves in one way, for the tests of the SDK's clients.

Usage: bad_peer.py MODE

Binds 127.0.0.1 on a port of the system's choice, prints "PORT <n>" as its
first line and serves every connection the same way (one thread each) until
SIGTERM or SIGINT. A request is read up to its blank line (and its body, by
Content-Length) before the mode acts, so that the client is left waiting
for the reply, not for its send.

Modes:
  garbage      bytes that are no HTTP reply, then the connection is closed
  reset        the connection is reset (RST) without a reply byte
  half-open    the request is read and nothing is ever answered
  trickle      a 200 reply, one byte a second, whose head never ends
  cut          a 200 SOAP head announcing 4096 bytes, 100 of them, then close
  oversized    a 200 SOAP head announcing 64 MiB, then a body sent as fast
               as the client takes it
  oversized-close  a 200 SOAP reply of 100 MB, no length announced, its end
               the connection's: one scope element after another, as fast
               as the client takes it
  oversized-chunked  a 200 SOAP reply of 100 MB in chunks of 64 KiB, one
               scope element after another, as fast as the client takes it
  cut-chunked  a 200 SOAP reply in chunks, its second chunk announced at
               4096 bytes and closed after 100 of them
  cut-close    a 200 SOAP head with no length, 100 bytes of the body, close
  bad-challenge  401 with a WWW-Authenticate line that cannot be read
                 (a Digest challenge whose quoted realm is never closed)
  404          404 with a web server's HTML page, as a port of another kind
               answers
  drop-once    the first connection is closed before any reply byte; every
               later request gets a 200 ZEZE success envelope
"""

import os
import signal
import socket
import struct
import sys
import threading
import time

MODES = ("garbage", "reset", "half-open", "trickle", "cut", "oversized",
         "oversized-close", "oversized-chunked", "cut-chunked", "cut-close",
         "bad-challenge", "404", "drop-once")

# The head of a SOAP reply, so that a SOAP client reads on into the body.
SOAP_TYPE = b"Content-Type: application/soap+xml; charset=utf-8\r\n"
SOAP_START = (b'<?xml version="1.0" encoding="UTF-8"?>'
              b'<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://www.w3.org/2003/05/soap-envelope">'
              b'<SOAP-ENV:Body><tds:GetScopesResponse '
              b'xmlns:tds="http://www.onvif.org/ver10/device/wsdl">' + b" " * 200)

SCOPE = (b'<tds:Scopes><tt:ScopeDef xmlns:tt="http://www.onvif.org/ver10/schema">Fixed'
         b'</tt:ScopeDef><tt:ScopeItem xmlns:tt="http://www.onvif.org/ver10/schema">'
         b'onvif://www.onvif.org/name/camera</tt:ScopeItem></tds:Scopes>')
BIG = 100 * 1000 * 1000


def chunk(data):
    return b"%x\r\n%s\r\n" % (len(data), data)


ENVELOPE = (b'{"Response": {"ResponseCode": 0, "StatusCode": 0, '
            b'"StatusString": "OK", "Data": {}}}')


def read_request(conn):
    """The request's head and body; None when the client went away."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            try:
                length = int(value.strip())
            except ValueError:
                length = 0
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        body += chunk
    return head


def hold(conn):
    # Silent until the client gives up.
    while True:
        try:
            if not conn.recv(65536):
                return
        except OSError:
            return


def reply(conn, status, headers, body):
    head = "HTTP/1.1 %s\r\n" % status
    for h in headers:
        head += h + "\r\n"
    head += "Content-Length: %d\r\n\r\n" % len(body)
    conn.sendall(head.encode() + body)


def serve(conn, mode, state):
    if read_request(conn) is None:
        return
    if mode == "garbage":
        conn.sendall(b"\x00\x17\xfe garbage \x01\x02 not a reply \xff\r\n\r\n" * 4)
    elif mode == "reset":
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    elif mode == "half-open":
        hold(conn)
    elif mode == "trickle":
        text = b"HTTP/1.1 200 OK\r\nX-Pad: " + b"a" * 1000000
        for b in text:
            conn.sendall(bytes([b]))
            time.sleep(1)
    elif mode == "cut":
        conn.sendall(b"HTTP/1.1 200 OK\r\n" + SOAP_TYPE +
                     b"Content-Length: 4096\r\n\r\n" + SOAP_START[:100])
    elif mode == "oversized":
        conn.sendall(b"HTTP/1.1 200 OK\r\n" + SOAP_TYPE +
                     b"Content-Length: 67108864\r\n\r\n" + SOAP_START)
        block = b" " * 65536
        for _ in range(1024):
            conn.sendall(block)
    elif mode == "oversized-close":
        conn.sendall(b"HTTP/1.1 200 OK\r\n" + SOAP_TYPE + b"Connection: close\r\n\r\n" +
                     SOAP_START)
        block = SCOPE * (65536 // len(SCOPE))
        for _ in range(BIG // len(block)):
            conn.sendall(block)
    elif mode == "oversized-chunked":
        conn.sendall(b"HTTP/1.1 200 OK\r\n" + SOAP_TYPE + b"Transfer-Encoding: chunked\r\n\r\n" +
                     chunk(SOAP_START))
        block = chunk(SCOPE * (65536 // len(SCOPE)))
        for _ in range(BIG // len(block)):
            conn.sendall(block)
        conn.sendall(b"0\r\n\r\n")
    elif mode == "cut-chunked":
        conn.sendall(b"HTTP/1.1 200 OK\r\n" + SOAP_TYPE + b"Transfer-Encoding: chunked\r\n\r\n" +
                     chunk(SOAP_START) + b"1000\r\n" + SCOPE[:100])
    elif mode == "cut-close":
        conn.sendall(b"HTTP/1.1 200 OK\r\n" + SOAP_TYPE + b"Connection: close\r\n\r\n" +
                     SOAP_START[:100])
    elif mode == "bad-challenge":
        while True:
            reply(conn, "401 Unauthorized",
                  ['WWW-Authenticate: Digest realm="camera, nonce="abc, qop="auth'], b"")
            if read_request(conn) is None:
                return
    elif mode == "404":
        while True:
            reply(conn, "404 Not Found", ["Content-Type: text/html"],
                  b"<html><body><h1>404 Not Found</h1></body></html>")
            if read_request(conn) is None:
                return
    elif mode == "drop-once":
        with state["lock"]:
            first = not state["dropped"]
            state["dropped"] = True
        if first:
            return
        reply(conn, "200 OK", ["Content-Type: application/json"], ENVELOPE)
        # Answer more requests on the same connection.
        while read_request(conn) is not None:
            reply(conn, "200 OK", ["Content-Type: application/json"], ENVELOPE)


def handle(conn, mode, state):
    try:
        serve(conn, mode, state)
    except OSError:
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in MODES:
        sys.stderr.write(__doc__)
        return 2
    mode = sys.argv[1]
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    signal.signal(signal.SIGINT, lambda *_: os._exit(0))
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    state = {"lock": threading.Lock(), "dropped": False}
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=handle, args=(conn, mode, state), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
