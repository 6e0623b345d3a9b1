#!/usr/bin/python3
"""RTSP test peer: GStreamer's RTSP server on 127.0.0.1.

Prints "PORT <n>" once it listens on a free port, then serves until stdin
closes (the test that started it ends) or it is killed.

Mounts (video first, then audio, parameter sets sent in band):
  /h264  H.264 (pt 96) + PCMU (pt 0)
  /h265  H.265 (pt 96) + PCMA (pt 8)
  /jpeg  JPEG  (pt 26) + AAC (pt 104)
  /aac   AAC only (pt 104)
  /h264-aac97   H.264 (pt 96) + AAC as MPEG4-GENERIC (pt 97)
  /h264-samept  H.264 (pt 96) + PCMU on the same pt 96
  /h264-latm    H.264 (pt 96) + AAC as MP4A-LATM (pt 97), 16 kHz mono
  /h264-latm-cut  the same, every AAC frame cut across packets of at most
                  120 bytes
  /h264-l16     H.264 (pt 96) + L16 (pt 97), 16 kHz mono
  /h264-l16-stereo  the same at 44.1 kHz in two channels
  /h264-pcma    H.264 (pt 96) + PCMA (pt 8), 8 kHz mono
  /h264-opus    H.264 (pt 96) + Opus (pt 97, "OPUS/48000/2"), stereo
  /h264-g722    H.264 (pt 96) + G.722 (pt 9, "G722/8000"), 16 kHz mono: sound
                the player has no decoder for

  /file  (with --file PATH) the H.264 video of an MP4 file (H.265 with
         --file-codec h265), pt 96; every client gets its own pipeline, so
         each starts at the file's first frame

--auth none|digest|basic  protects every mount for --user/--password.
--port N                  listens on N (a server restarted on its old port).

Encoder options (the defaults are the plain stream above):
  --slices N          every H.264/H.265 picture cut into N slices
  --params sdp        H.264/H.265 parameter sets only in the SDP's sprop-*
                      (none in band; key frames after the first are CRA for H.265)
  --format Y444_12LE  raw format fed to the H.265 encoder (e.g. 4:4:4 12-bit);
                      "any" leaves it to the encoder (no caps filter before
                      x265enc, which then takes 4:4:4 12-bit, as a camera
                      set up without one sends)
  --size 1920x1080    picture size of the video mounts (default 320x240)
  --fps 25            pictures per second of the video mounts (default 15)
  --pattern smpte     videotestsrc pattern of the video mounts (default ball:
                      a white ball on black); a test picture of many colours
  --shared            one encoder per mount for all clients (benchmarks with
                      many viewers), instead of one per client
  --protocols udp     RTP only over UDP (tcp: only interleaved on the RTSP
                      connection); a SETUP asking for the other is answered
                      461 Unsupported Transport
  --bframes           H.264/H.265 with B-frames, as the encoders' defaults
                      make them (the stream's time stamps go back and forth)

--channels N (1 to 32) adds the mounts of a camera with N channels:
  /live/<n>/<s>  channel n (1..N), stream s: 0 main 1280x720, 1 sub 640x360,
                 2 third 352x288; H.264 (pt 96, --slices applies) at 25 fps,
                 one key frame a second, + PCMU (pt 0). Each channel has a
                 test pattern of its own (they repeat after 16) with "CH <n>"
                 drawn on it and the stream's name with the running time, and
                 a tone of its own of 400 + 100 n Hz.
                 Each stream's pictures are drawn and encoded once, when its
                 mount is first opened (as fast as the encoder goes, the first
                 client served each picture as it comes): two seconds, from a
                 key frame to before the next, then sent round and round in
                 real time to every client, so the running time drawn goes
                 from 00:00:00 to 00:00:02 and starts again. A client costs
                 the sending only; the sound is made live for each. With
                 PYTHONPYCACHEPREFIX set (the test run sets it to the build
                 tree's pycache), the loops are kept there, in
                 rtsp_server_loops/, for the servers started after.
  --channel-audio g722  the channels' sound as G.722 (pt 9) instead of PCMU:
                 a camera whose sound the player has no decoder for
An encoder runs only while a client has its mount open (from DESCRIBE to the
session's end), but for the channels' pictures, kept from the first client on.

Sessions, one line each on stdout (flushed) as they come and go:
  SESSION OPEN <mount> <client address>:<port>
  SESSION CLOSE <mount> <client address>:<port>
A session opens at its first SETUP and closes at TEARDOWN or when its
client's connection closes. Each DESCRIBE that asks for a mount prints
  DESCRIBE <path>
"""
import argparse
import hashlib
import json
import os
import sys
import tempfile
import threading

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtsp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402



