#!/usr/bin/python3
"""Posts one ZEZE alarm notification to an alarm listener the way a device
might, in one of several awkward shapes.

Usage: zeze_alarm_sender.py --port N --case NAME [--host 127.0.0.1] [--wait S]
       zeze_alarm_sender.py --port N --flood COUNT [--source ADDR] [--length L]
                            [--seconds S]

Cases (the body is an "AlarmInfo" JSON notification unless said otherwise):
  whole      the request in one segment
  split      "Content-Length:" split across two segments, every segment
             after a 50 ms stall, the body in three pieces
  brace      a segment that ends in "}" in the middle of the body (after an
             inner object), then a 50 ms stall and the rest
  crlf       the body followed by a CRLF that Content-Length does not count
  negative   "Content-Length: -5"; after the body a stall, a tail, and the
             sender closes its side
  none       no Content-Length; after the body a stall, a tail, and the
             sender closes its side
  big        a body of 5 MiB (Content-Length says so)
  bignone    a body of 5 MiB without Content-Length; the sender closes its
             side after it
  slow       the request one byte a second

Except for "negative" and "none", the sender keeps its side open after the
request and waits (at most --wait seconds) for the listener to close the
connection. It prints one line:
  RESULT <closed|answered|open|reset> sent=<bytes> got=<bytes>
"closed": the listener closed without writing anything; "answered": the
listener wrote bytes back; "open": still open at the end of the wait;
"reset": the connection was reset.

--flood: COUNT connections from ADDR (default 127.0.0.1, any loopback
address), one after the other, each sending a request head that announces
a body of L bytes (default 4000000); then for S seconds (default 6) one
byte of body every 0.2 s on each connection the listener still keeps open,
after which all are closed. Prints "FLOODING opened=<n>" once every
connection was tried, and at the end
  RESULT flood opened=<n> closed=<n>
closed: the connections the listener closed or reset meanwhile.
"""

import argparse
import json
import socket
import sys
import time

PATH = "/ZEZE/V1.0/System/Event/Notification/Alarm"


def body_json():
    return json.dumps({
        "Reference": "sender-ref",
        "AlarmInfo": {"AlarmType": "MotionAlarmOn", "AlarmSrcType": 9,
                      "AlarmSrcID": 1203, "AlarmSrcName": "Front door",
                      "TimeStamp": 1700000000, "Detail": {"Zone": 2}},
        "Tail": "end"}, separators=(",", ":")).encode()


def head(length_line, length=None):
    lines = ["POST %s HTTP/1.1" % PATH, "Host: 127.0.0.1", "Content-Type: application/json"]
    if length_line is not None:
        lines.append(length_line % (length,) if "%" in length_line else length_line)
    return ("\r\n".join(lines) + "\r\n\r\n").encode()


def segments(case):
    """(list of (bytes, stall before it in seconds), close own side after)."""
    body = body_json()
    std = head("Content-Length: %d", len(body))
    if case == "whole":
        return [(std + body, 0)], False
    if case == "split":
        cut = std.index(b"Content-Length:") + len(b"Content-Len")
        third = len(body) // 3
        return [(std[:cut], 0), (std[cut:], 0.05), (body[:third], 0.05),
                (body[third:2 * third], 0.05), (body[2 * third:], 0.05)], False
    if case == "brace":
        cut = body.index(b"}") + 1  # end of the inner "Detail" object
        assert cut < len(body)
        return [(std + body[:cut], 0), (body[cut:], 0.05)], False
    if case == "crlf":
        return [(std + body + b"\r\n", 0)], False
    if case == "negative":
        return [(head("Content-Length: -5") + body, 0), (b"\r\nTAIL", 0.05)], True
    if case == "none":
        return [(head(None) + body, 0), (b"\r\nTAIL", 0.05)], True
    if case == "big":
        filler = b"x" * (5 * 1024 * 1024)
        return [(head("Content-Length: %d", len(filler)) + filler, 0)], False
    if case == "bignone":
        filler = b"x" * (5 * 1024 * 1024)
        return [(head(None) + filler, 0)], True
    if case == "slow":
        data = std + body
        return [(data[i:i + 1], 1.0 if i else 0) for i in range(len(data))], False
    raise SystemExit("unknown case " + case)


def flood(args):
    socks = []
    closed = 0
    for _ in range(args.flood):
        try:
            sock = socket.create_connection((args.host, args.port), timeout=5,
                                            source_address=(args.source, 0))
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            sock.sendall(head("Content-Length: %d", args.length))
            sock.setblocking(False)
            socks.append(sock)
        except OSError:
            closed += 1
    opened = len(socks)
    print("FLOODING opened=%d" % opened, flush=True)
    end = time.monotonic() + args.seconds
    while time.monotonic() < end and socks:
        time.sleep(0.2)
        still = []
        for sock in socks:
            try:
                if sock.recv(1, socket.MSG_PEEK) == b"":
                    raise ConnectionResetError
            except BlockingIOError:
                pass
            except OSError:
                closed += 1
                sock.close()
                continue
            try:
                sock.send(b"x")
                still.append(sock)
            except BlockingIOError:
                still.append(sock)
            except OSError:
                closed += 1
                sock.close()
        socks = still
    for sock in socks:
        sock.close()
    print("RESULT flood opened=%d closed=%d" % (opened, closed), flush=True)
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, required=True)
    ap.add_argument("--case")
    ap.add_argument("--wait", type=float, default=20.0)
    ap.add_argument("--flood", type=int, default=0)
    ap.add_argument("--source", default="127.0.0.1")
    ap.add_argument("--length", type=int, default=4000000)
    ap.add_argument("--seconds", type=float, default=6.0)
    args = ap.parse_args()
    if args.flood:
        return flood(args)
    if not args.case:
        ap.error("--case or --flood is needed")

    parts, close_after = segments(args.case)
    sock = socket.create_connection((args.host, args.port), timeout=10)
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    sent = 0
    outcome = None
    try:
        for data, stall in parts:
            if stall:
                time.sleep(stall)
            sock.sendall(data)
            sent += len(data)
    except (BrokenPipeError, ConnectionResetError):
        outcome = "reset"
    if outcome is None and close_after:
        try:
            sock.shutdown(socket.SHUT_WR)
        except OSError:
            outcome = "reset"
    got = 0
    if outcome is None:
        sock.settimeout(args.wait)
        try:
            while True:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                got += len(chunk)
            outcome = "answered" if got else "closed"
        except socket.timeout:
            outcome = "open"
        except ConnectionResetError:
            outcome = "reset"
    sock.close()
    print("RESULT %s sent=%d got=%d" % (outcome, sent, got), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
