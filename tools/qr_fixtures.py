#!/usr/bin/env python3
"""Test pictures for the QR and bar-code reader.

    qr_fixtures.py OUT_DIR

Writes into OUT_DIR (made when missing) QR codes (python3-qrcode), bar codes
(GNU barcode's SVG, drawn by ImageMagick), a picture of two codes joined
side by side (ImageMagick), a dark picture and a 1920x1080 frame, all
8-bit RGB PNG but one JPEG, and "fixtures.tsv" describing them, one line a
picture:

    name <TAB> symbology <TAB> placement <TAB> text as hex

symbology: qr, ean13, ean8, code128 (read by the scanner) or code39,
code93, codabar, i25 (turned off in the scanner; zbarimg reads them).
placement: centre (the code inside the scanning frame's middle square),
corner (top left, outside it; one of them at a fifth of the light), pair (two QR codes side by side: the text is
the left one's, a line feed and the right one's), dark (a centred QR code
at a fifth of the light).
The text is the code's content as given to the encoder (the bar codes' as
zbar reports them: EAN with its check digit). Ends 0 when every picture was
written, else 1 with the reason on standard error.
"""

import os
import subprocess
import sys
import tempfile

import qrcode

# A device code, a share link, the long and the binary cases and Chinese.
QR_TEXTS = [
    ("qr_device", b"TALVEX-DEV;SN=8A3F0C21B7D4;TYPE=1;PORT=9000"),
    # The sticker on a cloud device: an address, a "?" and its 25-character code.
    ("qr_add_code", b"https://app.talvex.invalid/add?TVX8A3F0C21B7D4QR2WLM9PZK"),
    ("qr_share", b"https://share.talvex.invalid/s?code=q2W9xLr7&exp=20261231"),
    ("qr_chinese", "设备二维码：客厅摄像机，序列号 8A3F0C21".encode("utf-8")),
    ("qr_binary", bytes(range(1, 256))),
    ("qr_long", ("TALVEX-LONG:" + "0123456789abcdefghijklmnopqrstuvwxyz" * 40).encode()),
]
# (name, barcode encoding, text given, text zbar reports, symbology)
BAR_CODES = [
    ("bar_ean13", "ean13", "4006381333931", "4006381333931", "ean13"),
    ("bar_ean8", "ean8", "9638507", "96385074", "ean8"),
    ("bar_code128", "128", "TALVEX-128/Ab9", "TALVEX-128/Ab9", "code128"),
    ("off_code39", "39", "CODE39TEST", "CODE39TEST", "code39"),
    ("off_code93", "93", "CODE93", "CODE93", "code93"),
    # GNU barcode adds their check characters.
    ("off_codabar", "cbr", "A12345B", "A123450B", "codabar"),
    ("off_i25", "i25", "12345678", "0123456784", "i25"),
]
CANVAS = (640, 480)


def run(*argv):
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def qr_pgm(data, path, box=4):
    """A QR symbol as a plain PGM file (black modules, four-module quiet zone)."""
    code = qrcode.QRCode(border=4, box_size=1, error_correction=qrcode.constants.ERROR_CORRECT_M)
    code.add_data(data)
    code.make(fit=True)
    matrix = code.get_matrix()
    side = len(matrix) * box
    with open(path, "w", encoding="ascii") as out:
        out.write("P2\n%d %d\n255\n" % (side, side))
        for row in matrix:
            line = " ".join("0" if dark else "255" for dark in row for _ in range(box))
            for _ in range(box):
                out.write(line + "\n")
    return side


def bar_png(encoding, text, path, work):
    svg = os.path.join(work, os.path.basename(path) + ".svg")
    # -c: no optional check character, so Code 39 reads back as given.
    extra = ["-c"] if encoding == "39" else []
    run("barcode", "-b", text, "-e", encoding, "-S", *extra, "-o", svg)
    run("convert", "-density", "150", svg, "-background", "white", "-flatten", "PNG24:" + path)


def place(src, dst, gravity="center", size=CANVAS, extra=()):
    """src on a white canvas of `size`, at `gravity`, as 8-bit RGB."""
    if ":" not in dst:
        dst = "PNG24:" + dst
    run("convert", src, "-background", "white", "-gravity", gravity, "-extent",
        "%dx%d" % size, *extra, "-depth", "8", dst)


