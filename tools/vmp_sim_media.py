"""Streams of the VMP recorder simulator (tools/vmp_sim.py): live view,
recording search and playback, and the media port.

Codes answered:
  100 start live: needs IE 501 (the client's media port); replies IE 501,
      IE 3 (handle), IE 573 (the NAT session text), one IE 626 per entry of
      "payloads" and IE 1160 when "scramble" is set; "no_nat" leaves 573 out;
      "live_result" forces a failure number; a stream type (IE 503) listed in
      "refuse_streams" fails with 50002 (or "live_result" when set)
  102 stop live, 105 stop talk: empty success; the stream's sending stops
  201 search (IE 510 records), 240 search, second form (IE 986 segments):
      at most 200 per page, from the query's begin; "records" segments of
      60 s, 100 s apart, from "record_base"; "query_result" forces a failure
  202 open playback: replies IE 3, IE 501, IE 573 in this order (and 1160);
      its media connection gets the recording "vod_media" as a transport
      stream, one TS packet per '$' frame (tools/vmp_sim_vod.py: a TS file
      or any H.264/H.265 recording, with a run message's SEI units)
  204 play command (position, pause, resume, speed: tools/vmp_sim_vod.py),
      206 status (IE 3, IE 511: time at 0, state at 4) on a play clock that
      runs while the playback is not paused
  205 close playback; "close_result" forces a failure

The media port (TCP and UDP on one number, "MEDIAPORT <n>" and the port
list's LivePort): a TCP client sends the 28-byte NAT packet first; its
session text (bytes 10..25) must be one the simulator handed out, else the
connection is closed. A UDP live start (link mode 0) gets its RTP packets
as datagrams from the media port to the IE 501 address of the request,
shortly after the reply; a NAT packet that reaches the UDP port names its
stream the same way and starts another sending.
A live stream with "media" set ({"kind": "h264"|"h265", "file", "pt"})
gets the RTP packets tools/gst_rtp_send.py makes of the file, at 25
pictures a second; "audio": "aac" with a .mkv "file" sends its AAC track
too (payload type 104; the SDK takes the live AAC for 8000 Hz mono LC, so
the track should be that). With "audio" ("pcmu"|"aac") and "seconds"
instead of "file", the video and audio test stream of
tools/gst_av_rtp_send.py (AAC payload type 104), paced as it was made. TCP packets go as '$' frames of
at most 10236 bytes.

"message" in "media" (2285 or 2287) marks a file's or a test stream's
video for the player's run messages: every key frame then starts with an
SEI unit of its own RTP packet, the fisheye lens (H.264 payload type 34,
H.265 231: centre and radius) for 2285, and for 2287 scrambling key
material no player can decrypt (a 16-byte key and a random value, types
36 and 20 of the second-generation form), which fails the picture. A
stream without it is what a camera that is not fisheye sends (2286: the
SDK reports nothing for it).

Every request is logged as {"media_code", ...values} next to vmp_sim's own
entries; the media port logs {"media": "nat", "session", "ok"} and
{"media": "sent", "packets", "bytes"}.
"""

import os
import socket
import struct
import subprocess
import sys
import threading
import time

import vmp_sim_vod as vod

DEFAULTS = {
    "payloads": [[2, 96]],
    "scramble": None,
    "nat_session": "NATSESSION000001",
    "no_nat": False,
    "live_result": 0,
    "refuse_streams": [],
    "media": None,
    "records": 257,
    "record_base": 1700000000,
    "query_result": 0,
    "close_result": 0,
    "vod_media": None,
}

MAX_FRAME = 10236
TOOLS = os.path.dirname(os.path.abspath(__file__))

_state = {"next_handle": 1000, "streams": {}, "plays": {}, "packets": {}}
_lock = threading.Lock()
_log = None
_settings = None


def _ies(ies):
    out = {}
    for i, v in ies:
        out.setdefault(i, v)
    return out


def _new_handle():
    with _lock:
        _state["next_handle"] += 1
        return _state["next_handle"]


def _media_reply(handle, s, session, e, vod):
    out = []
    addr = bytes([5, 0]) + struct.pack(e + "HH", 0, 2) + b"\0" * 18
    nat = session.encode()[:16].ljust(16, b"\0")
    if vod:
        out += [(3, struct.pack(e + "I", handle)), (501, addr)]
        if not s["no_nat"]:
            out.append((573, nat))
    else:
        out += [(501, addr), (3, struct.pack(e + "I", handle))]
        if not s["no_nat"]:
            out.append((573, nat))
        for fmt, pt in s["payloads"]:
            out.append((626, struct.pack(e + "HH", fmt, pt)))
    if s["scramble"] is not None:
        out.append((1160, struct.pack(e + "I", s["scramble"]) + b"\0" * 16))
    return out


