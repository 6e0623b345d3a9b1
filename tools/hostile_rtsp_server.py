#!/usr/bin/python3
"""A hostile RTSP server on 127.0.0.1, for the client's tests.

Usage: hostile_rtsp_server.py --port 0 [one behaviour switch] [--on METHOD] [--no-fastplay]

--no-fastplay (beside any switch) answers FASTPLAY "501 Not Implemented",
as a server of the standard methods alone does.

Prints "PORT <n>" as its first line once bound, then serves every
connection in a thread of its own until SIGTERM or SIGINT. Without a switch
it answers OPTIONS, DESCRIBE (an H.264 SDP), SETUP (interleaved over the
RTSP connection), PLAY, GET_PARAMETER and TEARDOWN like a plain server, and
sends no media.

The behaviours hit the reply to the first request of the method named by
--on (DESCRIBE unless told):
  --huge-header-line      a header line of 1 MiB, then the end of the head
  --endless-reply         a head that never ends: header lines without end,
                          1 KiB every 10 ms, until the client goes away
  --trickle-reply         a head that never ends and stays short: a header
                          line of 10 bytes every 100 ms, until the client
                          goes away
  --not-rtsp              what another service on the port says first (an
                          SSH banner and binary bytes) instead of a reply,
                          the connection then held open
  --content-length TEXT   "Content-Length: TEXT" (e.g. 100000000000000000000,
                          -100, abc) in front of a valid SDP
  --sdp-lines N           an SDP of N lines with its right length
  --stall-after METHOD    answer up to and including the first METHOD
                          request, then read and answer nothing more
  --silent                read every request and answer none
  --late SECONDS          the plain reply, sent SECONDS late
  --die-after-play        after the PLAY reply, close the connection and
                          exit the process
  --jpeg-flood            after the PLAY reply, connect to the client's JPEG
                          push port (the "client_port" of its SETUP, which
                          a push transport such as CORVANE1/TCP sends) and
                          send picture packets there as fast as the socket
                          takes them
  --status CODE           a refusal with that status (e.g. 503, as a camera
                          whose encoder has not started yet answers)
  --lower-case-names      every reply names its headers as some servers do
                          ("Cseq:", "session:", "content-length:", ...),
                          with a header whose value holds "CSeq: 0" ahead of
                          the real one
  --half-up               a camera whose stream service came back half up:
                          every request answered "200 OK" with its CSeq
                          alone, DESCRIBE with an SDP whose only video
                          track has no rtpmap and no control, SETUP with
                          neither Transport nor Session; no media
  --bare-setup            the plain replies, but SETUP answered "200 OK"
                          with its CSeq alone (neither Transport nor Session)
"""

import argparse
import os
import signal
import socket
import struct
import sys
import threading
import time

SDP_HEAD = ("v=0\r\n"
            "o=- 1 1 IN IP4 127.0.0.1\r\n"
            "s=hostile\r\n"
            "c=IN IP4 0.0.0.0\r\n"
            "t=0 0\r\n")
SDP_VIDEO = ("m=video 0 RTP/AVP 96\r\n"
             "a=rtpmap:96 H264/90000\r\n"
             "a=control:trackID=0\r\n")


SDP_HALF_UP = SDP_HEAD + "m=video 0 RTP/AVP 96\r\n"


SAY_LOCK = threading.Lock()


def say(line):
    """One whole line on stdout: print() writes a line and its end apart,
    and every connection has a thread of its own."""
    with SAY_LOCK:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def sdp(lines=0):
    filler = "".join("a=x-filler-%d:%s\r\n" % (i, "f" * 20) for i in range(lines))
    return SDP_HEAD + SDP_VIDEO + filler


