#!/usr/bin/python3
"""Writes ZQRD record files for the player's tests.

Takes an H.264 or H.265 elementary stream (Annex B, as ffmpeg writes it with
-f h264 / -f hevc) and optionally A-law (raw, 8000 Hz) or ADTS AAC audio, and
lays them out as a ZQRD recording: the 144-byte header with its magic, the
main index at 0x4000, one 256 MiB sub data block per main index entry (written
sparse), the sub index items with packed local times, and GOP blocks holding
packets of at most --max-packet data bytes.

A manifest (--manifest) lists what was written, one line each:
  FPS <n>
  GOP <index> <block> <item> <second offset> <first frame> <frames>
  V <frame> <gop> <seq> <size> <md5> <key 0|1> <marked 0|1>
  A <index> <size> <md5>
  TOTAL <seconds>
Lines V and A come in file order.

Damage switches (GOP numbers count from 1 over the whole file):
  --bad-reserved G      stBlockInfo reserved word wrong in GOP G
  --bad-gop-head G      first packet head word wrong in GOP G
  --bad-packet-head G   second packet head word wrong in GOP G
  --bad-tail G          first packet's tail flag wrong in GOP G
  --over-capacity G     block length one byte over the capacity in GOP G
  --exact-capacity G    block length padded to exactly the capacity in GOP G
  --main-count V        main index count value written as V
  --sub-count B:V       sub index count value of block B written as V
  --equal-times         last sub index item carries the begin time
  --zero-fps            frame-rate field 0 in every packet
  --cut N               file cut to N bytes (negative: N bytes taken off the end)
"""

import argparse
import datetime
import hashlib
import os
import struct
import sys

MAGIC = 0x1367
MAIN_INFO = 0x4000
MAIN_INDEX = 0x4010
SUB_BLOCK = 0x14000
SUB_BLOCK_SIZE = 0x10000000
UNIT = 16384
RESERVED = 0x2006
PACKET_HEAD = 0x1357
PACKET_TAIL = 0x1358

H264_MARKER = b"\x00\x00\x00\x01\x06\x21\x01\x00\x80"
H265_MARKER = b"\x00\x00\x00\x01\x4e\x01\xe6\x01\x00\x80"


def start_codes(data):
    """Offsets of every start code (the offset of its first zero) and of the NAL after it."""
    out = []
    i = 0
    n = len(data)
    while i + 3 <= n:
        if data[i] == 0 and data[i + 1] == 0 and data[i + 2] == 1:
            sc = i - 1 if i > 0 and data[i - 1] == 0 else i
            out.append((sc, i + 3))
            i += 3
        else:
            i += 1
    return out


def split_access_units(data, hevc):
    """Access units as (bytes, key) in stream order."""
    codes = start_codes(data)
    units = []
    cur_start = None
    cur_vcl = False
    cur_key = False
    for idx, (sc, nal) in enumerate(codes):
        if nal >= len(data):
            break
        b0 = data[nal]
        if hevc:
            t = (b0 >> 1) & 0x3F
            vcl = t < 32
            first = vcl and nal + 2 < len(data) and (data[nal + 2] & 0x80) != 0
            starts = t in (32, 33, 34, 35, 39) or first
            key = 16 <= t <= 21
        else:
            t = b0 & 0x1F
            vcl = 1 <= t <= 5
            first = vcl and nal + 1 < len(data) and (data[nal + 1] & 0x80) != 0
            starts = t in (6, 7, 8, 9) or first
            key = t == 5
        if cur_start is None:
            cur_start, cur_vcl, cur_key = sc, False, False
        elif cur_vcl and starts:
            units.append((data[cur_start:sc], cur_key))
            cur_start, cur_vcl, cur_key = sc, False, False
        cur_vcl = cur_vcl or vcl
        cur_key = cur_key or key
    if cur_start is not None:
        units.append((data[cur_start:], cur_key))
    return units


def split_adts(data):
    frames = []
    i = 0
    while i + 7 <= len(data):
        if data[i] != 0xFF or (data[i + 1] & 0xF0) != 0xF0:
            break
        length = ((data[i + 3] & 3) << 11) | (data[i + 4] << 3) | (data[i + 5] >> 5)
        if length < 7 or i + length > len(data):
            break
        frames.append(data[i:i + length])
        i += length
    return frames


