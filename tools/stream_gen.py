#!/usr/bin/python3
"""Test streams carrying the side information of the maker's cameras.

Encodes short clips with ffmpeg (libx264 / libx265) and rewrites them the way
a camera would send them: SEI messages of every kind the player reads,
analysis (IVA) overlay lists, scrambled pictures with RSA-wrapped key
material, and pictures coded as 1x2 or 2x2 independent blocks. Each output
comes with what it must equal: the clear stream, the expected values, or the
separately decoded tiles placed side by side.

Access units are written as "AU files": for each access unit a 4-byte
big-endian length, then the Annex-B bytes (4-byte start codes).

Commands (all write into --out, a folder):
  sei       --codec h264|h265       sei.aus: first access unit carries every
                                    SEI kind; expect.json lists the values.
  iva                               iva_sei.aus (SEI lists, H.264) and
                                    iva_stream.aus (analysis-stream frames of
                                    payload code 6, one split in segments);
                                    expect.json.
  scramble  --codec h264|h265 --modulus HEX [--exponent 65537]
                                    clear.aus and scrambled.aus (same frames;
                                    the scrambled one has key material and a
                                    random value in front of each key frame).
  blocks    --rows R --cols C [--codec h264]
                                    blocks.aus (one access unit per picture,
                                    R x C blocks), expect.yuv (ffmpeg decodes
                                    of the separate tiles placed side by side,
                                    yuv420p), info.json (sizes, frame count).

Values that must match the devices' scrambler: SCRAMBLE_TAG and
ZERO_NIBBLE_PATTERN below.
"""

import argparse
import hashlib
import json
import os
import random
import struct
import subprocess
import sys
import tempfile

from cryptography.hazmat.primitives.asymmetric import padding, rsa

SCRAMBLE_TAG = b"TQScrm"
ZERO_NIBBLE_PATTERN = 0x5
FFMPEG = "/usr/bin/ffmpeg"


# ---------------------------------------------------------------- bitstream

def split_nals(data):
    """Splits an Annex-B stream into NAL units (without start codes)."""
    starts = []
    i = 0
    n = len(data)
    while i + 3 <= n:
        if data[i] == 0 and data[i + 1] == 0 and data[i + 2] == 1:
            starts.append(i + 3)
            i += 3
        else:
            i += 1
    nals = []
    for k, s in enumerate(starts):
        e = starts[k + 1] - 3 if k + 1 < len(starts) else n
        nal = data[s:e]
        while nal.endswith(b"\x00"):
            nal = nal[:-1]
        nals.append(nal)
    return nals


def nal_type(nal, h265):
    return (nal[0] >> 1) & 0x3F if h265 else nal[0] & 0x1F


def access_units(data, h265):
    """Groups NAL units into access units at access-unit delimiters and drops
    the delimiters and the encoder's own SEI units."""
    aud = 35 if h265 else 9
    sei_types = (39, 40) if h265 else (6,)
    units = []
    cur = []
    for nal in split_nals(data):
        t = nal_type(nal, h265)
        if t == aud:
            if cur:
                units.append(cur)
            cur = []
            continue
        if t in sei_types:
            continue
        cur.append(nal)
    if cur:
        units.append(cur)
    return units


def join_nals(nals):
    return b"".join(b"\x00\x00\x00\x01" + n for n in nals)


def is_key(nals, h265):
    for n in nals:
        t = nal_type(n, h265)
        if (h265 and t in (19, 20)) or (not h265 and t == 5):
            return True
    return False


def escape(body):
    """Inserts emulation-prevention bytes: 00 00 followed by 00..03."""
    out = bytearray()
    zeros = 0
    for b in body:
        if zeros >= 2 and b <= 3:
            out.append(3)
            zeros = 0
        out.append(b)
        zeros = zeros + 1 if b == 0 else 0
    return bytes(out)


def size_bytes(n):
    out = bytearray()
    while n >= 255:
        out.append(0xFF)
        n -= 255
    out.append(n)
    return bytes(out)


def sei_nal_header(h265):
    return b"\x4e\x01" if h265 else b"\x06"


def container_sei(subtype, body, h265=False, escaped=True):
    """SEI NAL unit (no start code) of the maker's container, payload type 5."""
    if escaped:
        body = escape(body)
    payload = bytes([subtype]) + body
    return sei_nal_header(h265) + b"\x05" + size_bytes(len(payload)) + payload + b"\x80"


def plain_sei(ptype, body, h265=False, escaped=True):
    if escaped:
        body = escape(body)
    return sei_nal_header(h265) + bytes([ptype]) + size_bytes(len(body)) + body + b"\x80"


