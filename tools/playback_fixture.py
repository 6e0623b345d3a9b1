#!/usr/bin/python3
"""Recordings for the playback tests, and the readers that tell which frame a
decoded picture is.

  playback_fixture.py make OUT [--codec h264|h265] [--seconds 60]
      ffmpeg's testsrc2, 640 x 360 at 25 frames a second, a key frame every
      2 s (every 50 frames, no B frames, no scene-cut key frames), each
      frame's index N painted into the top left corner: 16 blocks of 8 x 8
      pixels at y 0..7, block k at x 8k..8k+7 white when bit k of N is set,
      else black. The container follows OUT's name: .mp4 (the replay
      server's), .ts (what the VMP recorder sends), .mkv.
  playback_fixture.py index PICTURE [--width 640 --height 360]
      prints the index painted into a raw I420 picture of that size, or into
      a PNG (or any picture ffmpeg reads).
  playback_fixture.py frame REC K OUT
      writes frame K of a recording as raw I420 (the reference a decoded
      picture is compared with).
  playback_fixture.py keyframes REC
      prints the presentation times of the key frames, one a line.
  playback_fixture.py duration REC
      prints the recording's duration in seconds.

The same without this script (what it runs):
  key frames  ffprobe -v error -select_streams v:0 -skip_frame nokey
                -show_entries frame=pts_time -of default=nw=1:nk=1 REC
  duration    ffprobe -v error -show_entries format=duration
                -of default=nw=1:nk=1 REC
  frame K     ffmpeg -v error -i REC -vf 'select=eq(n\\,K)' -frames:v 1
                -f rawvideo -pix_fmt yuv420p OUT

Reading an index: the mean of the middle 4 x 4 pixels of each block's luma
against 128, so that coding blur at the block edges does not matter.
"""
import argparse
import subprocess
import sys

WIDTH, HEIGHT, RATE, GOP = 640, 360, 25, 50
BITS, BLOCK = 16, 8


def paint_filter():
    """A black strip and one white box per set bit of the frame number."""
    parts = ["drawbox=x=0:y=0:w=%d:h=%d:color=black:t=fill" % (BITS * BLOCK, BLOCK)]
    for k in range(BITS):
        parts.append("drawbox=x=%d:y=0:w=%d:h=%d:color=white:t=fill:enable='mod(floor(n/%d),2)'"
                     % (k * BLOCK, BLOCK, BLOCK, 1 << k))
    return ",".join(parts)


def encoder_args(codec):
    if codec == "h265":
        return ["-c:v", "libx265", "-x265-params",
                "keyint=%d:min-keyint=%d:scenecut=0:bframes=0:open-gop=0:log-level=error"
                % (GOP, GOP), "-tag:v", "hvc1"]
    return ["-c:v", "libx264", "-g", str(GOP), "-keyint_min", str(GOP), "-sc_threshold", "0",
            "-bf", "0"]


def make(out, codec, seconds):
    args = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
            "testsrc2=size=%dx%d:rate=%d" % (WIDTH, HEIGHT, RATE), "-t", str(seconds),
            "-vf", paint_filter(), "-pix_fmt", "yuv420p"] + encoder_args(codec)
    if codec != "h265" and int(seconds) > 300:
        # A recording of many minutes (the segment screens' quarter hour)
        # took x264's default preset two minutes of CPU, past what a start
        # on two loaded cores waits; this one takes a third of that, at
        # about the same size.
        args += ["-preset", "veryfast"]
    if out.endswith(".ts"):
        args += ["-f", "mpegts"]
    elif codec == "h265" and out.endswith(".mkv"):
        args = [a for a in args if a not in ("-tag:v", "hvc1")]
    subprocess.run(args + [out], check=True)


def index_of_luma(luma, stride):
    """The painted index of a picture's luma plane (bytes, rows `stride`
    apart)."""
    n = 0
    for k in range(BITS):
        total = 0
        for y in range(2, 6):
            row = y * stride + k * BLOCK
            total += sum(luma[row + 2:row + 6])
        if total > 128 * 16:
            n |= 1 << k
    return n


def read_index(path, width, height):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != width * height * 3 // 2:
        # Not a raw picture of that size: let ffmpeg decode it.
        data = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-frames:v", "1",
                               "-f", "rawvideo", "-pix_fmt", "gray", "-"],
                              check=True, capture_output=True).stdout
        probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0",
                                "-show_entries", "stream=width", "-of", "default=nw=1:nk=1",
                                path], check=True, capture_output=True, text=True).stdout
        width = int(probe.split()[0])
    if width < BITS * BLOCK or len(data) < BLOCK * width:
        raise ValueError("picture too small for the painted index")
    return index_of_luma(data, width)


def extract(rec, k, out):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", rec, "-vf", "select=eq(n\\,%d)" % k,
                    "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "yuv420p", out], check=True)


def probe(args):
    return subprocess.run(["ffprobe", "-v", "error"] + args, check=True, capture_output=True,
                          text=True).stdout


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="what", required=True)
    m = sub.add_parser("make")
    m.add_argument("out")
    m.add_argument("--codec", choices=("h264", "h265"), default="h264")
    m.add_argument("--seconds", type=float, default=60)
    i = sub.add_parser("index")
    i.add_argument("picture")
    i.add_argument("--width", type=int, default=WIDTH)
    i.add_argument("--height", type=int, default=HEIGHT)
    f = sub.add_parser("frame")
    f.add_argument("rec")
    f.add_argument("k", type=int)
    f.add_argument("out")
    k = sub.add_parser("keyframes")
    k.add_argument("rec")
    d = sub.add_parser("duration")
    d.add_argument("rec")
    a = ap.parse_args()
    if a.what == "make":
        make(a.out, a.codec, a.seconds)
    elif a.what == "index":
        print(read_index(a.picture, a.width, a.height))
    elif a.what == "frame":
        extract(a.rec, a.k, a.out)
    elif a.what == "keyframes":
        out = probe(["-select_streams", "v:0", "-skip_frame", "nokey", "-show_entries",
                     "frame=pts_time", "-of", "default=nw=1:nk=1", a.rec])
        sys.stdout.write("".join(line + "\n" for line in out.split() if line))
    else:
        print(probe(["-show_entries", "format=duration", "-of", "default=nw=1:nk=1",
                     a.rec]).strip())


if __name__ == "__main__":
    main()