def video_src(width=320, height=240, fps=15, pattern="ball"):
    return (f"videotestsrc is-live=true pattern={pattern} ! video/x-raw,width={width},height={height},"
            f"framerate={fps}/1 ! videoconvert ! video/x-raw,format=I420")


VIDEO_SRC = video_src()
AUDIO_SRC = "audiotestsrc is-live=true wave=sine ! audio/x-raw,rate=8000,channels=1"


def x264_encoder(slices, key_interval=15):
    x264 = f"x264enc tune=zerolatency speed-preset=ultrafast key-int-max={key_interval}"
    if slices > 1:
        x264 += f" sliced-threads=true threads={slices} option-string=slices={slices}"
    return x264


def video_mounts(slices, params, fmt, src=VIDEO_SRC, bframes=False):
    """The /h264 and /h265 launch lines for the encoder options."""
    x264 = x264_encoder(slices)
    x265 = "x265enc tune=zerolatency speed-preset=ultrafast key-int-max=15"
    x265_opts = []
    if bframes:
        # The encoders' own defaults: three B-frames in a pyramid for x264,
        # four for x265, pictures sent out of their order.
        x264 = ("x264enc speed-preset=superfast bframes=3 b-pyramid=true b-adapt=false "
                "key-int-max=15 ! video/x-h264,profile=high")
        x265 = "x265enc speed-preset=superfast key-int-max=15"
        x265_opts.append("bframes=4")
    if slices > 1:
        x265_opts.append(f"slices={slices}")
    src265 = src
    if fmt == "any":
        src265 = src.replace(" ! video/x-raw,format=I420", "")
    elif fmt:
        src265 = src.replace("format=I420", f"format={fmt}")
    interval = "-1"
    parse264 = parse265 = ""
    if params == "sdp":
        # Packed formats keep the parameter sets out of the stream, so that
        # the payloader finds them in the caps only and puts them in the SDP.
        x265_opts.append("open-gop=1")
        interval = "0"
        parse264 = "! h264parse ! video/x-h264,stream-format=avc "
        parse265 = "! h265parse ! video/x-h265,stream-format=hvc1 "
    if x265_opts:
        x265 += " option-string=" + ":".join(x265_opts)
    return {
        "/h264": (f"( {src} ! {x264} {parse264}"
                  f"! rtph264pay name=pay0 pt=96 config-interval={interval} "
                  f"{AUDIO_SRC} ! mulawenc ! rtppcmupay name=pay1 pt=0 )"),
        "/h265": (f"( {src265} ! {x265} {parse265}"
                  f"! rtph265pay name=pay0 pt=96 config-interval={interval} "
                  f"{AUDIO_SRC} ! alawenc ! rtppcmapay name=pay1 pt=8 )"),
    }


