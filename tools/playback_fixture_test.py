#!/usr/bin/python3
"""Self-test of the playback recordings (playback_fixture.py): key frames
every 2 s, the length asked for, and every picture's painted index read back
from ffmpeg's decoding of it, raw or as PNG, in both codecs and containers."""

import os
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "playback_fixture.py")


def run(*args):
    return subprocess.run(["/usr/bin/python3", TOOL] + list(args), check=True,
                          capture_output=True, text=True).stdout


class FixtureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.recs = {}
        for codec, ext in (("h264", "mp4"), ("h265", "mp4"), ("h264", "ts")):
            path = os.path.join(cls.tmp.name, "rec_%s.%s" % (codec, ext))
            run("make", path, "--codec", codec, "--seconds", "6")
            cls.recs[(codec, ext)] = path

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_key_frames_every_two_seconds_for_the_length_asked(self):
        for key, path in self.recs.items():
            with self.subTest(key):
                times = [round(float(t), 2) for t in run("keyframes", path).split()]
                offset = times[0]  # a transport stream starts past 0
                self.assertEqual([t - offset for t in times], [0.0, 2.0, 4.0])
                self.assertAlmostEqual(float(run("duration", path)), 6.0, delta=0.1)

    def test_each_picture_reads_back_its_index(self):
        raw = os.path.join(self.tmp.name, "frame.yuv")
        png = os.path.join(self.tmp.name, "frame.png")
        for key, path in self.recs.items():
            for k in (0, 1, 77, 149):
                with self.subTest(key=key, k=k):
                    run("frame", path, str(k), raw)
                    self.assertEqual(os.path.getsize(raw), 640 * 360 * 3 // 2)
                    self.assertEqual(int(run("index", raw)), k)
                    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt",
                                    "yuv420p", "-s", "640x360", "-i", raw, png], check=True)
                    self.assertEqual(int(run("index", png)), k)


if __name__ == "__main__":
    unittest.main()