def has_start_pattern(b):
    for i in range(len(b) - 2):
        if b[i] == 0 and b[i + 1] == 0 and b[i + 2] <= 3:
            return True
    return len(b) >= 1 and b[-1] == 0


def write_aus(path, aus):
    with open(path, "wb") as f:
        for au in aus:
            f.write(struct.pack(">I", len(au)))
            f.write(au)


# ---------------------------------------------------------------- encoding

def encode(out_path, codec, size, frames, gop, vf=None, src="testsrc2"):
    args = [FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
            "-i", "%s=size=%s:rate=25" % (src, size), "-frames:v", str(frames)]
    if vf:
        args += ["-vf", vf]
    args += ["-pix_fmt", "yuv420p"]
    if codec == "h265":
        args += ["-c:v", "libx265", "-x265-params",
                 "aud=1:bframes=0:open-gop=0:keyint=%d:min-keyint=%d:scenecut=0:"
                 "repeat-headers=1:log-level=error:info=0" % (gop, gop),
                 "-f", "hevc", out_path]
    else:
        args += ["-c:v", "libx264", "-bf", "0", "-g", str(gop), "-keyint_min", str(gop),
                 "-sc_threshold", "0", "-tune", "zerolatency",
                 "-x264-params", "aud=1:repeat-headers=1", "-f", "h264", out_path]
    subprocess.run(args, check=True)
    with open(out_path, "rb") as f:
        return f.read()


def decode_to_yuv(stream_path, codec):
    fmt = "hevc" if codec == "h265" else "h264"
    res = subprocess.run([FFMPEG, "-hide_banner", "-loglevel", "error", "-f", fmt,
                          "-i", stream_path, "-f", "rawvideo", "-pix_fmt", "yuv420p", "-"],
                         check=True, stdout=subprocess.PIPE)
    return res.stdout


# ---------------------------------------------------------------- commands

def cmd_sei(args, tmp):
    h265 = args.codec == "h265"
    clip = encode(os.path.join(tmp, "clip"), args.codec, "160x96", 3, 25)
    aus = access_units(clip, h265)
    pos_text = "Pos 北"
    pos_utf16 = pos_text.encode("utf-16-be")
    sei = []
    expect = {}
    # Container subtypes.
    sei.append(container_sei(19, b"\x01" + struct.pack(">II", 0x01020304, len(pos_utf16)) + pos_utf16, h265))
    expect["position"] = {"value": 0x01020304, "text": [ord(c) for c in pos_text]}
    sei.append(container_sei(20, bytes([3, 0]) + struct.pack(">I", 0x5EED1234), h265, escaped=False))
    expect["rand"] = 0x5EED1234
    sei.append(container_sei(25, struct.pack(">h", -321), h265, escaped=False))
    expect["voice"] = -321
    targets = iva_target_list([4, 0], header2=7, show_ms=200)
    sei.append(container_sei(32, targets, h265))
    rules = iva_rule_list(1, show_ms=400)
    sei.append(container_sei(33, rules, h265))
    expect["iva"] = {"targets": 2, "attlen": 4, "rules": 1}
    keym = bytes((i * 7 + 1) & 0xFF or 1 for i in range(128))
    sei.append(container_sei(36, keym, h265, escaped=False))
    expect["keym_len"] = len(keym)
    fkeym = bytes(range(1, 61))
    sei.append(container_sei(37, fkeym, h265, escaped=False))
    expect["file_keym_len"] = len(fkeym)
    # Block group of one block with its position (a 1 x 1 layout).
    sei.append(container_sei(35, b"\x01" + struct.pack(">I", 0), h265))
    sei.append(container_sei(34, struct.pack(">I", 77) + bytes([1, 1, 1, 1]), h265))
    expect["block"] = {"seq": 77, "rows": 1, "cols": 1}
    # Plain payload types.
    if h265:
        sei.append(plain_sei(230, bytes([0x52]), h265))
        sei.append(plain_sei(231, struct.pack(">HHH", 5000, 4000, 4500), h265))
    else:
        sei.append(plain_sei(33, bytes([0x52]), h265))
        sei.append(plain_sei(34, struct.pack(">HHH", 5000, 4000, 4500), h265))
        sei.append(plain_sei(25, b"debug-data\x00\x00\x03\x01", h265, escaped=False))
        sei.append(plain_sei(26, bytes(range(0x40, 0x60)), h265))
        expect["watermark"] = list(range(0x40, 0x60))
    expect["ucode"] = {"mode": 2, "flag": 1, "level": 2}
    expect["fisheye"] = [5000, 4000, 4500]
    out = [join_nals(sei + aus[0])] + [join_nals(a) for a in aus[1:]]
    write_aus(os.path.join(args.out, "sei.aus"), out)
    with open(os.path.join(args.out, "expect.json"), "w") as f:
        json.dump(expect, f)


