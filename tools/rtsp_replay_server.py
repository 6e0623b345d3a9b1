#!/usr/bin/python3
"""RTSP test peer for playback controls and talk: GStreamer's (ONVIF) RTSP
server on 127.0.0.1 with two mounts:
  /replay  live H.264 that takes any position and speed a replay client asks for
  /talk    live H.264 + PCMU with an ONVIF audio back channel (PCMU, pt 0)

A live source has no positions: a small proxy in front of the server takes
the Range, Scale and Speed headers out of every PLAY before the server sees
them and prints them instead, one line per request on standard output, so a
test can check what the client asked for:
  DESCRIBE <the address asked for, before --mount-pattern moved it>
  PLAY range=<Range or -> scale=<Scale or ->
  PAUSE
  SENT channel=<interleaved channel> pt=<RTP payload type>   (first RTP packet
                                                           a client sends)

Prints "PORT <n>" once it listens on a free port, then serves until stdin
closes or it is killed. --user/--password protect both mounts with Digest.
--mount PATH (repeatable) serves /replay's stream at PATH as well, e.g. a
recorder's replay address "/c3/b<begin>/e<end>/replay".
--mount-pattern REGEX serves /replay's stream at every path REGEX matches
from its start (what follows the match stays, as a track's "/stream=0"),
for a replay address whose times the client chooses, e.g.
'/c1/b[0-9]+/e[0-9]+/.*?/replay'.
--file REC --base UTC serves the recording file REC at /replay (and the
--mount paths) instead: positions by Range (clock= times counted from the
UTC time the file begins, e.g. "20240101T100000Z" or seconds since 1970),
speeds by Scale, PAUSE and resume, the play time in every packet
(tools/rtsp_replay_file.py). The requests are printed as above.
--record FILE writes what a client talks on /talk's back channel into FILE
as 8000 Hz mono WAV (written as it comes; the header's lengths stay open
until the talk ends). /talk then serves its audio alone: a talking client
sets up the audio and the back channel only, and a video stream nobody set
up stops the whole media, back channel included, as soon as it runs. Its
tone is at a fifth of full scale, as a device's sound would be.
"""
import argparse
import re
import socket
import sys
import threading

import gi
import rtsp_replay_file

