#!/usr/bin/python3
"""Small RTSP camera on 127.0.0.1 for what GStreamer's server cannot be made
to do: long or broken authentication challenges, Basic-only cameras, and
interleaved RTP packets larger than the usual MTU.

Python 3 standard library only. Prints "PORT <n>" once it listens (on
--port, 0 = a free one), then serves until stdin closes or it is killed.

One H.264 track (pt 96, control "trackID=0"), RTP/AVP/TCP interleaved 0-1.
After PLAY it sends --rtp-count RTP packets in turn of --rtp-size and 200
bytes (each a whole packet: 12-byte header, then a single NAL unit whose
bytes after the NAL header are (seq + i) & 0xff), with an RTCP sender
report on channel 1 after every fourth.

Every request is printed as "REQ {json}" with method, uri, User-Agent and
the Authorization value; one that passes authentication as "AUTHOK {json}"
(else "AUTHBAD") with the credentials the server saw (Basic: decoded user and
password; Digest: username, uri, algorithm, qop and nc, the response checked
against the request's own URI).

--auth digest|basic|none     scheme demanded (default digest)
--user/--password            the credentials
--realm-len N / --nonce-len N  lengths of the challenge's realm and nonce
--challenge ok|no-nonce|unterminated|negotiate   a broken Digest challenge,
                             or only a scheme the client does not speak
--algorithm A                one Digest challenge naming A (MD5, MD5-sess,
                             SHA-256, SHA-256-sess); repeated, one challenge
                             each, in the order given; none: one challenge
                             without an algorithm (MD5)
--qop auth                   the challenges offer qop="auth": an answer must
                             carry qop=auth, a cnonce and a rising nc
--opaque TEXT                the challenges carry it; answers must return it
--one-header                 all challenges in one WWW-Authenticate header
                             (default: one header each)
"""
import argparse
import base64
import hashlib
import json
import re
import secrets
import socket
import socketserver
import struct
import sys
import threading
import time

ARGS = None
REALM = ""
NONCE = ""
PRINT_LOCK = threading.Lock()


def emit(tag, obj):
    with PRINT_LOCK:
        print(tag, json.dumps(obj), flush=True)


def pattern(n, first="a"):
    return "".join(chr(ord(first) + i % 26) for i in range(n))


HASHES = {"MD5": hashlib.md5, "MD5-SESS": hashlib.md5,
          "SHA-256": hashlib.sha256, "SHA-256-SESS": hashlib.sha256}
NC_SEEN = {}  # (cnonce) -> the last nc answered with it
NC_LOCK = threading.Lock()


def digest_ok(method, uri, p):
    """Checks a Digest answer (RFC 7616) against what the challenges offered."""
    offered = [a.upper() for a in ARGS.algorithm] or ["MD5"]
    alg = p.get("algorithm", "MD5").upper()
    if alg not in offered or alg not in HASHES:
        return False
    h = lambda t: HASHES[alg](t.encode()).hexdigest()
    cnonce, nc = p.get("cnonce", ""), p.get("nc", "")
    ha1 = h(f"{ARGS.user}:{REALM}:{ARGS.password}")
    if alg.endswith("-SESS"):
        if not cnonce:
            return False
        ha1 = h(f"{ha1}:{NONCE}:{cnonce}")
    ha2 = h(f"{method}:{uri}")
    if ARGS.qop:
        if p.get("qop") != "auth" or not cnonce or not re.fullmatch(r"[0-9a-fA-F]{8}", nc):
            return False
        with NC_LOCK:  # a count never used twice with one client nonce
            if int(nc, 16) <= NC_SEEN.get(cnonce, 0):
                return False
            NC_SEEN[cnonce] = int(nc, 16)
        want = h(f"{ha1}:{NONCE}:{nc}:{cnonce}:auth:{ha2}")
    else:
        if "qop" in p:
            return False
        want = h(f"{ha1}:{NONCE}:{ha2}")
    if ARGS.opaque is not None and p.get("opaque") != ARGS.opaque:
        return False
    return (p.get("username") == ARGS.user and p.get("realm") == REALM
            and p.get("nonce") == NONCE and p.get("uri") == uri and p.get("response") == want)


