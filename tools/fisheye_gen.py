#!/usr/bin/python3
"""A synthetic fisheye stream as a fisheye camera sends it.

ffmpeg renders testsrc2 through v360 (equirectangular in, 180-degree
equidistant fisheye out) into a circle, pads it into a wider picture and
encodes it with libx264 (one slice per picture). The fisheye SEI (payload type 34: centre x, centre
y, radius as big-endian u16, in 1/10000 of the width / height / width) goes
in front of the key frames.

Writes into --out (a folder):
  fisheye.aus   access units: 4-byte big-endian length, Annex-B bytes
  expect.yuv    ffmpeg's decode of the same stream, yuv420p
  info.json     width, height, frames, gop, centre x/y, radius, keys with SEI

Usage: fisheye_gen.py --out DIR [--frames 20] [--gop 5] [--sei-keys N]
(--sei-keys: only the first N key frames carry the SEI; default all).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stream_gen  # noqa: E402

WIDTH = 640
HEIGHT = 480
CIRCLE = 480  # diameter of the fisheye circle in pixels


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--frames", type=int, default=20)
    ap.add_argument("--gop", type=int, default=5)
    ap.add_argument("--sei-keys", type=int, default=-1)
    args = ap.parse_args()
    pad_x = (WIDTH - CIRCLE) // 2
    vf = ("v360=input=equirect:output=fisheye:h_fov=180:v_fov=180:w=%d:h=%d,"
          "pad=%d:%d:%d:0" % (CIRCLE, CIRCLE, WIDTH, HEIGHT, pad_x))
    cx = 5000
    cy = 5000
    radius = (CIRCLE // 2) * 10000 // WIDTH
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "clip.h264")
        # One slice per picture, as the cameras send it.
        subprocess.run([stream_gen.FFMPEG, "-hide_banner", "-loglevel", "error", "-y",
                        "-f", "lavfi", "-i", "testsrc2=size=1280x640:rate=25",
                        "-frames:v", str(args.frames), "-vf", vf, "-pix_fmt", "yuv420p",
                        "-c:v", "libx264", "-threads", "1", "-bf", "0", "-g", str(args.gop),
                        "-keyint_min", str(args.gop), "-sc_threshold", "0",
                        "-x264-params", "aud=1:repeat-headers=1", "-f", "h264", raw],
                       check=True)
        with open(raw, "rb") as f:
            clip = f.read()
        yuv = stream_gen.decode_to_yuv(raw, "h264")
    aus = stream_gen.access_units(clip, False)
    sei = stream_gen.plain_sei(34, bytes([cx >> 8, cx & 0xFF, cy >> 8, cy & 0xFF,
                                          radius >> 8, radius & 0xFF]))
    out = []
    keys = 0
    for au in aus:
        nals = list(au)
        if stream_gen.is_key(nals, False):
            if args.sei_keys < 0 or keys < args.sei_keys:
                nals = [sei] + nals
            keys += 1
        out.append(stream_gen.join_nals(nals))
    stream_gen.write_aus(os.path.join(args.out, "fisheye.aus"), out)
    with open(os.path.join(args.out, "expect.yuv"), "wb") as f:
        f.write(yuv)
    info = {"width": WIDTH, "height": HEIGHT, "frames": len(out), "gop": args.gop,
            "cx": cx, "cy": cy, "radius": radius,
            "sei_keys": keys if args.sei_keys < 0 else min(keys, args.sei_keys)}
    with open(os.path.join(args.out, "info.json"), "w") as f:
        json.dump(info, f)


if __name__ == "__main__":
    main()