def _segments(s, begin, end):
    found = []
    for i in range(s["records"]):
        b = s["record_base"] + i * 100
        if b >= begin and b <= end:
            found.append((i, b, b + 59))
        if len(found) == 200:
            break
    return found


def answer(code, ies, s):
    """(type, result, reply IEs) for the codes of this module, else None."""
    e = ">" if s["big_endian"] else "<"
    v = _ies(ies)
    if code == 100:
        media = v.get(501, b"\0" * 24)
        port = struct.unpack("<H", media[2:4])[0]
        ip = socket.inet_ntoa(media[8:12])
        entry = {"media_code": 100, "port": port, "ip": ip,
                 "link": struct.unpack("<I", v.get(502, b"\0" * 4))[0],
                 "stream": struct.unpack("<I", v.get(503, b"\0" * 4)[:4])[0],
                 "res": list(v.get(5, b"")), "key": 1008 in v}
        if s["live_result"] or entry["stream"] in s["refuse_streams"]:
            _log(entry)
            return 3, s["live_result"] or 50002, []
        handle = _new_handle()
        entry["handle"] = handle
        _log(entry)
        session = "%s" % s["nat_session"]
        stream = {"handle": handle, "client": (ip, port), "media": s["media"],
                  "stop": threading.Event(), "vod": False}
        with _lock:
            _state["streams"][session] = stream
        if entry["link"] == 0:
            # A UDP receiver has no connection to announce itself on: the
            # datagrams go to the address the request named.
            def run(st=stream):
                _send_stream(st, lambda p: _state["udp"].sendto(p, st["client"]))

            threading.Thread(target=run, daemon=True).start()
        return 2, 0, _media_reply(handle, s, session, e, False)
    if code in (102, 105, 205):
        handle = struct.unpack("<I", v.get(3, b"\0" * 4))[0]
        _log({"media_code": code, "handle": handle})
        with _lock:
            for st in _state["streams"].values():
                if st["handle"] == handle:
                    st["stop"].set()
        if code == 205 and s["close_result"]:
            return 3, s["close_result"], []
        return 2, 0, []
    if code in (201, 240):
        rng = v.get(4, b"\0" * 8)
        begin, end = struct.unpack("<II", rng)
        entry = {"media_code": code, "begin": begin, "end": end,
                 "record_type": struct.unpack("<I", v[507])[0] if 507 in v else None,
                 "stream_type": struct.unpack("<I", v[629])[0] if 629 in v else None}
        _log(entry)
        if s["query_result"]:
            return 3, s["query_result"], []
        out = []
        for i, b, en in _segments(s, begin, end):
            if code == 201:
                name = ("rec%d" % i).encode().ljust(64, b"\0")
                out.append((510, name + struct.pack(e + "III", i % 4, b, en)))
            else:
                out.append((986, struct.pack(e + "II", b, en)))
        return 2, 0, out
    if code == 202:
        rec = v.get(510, b"\0" * 76)
        kind, begin, end = struct.unpack("<III", rec[64:76])
        media = v.get(501, b"\0" * 24)
        port = struct.unpack("<H", media[2:4])[0]
        _log({"media_code": 202, "kind": kind, "begin": begin, "end": end, "port": port,
              "stream_type": struct.unpack("<I", v[629])[0] if 629 in v else None})
        handle = _new_handle()
        session = "VOD%013d" % handle
        with _lock:
            _state["streams"][session] = {"handle": handle, "client": ("127.0.0.1", port),
                                          "media": s["vod_media"], "stop": threading.Event(),
                                          "vod": True}
            _state["plays"][handle] = vod.new_play(begin, s["vod_media"])
        return 2, 0, _media_reply(handle, s, session, e, True)
    if code == 204:
        handle = struct.unpack("<I", v.get(3, b"\0" * 4))[0]
        param, command = struct.unpack("<II", v.get(511, b"\0" * 8))
        _log({"media_code": 204, "handle": handle, "param": param, "command": command})
        with _lock:
            p = _state["plays"].get(handle)
            if p is None:
                return 3, 50251, []
            vod.command(p, command, param)
        return 2, 0, []
    if code == 206:
        handle = struct.unpack("<I", v.get(3, b"\0" * 4))[0]
        _log({"media_code": 206, "handle": handle})
        with _lock:
            p = _state["plays"].get(handle)
            if p is None:
                return 3, 50251, []
            ctrl = struct.pack(e + "II", vod.play_time(p), p["state"])
        return 2, 0, [(3, struct.pack(e + "I", handle)), (511, ctrl)]
    return None


