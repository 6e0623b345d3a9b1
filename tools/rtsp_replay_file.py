"""The recording mode of tools/rtsp_replay_server.py (--file REC --base UTC):
a recording file (H.264 or H.265 in .mp4, .mkv or .ts) served seekably by
GStreamer's RTSP server, at the positions and speeds a replay client asks for.

The proxy in front of the server takes the client's Range, Scale and Speed
out of each PLAY; play_headers() gives the server what they mean for the
file instead:

- Range "clock=<UTC>-[<UTC>]" starts at npt = clock - base, from the key
  frame at or before it; a start before the recording's begin plays from its
  begin, one past its end from its last key frame. An "npt=" Range is taken
  as it is.
- Scale: 0.25, 0.5, 1, 2, 4, 8 and 16 are rates; 202, 204, 208 and 216 are
  2, 4, 8 and 16 times with key frames only (the pictures between them are
  dropped before the payloader). Any other value (reverse, one frame) plays
  at 1.
- A PLAY at the speed the stream runs whose start lies within 2 s (or one
  picture step and a second, at key frames only) of where it stands, or that
  has no Range, moves nothing: a resume after PAUSE goes on from the picture
  it stood at.

Every RTP packet that goes to the client interleaved on TCP carries its play
time in the 0xABAC header extension the player reads positions from: one
word, the UTC second base + position. Its sequence numbers run on without
the gap a seek leaves in GStreamer's (the packets its flush threw away):
a recorder's stream has none, and a client takes a gap for a loss. The
RTP-Info of a PLAY reply names the first packet of the new position in
those numbers too (GStreamer sends that packet, and more, before it
answers).
"""
import calendar
import re
import struct
import subprocess
import threading
import time

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import Gst, GstRtp, GstRtspServer  # noqa: E402

KEY_SCALES = {202: 2.0, 204: 4.0, 208: 8.0, 216: 16.0}
RATES = (0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0)
DEMUXERS = {"mp4": "qtdemux", "mov": "qtdemux", "mkv": "matroskademux", "ts": "tsdemux"}
CODECS = {"h264": ("h264parse", "rtph264pay"), "hevc": ("h265parse", "rtph265pay")}
# How far from where the stream stands a PLAY's start may lie and still
# mean "go on": the client asks in whole seconds, for the last picture it
# got, while a picture or two more may be on their way.
NEAR = 2.0
# Play times remembered per (SSRC, sequence number) for the proxy to stamp.
STAMPS_KEPT = 8192


def parse_utc(text):
    """Seconds since 1970 of "20240101T101500Z" (or of a plain number)."""
    if text.isdigit():
        return int(text)
    return calendar.timegm(time.strptime(text, "%Y%m%dT%H%M%SZ"))


def rate_of(scale):
    """(rate, key frames only) of a client's Scale text."""
    try:
        value = float(scale)
    except ValueError:
        return 1.0, False
    if round(value) in KEY_SCALES and value == round(value):
        return KEY_SCALES[round(value)], True
    return (value, False) if value in RATES else (1.0, False)


def start_of(range_text, base):
    """The npt start in seconds a Range asks for; None without one (or
    with one that cannot be read)."""
    unit, _, rest = range_text.strip().partition("=")
    first = rest.split("-", 1)[0].strip()
    try:
        if first and unit.strip() == "clock":
            return parse_utc(first.split(".", 1)[0].rstrip("Z") + "Z") - base
        if first and unit.strip() == "npt" and first != "now":
            return float(first)
    except ValueError:
        pass
    return None


def _probe(path, entry):
    return subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                           entry, "-of", "default=nw=1:nk=1", path],
                          check=True, capture_output=True, text=True).stdout.split()


class _StreamState:
    def __init__(self):
        self.sent = None  # seconds, of the last picture sent to the client
        self.step = 0.0  # seconds from the picture before it to that one
        self.rate = 1.0
        self.key_only = False


