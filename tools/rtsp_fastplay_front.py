#!/usr/bin/python3
"""FASTPLAY front of an RTSP server on 127.0.0.1 (tools/rtsp_server.py).

Newer cameras start a live stream with one request: FASTPLAY <url>/videoaudio
(or /video, /audio, /audiobackchl), which the camera answers like DESCRIBE
and PLAY at once: 200 with the session, the SDP, then interleaved RTP on the
same connection, video on the channels the request's Transport names
("interleaved_video=0-1;interleaved_audio=2-3"). GStreamer's server knows no
such request; this front, between the client and the server, speaks it.

Prints "PORT <n>" once it listens, then serves until stdin closes or it is
killed. Every client connection gets a connection of its own to the server
(so that the server's session lines follow the client's sessions), announced
on stdout as "RELAY <client address>:<port> <front's address>:<port>", the
second address being the one the server's lines name.

On each connection:
  - every other request and the interleaved data are relayed both ways, so a
    client that never sends FASTPLAY meets the server itself (its challenge,
    its replies);
  - FASTPLAY is checked against a Digest challenge of the front's own (MD5);
    the front then DESCRIBEs the mount (the URL without its FASTPLAY ending),
    SETUPs its tracks over TCP on the requested channels (all tracks on 0-1,
    2-3, ... in SDP order when the request names none) and PLAYs them, each
    answering the server's Digest challenge with --user/--password, and
    replies 200 with the client's CSeq, the server's Session, the SDP;
  - after a FASTPLAY, the client's requests (keep-alives, TEARDOWN) are
    checked against the front's challenge and sent on with the front's own
    answer to the server's.

--user/--password are the stream's credentials, the server's. FASTPLAY also
takes --login-user/--login-password when given: the device's own account,
which a camera accepts for its streams and which our SDK puts in a FASTPLAY
address.
"""
import argparse
import asyncio
import hashlib
import hmac
import re
import secrets
import sys
import threading

REALM = "Simulated camera"
FASTPLAY_ENDINGS = ("/videoaudio", "/video", "/audio", "/audiobackchl")
MAX_HEAD = 64 * 1024  # one message's request line and headers
MAX_BODY = 1 << 20


class PeerError(Exception):
    """A peer sent what is no RTSP: its connection ends."""


class Message:
    """An RTSP request or reply: its first line, its headers in order, its
    body (bytes)."""

    def __init__(self, first, headers=(), body=b""):
        self.first = first
        self.headers = list(headers)
        self.body = body

    @property
    def is_reply(self):
        return self.first.startswith("RTSP/")

    @property
    def method(self):
        return self.first.split(" ", 1)[0]

    @property
    def url(self):
        parts = self.first.split(" ")
        return parts[1] if len(parts) > 1 else ""

    @url.setter
    def url(self, value):
        parts = self.first.split(" ")
        parts[1] = value
        self.first = " ".join(parts)

    @property
    def status(self):
        return int(self.first.split(" ")[1])  # read_unit has checked it

    def get(self, name):
        return next((v for n, v in self.headers if n.lower() == name.lower()), None)

    def get_all(self, name):
        return [v for n, v in self.headers if n.lower() == name.lower()]

    def remove(self, name):
        self.headers = [(n, v) for n, v in self.headers if n.lower() != name.lower()]

    def set(self, name, value):
        for i, (n, _) in enumerate(self.headers):
            if n.lower() == name.lower():
                self.headers[i] = (n, value)
                return
        self.headers.append((name, value))

    def encode(self):
        self.remove("Content-Length")
        if self.body:
            self.headers.append(("Content-Length", str(len(self.body))))
        lines = [self.first] + [f"{n}: {v}" for n, v in self.headers]
        return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + self.body


async def read_unit(reader):
    """The peer's next unit: an interleaved frame whole (bytes), a Message,
    or None at the end of its stream."""
    try:
        first = await reader.readexactly(1)
        while first in (b"\r", b"\n"):  # blank lines between messages
            first = await reader.readexactly(1)
        if first == b"$":
            head = await reader.readexactly(3)
            return first + head + await reader.readexactly(int.from_bytes(head[1:3], "big"))
        try:
            head = first + await reader.readuntil(b"\r\n\r\n")
        except asyncio.LimitOverrunError as e:
            raise PeerError("headers too long") from e
    except asyncio.IncompleteReadError:
        return None
    lines = head.decode("latin-1").split("\r\n")[:-2]
    if not re.fullmatch(r"(RTSP/\d\.\d \d{3}( .*)?|[A-Z_]+ \S+ RTSP/\d\.\d)", lines[0]):
        raise PeerError("not RTSP: %r" % lines[0][:80])
    headers = []
    for line in lines[1:]:
        name, colon, value = line.partition(":")
        if not colon:
            raise PeerError("bad header: %r" % line[:80])
        headers.append((name.strip(), value.strip()))
    msg = Message(lines[0], headers)
    length = msg.get("Content-Length") or "0"
    if not length.isdigit() or int(length) > MAX_BODY:
        raise PeerError("bad Content-Length: %r" % length[:20])
    try:
        msg.body = await reader.readexactly(int(length))
    except asyncio.IncompleteReadError:
        return None
    return msg


