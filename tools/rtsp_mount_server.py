#!/usr/bin/python3
"""RTSP test peer serving the streams of rtsp_server.py under paths of the
caller's choosing, for tests of the addresses the SDK builds for devices.

Usage: rtsp_mount_server.py --mount /media/video1=/h264 [--mount PATH=SOURCE ...]

SOURCE names a mount of rtsp_server.py (/h264, /h265, /jpeg, /aac). Prints
"PORT <n>" once it listens on 127.0.0.1, then serves until stdin closes or it
is killed. No authentication.
"""
import argparse
import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from rtsp_server import MOUNTS, GLib, Gst, GstRtspServer  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--mount", action="append", default=[], metavar="PATH=SOURCE")
    args = ap.parse_args()

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service("0")
    mounts = server.get_mount_points()
    for item in args.mount:
        path, _, source = item.partition("=")
        if not path.startswith("/") or source not in MOUNTS:
            ap.error("bad --mount %r" % item)
        factory = GstRtspServer.RTSPMediaFactory()
        factory.set_launch(MOUNTS[source])
        factory.set_shared(False)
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