def parse_params(text):
    out = {}
    for m in re.finditer(r'(\w+)=(?:"((?:[^"\\]|\\.)*)"|([^,\s]*))', text):
        out[m.group(1).lower()] = m.group(2) if m.group(2) is not None else m.group(3)
    return out


def challenges():
    """The WWW-Authenticate header lines of a 401."""
    if ARGS.auth == "basic":
        return [f'WWW-Authenticate: Basic realm="{REALM}"']
    if ARGS.challenge == "no-nonce":
        return [f'WWW-Authenticate: Digest realm="{REALM}"']
    if ARGS.challenge == "unterminated":
        return [f'WWW-Authenticate: Digest realm="{REALM}", nonce="{NONCE}']
    if ARGS.challenge == "negotiate":
        return ['WWW-Authenticate: Negotiate']
    extra = ""
    if ARGS.qop:
        extra += f', qop="{ARGS.qop}"'
    if ARGS.opaque is not None:
        extra += f', opaque="{ARGS.opaque}"'
    each = [f'Digest realm="{REALM}", nonce="{NONCE}", algorithm={a}{extra}'
            for a in ARGS.algorithm] or [f'Digest realm="{REALM}", nonce="{NONCE}"{extra}']
    if ARGS.one_header:
        return ["WWW-Authenticate: " + ", ".join(each)]
    return ["WWW-Authenticate: " + c for c in each]


def authorised(method, uri, value, agent):
    if ARGS.auth == "none":
        return True
    if ARGS.auth == "basic":
        if not value.startswith("Basic "):
            return False
        try:
            user, _, password = base64.b64decode(value[6:].strip()).decode().partition(":")
        except Exception:
            return False
        emit("AUTHOK" if (user, password) == (ARGS.user, ARGS.password) else "AUTHBAD",
             {"method": method, "uri": uri, "user": user, "password": password, "agent": agent})
        return (user, password) == (ARGS.user, ARGS.password)
    if not value.startswith("Digest "):
        return False
    p = parse_params(value[7:])
    ok = digest_ok(method, uri, p)
    emit("AUTHOK" if ok else "AUTHBAD",
         {"method": method, "uri": uri, "user": p.get("username"), "digest_uri": p.get("uri"),
          "algorithm": p.get("algorithm", ""), "qop": p.get("qop", ""), "nc": p.get("nc", ""),
          "agent": agent})
    return ok


def sdp(base):
    return ("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=auth peer\r\nt=0 0\r\n"
            "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
            "a=fmtp:96 packetization-mode=1;sprop-parameter-sets=Z0IAHpWoLQSZ,aM48gA==\r\n"
            "a=control:trackID=0\r\n")


