"""Playback ("VOD") sending of the VMP recorder simulator
(tools/vmp_sim_media.py): a recording sent as a transport stream, one
188-byte packet per '$' frame, 25 pictures a second, under the play commands
of code 204.

"vod_media" names the recording:
  {"ts": path}     a transport stream file, video on PID 0x100, as it is
  {"file": path}   any H.264 or H.265 recording ffmpeg reads (e.g. one of
                   tools/playback_fixture.py), turned into such a stream
  "base"           the UTC second the recording begins at (default: the
                   begin of the record the playback opened)
  "message"        with "file": 2285 or 2287, the SEI units the live
                   streams carry for the player's run messages put before
                   every key frame (2285 fisheye, 2287 key material no
                   player can decrypt); none is what a camera that is not
                   fisheye sends (2286: the SDK reports nothing for it)

Play commands (IE 511: param, command) on the stream being sent:
  9, 104, 102 with a time   go to the key frame at or before time - base
  100, 101                  pause (nothing more is sent), resume
  7..13 (9 without a time)  the speed codes: 1/4, 1/2, 1, 2, 4, 8 and 16
                            times the pictures' pace
The play clock that code 206 reads is the time of the last picture sent.
"""
import os
import subprocess
import tempfile
import threading
import time

VIDEO_PID = 0x100
NO_TIME = 0xFFFFFFFF
SPEEDS = {7: 0.25, 8: 0.5, 9: 1.0, 10: 2.0, 11: 4.0, 12: 8.0, 13: 16.0}
FRAME_GAP = 0.04

_cache = {}
_cache_lock = threading.Lock()


def new_play(begin, media):
    """The play state of a playback opened at `begin`."""
    base = (media or {}).get("base", begin)
    return {"time": begin, "since": time.monotonic(), "paused": False, "state": 0,
            "base": base, "seek": None, "speed": 1.0, "wake": threading.Event()}


def command(p, code, param):
    """Applies a play command to the play state (under the caller's lock)."""
    now = time.monotonic()
    if code in (9, 104, 102) and param != NO_TIME:
        p.update(time=param, since=now, seek=param - p["base"])
        p["paused"] = code == 102
    elif code == 100:
        p.update(time=play_time(p), paused=True)
    elif code == 101:
        p.update(since=now, paused=False)
    else:
        p.update(time=play_time(p), since=now, state=code)
        p["speed"] = SPEEDS.get(code, p["speed"])
    p["wake"].set()


def play_time(p):
    if p["paused"]:
        return p["time"]
    return p["time"] + int(time.monotonic() - p["since"])


def _video_frames(data):
    """Per TS packet, the index of the video picture it belongs to (-1
    before the first), and the pictures that are key frames."""
    frames, keys, n = [], set(), -1
    for at in range(0, len(data) - 187, 188):
        if ((data[at + 1] & 0x1F) << 8 | data[at + 2]) == VIDEO_PID and data[at + 1] & 0x40:
            n += 1
            field = (data[at + 3] >> 4) & 3
            if field in (2, 3) and data[at + 4] > 0 and data[at + 5] & 0x40:
                keys.add(n)
        frames.append(n)
    return frames, keys


def _annex_b_units(es):
    """(start, end) of every NAL unit of an Annex B stream, start codes
    left out."""
    starts = []
    at = es.find(b"\0\0\1")
    while at >= 0:
        starts.append(at + 3)
        at = es.find(b"\0\0\1", at + 3)
    out = []
    for i, s in enumerate(starts):
        e = starts[i + 1] - 3 if i + 1 < len(starts) else len(es)
        while e > s and es[e - 1] == 0:
            e -= 1  # the zero of a four-byte start code
        out.append((s, e))
    return out


def _with_units(es, kind, units):
    """The stream with `units` before the first slice of every key frame."""
    if not units:
        return es
    out = bytearray()
    for s, e in _annex_b_units(es):
        # The first slice of a picture: first_mb_in_slice 0 (H.264),
        # first_slice_segment_in_pic_flag (H.265), the header's first bit.
        if kind == "h264":
            key = es[s] & 0x1F == 5 and e > s + 1 and es[s + 1] & 0x80
        else:
            key = 16 <= (es[s] >> 1) & 0x3F <= 21 and e > s + 2 and es[s + 2] & 0x80
        if key:
            for unit in units:
                out += b"\0\0\0\1" + unit
        out += b"\0\0\0\1" + es[s:e]
    return bytes(out)


def _probe(path, entry):
    return subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                           entry, "-of", "default=nw=1:nk=1", path],
                          check=True, capture_output=True, text=True).stdout.split()


