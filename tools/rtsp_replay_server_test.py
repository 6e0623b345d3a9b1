#!/usr/bin/python3
"""Self-test of the replay server's recording mode (rtsp_replay_server.py
--file REC --base UTC): every RTP packet of the video carries the
recording's own second, base + position, in the 0xABAC header extension the
player reads positions from, from the key frame a PLAY's Range leads to,
counted in the recording's seconds under a Scale, and going on across a
PAUSE and its resume. A small RTSP client over TCP reads the packets; no
check depends on how fast they come."""

import os
import re
import socket
import struct
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BASE = 1699956000  # 2023-11-14 10:00:00 UTC
SECONDS = 14


def clock(second):
    return "clock=" + time.strftime("%Y%m%dT%H%M%SZ", time.gmtime(BASE + second)) + "-"


class Client:
    """One RTSP session on /replay, its video interleaved on channel 0."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.url = "rtsp://127.0.0.1:%d/replay" % port
        self.buf = b""
        self.cseq = 0
        self.session = None
        sdp = self.request("DESCRIBE", self.url, {"Accept": "application/sdp"})[0]
        control = re.search(r"a=control:(\S+)", sdp.split("m=video", 1)[1]).group(1)
        setup = control if control.startswith("rtsp:") else self.url + "/" + control
        reply = self.request("SETUP", setup, {"Transport": "RTP/AVP/TCP;unicast;interleaved=0-1"})[0]
        self.session = re.search(r"(?im)^Session:\s*([^;\r\n]+)", reply).group(1)

    def close(self):
        self.sock.close()

    def _more(self):
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("the server closed the connection")
        self.buf += data

    def _next(self):
        """("rtp", channel, packet) or ("reply", text)."""
        while True:
            if self.buf[:1] == b"$" and len(self.buf) >= 4:
                size = int.from_bytes(self.buf[2:4], "big")
                if len(self.buf) >= 4 + size:
                    frame, self.buf = self.buf[:4 + size], self.buf[4 + size:]
                    return "rtp", frame[1], frame[4:]
            elif self.buf[:1] not in (b"", b"$") and b"\r\n\r\n" in self.buf:
                end = self.buf.index(b"\r\n\r\n") + 4
                length = re.search(rb"(?im)^content-length:\s*(\d+)", self.buf[:end])
                total = end + (int(length.group(1)) if length else 0)
                if len(self.buf) >= total:
                    text, self.buf = self.buf[:total].decode("latin-1"), self.buf[total:]
                    return "reply", text
            self._more()

    def request(self, method, url=None, headers=None):
        """The reply's text and the video packets that came before it."""
        self.cseq += 1
        lines = ["%s %s RTSP/1.0" % (method, url or self.url), "CSeq: %d" % self.cseq]
        if self.session:
            lines.append("Session: %s" % self.session)
        lines += ["%s: %s" % item for item in (headers or {}).items()]
        self.sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
        packets = []
        while True:
            kind, *rest = self._next()
            if kind == "reply":
                if not rest[0].startswith("RTSP/1.0 200"):
                    raise AssertionError("%s answered %s" % (method, rest[0].splitlines()[0]))
                return rest[0], packets
            if rest[0] == 0:
                packets.append(rest[1])

    def packets(self, until):
        """Video packets as they come, until `until(packet)` holds for one."""
        out = []
        while not out or not until(out[-1]):
            kind, *rest = self._next()
            if kind == "rtp" and rest[0] == 0:
                out.append(rest[1])
        return out


def play_second(packet):
    """The recording's second a packet carries; None without the extension."""
    if not packet[0] & 0x10:
        return None
    head = 12 + 4 * (packet[0] & 0x0F)
    profile, words = struct.unpack(">HH", packet[head:head + 4])
    if profile != 0xABAC or words < 1:
        return None
    return struct.unpack(">I", packet[head + 4:head + 8])[0] - BASE


def rtp_time(packet):
    return struct.unpack(">I", packet[4:8])[0]


class ReplayFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        rec = os.path.join(cls.tmp.name, "rec.mp4")
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "playback_fixture.py"), "make", rec,
                        "--seconds", str(SECONDS)], check=True)
        cls.server = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "rtsp_replay_server.py"), "--file", rec,
             "--base", str(BASE)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        cls.port = int(cls.server.stdout.readline().split()[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.stdin.close()
        try:
            cls.server.wait(5)
        except subprocess.TimeoutExpired:
            cls.server.kill()
            cls.server.wait()
        cls.server.stdout.close()
        cls.tmp.cleanup()

    def setUp(self):
        self.client = Client(self.port)
        self.addCleanup(self.client.close)

    def play(self, headers, until_second):
        """The packets of a PLAY, from the first of its position (its reply's
        RTP-Info names it: packets of the old one may come before) until one
        carries `until_second` or later."""
        reply, packets = self.client.request("PLAY", headers=headers)
        first = int(re.search(r"(?im)^RTP-Info:.*?seq=(\d+)", reply).group(1))
        sequence = [struct.unpack(">H", p[2:4])[0] for p in packets]
        packets = packets[sequence.index(first):] if first in sequence else []
        if not packets or (play_second(packets[-1]) or 0) < until_second:
            packets += self.client.packets(lambda p: (play_second(p) or 0) >= until_second)
        return packets

    def assertStamped(self, packets):
        seconds = [play_second(p) for p in packets]
        self.assertNotIn(None, seconds)
        self.assertEqual(seconds, sorted(seconds))
        return seconds

    def test_a_range_plays_from_its_key_frame_on_in_the_recordings_seconds(self):
        seconds = self.assertStamped(self.play({"Range": clock(11)}, 11))
        self.assertEqual(seconds[0], 10)
        self.assertEqual(sorted(set(seconds)), [10, 11])

    def test_a_resume_goes_on_from_the_second_it_stood_at(self):
        # Resumed with no Range, and with the Range of the whole second last
        # shown (as a client asks to go on): no seek back to the key frame.
        stood = max(self.assertStamped(self.play({"Range": clock(5)}, 5)))
        for ranged in (False, True):
            with self.subTest(ranged=ranged):
                paused = self.client.request("PAUSE")[1]
                stood = max([stood] + self.assertStamped(paused))
                seconds = self.assertStamped(self.play({"Range": clock(stood)} if ranged else {},
                                                       stood))
                self.assertIn(seconds[0], (stood, stood + 1))
                stood = seconds[-1]

    def test_a_scale_counts_the_recordings_seconds(self):
        # 2X: the recording's seconds run twice as fast as the RTP clock.
        packets = self.play({"Range": clock(6), "Scale": "2.0"}, 9)
        seconds = self.assertStamped(packets)
        self.assertEqual(seconds[0], 6)
        for p, s in zip(packets, seconds):
            media = 2 * ((rtp_time(p) - rtp_time(packets[0])) & 0xFFFFFFFF) / 90000.0
            self.assertLessEqual(abs(s - 6 - media), 1.0, (s, media))
        # 8X with key frames only: only their seconds.
        seconds = self.assertStamped(self.play({"Range": clock(4), "Scale": "208"}, 12))
        self.assertEqual(sorted(set(seconds)), [4, 6, 8, 10, 12])


if __name__ == "__main__":
    unittest.main()
