#!/usr/bin/python3
"""Scripted RTSP device on 127.0.0.1 speaking the camera dialect the player's
RTSP client expects, for the client's tests.

Prints "PORT <n>" once it listens on a free port, then serves until stdin
closes or it is killed. Every request received is appended to --log.

Requests must carry Digest credentials for --user/--password (MD5, or
SHA-256 when the path holds "sha256"). The behaviour is chosen by words in
the URL path, joined by "_" (e.g. rtsp://u:p@127.0.0.1:5554/live_scramble):

  live       SDP with H.264 (pt 96) and PCMU (pt 0); after PLAY, RTP on
             interleaved channel 0 every 40 ms (with the 0xABAC header
             extension when "ext" is given)
  scramble   the SDP carries "a=scramble"
  d503 d560 d404 d500     DESCRIBE answered with that status
  d500eNNN   500 with "ErrorInfo: NNN"
  silent     DESCRIBE never answered
  junk       junk bytes in front of every reply
  ann2001 ann2002 ann2003 ann2004 annev1
             after PLAY, the device sends that ANNOUNCE (quit reason or
             Event-Type 1)
  noopt      OPTIONS never answered
  nomedia    no media sent after PLAY
  talk       SDP with a back-channel track; interleaved channel 4 frames
             from the client are appended, RTP header removed, to --talk-out
  corvane    SETUP with "destination=" and "client_port=": after PLAY the
             device connects there and pushes JPEG packets: good, bad type,
             split across sends, junk, bad tail, oversize length, good
  older      pushed packets in the older layout (length at 8, type at 16,
             length + 16 bytes)
  s503       the video SETUP is answered 503 (no stream left)
  basic      the device asks for Basic instead of Digest
  badauth    every request is answered 401, whatever it carries
FASTPLAY is answered like DESCRIBE+PLAY (SDP, Session header), then media.
"""
import argparse
import asyncio
import base64
import hashlib
import os
import re
import struct
import sys
import threading

ARGS = None
REALM = "FakeDevice"
NONCE = "0123456789abcdef0123456789abcdef"


def log_request(text):
    if ARGS.log:
        with open(ARGS.log, "a") as f:
            f.write(text + "\n----\n")


def header(text, name):
    m = re.search(r"^" + re.escape(name) + r":\s*(.*?)\r?$", text, re.M | re.I)
    return m.group(1) if m else None


def check_auth(text, method, sha):
    auth = header(text, "Authorization")
    if not auth or not auth.startswith("Digest "):
        return False
    fields = dict(re.findall(r'(\w+)="([^"]*)"', auth))
    h = (lambda s: hashlib.sha256(s.encode()).hexdigest()) if sha else (lambda s: hashlib.md5(s.encode()).hexdigest())
    ha1 = h(f"{ARGS.user}:{REALM}:{ARGS.password}")
    ha2 = h(f"{method}:{fields.get('uri', '')}")
    return fields.get("response") == h(f"{ha1}:{NONCE}:{ha2}") and fields.get("username") == ARGS.user


def push_packet(ptype, body, tail=0x77AB77AB):
    inner = struct.pack(">II", ptype, 7) + body
    return struct.pack(">II", 0x77AA77AA, len(inner)) + inner + struct.pack(">I", tail)


def older_push_packet(ptype, body, tail=0x77AB77AB):
    length = len(body) + 20
    return (struct.pack(">IIIIIII", 0x77AA77AA, 0, length, 0, ptype, 0, 7) + body
            + struct.pack(">II", tail, 0))


def check_basic(text):
    auth = header(text, "Authorization") or ""
    want = base64.b64encode(f"{ARGS.user}:{ARGS.password}".encode()).decode()
    return auth == f"Basic {want}"


def picture(i):
    return b"\xff\xd8" + bytes([i]) * 300 + b"\xff\xd9"


