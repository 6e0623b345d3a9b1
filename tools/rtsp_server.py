#!/usr/bin/python3
"""RTSP test peer: GStreamer's RTSP server on 127.0.0.1.

Prints "PORT <n>" once it listens on a free port, then serves until stdin
closes (the test that started it ends) or it is killed.

Mounts (video first, then audio, parameter sets sent in band):
  /h264  H.264 (pt 96) + PCMU (pt 0)
  /h265  H.265 (pt 96) + PCMA (pt 8)
  /jpeg  JPEG  (pt 26) + AAC (pt 104)
  /aac   AAC only (pt 104)

--auth none|digest|basic  protects every mount for --user/--password.
"""
import argparse
import sys
import threading

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtsp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402

VIDEO_SRC = ("videotestsrc is-live=true pattern=ball ! video/x-raw,width=320,height=240,framerate=15/1 "
             "! videoconvert ! video/x-raw,format=I420")
AUDIO_SRC = "audiotestsrc is-live=true wave=sine ! audio/x-raw,rate=8000,channels=1"

MOUNTS = {
    "/h264": (f"( {VIDEO_SRC} ! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=15 "
              f"! rtph264pay name=pay0 pt=96 config-interval=-1 "
              f"{AUDIO_SRC} ! mulawenc ! rtppcmupay name=pay1 pt=0 )"),
    "/h265": (f"( {VIDEO_SRC} ! x265enc tune=zerolatency speed-preset=ultrafast key-int-max=15 "
              f"! rtph265pay name=pay0 pt=96 config-interval=-1 "
              f"{AUDIO_SRC} ! alawenc ! rtppcmapay name=pay1 pt=8 )"),
    "/jpeg": (f"( {VIDEO_SRC} ! jpegenc quality=50 ! rtpjpegpay name=pay0 pt=26 "
              f"audiotestsrc is-live=true ! audio/x-raw,rate=16000,channels=1 ! audioconvert "
              f"! avenc_aac ! rtpmp4gpay name=pay1 pt=104 )"),
    "/aac": ("( audiotestsrc is-live=true ! audio/x-raw,rate=16000,channels=1 ! audioconvert "
             "! avenc_aac ! rtpmp4gpay name=pay0 pt=104 )"),
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--auth", choices=["none", "digest", "basic"], default="none")
    ap.add_argument("--user", default="admin")
    ap.add_argument("--password", default="")
    args = ap.parse_args()

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service("0")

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
        factory.set_shared(False)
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