class Peer:
    def __init__(self, conn, args):
        self.conn = conn
        self.args = args
        self.buf = b""
        self.hit = False
        self.stalled = False
        self.client_port = 0

    def read_request(self):
        """(method, headers dict, raw head) of the next request, None at the end."""
        while b"\r\n\r\n" not in self.buf:
            data = self.conn.recv(65536)
            if not data:
                return None
            self.buf += data
        head, _, rest = self.buf.partition(b"\r\n\r\n")
        self.buf = rest
        lines = head.decode("latin-1").split("\r\n")
        method = lines[0].split(" ", 1)[0]
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0") or 0)
        while len(self.buf) < length:
            data = self.conn.recv(65536)
            if not data:
                return None
            self.buf += data
        self.buf = self.buf[length:]
        return method, headers

    def send(self, text):
        self.conn.sendall(text.encode("latin-1") if isinstance(text, str) else text)

    def reply(self, cseq, extra="", body=""):
        head = "RTSP/1.0 200 OK\r\nCSeq: %s\r\n%s" % (cseq, extra)
        if body:
            head += "Content-Type: application/sdp\r\nContent-Length: %d\r\n" % len(body)
        if self.args.lower_case_names:
            lines = head.split("\r\n")
            renamed = [lines[0], "Server: hostile CSeq: 0 Session: 0"]
            for line in lines[1:]:
                name, sep, value = line.partition(":")
                if sep:
                    name = "Cseq" if name == "CSeq" else name.lower()
                renamed.append(name + sep + value)
            head = "\r\n".join(renamed)
        self.send(head + "\r\n" + body)

    def hostile(self, cseq):
        """Sends the hostile reply; False when the connection should end."""
        a = self.args
        start = "RTSP/1.0 200 OK\r\nCSeq: %s\r\n" % cseq
        if a.huge_header_line:
            self.send(start + "X-Filler: " + "a" * (1 << 20) + "\r\n\r\n")
            return True
        if a.endless_reply:
            line = ("X-More: " + "m" * 1014 + "\r\n").encode("latin-1")
            self.send(start)
            while True:
                self.send(line)
                time.sleep(0.01)
        if a.trickle_reply:
            self.send(start)
            while True:
                self.send("X-Pad: 0\r\n")
                time.sleep(0.1)
        if a.not_rtsp:
            self.send(b"SSH-2.0-OpenSSH_9.2p1\r\n\x00\x00\x05\xdc\x07\x14garbage")
            return True
        if a.content_length is not None:
            body = sdp()
            self.send(start + "Content-Type: application/sdp\r\nContent-Length: %s\r\n\r\n%s"
                      % (a.content_length, body))
            return True
        if a.late is not None:
            time.sleep(a.late)
            return False
        if a.status is not None:
            self.send("RTSP/1.0 %d Refused\r\nCSeq: %s\r\n\r\n" % (a.status, cseq))
            return True
        if a.sdp_lines is not None:
            body = sdp(a.sdp_lines)
            self.send(start + "Content-Type: application/sdp\r\nContent-Length: %d\r\n\r\n%s"
                      % (len(body), body))
            return True
        return False

    def flood_jpeg(self):
        """Push packets to the client's JPEG port until it stops taking them."""
        if self.client_port == 0:
            return
        try:
            push = socket.create_connection(("127.0.0.1", self.client_port), timeout=5)
        except OSError:
            return
        picture = b"\xff\xd8" + b"\x00" * 4000 + b"\xff\xd9"
        # Head mark, length of what follows up to the tail mark (type 2 =
        # picture, a sequence word, the picture), tail mark.
        inner = struct.pack(">II", 2, 1) + picture
        packet = (struct.pack(">II", 0x77AA77AA, len(inner)) + inner
                  + struct.pack(">I", 0x77AB77AB))
        try:
            push.settimeout(None)
            burst = packet * 256
            while True:
                push.sendall(burst)
        except OSError:
            pass
        finally:
            push.close()

    def serve(self):
        a = self.args
        while True:
            request = self.read_request()
            if request is None:
                return
            method, headers = request
            say("REQUEST %s" % method)
            if self.stalled or a.silent:
                continue
            cseq = headers.get("cseq", "0")
            if method == "FASTPLAY" and a.no_fastplay:
                self.send("RTSP/1.0 501 Not Implemented\r\nCSeq: %s\r\n\r\n" % cseq)
                continue
            if a.half_up:
                self.reply(cseq, body=SDP_HALF_UP if method == "DESCRIBE" else "")
                continue
            if method == a.on and not self.hit:
                self.hit = True
                if self.hostile(cseq):
                    continue
            if method == "DESCRIBE":
                self.reply(cseq, "Content-Base: rtsp://127.0.0.1/\r\n", sdp())
            elif method == "SETUP" and a.bare_setup:
                self.reply(cseq)
            elif method == "SETUP":
                transport = headers.get("transport", "")
                for part in transport.split(";"):
                    if part.startswith("client_port="):
                        try:
                            self.client_port = int(part.split("=", 1)[1].split("-")[0])
                        except ValueError:
                            self.client_port = 0
                self.reply(cseq, "Session: 7355608;timeout=60\r\n"
                                 "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n")
            elif method in ("PLAY", "PAUSE", "GET_PARAMETER", "SET_PARAMETER"):
                self.reply(cseq, "Session: 7355608\r\n")
            elif method == "TEARDOWN":
                self.reply(cseq, "Session: 7355608\r\n")
                return
            else:
                self.reply(cseq, "Public: OPTIONS, DESCRIBE, SETUP, PLAY, PAUSE, TEARDOWN\r\n")
            if a.stall_after == method:
                self.stalled = True
            if method == "PLAY" and a.die_after_play:
                self.conn.close()
                say("DIED")
                sys.stdout.flush()
                os._exit(0)
            if method == "PLAY" and a.jpeg_flood:
                threading.Thread(target=self.flood_jpeg, daemon=True).start()


def handle(conn, args):
    try:
        Peer(conn, args).serve()
    except OSError:
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


def main():
    p = argparse.ArgumentParser(description="hostile RTSP server")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--on", default="DESCRIBE", help="method whose first reply is hostile")
    p.add_argument("--no-fastplay", action="store_true", help="FASTPLAY refused with 501")
    g = p.add_mutually_exclusive_group()
    g.add_argument("--huge-header-line", action="store_true")
    g.add_argument("--endless-reply", action="store_true")
    g.add_argument("--trickle-reply", action="store_true")
    g.add_argument("--not-rtsp", action="store_true")
    g.add_argument("--content-length")
    g.add_argument("--sdp-lines", type=int)
    g.add_argument("--stall-after")
    g.add_argument("--silent", action="store_true")
    g.add_argument("--late", type=float)
    g.add_argument("--die-after-play", action="store_true")
    g.add_argument("--jpeg-flood", action="store_true")
    g.add_argument("--status", type=int)
    g.add_argument("--lower-case-names", action="store_true")
    g.add_argument("--half-up", action="store_true")
    g.add_argument("--bare-setup", action="store_true")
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
    print("PORT %d" % listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=handle, args=(conn, args), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