def reason(reply):
    return reply.first.split(" ", 2)[2] if reply.first.count(" ") >= 2 else "Failed"


def auth_params(text):
    """The name=value pairs of a challenge or an Authorization (quoted
    values whole)."""
    return {k.lower(): q if v.startswith('"') else v
            for k, v, q in re.findall(r'(\w+)=("([^"]*)"|[^,\s]*)', text)}


def digest(algorithm, user, realm, password, method, uri, nonce, qop="", nc="", cnonce=""):
    sha = (algorithm or "MD5").upper().startswith("SHA-256")

    def h(text):
        return (hashlib.sha256 if sha else hashlib.md5)(text.encode("utf-8")).hexdigest()

    ha1, ha2 = h(f"{user}:{realm}:{password}"), h(f"{method}:{uri}")
    if qop:
        return h(f"{ha1}:{nonce}:{nc}:{cnonce}:{qop}:{ha2}")
    return h(f"{ha1}:{nonce}:{ha2}")


def upstream_path(url):
    """The server's path for a client's URL: its path with the FASTPLAY
    ending cut; None for what is no rtsp:// URL (as "*")."""
    m = re.fullmatch(r"rtsp://[^/]*(/[^?#]*)?.*", url, re.I)
    if not m:
        return None
    path = m.group(1) or "/"
    for ending in FASTPLAY_ENDINGS:
        if path.endswith(ending) and len(path) > len(ending):
            return path[:-len(ending)]
    return path


def sdp_tracks(sdp):
    """The session's control and each m= section's (media, control)."""
    session, tracks = None, []
    for line in sdp.decode("utf-8", "replace").splitlines():
        if line.startswith("m="):
            tracks.append([line[2:].split(" ", 1)[0], None])
        elif line.startswith("a=control:"):
            value = line[len("a=control:"):].strip()
            if tracks:
                tracks[-1][1] = value
            else:
                session = value
    return session, [tuple(t) for t in tracks]


def resolve(base, control):
    if control is None or control == "*":
        return base
    if re.match(r"rtsp://", control, re.I):
        return control
    return base + ("" if base.endswith("/") else "/") + control


def setup_plan(tracks, transport):
    """(track index, "a-b") for each track to set up: the channels the
    client's Transport names for the track's media (its first track of
    that media), or when it names none every track in SDP order."""
    named = dict(re.findall(r"interleaved_(\w+)=(\d+-\d+)", transport or ""))
    if not named:
        return [(i, f"{2 * i}-{2 * i + 1}") for i in range(len(tracks))]
    plan = []
    for i, (media, _) in enumerate(tracks):
        if media in named:
            plan.append((i, named.pop(media)))
    return plan


