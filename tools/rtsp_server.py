#!/usr/bin/python3
"""RTSP test peer: GStreamer's RTSP server on 127.0.0.1.

Prints "PORT <n>" once it listens on a free port, then serves until stdin
closes (the test that started it ends) or it is killed.

Mounts (video first, then audio, parameter sets sent in band):
  /h264  H.264 (pt 96) + PCMU (pt 0)
  /h265  H.265 (pt 96) + PCMA (pt 8)
  /jpeg  JPEG  (pt 26) + AAC (pt 104)
  /aac   AAC only (pt 104)

  /file  (with --file PATH) the H.264 video of an MP4 file (H.265 with
         --file-codec h265), pt 96; every client gets its own pipeline, so
         each starts at the file's first frame

--auth none|digest|basic  protects every mount for --user/--password.
--port N                  listens on N (a server restarted on its old port).

Encoder options (the defaults are the plain stream above):
  --slices N          every H.264/H.265 picture cut into N slices
  --params sdp        H.264/H.265 parameter sets only in the SDP's sprop-*
                      (none in band; key frames after the first are CRA for H.265)
  --format Y444_12LE  raw format fed to the H.265 encoder (e.g. 4:4:4 12-bit)
  --size 1920x1080    picture size of the video mounts (default 320x240)
  --fps 25            pictures per second of the video mounts (default 15)
  --shared            one encoder per mount for all clients (benchmarks with
                      many viewers), instead of one per client
"""
import argparse
import sys
import threading

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtsp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402



def video_src(width=320, height=240, fps=15):
    return (f"videotestsrc is-live=true pattern=ball ! video/x-raw,width={width},height={height},"
            f"framerate={fps}/1 ! videoconvert ! video/x-raw,format=I420")


VIDEO_SRC = video_src()
AUDIO_SRC = "audiotestsrc is-live=true wave=sine ! audio/x-raw,rate=8000,channels=1"


def video_mounts(slices, params, fmt, src=VIDEO_SRC):
    """The /h264 and /h265 launch lines for the encoder options."""
    x264 = "x264enc tune=zerolatency speed-preset=ultrafast key-int-max=15"
    x265 = "x265enc tune=zerolatency speed-preset=ultrafast key-int-max=15"
    x265_opts = []
    if slices > 1:
        x264 += f" sliced-threads=true threads={slices} option-string=slices={slices}"
        x265_opts.append(f"slices={slices}")
    src265 = src
    if fmt:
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
}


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
    ap.add_argument("--shared", action="store_true")
    args = ap.parse_args()
    width, height = (int(v) for v in args.size.lower().split("x"))
    MOUNTS.update(video_mounts(args.slices, args.params, args.format,
                               video_src(width, height, args.fps)))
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
    for path, launch in MOUNTS.items():
        factory = GstRtspServer.RTSPMediaFactory()
        factory.set_launch(launch)
        factory.set_shared(args.shared)
        if permissions is not None:
            factory.set_permissions(permissions)
        mounts.add_factory(path, factory)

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