def picture_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         capture_output=True, text=True).stdout
    return tuple(int(v) for v in out.split())


def canvas_for(width, height=None):
    """At least CANVAS, and large enough that a centred code of width x height
    pixels (a square one when no height) lies inside the middle half of
    either direction."""
    height = width if height is None else height
    return (max(CANVAS[0], 2 * width + 40), max(CANVAS[1], 2 * height + 40))


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    rows = []
    with tempfile.TemporaryDirectory() as work:
        sides = {}

        def qr_source(name, data, box=4):
            path = os.path.join(work, name + ".pgm")
            sides[path] = qr_pgm(data, path, box)
            return path

        for name, data in QR_TEXTS:
            source = qr_source(name, data, 2 if name == "qr_long" else 4)
            place(source, os.path.join(out_dir, name + ".png"), size=canvas_for(sides[source]))
            rows.append((name + ".png", "qr", "centre", data))
        # The album reads JPEG too.
        device = qr_source("jpeg", QR_TEXTS[0][1])
        place(device, "JPG:" + os.path.join(out_dir, "qr_photo.jpg"), extra=("-quality", "90"))
        rows.append(("qr_photo.jpg", "qr", "centre", QR_TEXTS[0][1]))

        for name, encoding, given, reported, symbology in BAR_CODES:
            bar = os.path.join(work, name + ".png")
            bar_png(encoding, given, bar, work)
            place(bar, os.path.join(out_dir, name + ".png"), size=canvas_for(*picture_size(bar)))
            rows.append((name + ".png", symbology, "centre", reported.encode()))

        corner_text = b"TALVEX-CORNER;outside the scanning frame"
        place(qr_source("corner", corner_text, 3), os.path.join(out_dir, "qr_corner.png"),
              gravity="northwest", extra=("-gravity", "northwest"))
        rows.append(("qr_corner.png", "qr", "corner", corner_text))

        left, right = b"TALVEX-PAIR;left", b"TALVEX-PAIR;right"
        joined = os.path.join(work, "pair.png")
        run("convert", qr_source("left", left), qr_source("right", right), "+append", joined)
        place(joined, os.path.join(out_dir, "qr_pair.png"), size=(800, 480))
        rows.append(("qr_pair.png", "qr", "pair", left + b"\n" + right))

        dark_text = b"TALVEX-DARK;a dim room"
        place(qr_source("dark", dark_text), os.path.join(out_dir, "qr_dark.png"),
              extra=("-evaluate", "multiply", "0.2"))
        rows.append(("qr_dark.png", "qr", "dark", dark_text))

        # A dim room with a code off to the side: too dark, and nothing to read
        # inside the scanning frame.
        dark_corner_text = b"TALVEX-DARK-CORNER;outside the scanning frame"
        place(qr_source("dark_corner", dark_corner_text, 3),
              os.path.join(out_dir, "qr_dark_corner.png"), gravity="northwest",
              extra=("-gravity", "northwest", "-evaluate", "multiply", "0.2"))
        rows.append(("qr_dark_corner.png", "qr", "corner", dark_corner_text))

        frame_text = b"TALVEX-FRAME;1920x1080;SN=8A3F0C21B7D4"
        place(qr_source("frame", frame_text, 8), os.path.join(out_dir, "qr_frame_1080p.png"),
              size=(1920, 1080))
        rows.append(("qr_frame_1080p.png", "qr", "centre", frame_text))

    with open(os.path.join(out_dir, "fixtures.tsv"), "w", encoding="ascii") as out:
        for name, symbology, placement, data in rows:
            out.write("%s\t%s\t%s\t%s\n" % (name, symbology, placement, data.hex()))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except subprocess.CalledProcessError as e:
        print("qr_fixtures: %s failed: %s" % (e.cmd[0], e.stderr.decode(errors="replace")),
              file=sys.stderr)
        sys.exit(1)
    except OSError as e:
        print("qr_fixtures: %s" % e, file=sys.stderr)
        sys.exit(1)