class Conn:
    def __init__(self, reader, writer):
        self.r, self.w = reader, writer
        self.words = set()
        self.session = "5A5A1234"
        self.media_task = None
        self.dest = None
        self.url = ""

    def send(self, data):
        if "junk" in self.words and data.startswith(b"RTSP/1.0"):
            data = b"\x01\x02junk\x00\xfe" + data
        self.w.write(data)

    def reply(self, cseq, status=200, reason="OK", extra="", body=""):
        text = f"RTSP/1.0 {status} {reason}\r\nCSeq: {cseq}\r\n{extra}"
        if body:
            text += f"Content-Type: application/sdp\r\nContent-Length: {len(body)}\r\n"
        self.send((text + "\r\n" + body).encode())

    def sdp(self):
        s = ("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=Fake\r\nt=0 0\r\n")
        if "scramble" in self.words:
            s += "a=scramble\r\n"
        s += "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:trackID=1\r\n"
        s += "m=audio 0 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=control:trackID=2\r\n"
        if "talk" in self.words:
            s += "m=audio 0 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=sendonly\r\na=control:trackID=3\r\n"
        return s

    async def media(self):
        seq = 0
        try:
            while True:
                await asyncio.sleep(0.04)
                if "ext" in self.words:
                    hdr = struct.pack(">BBHII", 0x90, 96, seq & 0xFFFF, seq * 3600, 0x1234)
                    hdr += struct.pack(">HH", 0xABAC, 1) + b"\x00\x00\x00\x01"
                else:
                    hdr = struct.pack(">BBHII", 0x80, 96, seq & 0xFFFF, seq * 3600, 0x1234)
                pkt = hdr + bytes([0x65]) + bytes(50)
                self.w.write(struct.pack(">BBH", 0x24, 0, len(pkt)) + pkt)
                seq += 1
        except (asyncio.CancelledError, ConnectionError):
            pass

    async def announce(self, later):
        await asyncio.sleep(0.3)
        if "annev1" in self.words:
            text = f"ANNOUNCE {self.url} RTSP/1.0\r\nEvent-Type: 1\r\nSession: {self.session}\r\n\r\n"
        else:
            reason = next(w[3:] for w in self.words if w.startswith("ann"))
            body = f"CORVANE_ANNOUNCE_QUIT:{reason}\r\n"
            text = (f"ANNOUNCE {self.url} RTSP/1.0\r\nCSeq: 1\r\nSession: {self.session}\r\n"
                    f"Content-Length: {len(body)}\r\n\r\n{body}")
        self.w.write(text.encode())

    async def push(self, dest):
        host, port = dest
        await asyncio.sleep(0.1)
        _, w = await asyncio.open_connection(host, port)
        push_packet = older_push_packet if "older" in self.words else globals()["push_packet"]
        good1 = push_packet(2, picture(1))
        w.write(good1)
        w.write(push_packet(5, picture(9)))                  # bad type
        split = push_packet(2, picture(2))
        w.write(split[:7])
        await w.drain()
        await asyncio.sleep(0.05)
        w.write(split[7:])
        w.write(b"garbage-bytes-before-a-head")              # junk
        w.write(push_packet(2, picture(8), tail=0x11111111))  # bad tail
        w.write(struct.pack(">III", 0x77AA77AA, 0x7FFFFFF0, 2) + bytes(12))  # oversize length
        w.write(push_packet(2, picture(3)))
        await w.drain()
        await asyncio.sleep(5)
        w.close()

    async def run(self):
        buf = b""
        talk = open(ARGS.talk_out, "ab") if ARGS.talk_out else None
        try:
            while True:
                data = await self.r.read(65536)
                if not data:
                    break
                buf += data
                while buf:
                    if buf[0] == 0x24:
                        if len(buf) < 4:
                            break
                        ch, n = buf[1], struct.unpack(">H", buf[2:4])[0]
                        if len(buf) < 4 + n:
                            break
                        if ch == 4 and talk:
                            talk.write(buf[4 + 12:4 + n])
                            talk.flush()
                        buf = buf[4 + n:]
                        continue
                    end = buf.find(b"\r\n\r\n")
                    if end < 0:
                        break
                    head = buf[:end + 4].decode(errors="replace")
                    clen = int(header(head, "Content-Length") or 0)
                    if len(buf) < end + 4 + clen:
                        break
                    buf = buf[end + 4 + clen:]
                    self.handle(head)
                await self.w.drain()
        except ConnectionError:
            pass
        finally:
            if self.media_task:
                self.media_task.cancel()
            if talk:
                talk.close()
            self.w.close()

    def handle(self, text):
        log_request(text)
        first = text.split("\r\n", 1)[0].split(" ")
        method, url = first[0], first[1] if len(first) > 1 else ""
        cseq = header(text, "CSeq") or "0"
        path = re.sub(r"^rtsp://[^/]*", "", url).lstrip("/")
        if method in ("DESCRIBE", "FASTPLAY"):
            self.url = url
            self.words = set(path.split("/")[0].split("_"))
        sha = "sha256" in self.words
        if method == "ANNOUNCE":          # the client's keep-stream request
            self.reply(cseq)
            return
        if "basic" in self.words:
            if "badauth" in self.words or not check_basic(text):
                self.reply(cseq, 401, "Unauthorized", f'WWW-Authenticate: Basic realm="{REALM}"\r\n')
                return
        elif "badauth" in self.words or not check_auth(text, method, sha):
            algo = ', algorithm="SHA-256"' if sha else ""
            self.reply(cseq, 401, "Unauthorized",
                       f'WWW-Authenticate: Digest realm="{REALM}", nonce="{NONCE}"{algo}\r\n')
            return
        if method == "DESCRIBE":
            for w in self.words:
                m = re.fullmatch(r"d(\d{3})(?:e(\d+))?", w)
                if m:
                    extra = f"ErrorInfo: {m.group(2)}\r\n" if m.group(2) else ""
                    self.reply(cseq, int(m.group(1)), "Refused", extra)
                    return
            if "silent" in self.words:
                return
            self.reply(cseq, body=self.sdp(), extra=f"Content-Base: {url}/\r\n")
        elif method == "FASTPLAY":
            self.reply(cseq, body=self.sdp(), extra=f"Session: {self.session}\r\n")
            self.start_media()
        elif method == "SETUP":
            tr = header(text, "Transport") or ""
            m = re.search(r"destination=([^;]+);client_port=(\d+)", tr)
            if "CORVANE" in tr and m:
                self.dest = (m.group(1), int(m.group(2)))
            if "s503" in self.words and "Session:" not in text:
                self.reply(cseq, 503, "Service Unavailable")
                return
            self.reply(cseq, extra=f"Session: {self.session};timeout=60\r\nTransport: {tr};source=127.0.0.1;"
                                   f"server_port=6970-6971\r\n")
        elif method == "PLAY":
            self.reply(cseq, extra=f"Session: {self.session}\r\n")
            self.start_media()
        elif method == "PAUSE":
            if self.media_task:
                self.media_task.cancel()
                self.media_task = None
            self.reply(cseq, extra=f"Session: {self.session}\r\n")
        elif method == "OPTIONS":
            if "noopt" not in self.words:
                self.reply(cseq, extra="Public: DESCRIBE, SETUP, PLAY, PAUSE, TEARDOWN\r\n")
        elif method == "TEARDOWN":
            self.reply(cseq)
        else:
            self.reply(cseq, 405, "Method Not Allowed")

    def start_media(self):
        loop = asyncio.get_running_loop()
        if self.media_task is None and "nomedia" not in self.words and "corvane" not in self.words:
            self.media_task = loop.create_task(self.media())
        if any(w.startswith("ann") for w in self.words):
            loop.create_task(self.announce(True))
        if self.dest and "corvane" in self.words:
            loop.create_task(self.push(self.dest))
            self.dest = None


async def main():
    global ARGS
    ap = argparse.ArgumentParser()
    ap.add_argument("--user", default="admin")
    ap.add_argument("--password", default="")
    ap.add_argument("--log", default="")
    ap.add_argument("--talk-out", default="")
    ARGS = ap.parse_args()
    server = await asyncio.start_server(lambda r, w: Conn(r, w).run(), "127.0.0.1", 0)
    print(f"PORT {server.sockets[0].getsockname()[1]}", flush=True)
    loop = asyncio.get_running_loop()
    done = loop.create_future()
    threading.Thread(target=lambda: (sys.stdin.read(), loop.call_soon_threadsafe(done.set_result, None)),
                     daemon=True).start()
    async with server:
        await done
    os._exit(0)


if __name__ == "__main__":
    asyncio.run(main())
