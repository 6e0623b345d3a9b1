#!/usr/bin/python3
"""Sends an elementary stream file as RTP over UDP with GStreamer's payloaders.

Usage: gst_rtp_send.py h264|h265|jpeg FILE HOST PORT BIND_PORT PT [--mtu=N] [--aggregate]
                       [--audio-pt=N]
A FILE ending in .mkv is demuxed first, so that packets carry the container's
time stamps (an elementary stream gives every packet the same one).
--aggregate: small units of one picture go out together (STAP-A, H.265 AP).
--audio-pt=N: the .mkv file's AAC track goes too, as mpeg4-generic (one
AU header per packet) with payload type N, from the same port.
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
    mtu = 1400
    options = ""
    audio_pt = None
    for arg in sys.argv[7:]:
        if arg.startswith("--mtu="):
            mtu = int(arg[6:])
        elif arg == "--aggregate" and kind != "jpeg":
            options = " aggregate-mode=zero-latency"
        elif arg.startswith("--audio-pt=") and path.endswith(".mkv"):
            audio_pt = int(arg[11:])
        else:
            print(f"unknown option {arg}", file=sys.stderr)
            return 2
    sink = f"udpsink host={host} port={port} bind-address={host} bind-port={bind_port} sync=false"
    if audio_pt is None:
        demux = "matroskademux ! " if path.endswith(".mkv") else ""
        desc = (f"filesrc location={path} ! {demux}{PAYLOADERS[kind]}{options} "
                f"pt={pt} mtu={mtu} ! {sink}")
    else:
        desc = (f"funnel name=f ! {sink} filesrc location={path} ! matroskademux name=d "
                f"d.video_0 ! queue ! {PAYLOADERS[kind]}{options} pt={pt} mtu={mtu} ! f. "
                f"d.audio_0 ! queue ! aacparse ! rtpmp4gpay pt={audio_pt} mtu={mtu} ! f.")
    Gst.init(None)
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