gi.require_version("Gst", "1.0")
gi.require_version("GstRtsp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402

LAUNCH = ("( videotestsrc is-live=true pattern=ball ! video/x-raw,width=320,height=240,framerate=15/1 "
          "! videoconvert ! video/x-raw,format=I420 ! x264enc tune=zerolatency speed-preset=ultrafast "
          "key-int-max=15 ! rtph264pay name=pay0 pt=96 config-interval=-1 )")
TALK_LAUNCH = ("( videotestsrc is-live=true ! video/x-raw,width=320,height=240,framerate=15/1 "
               "! videoconvert ! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=15 "
               "! rtph264pay name=pay0 pt=96 config-interval=-1 "
               "audiotestsrc is-live=true ! audio/x-raw,rate=8000,channels=1 ! mulawenc "
               "! rtppcmupay name=pay1 pt=0 )")
BACKCHANNEL_LAUNCH = ("( capsfilter caps=\"application/x-rtp, media=audio, payload=0, clock-rate=8000, "
                      "encoding-name=PCMU\" name=depay_backchannel ! rtppcmudepay "
                      "! fakesink async=false )")
TALK_AUDIO_LAUNCH = ("( audiotestsrc is-live=true volume=0.2 ! audio/x-raw,rate=8000,channels=1 ! mulawenc "
                     "! rtppcmupay name=pay0 pt=0 )")
RECORD_BACKCHANNEL_LAUNCH = ("( capsfilter caps=\"application/x-rtp, media=audio, payload=0, "
                             "clock-rate=8000, encoding-name=PCMU\" name=depay_backchannel "
                             "! rtppcmudepay ! mulawdec ! wavenc "
                             "! filesink location=\"{}\" buffer-mode=2 async=false )")


def _read_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ConnectionError
        data += chunk
    return data


class _Link:
    """What the two directions of one client's connection share."""
    ssrc = None  # of the stream the server set up (recordings)
    next_seq = None  # the RTP sequence number the client gets next

    def __init__(self):
        self.renumbered = {}  # the numbers recent packets went out with, by the server's


_say_lock = threading.Lock()


def _say(line):
    """One whole line on stdout. Each connection has threads of its own, and
    print() writes a line's text and its end apart: two PLAYs at once could
    come out as one line holding both and an empty one."""
    with _say_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def _replay_path(line):
    """The request line with a path that --mount-pattern matches moved to
    /replay; the Digest answer stays good, as it names the URI it was made
    for."""
    if replay_paths is None:
        return line
    parts = line.split(b" ")
    where = re.match(rb"(rtsp://[^/]+)(/.*)$", parts[1]) if len(parts) == 3 else None
    if where is None:
        return line
    path = where.group(2).decode("latin-1")
    matched = replay_paths.match(path)
    if matched is None:
        return line
    parts[1] = where.group(1) + ("/replay" + path[matched.end():]).encode("latin-1")
    return b" ".join(parts)


def _rewrite(request, link):
    """The request with Range/Scale/Speed taken out of a PLAY; prints it.
    A recording gets them back as rtsp_replay_file.py turns them."""
    head, _, body = request.partition(b"\r\n\r\n")
    lines = head.split(b"\r\n")
    lines[0] = _replay_path(lines[0])
    request = b"\r\n".join(lines) + b"\r\n\r\n" + body
    method = lines[0].split(b" ", 1)[0]
    if method == b"DESCRIBE":
        parts = head.split(b"\r\n", 1)[0].split(b" ")
        _say("DESCRIBE %s" % (parts[1].decode("latin-1") if len(parts) == 3 else "-"))
    if method == b"PAUSE":
        _say("PAUSE")
    if method != b"PLAY":
        return request
    found = {}
    kept = [lines[0]]
    for line in lines[1:]:
        name, _, value = line.partition(b":")
        key = name.strip().lower()
        if key in (b"range", b"scale", b"speed"):
            found[key] = value.strip().decode("latin-1")
        else:
            kept.append(line)
    _say("PLAY range=%s scale=%s" % (found.get(b"range", "-"), found.get(b"scale", "-")))
    if recording is not None:
        kept += [h.encode("latin-1") for h in recording.play_headers(found, link.ssrc)]
    return b"\r\n".join(kept) + b"\r\n\r\n" + body


def _note_interleaved(frame):
    """Prints the first RTP packet a client sends on an interleaved channel
    (the audio back channel): "SENT channel=<n> pt=<payload type>"."""
    channel = frame[1]
    if len(frame) < 6 or channel in seen_channels or frame[4] >> 6 != 2:
        return
    seen_channels.add(channel)
    _say("SENT channel=%d pt=%d" % (channel, frame[5] & 0x7F))


seen_channels = set()
recording = None
replay_paths = None  # --mount-pattern, compiled


def _client_to_server(client, server, link):
    buf = b""
    try:
        while True:
            if not buf:
                buf = client.recv(65536)
                if not buf:
                    break
            if buf[:1] == b"$":
                while len(buf) < 4:
                    buf += _read_exact(client, 4 - len(buf))
                size = int.from_bytes(buf[2:4], "big")
                while len(buf) < 4 + size:
                    buf += _read_exact(client, 4 + size - len(buf))
                _note_interleaved(buf[:4 + size])
                server.sendall(buf[:4 + size])
                buf = buf[4 + size:]
                continue
            while b"\r\n\r\n" not in buf:
                chunk = client.recv(65536)
                if not chunk:
                    raise ConnectionError
                buf += chunk
            end = buf.index(b"\r\n\r\n") + 4
            length = 0
            for line in buf[:end].split(b"\r\n"):
                if line.lower().startswith(b"content-length:"):
                    length = int(line.split(b":", 1)[1].strip() or 0)
            while len(buf) < end + length:
                buf += _read_exact(client, end + length - len(buf))
            server.sendall(_rewrite(buf[:end + length], link))
            buf = buf[end + length:]
    except (ConnectionError, OSError):
        pass
    finally:
        for sock in (client, server):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def _stamped(buf, link):
    """Whole messages and '$' frames of buf with the recording's play time
    in the RTP packets (even channels), and what is left of buf; the SSRC
    of a SETUP reply noted in link."""
    out = b""
    while buf:
        if buf[:1] == b"$":
            if len(buf) < 4:
                break
            size = int.from_bytes(buf[2:4], "big")
            if len(buf) < 4 + size:
                break
            payload = buf[4:4 + size]
            if buf[1] % 2 == 0:
                payload = recording.stamp(payload, link)
            out += buf[:2] + len(payload).to_bytes(2, "big") + payload
            buf = buf[4 + size:]
            continue
        if b"\r\n\r\n" not in buf:
            break
        end = buf.index(b"\r\n\r\n") + 4
        length = 0
        for line in buf[:end].split(b"\r\n"):
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":", 1)[1].strip() or 0)
        if len(buf) < end + length:
            break
        ssrc = re.search(rb"^Transport:.*;ssrc=([0-9A-Fa-f]+)", buf[:end], re.M | re.I)
        if ssrc:
            link.ssrc = int(ssrc.group(1), 16)
        out += recording.rtp_info(buf[:end], link) + buf[end:end + length]
        buf = buf[end + length:]
    return out, buf