class Relay:
    """One client connection and its own connection to the server."""

    def __init__(self, args, client_reader, client_writer):
        self.args = args
        self.cr, self.cw = client_reader, client_writer
        self.ur = self.uw = None
        self.nonce = secrets.token_hex(16)  # the front's challenge to this client
        self.challenge = None  # the server's last Digest challenge
        self.nc = 0
        self.cseq = 0  # CSeq of the requests the front sends the server
        self.pending = {}  # upstream CSeq -> (request, on_reply, may retry)
        self.fronted = False  # a FASTPLAY has set the session up
        self.accounts = [(args.user, args.password)]
        if args.login_user is not None:
            self.accounts.append((args.login_user, args.login_password))

    async def run(self):
        try:
            self.ur, self.uw = await asyncio.open_connection(
                "127.0.0.1", self.args.upstream_port, limit=MAX_HEAD)
        except OSError as e:
            print(f"rtsp_fastplay_front: the server is not there: {e}", file=sys.stderr, flush=True)
            self.cw.close()
            return
        client = self.cw.get_extra_info("peername")
        via = self.uw.get_extra_info("sockname")
        print(f"RELAY {client[0]}:{client[1]} {via[0]}:{via[1]}", flush=True)
        ways = [asyncio.ensure_future(way) for way in (self.from_client(), self.from_server())]
        try:
            done, _ = await asyncio.wait(ways, return_when=asyncio.FIRST_COMPLETED)
            for way in done:
                if way.exception() is not None and not isinstance(way.exception(),
                                                                  ConnectionError):
                    print(f"rtsp_fastplay_front: {way.exception()!r}", file=sys.stderr, flush=True)
        finally:
            for way in ways:
                way.cancel()
            await asyncio.gather(*ways, return_exceptions=True)
            for writer in (self.cw, self.uw):
                writer.close()

    # --- the client's side

    async def from_client(self):
        while (unit := await read_unit(self.cr)) is not None:
            if isinstance(unit, bytes) or unit.is_reply:  # data, or an answer to the server
                self.uw.write(unit if isinstance(unit, bytes) else unit.encode())
            elif unit.method == "FASTPLAY":
                await self.fastplay(unit)
            elif self.fronted:
                self.relay_fronted(unit)
            else:
                self.send_upstream(unit, self.to_client(unit.get("CSeq")), reauth=False)
            await self.uw.drain()

    def to_client(self, cseq):
        """What takes the server's reply to a client's request back with
        the client's CSeq."""
        def deliver(reply):
            if cseq is not None:
                reply.set("CSeq", cseq)
            self.cw.write(reply.encode())
        return deliver

    def answer(self, request, status, reason, headers=(), body=b""):
        head = [("CSeq", request.get("CSeq") or "0")] + list(headers)
        self.cw.write(Message(f"RTSP/1.0 {status} {reason}", head, body).encode())

    def client_authorised(self, request):
        """The request's Digest answers the front's challenge for one of the
        accounts."""
        text = request.get("Authorization") or ""
        if not text.lower().startswith("digest "):
            return False
        p = auth_params(text[7:])
        if p.get("realm") != REALM or p.get("nonce") != self.nonce or "response" not in p:
            return False
        for user, password in self.accounts:
            if p.get("username") != user:
                continue
            want = digest(p.get("algorithm"), user, REALM, password, request.method,
                          p.get("uri", ""), self.nonce, p.get("qop", ""), p.get("nc", ""),
                          p.get("cnonce", ""))
            if hmac.compare_digest(want, p["response"].lower()):
                return True
        return False

    def refuse(self, request):
        self.answer(request, 401, "Unauthorized",
                    [("WWW-Authenticate", f'Digest realm="{REALM}", nonce="{self.nonce}"')])

    def upstream_url(self, url):
        path = upstream_path(url)
        return url if path is None else f"rtsp://127.0.0.1:{self.args.upstream_port}{path}"

    def relay_fronted(self, request):
        if not self.client_authorised(request):
            self.refuse(request)
            return
        request.url = self.upstream_url(request.url)
        self.send_upstream(request, self.to_client(request.get("CSeq")), reauth=True)

    async def fastplay(self, request):
        if not self.client_authorised(request):
            self.refuse(request)
            return
        url = self.upstream_url(request.url)
        reply = await self.ask(Message(f"DESCRIBE {url} RTSP/1.0", [("Accept", "application/sdp")]))
        if reply.status != 200:
            self.answer(request, reply.status, reason(reply))
            return
        sdp = reply.body
        base = reply.get("Content-Base") or reply.get("Content-Location") or url
        session_control, tracks = sdp_tracks(sdp)
        plan = setup_plan(tracks, request.get("Transport"))
        if not plan:
            self.answer(request, 461, "Unsupported Transport")
            return
        session = None
        for index, channels in plan:
            setup = Message(f"SETUP {resolve(base, tracks[index][1])} RTSP/1.0",
                            [("Transport", f"RTP/AVP/TCP;unicast;interleaved={channels}")])
            if session is not None:
                setup.set("Session", session.split(";")[0].strip())
            reply = await self.ask(setup)
            if reply.status != 200:
                self.answer(request, reply.status, reason(reply))
                return
            session = session or reply.get("Session")
            if session is None:
                self.answer(request, 500, "Internal Server Error")  # nothing to PLAY
                return
        aggregate = url if session_control in (None, "*") else resolve(base, session_control)
        play = Message(f"PLAY {aggregate} RTSP/1.0", [("Session", session.split(";")[0].strip()),
                                                       ("Range", request.get("Range") or "npt=0-")])
        played = asyncio.get_running_loop().create_future()

        # Called as the server's reply is read, before the media behind it:
        # the client hears its reply first.
        def answer_play(reply):
            if reply.status == 200:
                self.fronted = True
                self.answer(request, 200, "OK",
                            [("Session", session), ("Content-Type", "application/sdp")], sdp)
            else:
                self.answer(request, reply.status, reason(reply))
            if not played.done():
                played.set_result(None)

        self.send_upstream(play, answer_play, reauth=True)
        await played

    async def ask(self, request):
        """The server's reply to a request of the front's own."""
        got = asyncio.get_running_loop().create_future()
        self.send_upstream(request, lambda reply: got.done() or got.set_result(reply), reauth=True)
        return await got

    # --- the server's side

    def authorization(self, request):
        c = self.challenge
        uri = request.url
        fields = [f'username="{self.args.user}"', f'realm="{c.get("realm", "")}"',
                  f'nonce="{c.get("nonce", "")}"', f'uri="{uri}"']
        qop = "auth" if "auth" in re.split(r"[,\s]+", c.get("qop", "")) else ""
        nc = cnonce = ""
        if qop:
            self.nc += 1
            nc, cnonce = f"{self.nc:08x}", secrets.token_hex(8)
            fields += [f"qop={qop}", f"nc={nc}", f'cnonce="{cnonce}"']
        response = digest(c.get("algorithm"), self.args.user, c.get("realm", ""),
                          self.args.password, request.method, uri, c.get("nonce", ""), qop, nc,
                          cnonce)
        fields.append(f'response="{response}"')
        if c.get("algorithm"):
            fields.append(f"algorithm={c['algorithm']}")
        if "opaque" in c:
            fields.append(f'opaque="{c["opaque"]}"')
        return "Digest " + ", ".join(fields)

    def send_upstream(self, request, on_reply, reauth, retry=True):
        """Sends a request on under a CSeq of the front's; reauth: the
        front answers the server's challenge for it (and, retry, once more
        if the server challenges anew), otherwise it goes as the client
        wrote it."""
        if not reauth and request.get("CSeq") is None:  # nothing to match its reply by
            self.uw.write(request.encode())
            return
        self.cseq += 1
        request.set("CSeq", str(self.cseq))
        if reauth:
            request.remove("Authorization")
            if self.challenge is not None:
                request.set("Authorization", self.authorization(request))
        self.pending[self.cseq] = (request, on_reply, reauth and retry)
        self.uw.write(request.encode())

    def take_challenge(self, reply):
        for text in reply.get_all("WWW-Authenticate"):
            if text.lower().startswith("digest "):
                self.challenge = auth_params(text[7:])
                return True
        return False

    async def from_server(self):
        while (unit := await read_unit(self.ur)) is not None:
            if isinstance(unit, bytes) or not unit.is_reply:  # media, or a request of the server's
                self.cw.write(unit if isinstance(unit, bytes) else unit.encode())
                await self.cw.drain()
                continue
            cseq = unit.get("CSeq")
            entry = self.pending.pop(int(cseq), None) if cseq and cseq.isdigit() else None
            if entry is None:
                self.cw.write(unit.encode())
                continue
            request, on_reply, retry = entry
            if retry and unit.status == 401 and self.take_challenge(unit):
                self.send_upstream(request, on_reply, reauth=True, retry=False)
                continue
            on_reply(unit)
            await self.cw.drain()


