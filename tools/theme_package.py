#!/usr/bin/python3
"""Theme packages for the theme manager's tests, and hostile archives.

  theme_package.py tree DIR NAME MD5
      writes a package's tree under DIR/NAME: "theme.plist" with menu and
      navigation colours, solid PNGs (the menu background in @2x and @3x,
      a language-folder icon), a noisy welcome background of about 300 kB
      and an English help page.
  theme_package.py zip OUT.zip DIR
      packs the folder DIR (its name becomes the archive's top folder).
  theme_package.py hostile OUT.zip KIND NAME
      an archive the app must refuse, with a harmless NAME/theme.plist
      next to the hostile part; KIND is one of
      dotdot    an entry "../x"
      abs       an entry "/abs"
      backslash an entry "NAME\\x"
      drive     an entry "C:x"
      link      NAME/link, a symbolic link to "/etc/passwd"
      many      100,000 entries
      bomb      NAME/zero: 200 MB of zeros, deflated
"""

import os
import plistlib
import stat
import struct
import sys
import zipfile
import zlib


def png(width, height, rgb):
    """A PNG of one colour, made without any image library."""
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def noise_png(width, height):
    state = 12345
    rows = []
    for _ in range(height):
        row = bytearray(b"\x00")
        for _ in range(width * 3):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            row.append(state >> 23)
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def table(md5):
    return {
        "resource-md5-number": md5,
        "theme-color": {
            "navigation.backgroundcolor.portrait": "#d9480f",
            "navigation.backgroundcolor.landscape": "#5c1f06",
            "navigation.button.highlighted.color": "#a8380b",
            "menu.normal.text.color": "#ffffff",
            "menu.selected.option.color": "#ffd43b",
            "menu.selected.backgroundcolor": "#ffd43b",
            "welcome.separate.line.color": "#ffa94d",
        },
        "theme-alpha": {
            "menu.selected.background.alpha": 0.3,
            "separate.line.alpha": 0.6,
            "navigation.search.background.alpha": 0.25,
        },
        "app-keyboard-appearance": 1,
    }


def tree(root, name, md5):
    top = os.path.join(root, name)
    os.makedirs(os.path.join(top, "en.lproj"), exist_ok=True)
    os.makedirs(os.path.join(top, "Html", "en"), exist_ok=True)
    with open(os.path.join(top, "theme.plist"), "wb") as f:
        plistlib.dump(table(md5), f)
    with open(os.path.join(top, "menu_background@2x.png"), "wb") as f:
        f.write(png(16, 32, (0xd9, 0x48, 0x0f)))
    with open(os.path.join(top, "menu_background@3x.png"), "wb") as f:
        f.write(png(24, 48, (0xd9, 0x48, 0x0f)))
    # The root container's menu backgrounds, dark under the white menu text.
    for side in ("V", "L"):
        with open(os.path.join(top, "menu_background_%s@2x.png" % side), "wb") as f:
            f.write(png(16, 32, (0x5c, 0x1f, 0x06)))
    with open(os.path.join(top, "en.lproj", "menu_icon.png"), "wb") as f:
        f.write(png(8, 8, (0xff, 0xd4, 0x3b)))
    # A picture that does not compress, so that the archive is long enough
    # to be cut in the middle of a transfer.
    with open(os.path.join(top, "welcome_background.png"), "wb") as f:
        f.write(noise_png(320, 320))
    with open(os.path.join(top, "Html", "en", "help.html"), "w") as f:
        f.write("<html><body><h1>%s</h1></body></html>\n" % name)


def pack(out, folder):
    folder = os.path.abspath(folder)
    base = os.path.dirname(folder)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for here, dirs, files in os.walk(folder):
            dirs.sort()
            rel = os.path.relpath(here, base)
            z.write(here, rel + "/")
            for f in sorted(files):
                z.write(os.path.join(here, f), os.path.join(rel, f))


def hostile(out, kind, name):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(name + "/theme.plist", plistlib.dumps(table("x")))
        if kind == "dotdot":
            z.writestr("../x", b"out")
        elif kind == "abs":
            z.writestr("/abs", b"out")
        elif kind == "backslash":
            z.writestr(name + "\\x", b"out")
        elif kind == "drive":
            z.writestr("C:x", b"out")
        elif kind == "link":
            info = zipfile.ZipInfo(name + "/link")
            info.create_system = 3
            info.external_attr = (stat.S_IFLNK | 0o777) << 16
            z.writestr(info, "/etc/passwd")
        elif kind == "many":
            for i in range(100000):
                z.writestr(zipfile.ZipInfo("%s/e%06d" % (name, i)), b"")
        elif kind == "bomb":
            with z.open(name + "/zero", "w", force_zip64=True) as f:
                block = b"\x00" * (1 << 20)
                for _ in range(200):
                    f.write(block)
        else:
            raise SystemExit("unknown kind " + kind)


def main(argv):
    if len(argv) == 5 and argv[1] == "tree":
        tree(argv[2], argv[3], argv[4])
    elif len(argv) == 4 and argv[1] == "zip":
        pack(argv[2], argv[3])
    elif len(argv) == 5 and argv[1] == "hostile":
        hostile(argv[2], argv[3], argv[4])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