def _catch(argv):
    """Runs a sender into a local socket; (gap before it, packet) pairs."""
    catch = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    catch.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8 << 20)
    catch.bind(("127.0.0.1", 0))
    catch.settimeout(0.2)
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    probe.bind(("127.0.0.1", 0))
    src = probe.getsockname()[1]
    probe.close()
    argv = [a.replace("{port}", str(catch.getsockname()[1])).replace("{src}", str(src))
            for a in argv]
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    packets = []
    last = None
    while True:
        try:
            data = catch.recv(65536)
        except socket.timeout:
            if proc.poll() is not None:
                break
            continue
        now = time.monotonic()
        packets.append((0 if last is None else now - last, data))
        last = now
    catch.close()
    return packets


# NAL unit types of a key frame's access unit: IDR slices and parameter
# sets (H.264), IRAP pictures and parameter sets (H.265).
_KEY_UNITS = {"h264": {5, 7, 8}, "h265": {16, 17, 18, 19, 20, 21, 32, 33, 34}}


def _unit_types(kind, payload):
    """The NAL unit types an H.264 or H.265 RTP payload carries."""
    if not payload:
        return set()
    if kind == "h264":
        t = payload[0] & 0x1F
        if t == 24:  # STAP-A
            out, at = set(), 1
            while at + 2 < len(payload):
                n = struct.unpack(">H", payload[at:at + 2])[0]
                if n:
                    out.add(payload[at + 2] & 0x1F)
                at += 2 + n
            return out
        if t == 28 and len(payload) > 1:  # FU-A
            return {payload[1] & 0x1F}
        return {t}
    t = (payload[0] >> 1) & 0x3F
    if t == 48:  # aggregation packet
        out, at = set(), 2
        while at + 3 < len(payload):
            n = struct.unpack(">H", payload[at:at + 2])[0]
            if n:
                out.add((payload[at + 2] >> 1) & 0x3F)
            at += 2 + n
        return out
    if t == 49 and len(payload) > 2:  # fragmentation unit
        return {payload[2] & 0x3F}
    return {t}