MOUNTS = {
    **video_mounts(1, "inband", ""),
    "/jpeg": (f"( {VIDEO_SRC} ! jpegenc quality=50 ! rtpjpegpay name=pay0 pt=26 "
              f"audiotestsrc is-live=true ! audio/x-raw,rate=16000,channels=1 ! audioconvert "
              f"! avenc_aac ! rtpmp4gpay name=pay1 pt=104 )"),
    "/aac": ("( audiotestsrc is-live=true ! audio/x-raw,rate=16000,channels=1 ! audioconvert "
             "! avenc_aac ! rtpmp4gpay name=pay0 pt=104 )"),
    # AAC as a standard server sends it: MPEG4-GENERIC (AAC-hbr) on a
    # dynamic number.
    "/h264-aac97": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                    f"config-interval=-1 audiotestsrc is-live=true "
                    f"! audio/x-raw,rate=16000,channels=1 ! audioconvert ! avenc_aac "
                    f"! rtpmp4gpay name=pay1 pt=97 )"),
    # AAC as MP4A-LATM, its StreamMuxConfig in the SDP.
    "/h264-latm": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                   f"config-interval=-1 audiotestsrc is-live=true "
                   f"! audio/x-raw,rate=16000,channels=1 ! audioconvert ! avenc_aac "
                   f"! rtpmp4apay name=pay1 pt=97 )"),
    "/h264-latm-cut": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                       f"config-interval=-1 audiotestsrc is-live=true "
                       f"! audio/x-raw,rate=16000,channels=1 ! audioconvert ! avenc_aac "
                       f"! rtpmp4apay name=pay1 pt=97 mtu=120 )"),
    # Uncompressed 16-bit audio.
    "/h264-l16": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                  f"config-interval=-1 audiotestsrc is-live=true ! audioconvert "
                  f"! audio/x-raw,format=S16BE,rate=16000,channels=1 "
                  f"! rtpL16pay name=pay1 pt=97 )"),
    "/h264-l16-stereo": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                         f"config-interval=-1 audiotestsrc is-live=true ! audioconvert "
                         f"! audio/x-raw,format=S16BE,rate=44100,channels=2 "
                         f"! rtpL16pay name=pay1 pt=97 )"),
    # G.711 A-law beside H.264.
    "/h264-pcma": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                   f"config-interval=-1 {AUDIO_SRC} ! alawenc ! rtppcmapay name=pay1 pt=8 )"),
    # Opus, as RFC 7587 names it whatever it carries: 48 kHz, two channels.
    "/h264-opus": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                   f"config-interval=-1 audiotestsrc is-live=true ! audioconvert "
                   f"! audio/x-raw,rate=48000,channels=2 ! opusenc "
                   f"! rtpopuspay name=pay1 pt=97 )"),
    # G.722 (sampled at 16 kHz, clocked at 8 kHz as RFC 3551 has it).
    "/h264-g722": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                   f"config-interval=-1 audiotestsrc is-live=true ! audioconvert "
                   f"! audioresample ! audio/x-raw,format=S16LE,rate=16000,channels=1 "
                   f"! avenc_g722 ! rtpg722pay name=pay1 pt=9 )"),
    # Video and audio on one payload number: legal, as each is a session of
    # its own, and what VLC's server does.
    "/h264-samept": (f"( {VIDEO_SRC} ! {x264_encoder(1)} ! rtph264pay name=pay0 pt=96 "
                     f"config-interval=-1 {AUDIO_SRC} ! mulawenc ! rtppcmupay name=pay1 pt=96 )"),
}


CHANNEL_STREAMS = (("main", 1280, 720), ("sub", 640, 360), ("third", 352, 288))
CHANNEL_FPS = 25
MAX_CHANNELS = 32  # the highest tone, 400 + 100 n Hz, stays below 8 kHz PCMU's 4 kHz
# Patterns that fill the whole picture, so that side by side every pane
# looks different; the zone plates move.
CHANNEL_PATTERNS = (
    "smpte", "pinwheel", "colors", "spokes", "circular", "checkers-8", "gamut",
    "zone-plate kx2=20 ky2=20 kt=1", "smpte-rp-219", "smpte75",
    "gradient foreground-color=0xffff8000 background-color=0xff0040ff", "checkers-4",
    "chroma-zone-plate kx2=8 ky2=8 kt=2",
    "circular foreground-color=0xff00ffff background-color=0xff000080",
    "pinwheel foreground-color=0xff00c000 background-color=0xff400060",
    "spokes foreground-color=0xffffff00 background-color=0xff800000",
)


LOOP_SECONDS = 2  # the channels' pictures repeat after this long