def _transport_stream(path, message, sei_units):
    """A recording as the transport stream the recorder sends, the message's
    SEI units in its key frames."""
    codec, width, height = _probe(path, "stream=codec_name,width,height")
    kind = "h265" if codec == "hevc" else "h264"
    raw = "hevc" if kind == "h265" else "h264"
    es = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-c", "copy",
                         "-bsf:v", raw + "_mp4toannexb", "-f", raw, "-"],
                        check=True, capture_output=True).stdout
    es = _with_units(es, kind, sei_units(kind, message, int(width), int(height)))
    with tempfile.TemporaryDirectory() as tmp:
        src, ts = os.path.join(tmp, "in." + raw), os.path.join(tmp, "out.ts")
        with open(src, "wb") as f:
            f.write(es)
        subprocess.run(["ffmpeg", "-v", "error", "-r", "25", "-f", raw, "-i", src, "-c", "copy",
                        "-f", "mpegts", ts], check=True)
        with open(ts, "rb") as f:
            return f.read()


def _tables(packets):
    """The first PAT and the first PMT packet of a stream: what a demuxer
    must have read before the pictures mean anything to it."""
    pat = next((p for p in packets if (p[1] & 0x1F) << 8 | p[2] == 0 and p[1] & 0x40), None)
    if pat is None:
        return []
    # The first program's PMT PID: after the pointer field and the 8 bytes
    # of the section's header, 2 bytes of program number.
    at = 4 + 1 + pat[4] + 8 + 2
    pmt_pid = (pat[at] & 0x1F) << 8 | pat[at + 1] if at + 1 < 188 else -1
    pmt = next((p for p in packets if (p[1] & 0x1F) << 8 | p[2] == pmt_pid and p[1] & 0x40),
               None)
    return [pat] + ([pmt] if pmt else [])


def recording(media, sei_units):
    """(TS packets, picture per packet, key pictures, PAT and PMT) of
    vod_media."""
    key = (media.get("ts"), media.get("file"), media.get("message"))
    with _cache_lock:
        if key in _cache:
            return _cache[key]
    if media.get("ts"):
        with open(media["ts"], "rb") as f:
            data = f.read()
    else:
        data = _transport_stream(media["file"], media.get("message"), sei_units)
    data = bytearray(data[:len(data) - len(data) % 188])
    frames, keys = _video_frames(data)
    # The last packet of every picture carries the transport-priority bit,
    # as the recorders mark it.
    packets = [data[at:at + 188] for at in range(0, len(data), 188)]
    last = None
    for i, n in enumerate(frames):
        pid = (packets[i][1] & 0x1F) << 8 | packets[i][2]
        if pid != VIDEO_PID:
            continue
        if last is not None and frames[last] != n:
            packets[last][1] |= 0x20
        last = i
    if last is not None:
        packets[last][1] |= 0x20
    packets = [bytes(p) for p in packets]
    out = (packets, frames, keys, _tables(packets))
    with _cache_lock:
        _cache[key] = out
    return out


def send(stream, play, lock, send_packet):
    """Sends the recording from its begin under the play commands; the
    number of packets and bytes sent. A jump goes to a key frame with the
    PAT and PMT before it, and the continuity counters run on across it, as
    in a recorder's stream."""
    packets, frames, keys, tables = stream["vod_recording"]
    counters = {}
    at, sent, size, pending = 0, 0, 0, []
    while (pending or at < len(packets)) and not stream["stop"].is_set():
        with lock:
            seek, play["seek"] = play["seek"], None
            paused, speed, wake = play["paused"], play["speed"], play["wake"]
            wake.clear()
        if seek is not None:
            target = max(0, int(seek * 25))
            start = max([k for k in keys if k <= target], default=0)
            at = next((i for i, n in enumerate(frames) if n >= start), len(packets))
            pending = list(tables)
            continue
        if paused:
            wake.wait(0.2)
            continue
        from_tables = bool(pending)
        p = bytearray(pending.pop(0) if from_tables else packets[at])
        pid = (p[1] & 0x1F) << 8 | p[2]
        if p[3] & 0x10:  # a payload: the counter counts it
            cc = (counters[pid] + 1) & 0x0F if pid in counters else p[3] & 0x0F
            counters[pid] = cc
            p[3] = (p[3] & 0xF0) | cc
        try:
            send_packet(bytes(p))
        except OSError:
            break
        sent, size = sent + 1, size + len(p)
        if from_tables:
            continue
        at += 1
        if pid == VIDEO_PID and p[1] & 0x20:
            with lock:
                play.update(time=play["base"] + (frames[at - 1] + 1) // 25,
                            since=time.monotonic())
            # The pace of the pictures; a command cuts the wait short.
            wake.wait(FRAME_GAP / speed)
    return sent, size
