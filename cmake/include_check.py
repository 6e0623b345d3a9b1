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
                   [--links <file> --doc <file> [--without-tests]]

<file> holds one "<library>\t<folder or file>" line per folder a library's
root shows (cmake/helpers.cmake writes it from talvex_layer()). A file
belongs to the library of the most specific folder that holds it; a library
shown file by file holds the files of those files' folder, not its
subfolders. Folders holding a CMakeCache.txt (build trees) are not read.

With --links and --doc it also checks the "uses" column of the doc's folder
table (the table with a "library" and a "uses" column) against the links.
<links> holds one "<library>\t<library> <library>..." line per library of
ours, with the libraries of ours it links itself (cmake/helpers.cmake writes
it). A row whose library cell is one library name in backticks is read; its
"uses" cell, with what is in parentheses (outside libraries, notes) and the
backticks left out, is "—" for none or full library names separated by
commas, and must name exactly what the library links. Rows naming no
library (programs, simulators, a pattern such as `app_<area>_shots`) are not
read. A build --without-tests has no tests' libraries: a row of a library it
does not have is then left unread instead of failing.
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


LIBRARY_NAME = re.compile(r"^[A-Za-z0-9_]+$")
BACKTICKED = re.compile(r"`([^`]*)`")
PARENTHESES = re.compile(r"\([^()]*\)")
NONE = "—"


def read_links(lines):
    links = {}
    for line in lines:
        line = line.rstrip("\n")
        if line.strip():
            lib, _, linked = line.partition("\t")
            links[lib] = set(linked.split())
    return links


def cells(line):
    """The cells of a table row "| a | b |", or None for a line of no row."""
    line = line.strip()
    if not line.startswith("|"):
        return None
    return [c.strip() for c in line.strip("|").split("|")]


def folder_table(lines):
    """(line number, cells, header's cell count, library column, uses column)
    of each row of the first table with a "library" and a "uses" column."""
    rows = []
    columns = None
    for number, line in enumerate(lines, 1):
        row = cells(line)
        if columns is None:
            if row and "library" in row and "uses" in row:
                columns = (len(row), row.index("library"), row.index("uses"))
            continue
        if row is None:
            break
        if all(set(c) <= set("-: ") for c in row):
            continue  # the line under the header
        rows.append((number, row) + columns)
    return rows if columns else None


def read_uses(cell):
    """(names, words that are no name) of a "uses" cell."""
    text = cell
    while True:
        shorter = PARENTHESES.sub("", text)
        if shorter == text:
            break
        text = shorter
    text = text.replace("`", "").strip()
    if text == NONE:
        return set(), []
    names, unread = set(), []
    for item in text.split(","):
        item = item.strip()
        if LIBRARY_NAME.match(item):
            names.add(item)
        else:
            unread.append(item)
    return names, unread


def check_uses(doc, rel, links, without_tests=False):
    with open(doc, encoding="utf-8") as f:
        rows = folder_table(f.readlines())
    if rows is None:
        return [f'{rel}: no table with a "library" and a "uses" column']
    errors = []
    for number, row, width, lib_col, uses_col in rows:
        if len(row) != width:
            # A "|" in a cell would move the column read.
            errors.append(f"{rel}:{number}: the row has {len(row)} cells, the header {width}")
            continue
        libs = [n for n in BACKTICKED.findall(row[lib_col]) if LIBRARY_NAME.match(n)]
        if not libs:
            continue
        where = f"{rel}:{number}: row {', '.join(libs)} ({row[0].replace('`', '')})"
        if len(libs) > 1:
            errors.append(f"{where} names {len(libs)} libraries: give each a row of its own")
            continue
        lib = libs[0]
        if lib not in links:
            if without_tests:
                continue
            errors.append(f"{where}: the build has no library {lib} of ours (renamed or gone?)")
            continue
        named, unread = read_uses(row[uses_col])
        for item in unread:
            errors.append(f'{where}: "uses" holds "{item}", which is no library name: '
                          f'full names, commas between, outside libraries in parentheses, "{NONE}" for none')
        missing = sorted(links[lib] - named)
        extra = sorted(named - links[lib])
        parts = []
        if missing:
            parts.append(f"missing {', '.join(missing)} (linked, not named)")
        if extra:
            parts.append(f"extra {', '.join(extra)} (named, not linked)")
            unknown = [n for n in extra if n not in links]
            if unknown:
                parts[-1] = parts[-1][:-1] + f"; not a library of ours: {', '.join(unknown)})"
        if parts:
            errors.append(f"{where}: \"uses\" differs from what {lib} links: {'; '.join(parts)}")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the source root")
    parser.add_argument("--layers", required=True, help="the libraries' folders file")
    parser.add_argument("--links", help="the libraries' links file")
    parser.add_argument("--doc", help="the doc whose folder table's \"uses\" column is checked")
    parser.add_argument("--without-tests", action="store_true",
                        help="the build has no tests' libraries: their rows are not read")
    args = parser.parse_args()
    if bool(args.links) != bool(args.doc):
        parser.error("--links and --doc go together")
    root = os.path.abspath(args.source)
    with open(args.layers, encoding="utf-8") as f:
        layers = Layers(f.readlines())
    layers.resolve(root)
    failed = False
    errors = check(root, layers)
    if errors:
        print("Quoted includes that get round the include roots:", file=sys.stderr)
        for e in errors:
            print("  " + e, file=sys.stderr)
        failed = True
    if args.links:
        with open(args.links, encoding="utf-8") as f:
            links = read_links(f.readlines())
        doc = os.path.abspath(args.doc)
        errors = check_uses(doc, os.path.relpath(doc, root), links, args.without_tests)
        if errors:
            print('Rows whose "uses" is not what their library links:', file=sys.stderr)
            for e in errors:
                print("  " + e, file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