def channel_mounts(channels, slices, audio="pcmu"):
    """The /live/<n>/<s> mounts of a camera with `channels` channels: for
    each, the launch line that encodes its pictures (handed to `EncodedLoop`)
    and the one that serves them (the encoded pictures come in at the appsrc
    named "video"). The parser, not the payloader, puts the parameter sets in
    band: once before each key picture, where the payloader would repeat them
    before every slice of it, and decoders that take them as the start of a
    picture (FFmpeg's) would cut the key picture apart."""
    x264 = x264_encoder(slices, CHANNEL_FPS)
    out = {}
    for n in range(1, channels + 1):
        pattern = CHANNEL_PATTERNS[(n - 1) % len(CHANNEL_PATTERNS)]
        for s, (name, width, height) in enumerate(CHANNEL_STREAMS):
            # One picture more than the loop: the key picture the loop ends
            # before, which shows where the encoder's last picture group ends.
            encode = (
                f"videotestsrc num-buffers={LOOP_SECONDS * CHANNEL_FPS + 1} pattern={pattern} "
                f"! video/x-raw,width={width},height={height},framerate={CHANNEL_FPS}/1 "
                f"! textoverlay text=\"CH {n}\" font-desc=\"Sans Bold 48\" valignment=top "
                f"halignment=left shaded-background=true "
                f"! timeoverlay text=\"{name}\" font-desc=\"Sans 20\" valignment=bottom "
                f"halignment=right shaded-background=true "
                f"! videoconvert ! video/x-raw,format=I420 ! {x264} "
                f"! video/x-h264,stream-format=byte-stream,alignment=au "
                f"! appsink name=out sync=false")
            serve = (
                f"( appsrc name=video is-live=true format=time stream-type=seekable ! clocksync "
                f"! h264parse config-interval=-1 ! rtph264pay name=pay0 pt=96 "
                f"audiotestsrc is-live=true wave=sine freq={400 + 100 * n} "
                + (f"! audio/x-raw,rate=8000,channels=1 ! mulawenc ! rtppcmupay name=pay1 pt=0 )"
                   if audio == "pcmu" else
                   f"! audioconvert ! audioresample "
                   f"! audio/x-raw,format=S16LE,rate=16000,channels=1 "
                   f"! avenc_g722 ! rtpg722pay name=pay1 pt=9 )"))
            out[f"/live/{n}/{s}"] = (encode, serve)
    return out


class EncodedLoop:
    """The pictures of one channel stream, encoded once, as fast as the
    encoder goes, in a thread of their own, and served to every client from
    memory: drawing the pattern and the texts and encoding them at 1280x720
    for each client cost many times what sending them does. The loop starts
    at a key picture and ends before one, so that it repeats seamlessly; the
    first client is served each picture as soon as it is encoded."""

    def __init__(self, launch):
        self.launch = launch
        self.pictures = []  # Gst.Buffer, in order
        self.caps = None
        self.length = None  # the loop's pictures, once the encoder is done
        self.ready = threading.Condition()
        self.file = self.cache_file(launch)
        if not self.load():
            threading.Thread(target=self.encode, daemon=True).start()

    @staticmethod
    def cache_file(launch):
        """Where the loop is kept between runs: beside the compiled modules
        when they are kept out of the sources (PYTHONPYCACHEPREFIX, as the
        test run sets it), named after what makes the pictures; nowhere
        otherwise."""
        if not sys.pycache_prefix:
            return None
        key = hashlib.sha256(f"{Gst.version_string()}\n{launch}".encode()).hexdigest()[:32]
        return os.path.join(sys.pycache_prefix, "rtsp_server_loops", key)

    def load(self):
        """Takes the loop from its file, if a run before left one."""
        try:
            with open(self.file or "", "rb") as f:
                caps, index, data = f.readline(), json.loads(f.readline()), f.read()
        except (OSError, ValueError):
            return False
        if not index or sum(size for size, _ in index) != len(data):
            return False
        at = 0
        for size, key in index:
            picture = Gst.Buffer.new_wrapped(data[at:at + size])
            if not key:
                picture.set_flags(Gst.BufferFlags.DELTA_UNIT)
            self.pictures.append(picture)
            at += size
        self.caps = Gst.Caps.from_string(caps.decode().strip())
        self.length = len(self.pictures)
        return self.caps is not None

    def save(self):
        """Keeps the loop for the next runs: written aside, then put in
        place at once, as other servers may read it or write it too."""
        if not self.file:
            return
        loop = self.pictures[:self.length]
        index = [[p.get_size(), not p.has_flags(Gst.BufferFlags.DELTA_UNIT)] for p in loop]
        try:
            os.makedirs(os.path.dirname(self.file), exist_ok=True)
            fd, aside = tempfile.mkstemp(dir=os.path.dirname(self.file))
            with os.fdopen(fd, "wb") as f:
                f.write(self.caps.to_string().encode() + b"\n" + json.dumps(index).encode() + b"\n")
                for p in loop:
                    f.write(p.extract_dup(0, p.get_size()))
            os.replace(aside, self.file)
        except OSError:
            pass  # served from memory all the same

    def encode(self):
        pipeline = Gst.parse_launch(self.launch)
        sink = pipeline.get_by_name("out")
        pipeline.set_state(Gst.State.PLAYING)
        while True:
            sample = sink.emit("pull-sample")
            if sample is None:
                break
            with self.ready:
                self.caps = self.caps or sample.get_caps()
                self.pictures.append(sample.get_buffer())
                self.ready.notify_all()
        pipeline.set_state(Gst.State.NULL)
        keys = [i for i, b in enumerate(self.pictures)
                if i > 0 and not b.has_flags(Gst.BufferFlags.DELTA_UNIT)]
        with self.ready:
            self.length = keys[-1] if keys else len(self.pictures)
            self.ready.notify_all()
        if keys and self.caps is not None:
            self.save()

    def picture(self, index):
        """The loop's picture `index` (counted from the loop's start, going
        round), waiting for the encoder if it has not got that far."""
        with self.ready:
            while self.length is None and index >= len(self.pictures):
                self.ready.wait()
            if self.length is not None:
                index %= self.length
            return self.caps, self.pictures[index]