def _sei_units(kind, message, width=320, height=240):
    """The SEI NAL units (no start code) a key frame carries for a message."""
    head = b"\x06" if kind == "h264" else b"\x4e\x01"
    if message == 2285:
        fisheye = 34 if kind == "h264" else 231
        # The picture's centre and a radius just inside it (160,120 and 118
        # for 320 × 240).
        circle = struct.pack(">HHH", width // 2, height // 2, min(width, height) // 2 - 2)
        return [head + bytes([fisheye, 6]) + circle + b"\x80"]
    if message == 2287:
        key = bytes(range(0x31, 0x41))
        return [head + bytes([5, 1 + len(key), 36]) + key + b"\x80",
                head + bytes([5, 7, 20, 3, 0]) + struct.pack(">I", 0x11223344) + b"\x80"]
    return []


def _with_message(packets, media):
    """The video packets with the message's SEI units before every key
    frame, the video sequence numbers counted afresh."""
    units = _sei_units(media["kind"], media.get("message"))
    if not units:
        return packets
    pt = int(media["pt"])
    keys = _KEY_UNITS[media["kind"]]
    video = [i for i, (_, p) in enumerate(packets) if len(p) > 12 and p[1] & 0x7F == pt]
    # The time stamps of key frames.
    key_stamps = set()
    for i in video:
        p = packets[i][1]
        if _unit_types(media["kind"], p[12 + 4 * (p[0] & 0x0F):]) & keys:
            key_stamps.add(p[4:8])
    out, marked, seq = [], set(), None
    for gap, p in packets:
        if len(p) > 12 and p[1] & 0x7F == pt:
            if seq is None:
                seq = struct.unpack(">H", p[2:4])[0]
            stamp = p[4:8]
            if stamp in key_stamps and stamp not in marked:
                marked.add(stamp)
                for unit in units:
                    head = bytes([0x80, pt]) + struct.pack(">H", seq) + p[4:12]
                    out.append((gap, head + unit))
                    gap = 0
                    seq = (seq + 1) & 0xFFFF
            p = p[:2] + struct.pack(">H", seq) + p[4:]
            seq = (seq + 1) & 0xFFFF
        out.append((gap, p))
    return out


def _packets(media):
    key = tuple(sorted((k, str(v)) for k, v in media.items()))
    with _lock:
        if key in _state["packets"]:
            return _state["packets"][key]
    if media.get("audio") and not media.get("file"):
        # A live test stream of video and audio, paced as it was sent.
        packets = _catch([sys.executable, os.path.join(TOOLS, "gst_av_rtp_send.py"),
                          media["kind"], media["audio"], "127.0.0.1", "{port}", "{src}",
                          str(media.get("seconds", 2)), str(media["pt"])])
    else:
        # A file's pictures at 25 a second.
        extra = ["--audio-pt=104"] if media.get("audio") == "aac" else []
        raw = _catch([sys.executable, os.path.join(TOOLS, "gst_rtp_send.py"), media["kind"],
                      media["file"], "127.0.0.1", "{port}", "{src}", str(media["pt"]),
                      "--mtu=1000", "--aggregate"] + extra)
        # The pace is the pictures': a packet of a new picture waits a frame
        # interval, audio packets go out between them as they came.
        pt = int(media["pt"])
        packets = []
        last = None
        for _, p in raw:
            step = 0
            if p[1] & 0x7F == pt:
                step = 0.04 if last is not None and p[4:8] != last else 0
                last = p[4:8]
            packets.append((step, p))
    packets = _with_message(packets, media)
    with _lock:
        _state["packets"][key] = packets
    return packets


def _send_stream(stream, send):
    media = stream["media"]
    if not media:
        stream["stop"].wait()
        return
    if stream["vod"]:
        stream["vod_recording"] = vod.recording(media, _sei_units)
        time.sleep(0.3)  # as below
        with _lock:
            play = _state["plays"].get(stream["handle"])
        sent, size = vod.send(stream, play, _lock, send) if play else (0, 0)
        _log({"media": "sent", "packets": sent, "bytes": size})
        stream["stop"].wait(30)
        return
    packets = _packets(media)
    # The caller hooks its callbacks on once the start returned.
    time.sleep(0.3)
    sent = 0
    size = 0
    for gap, p in packets:
        if stream["stop"].is_set():
            break
        if gap:
            time.sleep(gap)
        try:
            send(p)
        except OSError:
            break
        sent += 1
        size += len(p)
    _log({"media": "sent", "packets": sent, "bytes": size})
    stream["stop"].wait(30)


def _stream_of(nat):
    session = nat[10:26].split(b"\0")[0].decode(errors="replace")
    with _lock:
        stream = _state["streams"].get(session)
    _log({"media": "nat", "session": session, "ok": stream is not None})
    return stream


def _serve_tcp(conn):
    nat = b""
    while len(nat) < 28:
        data = conn.recv(28 - len(nat))
        if not data:
            return
        nat += data
    stream = _stream_of(nat)
    if stream is None:
        return

    def send(p):
        frame = b"$\0" + struct.pack(">H", len(p)) + p
        assert len(frame) <= MAX_FRAME
        conn.sendall(frame)

    _send_stream(stream, send)


def _tcp_loop(listener):
    while True:
        conn, _ = listener.accept()

        def run(c=conn):
            try:
                _serve_tcp(c)
            except OSError:
                pass
            finally:
                c.close()

        threading.Thread(target=run, daemon=True).start()


def _udp_loop(sock):
    while True:
        data, peer = sock.recvfrom(65536)
        if len(data) < 28:
            continue
        stream = _stream_of(data[:28])
        if stream is None:
            continue
        ip, port = stream["client"]

        def run(st=stream, to=(ip, port)):
            _send_stream(st, lambda p: sock.sendto(p, to))

        threading.Thread(target=run, daemon=True).start()


def start(state, log, settings):
    """Binds the media port (TCP and UDP on one number) and serves it."""
    global _log, _settings
    _log = log
    _settings = settings
    for _ in range(50):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", 0))
        port = listener.getsockname()[1]
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            udp.bind(("127.0.0.1", port))
        except OSError:
            listener.close()
            udp.close()
            continue
        listener.listen(64)
        state["ports"]["media"] = port
        _state["udp"] = udp
        threading.Thread(target=_tcp_loop, args=(listener,), daemon=True).start()
        threading.Thread(target=_udp_loop, args=(udp,), daemon=True).start()
        return port
    raise OSError("no media port")