def iva_target(att_len, seed):
    fixed = struct.pack(">II4H5I", 0x11 + seed, 0x22, 1, 2, 3, 4, 5, 6, 7, att_len, 9)
    return fixed + bytes([0xA0 + seed]) * att_len


def iva_target_list(att_lens, header2=7, show_ms=200):
    body = b"".join(iva_target(a, i) for i, a in enumerate(att_lens))
    return struct.pack(">IIHH", 1, header2, len(att_lens), show_ms) + body


def iva_rule_list(count, show_ms=400):
    rules = b""
    for r in range(count):
        rule = struct.pack(">4I", 1, 2, 3, 4)
        for p in range(16):
            rule += struct.pack(">HH", 0x0102 + p, 0x0304 + p)
        rule += struct.pack(">7I", *range(7))
        rules += rule
    return struct.pack(">IIHH", 1, 7, count, show_ms) + rules


def iva_stream_frame(kind, payload, split=0):
    if not split or split >= len(payload):
        return bytes([kind]) + struct.pack(">H", len(payload)) + payload
    a, b = payload[:split], payload[split:]
    return bytes([kind]) + struct.pack(">H", len(a)) + a + b"\xee" + struct.pack(">H", len(b)) + b


def cmd_iva(args, tmp):
    clip = encode(os.path.join(tmp, "clip"), "h264", "160x96", 2, 25)
    aus = access_units(clip, False)
    targets = iva_target_list([4, 0, 12])
    rules = iva_rule_list(2)
    first = [container_sei(32, targets), container_sei(33, rules)] + aus[0]
    write_aus(os.path.join(args.out, "iva_sei.aus"),
              [join_nals(first)] + [join_nals(a) for a in aus[1:]])
    head = struct.pack(">9I", *range(1, 10))
    block = struct.pack(">252I", *range(252))
    frames = [iva_stream_frame(0, head + struct.pack(">2I", 0xCAFEBABE, 0x01020304)),
              iva_stream_frame(1, block, split=500)]
    write_aus(os.path.join(args.out, "iva_stream.aus"), frames)
    with open(os.path.join(args.out, "expect.json"), "w") as f:
        json.dump({"targets": 3, "attlen": 16, "rules": 2, "type0_words": [0xCAFEBABE, 0x01020304],
                   "type1_last": 251}, f)


def key_byte(key4, rand):
    digest = hashlib.md5(key4 + struct.pack(">I", rand) + SCRAMBLE_TAG).digest()
    total = sum(struct.unpack(">4I", digest)) & 0xFFFFFFFF
    kb = total & 0xFF
    if kb & 0x0F == 0:
        kb = (kb & 0xF0) | ZERO_NIBBLE_PATTERN
    return kb


def scramble_au(au, key, h265, key_frame):
    """XORs everything from 16 bytes after the first picture slice's header,
    then escapes the result so that it holds no start code."""
    want = (0x26 if key_frame else 0x02) if h265 else (5 if key_frame else 1)
    for i in range(len(au) - 3):
        if au[i] == 0 and au[i + 1] == 0 and au[i + 2] == 1:
            h = au[i + 3]
            if (h265 and h & 0x7E == want) or (not h265 and h & 0x0F == want):
                s = i + 3 + 16
                if s >= len(au):
                    return au
                region = escape(bytes(b ^ key for b in au[s:]))
                if region.endswith(b"\x00\x00"):
                    region += b"\x03"
                return au[:s] + region
    raise ValueError("no picture slice in access unit")


def rsa_wrap(pub, material):
    """Encrypts until neither the ciphertext holds a start-code pattern: the
    key material travels in SEI as received."""
    for _ in range(1000):
        ct = pub.encrypt(material, padding.PKCS1v15())
        if not has_start_pattern(ct):
            return ct
    raise RuntimeError("no clean ciphertext")


def clean_rand(rng):
    while True:
        v = rng.getrandbits(32)
        if not has_start_pattern(struct.pack(">I", v)) and struct.pack(">I", v)[0] != 0:
            return v