class LoopFeeder:
    """Feeds one media's appsrc from an `EncodedLoop` in real time: each
    picture is stamped with the running time it is due at (the clocksync
    after the appsrc holds it until then), starting with the loop's first
    picture, a key picture, when the media starts.

    The server seeks a media to a PLAY's range ("npt=0-" from most clients),
    and a live source must take that seek as the pictures it drew did: the
    appsrc is seekable, and a seek starts the loop again at its key picture,
    stamped from the running time the flush left."""

    FRAME = Gst.SECOND // CHANNEL_FPS

    def __init__(self, loop, appsrc):
        self.loop = loop
        self.index = 0
        self.start = None
        appsrc.connect("need-data", self.need_data)
        appsrc.connect("seek-data", self.seek_data)

    def seek_data(self, _appsrc, _position):
        self.index = 0
        self.start = None
        return True

    def need_data(self, appsrc, _length):
        caps, picture = self.loop.picture(self.index)
        if self.index == 0:
            appsrc.set_caps(caps)
        now = appsrc.get_clock().get_time() - appsrc.get_base_time() \
            if appsrc.get_clock() is not None else 0
        due = None if self.start is None else self.start + self.index * self.FRAME
        if due is None or abs(now - due) > Gst.SECOND:
            # The first picture, or the media was held (a client that took
            # its time to PLAY, a paused session) or its running time set
            # back: go on from now rather than sending the pictures missed
            # all at once, or none for as long.
            self.start = now - self.index * self.FRAME
            due = now
        out = picture.copy()
        out.pts = out.dts = due
        out.duration = self.FRAME
        self.index += 1
        appsrc.emit("push-buffer", out)