class Handler(socketserver.BaseRequestHandler):
    def setup(self):
        self.sending = threading.Event()
        self.wlock = threading.Lock()

    def send(self, data):
        with self.wlock:
            self.request.sendall(data)

    def reply(self, cseq, status, headers=(), body=b""):
        text = f"RTSP/1.0 {status}\r\nCSeq: {cseq}\r\n"
        for h in headers:
            text += h + "\r\n"
        if body:
            text += f"Content-Length: {len(body)}\r\n"
        self.send(text.encode() + b"\r\n" + body)

    def media(self):
        seq, ts, ssrc = 1000, 0, 0x1234ABCD
        for n in range(ARGS.rtp_count):
            if not self.sending.is_set():
                return
            size = ARGS.rtp_size if n % 2 == 0 else 200
            nal = bytes([0x65 if n % 2 == 0 else 0x41])
            body = bytes((seq + i) & 0xFF for i in range(size - 13))
            rtp = struct.pack("!BBHII", 0x80, 0x80 | 96, seq & 0xFFFF, ts, ssrc) + nal + body
            frame = b"$\x00" + struct.pack("!H", len(rtp)) + rtp
            if n % 4 == 3:
                sr = struct.pack("!BBHIIIIII", 0x80, 200, 6, ssrc, 0, 0, ts, n, n * 100)
                frame += b"$\x01" + struct.pack("!H", len(sr)) + sr
            try:
                self.send(frame)
            except OSError:
                return
            seq += 1
            ts += 3000
            time.sleep(0.01)

    def handle(self):
        buf = b""
        while True:
            try:
                data = self.request.recv(65536)
            except OSError:
                break
            if not data:
                break
            buf += data
            while True:
                if buf[:1] == b"$":
                    if len(buf) < 4:
                        break
                    n = struct.unpack("!H", buf[2:4])[0]
                    if len(buf) < 4 + n:
                        break
                    buf = buf[4 + n:]
                    continue
                end = buf.find(b"\r\n\r\n")
                if end < 0:
                    break
                head = buf[:end].decode(errors="replace")
                m = re.search(r"(?im)^content-length:\s*(\d+)", head)
                total = end + 4 + (int(m.group(1)) if m else 0)
                if len(buf) < total:
                    break
                buf = buf[total:]
                self.request_line(head)

    def request_line(self, head):
        lines = head.split("\r\n")
        parts = lines[0].split(" ")
        if len(parts) != 3:
            return
        method, uri = parts[0], parts[1]
        hdrs = {}
        for line in lines[1:]:
            k, _, v = line.partition(":")
            hdrs[k.strip().lower()] = v.strip()
        cseq = hdrs.get("cseq", "0")
        agent = hdrs.get("user-agent", "")
        emit("REQ", {"method": method, "uri": uri, "agent": agent,
                     "authorization": hdrs.get("authorization")})
        if method == "OPTIONS":
            self.reply(cseq, "200 OK", ["Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN"])
            return
        if not authorised(method, uri, hdrs.get("authorization", ""), agent):
            self.reply(cseq, "401 Unauthorized", challenges())
            return
        if method == "DESCRIBE":
            self.reply(cseq, "200 OK", ["Content-Type: application/sdp",
                                        f"Content-Base: {uri}/"], sdp(uri).encode())
        elif method == "SETUP":
            self.reply(cseq, "200 OK", ["Transport: RTP/AVP/TCP;unicast;interleaved=0-1",
                                        "Session: 5A17C0DE;timeout=60"])
        elif method == "PLAY":
            self.reply(cseq, "200 OK", ["Session: 5A17C0DE", "Range: npt=0.000-"])
            if not self.sending.is_set():
                self.sending.set()
                threading.Thread(target=self.media, daemon=True).start()
        elif method == "TEARDOWN":
            self.sending.clear()
            self.reply(cseq, "200 OK", ["Session: 5A17C0DE"])
        else:
            self.reply(cseq, "200 OK", ["Session: 5A17C0DE"])

    def finish(self):
        self.sending.clear()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global ARGS, REALM, NONCE
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--auth", choices=["none", "digest", "basic"], default="digest")
    ap.add_argument("--user", default="admin")
    ap.add_argument("--password", default="")
    ap.add_argument("--realm-len", type=int, default=0)
    ap.add_argument("--nonce-len", type=int, default=32)
    ap.add_argument("--challenge", choices=["ok", "no-nonce", "unterminated", "negotiate"], default="ok")
    ap.add_argument("--algorithm", action="append", default=[],
                    choices=["MD5", "MD5-sess", "SHA-256", "SHA-256-sess"])
    ap.add_argument("--qop", choices=["auth"])
    ap.add_argument("--opaque")
    ap.add_argument("--one-header", action="store_true")
    ap.add_argument("--rtp-size", type=int, default=12000)
    ap.add_argument("--rtp-count", type=int, default=40)
    ARGS = ap.parse_args()
    if not 13 < ARGS.rtp_size <= 65535:
        ap.error("--rtp-size must be 14..65535")
    REALM = pattern(ARGS.realm_len, "A") if ARGS.realm_len else "camera"
    NONCE = (secrets.token_hex(ARGS.nonce_len) + pattern(ARGS.nonce_len))[:ARGS.nonce_len]

    server = Server(("127.0.0.1", ARGS.port), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"PORT {server.server_address[1]}", flush=True)
    try:
        sys.stdin.read()
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