def adts_rate(frame):
    rates = [96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000]
    idx = (frame[2] >> 2) & 0xF
    return rates[idx] if idx < len(rates) else 8000


def packed_time(t):
    return (t.year & 0xFFF) | (t.month << 12) | (t.day << 16) | (t.hour << 21) | (t.minute << 26) | (t.second << 32)


def packet(flags, codec, seq, data, head=PACKET_HEAD, tail=PACKET_TAIL):
    return (struct.pack("<I", head) + b"\x00" * 8 + struct.pack("<I", flags) + bytes([0, codec & 7]) +
            struct.pack("<HI", len(data), seq) + data + struct.pack("<I", tail))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--video", required=True)
    ap.add_argument("--codec", choices=["h264", "h265"], default="h264")
    ap.add_argument("--fps", type=int, default=25)
    ap.add_argument("--audio")
    ap.add_argument("--audio-kind", choices=["alaw", "adts"], default="alaw")
    ap.add_argument("--audio-codec", type=int, help="codec code written in audio packets")
    ap.add_argument("--out", required=True)
    ap.add_argument("--manifest")
    ap.add_argument("--begin", default="2024-03-10 08:00:00", help="local time of the first GOP")
    ap.add_argument("--gops-per-block", type=int, default=1000)
    ap.add_argument("--seq-start", type=int, default=0)
    ap.add_argument("--max-packet", type=int, default=1400)
    ap.add_argument("--marker-sei", type=int, default=0, help="every Nth non-key frame carries the refresh marker")
    ap.add_argument("--bad-reserved", type=int, action="append", default=[])
    ap.add_argument("--bad-gop-head", type=int, action="append", default=[])
    ap.add_argument("--bad-packet-head", type=int, action="append", default=[])
    ap.add_argument("--bad-tail", type=int, action="append", default=[])
    ap.add_argument("--over-capacity", type=int, action="append", default=[])
    ap.add_argument("--exact-capacity", type=int, action="append", default=[])
    ap.add_argument("--main-count", type=int)
    ap.add_argument("--sub-count", action="append", default=[])
    ap.add_argument("--equal-times", action="store_true")
    ap.add_argument("--zero-fps", action="store_true")
    ap.add_argument("--cut", type=int)
    a = ap.parse_args()

    hevc = a.codec == "h265"
    with open(a.video, "rb") as f:
        units = split_access_units(f.read(), hevc)
    if not units or not units[0][1]:
        sys.exit("the video must start with a key frame")
    marker = H265_MARKER if hevc else H264_MARKER
    video_codec = 1 if hevc else 6
    fps = a.fps
    fps_field = 0 if a.zero_fps else fps

    audio_frames = []  # (bytes, duration seconds)
    if a.audio:
        with open(a.audio, "rb") as f:
            raw = f.read()
        if a.audio_kind == "alaw":
            audio_frames = [(raw[i:i + 320], 320 / 8000.0) for i in range(0, len(raw) - 319, 320)]
            audio_codec = 0
        else:
            audio_frames = [(fr, 1024.0 / adts_rate(fr)) for fr in split_adts(raw)]
            audio_codec = 6
        if a.audio_codec is not None:
            audio_codec = a.audio_codec

    # GOPs of (frame index, bytes, key, marked).
    gops = []
    nonkey = 0
    for i, (au, key) in enumerate(units):
        marked = False
        if not key:
            nonkey += 1
            if a.marker_sei and nonkey % a.marker_sei == 0:
                au = marker + au
                marked = True
        if key:
            gops.append([])
        gops[-1].append((i, au, key, marked))

    begin = datetime.datetime.strptime(a.begin, "%Y-%m-%d %H:%M:%S")
    manifest = ["FPS %d" % fps]
    audio_pos = 0
    audio_time = 0.0
    audio_seq = 0
    gop_blobs = []  # (block no, item no, second offset, block bytes (without padding), gop no)
    for g, frames in enumerate(gops, start=1):
        first = frames[0][0]
        offset = first // fps
        body = b""
        packets_in_gop = 0
        for (i, au, key, marked) in frames:
            seq = (a.seq_start + i) & 0xFFFFFFFF
            chunks = [au[k:k + a.max_packet] for k in range(0, len(au), a.max_packet)] or [b""]
            for c, chunk in enumerate(chunks):
                flags = (0 if key else 1) << 2 | fps_field << 8
                if c == 0:
                    flags |= 2
                if c == len(chunks) - 1:
                    flags |= 0x80
                head = PACKET_HEAD
                tail = PACKET_TAIL
                if packets_in_gop == 0 and g in a.bad_gop_head:
                    head = 0xBAD1
                if packets_in_gop == 1 and g in a.bad_packet_head:
                    head = 0xBAD2
                if packets_in_gop == 0 and g in a.bad_tail:
                    tail = 0xBAD3
                body += packet(flags, video_codec, seq, chunk, head, tail)
                packets_in_gop += 1
            manifest.append("V %d %d %d %d %s %d %d" % (i, g, seq, len(au), hashlib.md5(au).hexdigest(),
                                                       1 if key else 0, 1 if marked else 0))
            # Audio that starts before the next video frame follows this frame.
            while audio_pos < len(audio_frames) and audio_time < (i + 1) / fps:
                data, dur = audio_frames[audio_pos]
                flags = 1 | 2 | 0x80 | fps_field << 8
                body += packet(flags, audio_codec, audio_seq, data)
                manifest.append("A %d %d %s" % (audio_pos, len(data), hashlib.md5(data).hexdigest()))
                audio_pos += 1
                audio_seq += 1
                audio_time += dur
        block_no = (g - 1) // a.gops_per_block + 1
        item_no = (g - 1) % a.gops_per_block + 1
        gop_blobs.append((block_no, item_no, offset, body, g))
        manifest.append("GOP %d %d %d %d %d %d" % (g, block_no, item_no, offset, first, len(frames)))

    blocks = {}
    for blob in gop_blobs:
        blocks.setdefault(blob[0], []).append(blob)
    last_offset = gop_blobs[-1][2]

    with open(a.out, "wb") as f:
        f.write(struct.pack("<I", MAGIC) + b"\x00" * 140)
        main_value = a.main_count if a.main_count is not None else len(blocks) + 1
        f.seek(MAIN_INFO)
        f.write(struct.pack("<IIII", main_value, 0, 0, 0))
        for b in sorted(blocks):
            t = begin + datetime.timedelta(seconds=blocks[b][0][2])
            f.seek(MAIN_INDEX + (b - 1) * 8)
            f.write(struct.pack("<Q", packed_time(t)))
        end = 0
        for b in sorted(blocks):
            items = blocks[b]
            base = SUB_BLOCK + (b - 1) * SUB_BLOCK_SIZE
            sub_value = len(items) + 1
            for spec in a.sub_count:
                sb, sv = spec.split(":")
                if int(sb) == b:
                    sub_value = int(sv)
            f.seek(base)
            f.write(struct.pack("<IIII", 0, sub_value, 0, 0))
            unit = (16 + len(items) * 16 + UNIT - 1) // UNIT
            for (_, item_no, offset, body, g) in items:
                length = 8 + len(body) + 4
                cap_units = (length + UNIT - 1) // UNIT
                block_len = length
                if g in a.exact_capacity:
                    block_len = cap_units * UNIT
                if g in a.over_capacity:
                    block_len = cap_units * UNIT + 1
                reserved = 0xBAD0 if g in a.bad_reserved else RESERVED
                t = begin + datetime.timedelta(seconds=offset)
                if a.equal_times and g == gop_blobs[-1][4]:
                    t = begin
                value = packed_time(t) | cap_units << 40 | unit << 50
                f.seek(base + 16 + (item_no - 1) * 16)
                f.write(struct.pack("<QQ", value, 0))
                f.seek(base + unit * UNIT)
                f.write(struct.pack("<II", reserved, block_len) + body + b"\x00" * 4)
                end = max(end, f.tell())
                unit += cap_units
        f.truncate(end)
    if a.cut is not None:
        size = os.path.getsize(a.out)
        with open(a.out, "r+b") as f:
            f.truncate(a.cut if a.cut >= 0 else max(0, size + a.cut))

    manifest.append("TOTAL %d" % (0 if a.equal_times else last_offset))
    if a.manifest:
        with open(a.manifest, "w") as f:
            f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
