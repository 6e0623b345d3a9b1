#!/usr/bin/python3
"""A standard RTSP server on 127.0.0.1 that knows no FASTPLAY, for the
client's fallback tests.

Usage: standard_rtsp_server.py [--upstream-port N] [--fastplay ANSWER]
                               [--refuse-transport tcp|udp] [--media WHAT]
                               [--tracks shared] [--describe 503]

Prints "PORT <n>" as its first line once bound, then "REQUEST <METHOD>
<transport kind>" for every request it takes (the kind is "tcp" or "udp"
for SETUP, "-" otherwise), and serves every connection in a thread of its
own until SIGTERM or SIGINT.

Alone it answers OPTIONS, DESCRIBE (an H.264 SDP), SETUP (interleaved over
the connection or UDP, as asked), PLAY, GET_PARAMETER and TEARDOWN, and
after PLAY sends RTP packets of payload type 96 (not a decodable picture),
25 a second, interleaved on channel 0 or by UDP to the client's port.

With --upstream-port it stands in front of another RTSP server on
127.0.0.1 (tools/rtsp_server.py): each client connection gets a connection
of its own to that server, requests go on one by one, everything the
server sends comes back as it is.

  --fastplay ANSWER   what a FASTPLAY gets: a status (400, 405, 454, 501;
                      501 unless told), "http" (an HTTP/1.1 400 reply, no
                      RTSP), or "close" (the connection closed)
  --refuse-transport  SETUP with that transport (tcp: RTP/AVP/TCP
                      interleaved, udp: RTP/AVP over UDP, or both) is
                      answered 461 Unsupported Transport
  --media WHAT        after PLAY: "stream" (unless told) goes on sending,
                      "none" sends nothing (and answers keep-alives),
                      a number of seconds sends for that long, then closes
                      the connection (both of them, in front of a server),
                      "quiet:N" (alone) sends for N seconds, then only RTCP
                      sender reports, twice a second, while it goes on
                      answering requests
  --describe 503      every DESCRIBE is answered 503 Service Unavailable,
                      as by a server with no stream to spare
  --tracks shared     (alone) a PCMU audio track as well, on the video's
                      payload number 96, from the same server port or on
                      the same interleaved channel 0, each track's SSRC
                      named in its SETUP reply (video 00001234, audio
                      0000A0D1); a third sender (SSRC 000057A4) sends there
                      too
"""

import argparse
import os
import signal
import socket
import struct
import sys
import threading
import time

SDP = ("v=0\r\n"
       "o=- 1 1 IN IP4 127.0.0.1\r\n"
       "s=standard\r\n"
       "c=IN IP4 0.0.0.0\r\n"
       "t=0 0\r\n"
       "m=video 0 RTP/AVP 96\r\n"
       "a=rtpmap:96 H264/90000\r\n"
       "a=control:trackID=0\r\n")

SHARED_AUDIO = ("m=audio 0 RTP/AVP 96\r\n"
                "a=rtpmap:96 PCMU/8000\r\n"
                "a=control:trackID=1\r\n")
TRACK_SSRC = (0x1234, 0xA0D1)
STRAY_SSRC = 0x57A4

PRINT_LOCK = threading.Lock()


def say(line):
    with PRINT_LOCK:
        print(line, flush=True)


def transport_kind(headers):
    transport = headers.get("transport", "")
    return "tcp" if "RTP/AVP/TCP" in transport.upper() else "udp"


