#!/usr/bin/env python3
"""Writes the snapshot's shutter sound, data/sounds/shutter.pcm.

The clip is made here, from nothing but this script: two short clicks
(the shutter opening and closing, 55 ms apart), each a burst of
decaying noise over a quickly falling low tone, 0.14 s in all. The
samples are signed 16-bit little-endian, mono, 44100 Hz, with no header:
what the app's shutter player (app/files/zq_shutter_sound.h) reads.

    python3 tools/make_shutter_clip.py [OUT]

The noise comes from a fixed linear congruential generator, so the same
file comes out on every run; the committed clip is this script's output.
"""

import math
import struct
import sys

RATE = 44100
LENGTH = 0.14  # seconds
CLICKS = ((0.0, 1.0), (0.055, 0.7))  # start in seconds, loudness


def noise():
    state = 0x2545F491
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state / 0x3FFFFFFF - 1.0


def clip():
    samples = [0.0] * int(RATE * LENGTH)
    rand = noise()
    for start, loudness in CLICKS:
        first = int(start * RATE)
        for i in range(first, len(samples)):
            t = (i - first) / RATE
            burst = next(rand) * math.exp(-t / 0.004)
            thump = math.sin(2 * math.pi * (900 - 4000 * t) * t) * math.exp(-t / 0.012)
            samples[i] += loudness * (0.55 * burst + 0.45 * thump)
    # Faded out over the last 10 ms so that the end does not click itself.
    fade = int(0.010 * RATE)
    for k in range(fade):
        samples[-1 - k] *= k / fade
    peak = max(abs(s) for s in samples) or 1.0
    return [int(round(s / peak * 0.7 * 32767)) for s in samples]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/sounds/shutter.pcm"
    with open(out, "wb") as f:
        f.write(b"".join(struct.pack("<h", s) for s in clip()))


if __name__ == "__main__":
    main()