def _server_to_client(server, client, link):
    buf = b""
    try:
        while True:
            data = server.recv(65536)
            if not data:
                break
            if recording is None:
                client.sendall(data)
                continue
            out, buf = _stamped(buf + data, link)
            if out:
                client.sendall(out)
    except OSError:
        pass
    finally:
        for sock in (client, server):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def serve_proxy(listener, backend_port):
    while True:
        client, _ = listener.accept()
        try:
            server = socket.create_connection(("127.0.0.1", backend_port))
        except OSError:
            client.close()
            continue
        link = _Link()
        threading.Thread(target=_client_to_server, args=(client, server, link),
                         daemon=True).start()
        threading.Thread(target=_server_to_client, args=(server, client, link),
                         daemon=True).start()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--user", default="")
    ap.add_argument("--password", default="")
    ap.add_argument("--mount", action="append", default=[])
    ap.add_argument("--mount-pattern", default="")
    ap.add_argument("--record", default="")
    ap.add_argument("--file", default="")
    ap.add_argument("--base", default="")
    # The port to listen on (0: a free one), so a test can bring the server
    # back where its clients knew it.
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()
    global recording, replay_paths
    if args.mount_pattern:
        replay_paths = re.compile(args.mount_pattern)
    if args.file:
        if not args.base:
            ap.error("--file needs --base")
        recording = rtsp_replay_file.Recording(args.file, args.base)

    Gst.init(None)
    server = GstRtspServer.RTSPOnvifServer()
    server.set_address("127.0.0.1")
    server.set_service("0")
    if recording is not None:
        factory = recording.factory()
    else:
        factory = GstRtspServer.RTSPMediaFactory()
        factory.set_launch(LAUNCH)
        factory.set_shared(False)
    talk = GstRtspServer.RTSPOnvifMediaFactory()
    talk.set_launch(TALK_AUDIO_LAUNCH if args.record else TALK_LAUNCH)
    if args.record:
        talk.set_backchannel_launch(RECORD_BACKCHANNEL_LAUNCH.format(args.record))
    else:
        talk.set_backchannel_launch(BACKCHANNEL_LAUNCH)
    talk.set_shared(False)
    talk.set_media_gtype(GstRtspServer.RTSPOnvifMedia.__gtype__)
    if args.user:
        auth = GstRtspServer.RTSPAuth()
        token = GstRtspServer.RTSPToken()
        token.set_string("media.factory.role", "user")
        auth.add_digest(args.user, args.password, token)
        auth.set_supported_methods(GstRtsp.RTSPAuthMethod.DIGEST)
        server.set_auth(auth)
        permissions = GstRtspServer.RTSPPermissions()
        permissions.add_permission_for_role("user", "media.factory.access", True)
        permissions.add_permission_for_role("user", "media.factory.construct", True)
        factory.set_permissions(permissions)
        talk.set_permissions(permissions)
    server.get_mount_points().add_factory("/replay", factory)
    for path in args.mount:
        server.get_mount_points().add_factory(path, factory)
    server.get_mount_points().add_factory("/talk", talk)
    server.attach(None)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(16)
    threading.Thread(target=serve_proxy, args=(listener, server.get_bound_port()),
                     daemon=True).start()
    _say("PORT %d" % listener.getsockname()[1])

    loop = GLib.MainLoop()

    def watch_stdin():
        try:
            sys.stdin.read()
        finally:
            GLib.idle_add(loop.quit)

    threading.Thread(target=watch_stdin, daemon=True).start()
    loop.run()


if __name__ == "__main__":
    main()