class Connection:
    def __init__(self, conn, args):
        self.conn = conn
        self.args = args
        self.buf = b""
        self.client_port = 0
        self.server_port = 0
        self.interleaved = True
        self.closed = threading.Event()
        self.upstream = None
        # The media thread and the replies write to the same connection:
        # one message at a time, never one inside another.
        self.send_lock = threading.Lock()

    def read_request(self):
        """(method, headers, raw bytes) of the next request; None at the end.
        An interleaved frame from the client comes back as ("$", {}, raw)."""
        while True:
            if self.buf[:1] == b"$":
                if len(self.buf) >= 4:
                    length = struct.unpack(">H", self.buf[2:4])[0]
                    if len(self.buf) >= 4 + length:
                        raw, self.buf = self.buf[:4 + length], self.buf[4 + length:]
                        return "$", {}, raw
            elif b"\r\n\r\n" in self.buf:
                break
            data = self.conn.recv(65536)
            if not data:
                return None
            self.buf += data
        head, _, rest = self.buf.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        method = lines[0].split(" ", 1)[0]
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        try:
            length = max(0, int(headers.get("content-length", "0") or 0))
        except ValueError:
            length = 0
        while len(rest) < length:
            data = self.conn.recv(65536)
            if not data:
                return None
            rest += data
        raw = head + b"\r\n\r\n" + rest[:length]
        self.buf = rest[length:]
        return method, headers, raw

    def send(self, data):
        with self.send_lock:
            self.conn.sendall(data.encode("latin-1") if isinstance(data, str) else data)

    def reply(self, cseq, status="200 OK", extra="", body=""):
        head = "RTSP/1.0 %s\r\nCSeq: %s\r\n%s" % (status, cseq, extra)
        if body:
            head += "Content-Type: application/sdp\r\nContent-Length: %d\r\n" % len(body)
        self.send(head + "\r\n" + body)

    # ---- the media of the server alone ----

    def stream(self):
        a = self.args
        quiet = a.media.startswith("quiet:")
        seconds = a.media.split(":", 1)[1] if quiet else a.media
        until = None if a.media == "stream" else time.monotonic() + float(seconds)
        udp = None
        if not self.interleaved:
            udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            udp.bind(("127.0.0.1", self.server_port))
        seq = 0
        try:
            while not self.closed.is_set():
                if until is not None and time.monotonic() >= until:
                    say("STOPPED")
                    if quiet:
                        self.quiet_reports(udp)
                        return
                    self.closed.set()
                    self.conn.shutdown(socket.SHUT_RDWR)
                    return
                payload = b"\x41" + b"\x9a" * 200
                packets = [struct.pack(">BBHII", 0x80, 0x80 | 96, seq & 0xFFFF, seq * 3600,
                                       TRACK_SSRC[0]) + payload]
                if a.tracks == "shared":
                    for ssrc in (TRACK_SSRC[1], STRAY_SSRC):
                        packets.append(struct.pack(">BBHII", 0x80, 96, seq & 0xFFFF, seq * 320,
                                                   ssrc) + b"\xff" * 160)
                seq += 1
                for rtp in packets:
                    if udp is None:
                        self.send(struct.pack(">BBH", 0x24, 0, len(rtp)) + rtp)
                    else:
                        udp.sendto(rtp, ("127.0.0.1", self.client_port))
                time.sleep(0.04)
        except OSError:
            pass
        finally:
            if udp is not None:
                udp.close()

    def quiet_reports(self, udp):
        """RTCP sender reports only, on the track's RTCP channel or port,
        until the connection ends: they say nothing of media flowing."""
        sr = struct.pack(">BBHIIIIII", 0x80, 200, 6, 0x1234, 0, 0, 0, 0, 0)
        while not self.closed.wait(0.5):
            if udp is None:
                self.send(struct.pack(">BBH", 0x24, 1, len(sr)) + sr)
            else:
                udp.sendto(sr, ("127.0.0.1", self.client_port + 1))

    def serve_alone(self, method, headers, target=""):
        a = self.args
        cseq = headers.get("cseq", "0")
        shared = a.tracks == "shared"
        if method == "DESCRIBE":
            self.reply(cseq, extra="Content-Base: rtsp://127.0.0.1/\r\n",
                       body=SDP + (SHARED_AUDIO if shared else ""))
        elif method == "SETUP":
            self.interleaved = transport_kind(headers) == "tcp"
            if self.interleaved:
                transport = "RTP/AVP/TCP;unicast;interleaved=0-1"
            else:
                for part in headers.get("transport", "").split(";"):
                    if part.startswith("client_port="):
                        self.client_port = int(part.split("=", 1)[1].split("-")[0])
                # Both tracks come from one port when shared.
                if not (shared and self.server_port):
                    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                    probe.bind(("127.0.0.1", 0))
                    self.server_port = probe.getsockname()[1]
                    probe.close()
                transport = ("RTP/AVP;unicast;client_port=%d-%d;server_port=%d-%d" %
                             (self.client_port, self.client_port + 1, self.server_port,
                              self.server_port + 1))
            if shared:
                transport += ";ssrc=%08X" % TRACK_SSRC[1 if "trackID=1" in target else 0]
            self.reply(cseq, extra="Session: 7355608;timeout=60\r\nTransport: %s\r\n" % transport)
        elif method == "PLAY":
            self.reply(cseq, extra="Session: 7355608\r\n")
            if a.media != "none":
                threading.Thread(target=self.stream, daemon=True).start()
        elif method in ("PAUSE", "GET_PARAMETER", "SET_PARAMETER"):
            self.reply(cseq, extra="Session: 7355608\r\n")
        elif method == "TEARDOWN":
            self.reply(cseq, extra="Session: 7355608\r\n")
            return False
        elif method == "OPTIONS":
            self.reply(cseq, extra="Public: OPTIONS, DESCRIBE, SETUP, PLAY, PAUSE, TEARDOWN\r\n")
        else:
            self.reply(cseq, "405 Method Not Allowed")
        return True

    # ---- in front of another server ----

    def pump_back(self):
        try:
            while True:
                data = self.upstream.recv(65536)
                if not data:
                    break
                self.send(data)
        except OSError:
            pass
        self.closed.set()
        try:
            self.conn.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def stop_later(self, seconds):
        time.sleep(seconds)
        say("STOPPED")
        self.closed.set()
        for s in (self.conn, self.upstream):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def relay(self, method, raw):
        a = self.args
        if self.upstream is None:
            self.upstream = socket.create_connection(("127.0.0.1", a.upstream_port))
            threading.Thread(target=self.pump_back, daemon=True).start()
        self.upstream.sendall(raw)
        if method == "PLAY" and a.media not in ("stream", "none") and ":" not in a.media:
            threading.Thread(target=self.stop_later, args=(float(a.media),),
                             daemon=True).start()

    # ---- every connection ----

    def serve(self):
        a = self.args
        while not self.closed.is_set():
            request = self.read_request()
            if request is None:
                return
            method, headers, raw = request
            if method == "$":
                if self.upstream is not None:
                    self.upstream.sendall(raw)
                continue
            kind = transport_kind(headers) if method == "SETUP" else "-"
            say("REQUEST %s %s" % (method, kind))
            cseq = headers.get("cseq", "0")
            if method == "FASTPLAY":
                if a.fastplay == "close":
                    return
                if a.fastplay == "http":
                    self.send("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n")
                    continue
                reasons = {"400": "Bad Request", "405": "Method Not Allowed",
                           "454": "Session Not Found", "501": "Not Implemented"}
                self.reply(cseq, "%s %s" % (a.fastplay, reasons.get(a.fastplay, "Refused")))
                continue
            if method == "DESCRIBE" and a.describe == "503":
                self.reply(cseq, "503 Service Unavailable")
                continue
            if method == "SETUP" and a.refuse_transport in (kind, "both"):
                self.reply(cseq, "461 Unsupported Transport")
                continue
            if a.upstream_port:
                self.relay(method, raw)
            elif not self.serve_alone(method, headers,
                                      raw.split(b"\r\n", 1)[0].decode("latin-1")):
                return


def handle(conn, args):
    c = Connection(conn, args)
    try:
        c.serve()
    except OSError:
        pass
    finally:
        c.closed.set()
        for s in (conn, c.upstream):
            if s is not None:
                try:
                    s.close()
                except OSError:
                    pass


def main():
    p = argparse.ArgumentParser(description="standard RTSP server without FASTPLAY")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--upstream-port", type=int, default=0)
    p.add_argument("--fastplay", default="501")
    p.add_argument("--refuse-transport", choices=("tcp", "udp", "both"))
    p.add_argument("--media", default="stream")
    p.add_argument("--tracks", choices=("video", "shared"), default="video")
    p.add_argument("--describe", choices=("200", "503"), default="200")
    args = p.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(64)

    def stop(signum, frame):
        sys.stdout.flush()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    say("PORT %d" % listener.getsockname()[1])
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=handle, args=(conn, args), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