def cmd_scramble(args, tmp):
    h265 = args.codec == "h265"
    pub = rsa.RSAPublicNumbers(args.exponent, int(args.modulus, 16)).public_key()
    clip = encode(os.path.join(tmp, "clip"), args.codec, "320x192", 20, 5)
    aus = access_units(clip, h265)
    if h265:
        # Without leading pictures an IDR_N_LP picture is coded exactly as an
        # IDR_W_RADL one; cameras send the latter, so relabel it.
        aus = [[bytes([0x26]) + n[1:] if nal_type(n, True) == 20 else n for n in a] for a in aus]
    rng = random.Random(11)
    material = bytes(rng.getrandbits(8) for _ in range(16))
    keym = rsa_wrap(pub, material)
    clear = []
    scrambled = []
    rand = clean_rand(rng)
    gop = 0
    for nals in aus:
        au = join_nals(nals)
        key_frame = is_key(nals, h265)
        if key_frame:
            # Every other group of pictures gets a new random value, same key
            # material: only the key context changes.
            if gop % 2 == 1:
                rand = clean_rand(rng)
            gop += 1
            sei = join_nals([container_sei(36, keym, h265, escaped=False),
                             container_sei(20, bytes([3, 0]) + struct.pack(">I", rand), h265,
                                           escaped=False)])
        else:
            sei = b""
        clear.append(sei + au)
        scrambled.append(sei + scramble_au(au, key_byte(material[:4], rand), h265, key_frame))
    write_aus(os.path.join(args.out, "clear.aus"), clear)
    write_aus(os.path.join(args.out, "scrambled.aus"), scrambled)


def cmd_blocks(args, tmp):
    rows, cols = args.rows, args.cols
    tw, th = 128, 96
    frames = 8
    h265 = args.codec == "h265"
    tiles = []
    expect_tiles = []
    for r in range(rows):
        for c in range(cols):
            path = os.path.join(tmp, "tile_%d_%d" % (r, c))
            data = encode(path, args.codec, "%dx%d" % (tw * cols, th * rows), frames, 4,
                          vf="crop=%d:%d:%d:%d" % (tw, th, c * tw, r * th))
            tiles.append(access_units(data, h265))
            expect_tiles.append(decode_to_yuv(path, args.codec))
    out = []
    for k in range(frames):
        blocks = []
        for i, t in enumerate(tiles):
            r, c = divmod(i, cols)
            pos = container_sei(34, struct.pack(">I", k) + bytes([rows, cols, r + 1, c + 1]), h265)
            blocks.append(join_nals([pos] + t[k]))
        lengths = [len(b) for b in blocks]
        group = join_nals([container_sei(35, bytes([len(blocks)]) +
                                         b"".join(struct.pack(">I", x) for x in lengths), h265)])
        out.append(group + b"".join(blocks))
    write_aus(os.path.join(args.out, "blocks.aus"), out)
    # Place the separate decodes side by side, plane by plane.
    w, h = tw * cols, th * rows
    fsz = tw * th * 3 // 2
    with open(os.path.join(args.out, "expect.yuv"), "wb") as f:
        for k in range(frames):
            y = bytearray(w * h)
            u = bytearray(w * h // 4)
            v = bytearray(w * h // 4)
            for i, data in enumerate(expect_tiles):
                r, c = divmod(i, cols)
                tile = data[k * fsz:(k + 1) * fsz]
                for yy in range(th):
                    o = (r * th + yy) * w + c * tw
                    y[o:o + tw] = tile[yy * tw:(yy + 1) * tw]
                cw, ch = tw // 2, th // 2
                for p, plane in ((0, u), (1, v)):
                    base = tw * th + p * cw * ch
                    for yy in range(ch):
                        o = (r * ch + yy) * (w // 2) + c * cw
                        plane[o:o + cw] = tile[base + yy * cw:base + (yy + 1) * cw]
            f.write(y + u + v)
    with open(os.path.join(args.out, "info.json"), "w") as f:
        json.dump({"width": w, "height": h, "block_width": tw, "block_height": th,
                   "frames": frames, "rows": rows, "cols": cols}, f)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = ap.add_subparsers(dest="cmd", required=True)
    p = sub.add_parser("sei")
    p.add_argument("--codec", choices=["h264", "h265"], default="h264")
    sub.add_parser("iva")
    p = sub.add_parser("scramble")
    p.add_argument("--codec", choices=["h264", "h265"], default="h264")
    p.add_argument("--modulus", required=True)
    p.add_argument("--exponent", type=int, default=65537)
    p = sub.add_parser("blocks")
    p.add_argument("--rows", type=int, default=1)
    p.add_argument("--cols", type=int, default=2)
    p.add_argument("--codec", choices=["h264", "h265"], default="h264")
    for sp in sub.choices.values():
        sp.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        {"sei": cmd_sei, "iva": cmd_iva, "scramble": cmd_scramble,
         "blocks": cmd_blocks}[args.cmd](args, tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
