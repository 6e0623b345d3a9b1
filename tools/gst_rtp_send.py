#!/usr/bin/python3
"""Sends an elementary stream file as RTP over UDP with GStreamer's payloaders.

Usage: gst_rtp_send.py h264|h265|jpeg FILE HOST PORT BIND_PORT PT
Runs until the file has been sent, then exits 0 (1 on a pipeline error).
"""
import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402

PAYLOADERS = {
    "h264": "h264parse ! rtph264pay config-interval=-1",
    "h265": "h265parse ! rtph265pay config-interval=-1",
    "jpeg": "jpegparse ! rtpjpegpay",
}


def main():
    kind, path, host, port, bind_port, pt = sys.argv[1:7]
    Gst.init(None)
    desc = (f"filesrc location={path} ! {PAYLOADERS[kind]} pt={pt} mtu=1400 ! "
            f"udpsink host={host} port={port} bind-address={host} bind-port={bind_port} sync=false")
    pipeline = Gst.parse_launch(desc)
    pipeline.set_state(Gst.State.PLAYING)
    bus = pipeline.get_bus()
    msg = bus.timed_pop_filtered(60 * Gst.SECOND, Gst.MessageType.EOS | Gst.MessageType.ERROR)
    pipeline.set_state(Gst.State.NULL)
    if msg is None or msg.type == Gst.MessageType.ERROR:
        if msg is not None:
            print(msg.parse_error(), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
