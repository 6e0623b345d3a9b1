#!/usr/bin/python3
"""The drawn face picture of the face import tests, made with ImageMagick: a
4032 x 3024 JPEG of a head and shoulders in front of a wall, whose face box
(FACE_BOX, pixels x, y, width, height) has a small square of the face
check's key colour (pure magenta) in each corner (see
zeze_sim_routes/face_check.py).

Usage: face_fixtures.py OUT.jpg [--width W --height H]
Prints the face box as "x y w h" of the written picture.
"""

import subprocess
import sys

WIDTH, HEIGHT = 4032, 3024
FACE_BOX = (1616, 812, 800, 1100)
MARK = 64


def face_box(width=WIDTH, height=HEIGHT):
    sx, sy = width / float(WIDTH), height / float(HEIGHT)
    x, y, w, h = FACE_BOX
    return (int(x * sx), int(y * sy), int(w * sx), int(h * sy))


def draw_commands(width=WIDTH, height=HEIGHT):
    x, y, w, h = face_box(width, height)
    m = max(8, int(MARK * width / float(WIDTH)))
    cx, cy = x + w // 2, y + h // 2
    draw = [
        # Shoulders, neck, hair, face, eyes, nose, mouth.
        "fill #2f4f7f ellipse %d,%d %d,%d 0,360" % (cx, height, w, h * 0.75),
        "fill #e0b090 rectangle %d,%d %d,%d" % (cx - w // 6, cy + h // 3, cx + w // 6, cy + h * 2 // 3),
        "fill #3b2a1a ellipse %d,%d %d,%d 0,360" % (cx, cy - h // 12, w * 0.47, h * 0.47),
        "fill #f0c8a0 ellipse %d,%d %d,%d 0,360" % (cx, cy + h // 20, w * 0.40, h * 0.42),
        "fill white ellipse %d,%d %d,%d 0,360" % (cx - w // 6, cy - h // 12, w // 12, h // 28),
        "fill white ellipse %d,%d %d,%d 0,360" % (cx + w // 6, cy - h // 12, w // 12, h // 28),
        "fill #202020 circle %d,%d %d,%d" % (cx - w // 6, cy - h // 12, cx - w // 6 + w // 28, cy - h // 12),
        "fill #202020 circle %d,%d %d,%d" % (cx + w // 6, cy - h // 12, cx + w // 6 + w // 28, cy - h // 12),
        "fill #d09070 polygon %d,%d %d,%d %d,%d" % (cx, cy, cx - w // 16, cy + h // 8, cx + w // 16, cy + h // 8),
        "fill #a03030 ellipse %d,%d %d,%d 0,180" % (cx, cy + h // 5, w // 7, h // 18),
    ]
    for mx, my in ((x, y), (x + w - m, y), (x, y + h - m), (x + w - m, y + h - m)):
        draw.append("fill #ff00ff rectangle %d,%d %d,%d" % (mx, my, mx + m - 1, my + m - 1))
    return draw


def make(path, width=WIDTH, height=HEIGHT):
    args = ["convert", "-size", "%dx%d" % (width, height), "gradient:#c8d8e0-#708090"]
    for d in draw_commands(width, height):
        args += ["-draw", d]
    args += ["-quality", "90", path]
    subprocess.run(args, check=True)
    return face_box(width, height)


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    width, height = WIDTH, HEIGHT
    if "--width" in args:
        width = int(args[args.index("--width") + 1])
    if "--height" in args:
        height = int(args[args.index("--height") + 1])
    print("%d %d %d %d" % make(args[0], width, height))


if __name__ == "__main__":
    main()
