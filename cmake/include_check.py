#!/usr/bin/env python3
"""Fails on a quoted include that gets round the libraries' include roots.

A compiler looks for `#include "x"` in the including file's own folder
before it looks in any include root, so two kinds of include reach files a
library's root does not show:
  - a path holding "..", which climbs out of the file's folder to anywhere;
  - a path found beside the including file (`<its folder>/x` exists) that
    lands in another library's folders, e.g. a model in app/live including
    "screens/live_view.h", which is app/live/screens, a library above it.
Both compile, and the link check (layer_check) catches calls, not types,
constants or inline code, so this check reads the includes themselves.
Includes are written from the source root ("app/live/...", "sdk/zeze/...");
one beside the file within the same library is allowed.

  include_check.py --source <root> --layers <file>

<file> holds one "<library>\t<folder or file>" line per folder a library's
root shows (cmake/helpers.cmake writes it from talvex_layer()). A file
belongs to the library of the most specific folder that holds it; a library
shown file by file holds the files of those files' folder, not its
subfolders. Folders holding a CMakeCache.txt (build trees) are not read.
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp", ".mm")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Layers:
    def __init__(self, lines):
        self.folders = {}  # folder -> libraries showing it whole
        self.files = {}  # file -> libraries showing it alone
        self.file_dirs = {}  # folder -> libraries showing files of it one by one
        for line in lines:
            line = line.rstrip("\n")
            if not line.strip():
                continue
            lib, _, entry = line.partition("\t")
            entry = entry.strip().strip("/")
            self.folders.setdefault(entry, set())
            self.folders[entry].add(lib)
        # An entry is a file or a folder only as the tree has it; decided
        # once the root is known (resolve()).

    def resolve(self, root):
        entries, self.folders = self.folders, {}
        for entry, libs in entries.items():
            if os.path.isfile(os.path.join(root, entry)):
                self.files.setdefault(entry, set()).update(libs)
                self.file_dirs.setdefault(os.path.dirname(entry), set()).update(libs)
            else:
                self.folders.setdefault(entry, set()).update(libs)

    def library_of(self, rel):
        """The libraries of the most specific folder holding <rel>, or an
        empty set for a file of no library."""
        if rel in self.files:
            return self.files[rel]
        best, libs = -1, set()
        parent = os.path.dirname(rel)
        if parent in self.file_dirs:
            # Files shown one by one: their folder, this level only.
            best, libs = len(parent) + 1, set(self.file_dirs[parent])
        d = parent
        while True:
            if d in self.folders and len(d) > best:
                return set(self.folders[d])
            if not d:
                break
            d = os.path.dirname(d)
        return libs


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        keep = []
        for d in dirnames:
            full = os.path.join(dirpath, d)
            if d.startswith(".") or os.path.islink(full):
                continue
            if os.path.exists(os.path.join(full, "CMakeCache.txt")):
                continue
            keep.append(d)
        dirnames[:] = sorted(keep)
        for f in sorted(filenames):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, f)


def describe(libs):
    return ", ".join(sorted(libs)) if libs else "no library"


def check(root, layers):
    errors = []
    for path in source_files(root):
        rel = os.path.relpath(path, root)
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError as e:
            errors.append(f"{rel}: cannot be read: {e}")
            continue
        mine = None
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1)
            where = f'{rel}:{number}: #include "{name}"'
            if ".." in name.replace("\\", "/").split("/"):
                errors.append(f"{where} climbs out of its folder: write it from the source root")
                continue
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            if not os.path.isfile(beside):
                continue
            if mine is None:
                mine = layers.library_of(rel)
            theirs = layers.library_of(os.path.relpath(beside, root))
            if mine == theirs or (mine & theirs):
                continue
            errors.append(
                f"{where} is found beside the file, in {os.path.relpath(beside, root)} "
                f"({describe(theirs)}), outside its own library ({describe(mine)}): "
                "write it from the source root, so the include roots decide")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the source root")
    parser.add_argument("--layers", required=True, help="the libraries' folders file")
    args = parser.parse_args()
    root = os.path.abspath(args.source)
    with open(args.layers, encoding="utf-8") as f:
        layers = Layers(f.readlines())
    layers.resolve(root)
    errors = check(root, layers)
    if errors:
        print("Quoted includes that get round the include roots:", file=sys.stderr)
        for e in errors:
            print("  " + e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
