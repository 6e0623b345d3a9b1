"""The face check of the simulated device's face imports, without a face
detector: a test picture marks the corners of its face box with four small
squares of the key colour (pure magenta), and the face counts as found only
when all four squares are in the uploaded picture. So a crop that cuts into
the face box, or misses it, is refused as a picture without a face.

Results (the device's codes): 0, or
  1003 the data does not decode as a JPEG
  1008 the JPEG is longer than "face_max_bytes" (setting, default 524288)
  1009 its longer side is over 1920 or its shorter side over 1080
  1002 fewer than four key squares in it

Only data that begins as a JPEG does (FF D8 FF) is checked; other bytes are
kept as they were before (the SDK's tests send filler); the setting
"face_check": false turns the check off.
"""

import io

try:
    from PIL import Image
except ImportError:  # the check then refuses nothing it cannot see
    Image = None

NO_FACE, BAD_JPEG, TOO_BIG, TOO_LARGE = 1002, 1003, 1008, 1009
MAX_BYTES = 524288
# The picture is looked at no larger than this on its longer side.
_LOOK = 320


def _is_key(r, g, b):
    return r > 170 and b > 170 and g < 90


def _key_squares(picture):
    """The number of square blobs of the key colour."""
    small = picture.convert("RGB")
    scale = max(small.size) / float(_LOOK)
    if scale > 1:
        small = small.resize((max(1, int(small.size[0] / scale)),
                              max(1, int(small.size[1] / scale))), Image.BILINEAR)
    w, h = small.size
    data = small.load()
    mask = [[_is_key(*data[x, y]) for x in range(w)] for y in range(h)]
    seen = [[False] * w for _ in range(h)]
    squares = 0
    for y0 in range(h):
        for x0 in range(w):
            if not mask[y0][x0] or seen[y0][x0]:
                continue
            seen[y0][x0] = True
            stack, area = [(x0, y0)], 0
            left, right, top, bottom = x0, x0, y0, y0
            while stack:
                x, y = stack.pop()
                area += 1
                left, right = min(left, x), max(right, x)
                top, bottom = min(top, y), max(bottom, y)
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < w and 0 <= ny < h and mask[ny][nx] and not seen[ny][nx]:
                        seen[ny][nx] = True
                        stack.append((nx, ny))
            bw, bh = right - left + 1, bottom - top + 1
            # A small, filled, nearly square blob; bars and edges are not marks.
            if area >= 2 and max(bw, bh) <= 2 * min(bw, bh) and area * 10 >= bw * bh * 6 \
                    and area * 50 <= w * h:
                squares += 1
    return squares


def checks(data, settings):
    """Whether the face check applies to these picture bytes."""
    if settings is not None and settings.get("face_check") is False:
        return False
    return data[:3] == b"\xff\xd8\xff"


def result(data, settings):
    """The device's result code for one uploaded face picture."""
    limit = int((settings or {}).get("face_max_bytes", MAX_BYTES))
    if len(data) > limit:
        return TOO_BIG
    if Image is None:
        return 0
    try:
        picture = Image.open(io.BytesIO(data))
        picture.load()
    except Exception:  # any decoder complaint is a bad picture
        return BAD_JPEG
    if picture.format != "JPEG":
        return BAD_JPEG
    longer, shorter = max(picture.size), min(picture.size)
    if longer > 1920 or shorter > 1080:
        return TOO_LARGE
    return 0 if _key_squares(picture) >= 4 else NO_FACE