async def serve(args):
    async def connected(reader, writer):
        await Relay(args, reader, writer).run()

    server = await asyncio.start_server(connected, "127.0.0.1", args.port, limit=MAX_HEAD)
    print(f"PORT {server.sockets[0].getsockname()[1]}", flush=True)
    stop = asyncio.get_running_loop().create_future()

    def watch_stdin():
        try:
            sys.stdin.read()
        finally:
            loop.call_soon_threadsafe(lambda: stop.done() or stop.set_result(None))

    loop = asyncio.get_running_loop()
    threading.Thread(target=watch_stdin, daemon=True).start()
    async with server:
        await stop


def main():
    ap = argparse.ArgumentParser(description="FASTPLAY front of an RTSP server")
    ap.add_argument("--port", type=int, default=0, help="port to listen on (0: a free one)")
    ap.add_argument("--upstream-port", type=int, required=True, help="the RTSP server's port")
    ap.add_argument("--user", required=True, help="the stream's user, the server's")
    ap.add_argument("--password", required=True, help="the stream's password")
    ap.add_argument("--login-user", help="the device's own user, which FASTPLAY also takes")
    ap.add_argument("--login-password", default="", help="the device's own password")
    asyncio.run(serve(ap.parse_args()))


if __name__ == "__main__":
    main()
