#!/usr/bin/python3
"""Writes the seed corpora of the player fuzzers into corpus/<target>/.

sei: access units with every SEI kind (H.264 and H.265), a multi-block
access unit, analysis-stream frames and a scrambled key frame, each behind
the selector byte the harness reads. rtp and stream: RTP packets of the
payload kinds the depacketiser knows, interleaved frames, pushed frames
with the private header, elementary streams, each as 2-byte-length packets.
"""

import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "..", "..", "stream_gen.py")


def read_aus(path):
    out = []
    with open(path, "rb") as f:
        data = f.read()
    pos = 0
    while pos + 4 <= len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        out.append(data[pos + 4:pos + 4 + n])
        pos += 4 + n
    return out


def packets(*pkts):
    return b"".join(struct.pack(">H", len(p)) + p for p in pkts)


def rtp(pt, seq, ts, payload, marker=True, ext=None):
    b0 = 0x80 | (0x10 if ext is not None else 0)
    head = struct.pack(">BBHII", b0, (0x80 if marker else 0) | pt, seq, ts, 0x1234)
    if ext is not None:
        head += struct.pack(">HH", 0xABAC, len(ext) // 4) + ext
    return head + payload


def write(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        def gen(*args):
            subprocess.run(["/usr/bin/python3", GEN] + list(args) + ["--out", tmp], check=True)
        gen("sei", "--codec", "h264")
        write("sei", "h264_all_kinds", b"\x00" + read_aus(os.path.join(tmp, "sei.aus"))[0])
        gen("sei", "--codec", "h265")
        write("sei", "h265_all_kinds", b"\x01" + read_aus(os.path.join(tmp, "sei.aus"))[0])
        gen("blocks", "--rows", "2", "--cols", "2")
        au = read_aus(os.path.join(tmp, "blocks.aus"))[0]
        write("sei", "blocks_2x2", b"\x00" + au)
        gen("iva")
        for i, f in enumerate(read_aus(os.path.join(tmp, "iva_stream.aus"))):
            write("sei", "iva_stream_%d" % i, b"\x02" + f)
        # Any modulus does for the layout of a scrambled key frame.
        mod = "C" + "5" * 254 + "B"
        gen("scramble", "--modulus", mod)
        scr = read_aus(os.path.join(tmp, "scrambled.aus"))
        write("sei", "scrambled_key", b"\x04" + scr[0])
        write("sei", "scrambled_other", b"\x0c" + scr[1])

    sps = bytes.fromhex("6742c01ee9")
    pps = bytes.fromhex("68ce3880")
    idr = bytes.fromhex("658884210f") + bytes(40)
    stap = b"\x18" + struct.pack(">H", len(sps)) + sps + struct.pack(">H", len(pps)) + pps
    fu = [b"\x7c\x85" + idr[1:20], b"\x7c\x05" + idr[20:30], b"\x7c\x45" + idr[30:]]
    h264 = [rtp(96, 1, 900, stap, False)] + [rtp(96, 2 + i, 900, p, i == 2) for i, p in enumerate(fu)]
    hevc_fu = [b"\x62\x01\x93" + bytes(20), b"\x62\x01\x53" + bytes(10)]
    h265 = [rtp(97, 10 + i, 1800, p, i == 1) for i, p in enumerate(hevc_fu)]
    jpeg_hdr = bytes([0, 0, 0, 0, 1, 50, 8, 8])
    jpeg = [rtp(26, 20, 3000, jpeg_hdr + bytes(30), True)]
    aac = [rtp(96, 30, 1600, struct.pack(">HH", 16, 20 << 3) + bytes(20), True)]
    ext = [rtp(96, 40, 4000, b"\x65" + bytes(10), True, ext=struct.pack(">4H", 1, 2, 3, 4))]
    write("rtp", "h264_stap_fu", b"\x01" + packets(*h264))
    write("rtp", "h265_fu", b"\x01" + packets(*h265))
    write("rtp", "jpeg_aac", b"\x02" + packets(*(jpeg + aac)))
    write("rtp", "no_map", b"\x00" + packets(*(h264 + ext)))
    # The same packets under the older device SDK's profile (selector + 3).
    write("rtp", "older_h264_stap_fu", b"\x04" + packets(*h264))
    write("rtp", "older_h265_fu", b"\x04" + packets(*h265))
    write("rtp", "older_jpeg_aac", b"\x05" + packets(*(jpeg + aac)))
    write("rtp", "older_no_map", b"\x03" + packets(*(h264 + ext)))

    write("stream", "rtp_h264", b"\x01" + packets(*h264))
    inter = [b"$\x00" + struct.pack(">H", len(p)) + p for p in h264]
    write("stream", "interleaved", b"\x01" + packets(*inter))
    rdhd = b"RdHd" + struct.pack("<IiIQ", 3, 0, 0, 40)
    write("stream", "pushed_header", b"\x00" + packets(rdhd, b"\x00\x00\x00\x01" + idr))
    write("stream", "elementary", b"\x00" + packets(b"\x00\x00\x00\x01" + sps, b"\x00\x00\x01" + idr))
    write("stream", "jpeg_ts", b"\x00" + packets(b"\xff\xd8" + bytes(20), b"\x47" + bytes(187)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