class Recording:
    def __init__(self, path, base):
        self.path = path
        self.base = parse_utc(base)
        codec = _probe(path, "stream=codec_name")[0]
        if codec not in CODECS:
            raise SystemExit("rtsp_replay_server: %s holds %s, not H.264 or H.265" % (path, codec))
        parse, pay = CODECS[codec]
        demux = DEMUXERS.get(path.rsplit(".", 1)[-1].lower(), "qtdemux")
        location = path.replace("\\", "\\\\").replace('"', '\\"')
        self.launch = ('( filesrc location="%s" ! %s name=d d. ! queue ! %s ! %s name=pay0 pt=96 '
                       'config-interval=-1 )' % (location, demux, parse, pay))
        self._streams = {}  # by SSRC
        self._stamps = {}  # play times by (SSRC, sequence number)
        self._lock = threading.Lock()

    def factory(self):
        factory = GstRtspServer.RTSPMediaFactory()
        factory.set_launch(self.launch)
        factory.set_shared(False)
        factory.connect("media-configure", self._configure)
        return factory

    def play_headers(self, found, ssrc):
        """The Range, Scale and Seek-Style a PLAY goes on to the server with,
        in place of the client's (found: their values by lower-case name),
        for the stream of that SSRC (from the SETUP reply)."""
        start = start_of(found[b"range"], self.base) if b"range" in found else None
        rate, key_only = rate_of(found.get(b"scale", "1"))
        with self._lock:
            state = self._streams.get(ssrc) or _StreamState()
            here, near = state.sent, max(NEAR, state.step + 1.0)
            same = rate == state.rate and key_only == state.key_only
            state.rate, state.key_only = rate, key_only
        if same and (start is None or (here is not None and abs(start - here) <= near)):
            return []  # goes on from where it stands, at the speed it has
        out = ["Scale: %s" % rate, "Seek-Style: CoRAP"]
        if start is not None:
            out.append("Range: npt=%.3f-" % max(0.0, start))
        return out

    def stamp(self, packet, link):
        """The RTP packet as the client gets it: its play time in a 0xABAC
        header extension (unless it has an extension already or its time is
        unknown) and the sequence number that follows the last one sent on
        the connection (link.next_seq)."""
        if len(packet) < 12 or packet[0] >> 6 != 2:
            return packet
        seq, = struct.unpack(">H", packet[2:4])
        ssrc, = struct.unpack(">I", packet[8:12])
        with self._lock:
            position = self._stamps.get((ssrc, seq))
            state = self._streams.get(ssrc)
            if state is not None and position is not None:
                if state.sent is not None and position > state.sent:
                    state.step = position - state.sent
                state.sent = position
        if link.next_seq is None:
            link.next_seq = seq
        out = packet[:2] + struct.pack(">H", link.next_seq) + packet[4:]
        link.renumbered[seq] = link.next_seq
        if len(link.renumbered) > STAMPS_KEPT:
            for old in list(link.renumbered)[:STAMPS_KEPT // 2]:
                del link.renumbered[old]
        link.next_seq = (link.next_seq + 1) & 0xFFFF
        head = 12 + 4 * (packet[0] & 0x0F)
        if position is None or packet[0] & 0x10 or len(packet) < head:
            return out
        extension = struct.pack(">HHI", 0xABAC, 1, max(0, int(self.base + position)))
        return bytes([packet[0] | 0x10]) + out[1:head] + extension + out[head:]

    @staticmethod
    def rtp_info(head, link):
        """A reply's head with each RTP-Info seq= in the numbers the client
        gets: of a packet already sent, the number it went out with; of one
        still to come (it comes next, the server having flushed), the next."""
        def renumber(match):
            seq = int(match.group(2))
            if seq in link.renumbered:
                seq = link.renumbered[seq]
            elif link.next_seq is not None:
                seq = link.next_seq
            return match.group(1) + str(seq).encode()

        def line(match):
            return re.sub(rb"(seq=)(\d+)", renumber, match.group(0))

        return re.sub(rb"(?im)^RTP-Info:.*$", line, head)

    def _configure(self, _factory, media):
        state = _StreamState()
        pay = media.get_element().get_by_name("pay0")
        pay.get_static_pad("sink").add_probe(Gst.PadProbeType.BUFFER, self._to_pay, state)
        pay.get_static_pad("src").add_probe(
            Gst.PadProbeType.BUFFER | Gst.PadProbeType.BUFFER_LIST, self._payloaded, state)
        media.connect("unprepared", lambda _m: self._forget(state))

    def _forget(self, state):
        with self._lock:
            for ssrc in [k for k, v in self._streams.items() if v is state]:
                del self._streams[ssrc]

    def _to_pay(self, _pad, info, state):
        """Key frames only: the pictures between them go no further."""
        buf = info.get_buffer()
        if state.key_only and buf is not None and buf.has_flags(Gst.BufferFlags.DELTA_UNIT):
            return Gst.PadProbeReturn.DROP
        return Gst.PadProbeReturn.OK

    def _payloaded(self, pad, info, state):
        """Notes the play time of every packet the payloader sends, by SSRC
        and sequence number."""
        event = pad.get_sticky_event(Gst.EventType.SEGMENT, 0)
        if event is None:
            return Gst.PadProbeReturn.OK
        segment = event.parse_segment()
        data = info.get_buffer_list() if info.type & Gst.PadProbeType.BUFFER_LIST else None
        buffers = ([data.get(i) for i in range(data.length())] if data is not None
                   else [info.get_buffer()])
        for buf in buffers:
            if buf is None or buf.pts == Gst.CLOCK_TIME_NONE:
                continue
            # Pictures ahead of the start a seek asked for are still sent
            # (they lead to it): they count before the segment's time.
            position = (segment.time + (buf.pts - segment.start) * abs(segment.applied_rate)) \
                / Gst.SECOND
            ok, rtp = GstRtp.RTPBuffer.map(buf, Gst.MapFlags.READ)
            if not ok:
                continue
            key = (rtp.get_ssrc(), rtp.get_seq())
            rtp.unmap()
            with self._lock:
                self._streams[key[0]] = state
                self._stamps[key] = position
                if len(self._stamps) > STAMPS_KEPT:
                    for old in list(self._stamps)[:STAMPS_KEPT // 2]:
                        del self._stamps[old]
        return Gst.PadProbeReturn.OK
