#!/usr/bin/python3
"""Sends a live test stream (video and G.711 audio) as RTP over one UDP socket.

Usage: gst_av_rtp_send.py h264|h265 pcmu|pcma|aac HOST PORT BIND_PORT SECONDS [VIDEO_PT [KBPS]]
Video: 320x240 at 15 frames/s, a key frame every second, parameter sets in
band, payload type VIDEO_PT (96 when not given), KBPS kbit/s (500 when
not given; from 2000 on the picture is noise, so that the rate is reached). Audio: 8000 Hz mono in 20 ms packets, payload type 0
(PCMU) or 8 (PCMA), or AAC LC (mpeg4-generic, payload type 104). Both leave from BIND_PORT, paced by the clock; exits 0
once SECONDS of media have been sent (1 on a pipeline error).
"""
import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402

VIDEO = {
    "h264": "x264enc tune=zerolatency sliced-threads=false key-int-max=15 bframes=0 bitrate={kbps} ! h264parse ! rtph264pay config-interval=-1",
    "h265": "x265enc tune=zerolatency key-int-max=15 bitrate={kbps} ! h265parse ! rtph265pay config-interval=-1",
}
AUDIO = {
    "pcmu": ("mulawenc ! rtppcmupay", 0),
    "pcma": ("alawenc ! rtppcmapay", 8),
    "aac": ("audioconvert ! avenc_aac ! rtpmp4gpay", 104),
}


def main():
    video, audio, host, port, bind_port, seconds = sys.argv[1:7]
    secs = int(seconds)
    video_pt = sys.argv[7] if len(sys.argv) > 7 else "96"
    kbps = sys.argv[8] if len(sys.argv) > 8 else "500"
    Gst.init(None)
    enc, pt = AUDIO[audio]
    desc = (
        f"funnel name=f ! udpsink host={host} port={port} bind-address={host} bind-port={bind_port} sync=false "
        f"videotestsrc is-live=true pattern={'snow' if int(kbps) >= 2000 else 'ball'} num-buffers={secs * 15} "
        f"! video/x-raw,width=320,height=240,framerate=15/1,format=I420 ! {VIDEO[video].format(kbps=kbps)} pt={video_pt} mtu=1400 ! f. "
        f"audiotestsrc is-live=true wave=sine samplesperbuffer=160 num-buffers={secs * 50} "
        f"! audio/x-raw,rate=8000,channels=1,format=S16LE ! {enc} pt={pt} ! f."
    )
    pipeline = Gst.parse_launch(desc)
    pipeline.set_state(Gst.State.PLAYING)
    bus = pipeline.get_bus()
    msg = bus.timed_pop_filtered((secs + 30) * Gst.SECOND, Gst.MessageType.EOS | Gst.MessageType.ERROR)
    pipeline.set_state(Gst.State.NULL)
    if msg is None or msg.type == Gst.MessageType.ERROR:
        if msg is not None:
            print(msg.parse_error(), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