class SessionLog:
    """Prints a line when a session opens (its first SETUP) and when it
    goes: at TEARDOWN, or when its client's connection closes (the server
    then stops the session's media, though the session itself stays in the
    pool, unused, since nothing here expires sessions)."""

    def __init__(self, server):
        self.mounts = server.get_mount_points()
        self.open = {}  # session id -> (mount, client address, client number)
        self.clients = 0
        server.connect("client-connected", self.client_connected)
        server.get_session_pool().connect("session-removed", self.session_removed)

    @staticmethod
    def peer(client):
        try:
            where = client.get_connection().get_read_socket().get_remote_address()
            return f"{where.get_address().to_string()}:{where.get_port()}"
        except (AttributeError, TypeError, GLib.Error):
            return "?"

    def client_connected(self, server, client):
        self.clients += 1
        client.connect("setup-request", self.setup, self.clients)
        client.connect("describe-request", self.describe)
        client.connect("closed", self.closed, self.clients)

    def setup(self, client, ctx, number):
        if ctx.session is None or ctx.uri is None:
            return
        sid = ctx.session.get_sessionid()
        if sid in self.open:
            return
        path = ctx.uri.abspath
        _, matched = self.mounts.match(path)
        self.open[sid] = (path[:matched] if matched > 0 else path, self.peer(client), number)
        self.say("OPEN", self.open[sid])

    @staticmethod
    def describe(client, ctx):
        path = ctx.uri.abspath if ctx.uri is not None else "?"
        print(f"DESCRIBE {path}", flush=True)

    def closed(self, client, number):
        for sid in [sid for sid, entry in self.open.items() if entry[2] == number]:
            self.say("CLOSE", self.open.pop(sid))

    def session_removed(self, pool, session):
        entry = self.open.pop(session.get_sessionid(), None)
        if entry is not None:
            self.say("CLOSE", entry)

    @staticmethod
    def say(what, entry):
        print(f"SESSION {what} {entry[0]} {entry[1]}", flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--auth", choices=["none", "digest", "basic"], default="none")
    ap.add_argument("--port", type=int, default=0, help="port to listen on (0: a free one)")
    ap.add_argument("--addr", default="127.0.0.1", help="address to listen on")
    ap.add_argument("--user", default="admin")
    ap.add_argument("--password", default="")
    ap.add_argument("--slices", type=int, default=1)
    ap.add_argument("--params", choices=["inband", "sdp"], default="inband")
    ap.add_argument("--format", default="")
    ap.add_argument("--file", default="", help="MP4 file with H.264 video served at /file")
    ap.add_argument("--file-codec", choices=["h264", "h265"], default="h264",
                    help="the video coding of --file")
    ap.add_argument("--size", default="320x240")
    ap.add_argument("--fps", type=int, default=15)
    ap.add_argument("--pattern", default="ball", help="videotestsrc pattern of the video mounts")
    ap.add_argument("--shared", action="store_true")
    ap.add_argument("--bframes", action="store_true")
    ap.add_argument("--protocols", choices=["any", "udp", "tcp"], default="any")
    ap.add_argument("--channels", type=int, default=0,
                    help="serve /live/<n>/<s> for the channels 1..N")
    ap.add_argument("--channel-audio", choices=["pcmu", "g722"], default="pcmu",
                    help="the sound of the /live/<n>/<s> mounts")
    args = ap.parse_args()
    if not 0 <= args.channels <= MAX_CHANNELS:
        ap.error(f"--channels takes 1 to {MAX_CHANNELS}")
    width, height = (int(v) for v in args.size.lower().split("x"))
    MOUNTS.update(video_mounts(args.slices, args.params, args.format,
                               video_src(width, height, args.fps, args.pattern),
                               args.bframes))
    channels = channel_mounts(args.channels, args.slices, args.channel_audio)
    if args.file:
        codec = args.file_codec
        MOUNTS["/file"] = (f"( filesrc location={args.file} ! qtdemux ! {codec}parse "
                           f"! rtp{codec}pay name=pay0 pt=96 config-interval=-1 )")

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address(args.addr)
    server.set_service(str(args.port))

    permissions = None
    if args.auth != "none":
        auth = GstRtspServer.RTSPAuth()
        token = GstRtspServer.RTSPToken()
        token.set_string("media.factory.role", "user")
        if args.auth == "digest":
            auth.add_digest(args.user, args.password, token)
            auth.set_supported_methods(GstRtsp.RTSPAuthMethod.DIGEST)
        else:
            auth.add_basic(GstRtspServer.RTSPAuth.make_basic(args.user, args.password), token)
            auth.set_supported_methods(GstRtsp.RTSPAuthMethod.BASIC)
        server.set_auth(auth)
        permissions = GstRtspServer.RTSPPermissions()
        permissions.add_permission_for_role("user", "media.factory.access", True)
        permissions.add_permission_for_role("user", "media.factory.construct", True)

    mounts = server.get_mount_points()
    loops = {}  # channel mount -> EncodedLoop, made when it is first opened
    loops_lock = threading.Lock()

    def feed(factory, media, path, encode):
        with loops_lock:
            if path not in loops:
                loops[path] = EncodedLoop(encode)
        LoopFeeder(loops[path], media.get_element().get_by_name("video"))

    factories = [(path, launch, None) for path, launch in MOUNTS.items()]
    factories += [(path, serve, encode) for path, (encode, serve) in channels.items()]
    for path, launch, encode in factories:
        factory = GstRtspServer.RTSPMediaFactory()
        factory.set_launch(launch)
        factory.set_shared(args.shared)
        if args.protocols != "any":
            factory.set_protocols(GstRtsp.RTSPLowerTrans.UDP if args.protocols == "udp"
                                  else GstRtsp.RTSPLowerTrans.TCP)
        if permissions is not None:
            factory.set_permissions(permissions)
        if encode is not None:
            factory.connect("media-configure", feed, path, encode)
        mounts.add_factory(path, factory)

    SessionLog(server)
    server.attach(None)
    loop = GLib.MainLoop()

    def watch_stdin():
        try:
            sys.stdin.read()
        finally:
            GLib.idle_add(loop.quit)

    threading.Thread(target=watch_stdin, daemon=True).start()
    print(f"PORT {server.get_bound_port()}", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
