#!/usr/bin/env bash
# Where the app's resident memory goes: talvex_app run as scripts/run.sh
# runs it (release build, a fresh home, the simulated recorder of
# tools/liveview/sim_app_camera.sh added as a LAN device, with as many
# channels as there are panes, so that every pane plays a stream of its
# own, live view) with PANES panes, read from /proc/PID/smaps HOLD seconds
# (default 60: steady state, past the time the streams' buffers take to
# settle) after live view opened, every pane playing by then, and broken
# down by what the pages belong to:
#   Qt libraries        code and data of libQt6*
#   media libraries     libavcodec, libavformat, libavutil, libswscale, ...
#   other libraries     every other shared object (ICU, glibc, X, GL, ...)
#   the program         talvex_app's own code and data
#   fonts               font files and fontconfig's caches, mapped
#   shared memory       SysV and POSIX shared memory and memfd (the X
#                       server's copies of the window)
#   main heap           malloc's main arena ([heap])
#   malloc arenas       the other threads' malloc arenas (64 MiB aligned)
#   thread stacks       every thread's stack (the guarded 8 MiB mappings)
#   other anonymous     mmap'd blocks: large allocations (pictures, decoder
#                       frames), the GL driver's buffers
# with Rss and Pss in MiB, and the total from smaps_rollup. The app runs
# under its own Xvfb of xvfb-run's default size (1280x1024x24).
#
# -H runs the app under heaptrack as well and, at the same moment, breaks
# down what malloc holds (the heap and the arenas above) by who asked for
# it, from each live block's backtrace, the innermost frame that names a
# known owner: libav* (the decoders' frame and buffer pools, the demuxers),
# fonts and text (fontconfig, FreeType, HarfBuzz, Qt's font engines and
# glyph caches), Qt's images and pixmaps (QPixmapCache, icons, the
# window's backing store), the rest of Qt (objects, widgets, style
# sheets), X and GL client libraries, and the app itself; the eight
# largest backtraces are named. heaptrack's own bookkeeping then counts in
# the smaps figures, and the app is stopped at the snapshot (no pane
# lines).
#
#   bench/run_app_memory.sh [-p PANES] [-s STREAM] [-t HOLD] [-H]
#
# PANES is 1 (default), 4, 6, 9, 12 or 16; STREAM the app's --stream (main,
# sub or third; default the app's own choice). Builds talvex_app in release
# mode (in $BUILD_DIR, default build-bench, with JOBS jobs, default 3), or
# runs the one TALVEX_APP names. SMAPS_OUT, when set, is a file the whole
# smaps is copied to; HEAP_OUT, under -H, one heaptrack's data is copied to.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
PANES=1
STREAM=""
HOLD=60
HEAP=0
while getopts "p:s:t:H" opt; do
  case "$opt" in
    p) PANES="$OPTARG" ;;
    s) STREAM="$OPTARG" ;;
    t) HOLD="$OPTARG" ;;
    H) HEAP=1 ;;
    *) echo "usage: $0 [-p PANES] [-s main|sub|third] [-t HOLD] [-H]" >&2; exit 2 ;;
  esac
done
if [ "$HEAP" = 1 ]; then
  for tool in heaptrack heaptrack_print; do
    command -v "$tool" >/dev/null || { echo "-H needs $tool" >&2; exit 1; }
  done
fi
[[ "$HOLD" =~ ^[1-9][0-9]*$ ]] || { echo "-t takes a whole number of seconds" >&2; exit 2; }
for tool in Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

source "$ROOT/bench/bench_app_common.sh"
app_bench_program app_memory

WORK="$(mktemp -d "${TMPDIR:-/tmp}/app_memory.XXXXXX")"
XVFB_PID=""
APP_PID=""
source "$ROOT/tools/liveview/sim_app_camera.sh"
RUN_PID=""
cleanup() {
  [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
  [ -z "$RUN_PID" ] || kill "$RUN_PID" 2>/dev/null || true
  sim_camera_stop
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

export SIM_CHANNELS="$PANES"
sim_app_camera_start "$WORK/peers" || { echo "the camera did not start" >&2; exit 1; }
echo "== camera: device 127.0.0.1:$SIM_PORT, $SIM_CHANNELS channels"

app_bench_xvfb 1280x1024x24

# The snapshot is taken HOLD seconds after live view opened, inside the
# seconds the app plays before its pictures and recording.
args=(--home "$WORK/home" --add-device "127.0.0.1:$SIM_PORT" --user "$SIM_USER"
      --panes "$PANES" --run-seconds $((HOLD + 10)) --out "$WORK/app")
[ -z "$STREAM" ] || args+=(--stream "$STREAM")
mkdir -p "$WORK/home"
echo "== app: $PANES pane(s)${STREAM:+, $STREAM stream}"
run=("$APP")
[ "$HEAP" = 0 ] || run=(heaptrack -o "$WORK/heap" "$APP")
TALVEX_PASSWORD="$SIM_PASSWORD" TALVEX_KEYCHAIN_DIR="$WORK/keychain" \
  "${run[@]}" "${args[@]}" >"$WORK/app.out" 2>&1 </dev/null &
RUN_PID=$!
APP_PID=$RUN_PID
if [ "$HEAP" = 1 ]; then
  # heaptrack's script runs the app as its child.
  APP_PID=""
  real="$(readlink -f "$APP")"
  for _ in $(seq 300); do
    for c in $(cat "/proc/$RUN_PID/task/$RUN_PID/children" 2>/dev/null); do
      [ "$(readlink -f "/proc/$c/exe" 2>/dev/null)" = "$real" ] && APP_PID="$c"
    done
    [ -n "$APP_PID" ] && break
    sleep 0.1
  done
  [ -n "$APP_PID" ] || { tail -20 "$WORK/app.out" >&2; echo "the app did not start under heaptrack" >&2; exit 1; }
fi
for _ in $(seq 900); do
  grep -aqm1 '^live view: ' "$WORK/app.out" && break
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
grep -aqm1 '^live view: ' "$WORK/app.out" ||
  { tail -20 "$WORK/app.out" >&2; echo "live view did not open within 90 s" >&2; exit 1; }
sleep "$HOLD"
cp "/proc/$APP_PID/smaps" "$WORK/smaps"
cp "/proc/$APP_PID/smaps_rollup" "$WORK/rollup"
threads="$(ls "/proc/$APP_PID/task" | wc -l)"
[ -z "${SMAPS_OUT:-}" ] || cp "$WORK/smaps" "$SMAPS_OUT"
status=0
if [ "$HEAP" = 1 ]; then
  # What is allocated now is what heaptrack finds not freed at the end.
  kill -KILL "$APP_PID"
  APP_PID=""
  wait "$RUN_PID" || true
  RUN_PID=""
else
  wait "$APP_PID" || status=$?
  APP_PID=""
  RUN_PID=""
  [ "$status" -eq 0 ] || { tail -20 "$WORK/app.out" >&2; echo "the app failed (status $status)" >&2; exit 1; }
  grep -a '^pane [0-9]*: ' "$WORK/app.out"
  # Every pane must have been playing when the snapshot was taken.
  late="$(sed -n 's/^pane [0-9]*: .*first picture \([0-9.]*\) s.*/\1/p' "$WORK/app.out" |
    awk -v h="$HOLD" '$1 > h - 1 { n++ } END { print n + 0 }')"
  [ "$late" -eq 0 ] || { echo "$late pane(s) drew their first picture too late for the snapshot: raise -t" >&2; exit 1; }
fi

echo "== resident memory ${HOLD} s after live view opened, $threads threads (uptime: $(uptime | sed 's/.*load/load/'))"
/usr/bin/python3 - "$WORK/smaps" "$WORK/rollup" <<'PY'
import re, sys

MIB = 1024.0
header = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \d+\s*(.*)$")
maps = []
for line in open(sys.argv[1]):
    m = header.match(line)
    if m:
        maps.append({"start": int(m.group(1), 16), "end": int(m.group(2), 16),
                     "perms": m.group(3), "path": m.group(4).strip(), "Rss": 0, "Pss": 0})
    elif maps:
        k, _, v = line.partition(":")
        if k in ("Rss", "Pss"):
            maps[-1][k] = int(v.split()[0])

FONT = re.compile(r"(\.(ttf|otf|ttc|pfb|pcf(\.gz)?|woff2?)$)|fontconfig|/fonts/")
MEDIA = re.compile(r"/lib(avcodec|avformat|avutil|avfilter|avdevice|swscale|swresample|postproc|x264|x265|dav1d|vpx|aom|openh264|opus|mp3lame)")
ARENA = 64 << 20

def kind(i, m):
    p = m["path"]
    if p == "[heap]":
        return "main heap"
    if p in ("[stack]",):
        return "thread stacks"
    if p.startswith("["):
        return "other libraries"  # vdso, vvar, vsyscall
    if p.startswith("/SYSV") or p.startswith("/dev/shm") or p.startswith("/memfd:") or "(deleted)" in p and "memfd" in p:
        return "shared memory"
    if p:
        if FONT.search(p):
            return "fonts"
        if "/libQt6" in p:
            return "Qt libraries"
        if MEDIA.search(p):
            return "media libraries"
        if p.endswith("/talvex_app"):
            return "the program"
        if p.startswith("/dev/dri"):
            return "other anonymous"
        return "other libraries"
    # Anonymous: a thread's stack is the mapping right above its guard page.
    prev = maps[i - 1] if i > 0 else None
    if (prev and prev["end"] == m["start"] and prev["perms"].startswith("---") and not prev["path"]
            and prev["end"] - prev["start"] == 4096 and m["end"] - m["start"] >= (1 << 20)
            and m["end"] - m["start"] <= (16 << 20) and m["perms"].startswith("rw")):
        return "thread stacks"
    if m["start"] % ARENA == 0 and m["perms"].startswith("rw"):
        return "malloc arenas"
    return "other anonymous"

order = ["Qt libraries", "media libraries", "other libraries", "the program", "fonts",
         "shared memory", "main heap", "malloc arenas", "thread stacks", "other anonymous"]
rss = dict.fromkeys(order, 0)
pss = dict.fromkeys(order, 0)
for i, m in enumerate(maps):
    k = kind(i, m)
    rss[k] += m["Rss"]
    pss[k] += m["Pss"]
total = {}
for line in open(sys.argv[2]):
    k, _, v = line.partition(":")
    if k in ("Rss", "Pss", "Pss_Anon", "Pss_File", "Pss_Shmem"):
        total[k] = int(v.split()[0])
for k in order:
    print("  %-16s Rss %7.1f MiB  Pss %7.1f MiB" % (k, rss[k] / MIB, pss[k] / MIB))
print("  %-16s Rss %7.1f MiB  Pss %7.1f MiB (smaps_rollup; %.1f MiB anonymous, %.1f file, %.1f shared memory)"
      % ("total", total["Rss"] / MIB, total["Pss"] / MIB, total.get("Pss_Anon", 0) / MIB,
         total.get("Pss_File", 0) / MIB, total.get("Pss_Shmem", 0) / MIB))
PY

[ "$HEAP" = 1 ] || exit 0
heap="$(ls "$WORK"/heap.* 2>/dev/null | head -n1)"
[ -n "$heap" ] || { tail -20 "$WORK/app.out" >&2; echo "heaptrack wrote nothing" >&2; exit 1; }
# Every block still allocated, the system libraries' too (no suppressions).
heaptrack_print -f "$heap" --disable-builtin-suppressions --disable-embedded-suppressions \
  --flamegraph-cost-type leaked -F "$WORK/stacks" >/dev/null 2>"$WORK/heap_print.err" ||
  { cat "$WORK/heap_print.err" >&2; echo "heaptrack_print failed" >&2; exit 1; }
[ -z "${HEAP_OUT:-}" ] || cp "$heap" "$HEAP_OUT"
echo "== what malloc holds at that moment, by who asked for it (heaptrack)"
/usr/bin/python3 - "$WORK/stacks" <<'PY'
import re, sys

# The allocation functions themselves and frames with no name say nothing
# of the owner.
ALLOC = re.compile(r"^(malloc|calloc|realloc|free|posix_memalign|memalign|aligned_alloc|valloc|"
                   r"operator new|operator new\[\]|strdup|strndup|__libc_|_dl_|\?\?|<unresolved|"
                   r"std::|__gnu_cxx::|g_malloc|g_realloc|g_slice|g_new)")
OWNERS = [
    ("libav* (decoder pools, frames, demuxers)",
     re.compile(r"^(av_|ff_|avcodec_|avformat_|avio_|sws_|swr_|avfilter_|avpriv_)")),
    ("fonts and text", re.compile(r"^(Fc|FT_|ft_|hb_|_hb|Q(Font|FreetypeFace|TextEngine|TextLayout|"
                                  r"Glyph|RawFont|TextureGlyphCache|ImageTextureGlyphCache|"
                                  r"FontEngine|FontDatabase|FontCache|FontconfigDatabase|"
                                  r"StaticText)|qt_fontdata|QtFreetype|QFreeType)")),
    ("Qt images and pixmaps", re.compile(r"^(QImage|QPixmap|QPlatformPixmap|QRasterPlatformPixmap|"
                                         r"QBackingStore|QXcbBackingStore|QXcbShmImage|QIcon|"
                                         r"QSvg|QPixmapCache|QIconLoader)")),
    ("X and GL client libraries", re.compile(r"^(xcb_|_?X[A-Z][a-z]|glX|dri[A-Z_23]|_mesa|mesa_|"
                                             r"llvm::|LLVM[A-Z]|gl[A-Z][a-z]|_glapi)")),
    ("Qt, the rest", re.compile(r"^(Q[A-Z][a-z]|q[A-Z][a-z]|qt_|QtPrivate::|QtMetaType)")),
]
APP = "the app and its libraries"
total = {}
stacks = []
for line in open(sys.argv[1], errors="replace"):
    line = line.rstrip("\n")
    frames, _, cost = line.rpartition(" ")
    if not cost.isdigit():
        continue
    size = int(cost)
    names = frames.split(";")
    owner = None
    named = None
    for name in reversed(names):  # innermost first
        if not name or ALLOC.match(name):
            continue
        if named is None:
            named = name
        for label, pattern in OWNERS:
            if pattern.match(name):
                owner = label
                break
        if owner:
            break
        # Our own code: the first frame past the allocators that is not a
        # library's.
        if re.match(r"^(ZQ|zq|platform::|player::|sdk::|cloud::|discovery::|fisheye::|wire::|"
                    r"vextal::|app::|Open|EAGL|PTZ|main$)", name):
            owner = APP
            break
    owner = owner or "other"
    total[owner] = total.get(owner, 0) + size
    stacks.append((size, owner, named or "?"))
MIB = 1024.0 * 1024.0
for label in [o[0] for o in OWNERS] + [APP, "other"]:
    if label in total:
        print("  %-42s %7.1f MiB" % (label, total[label] / MIB))
print("  %-42s %7.1f MiB" % ("malloc holds in all", sum(total.values()) / MIB))
by_site = {}
for size, owner, named in stacks:
    key = (owner, named[:90])
    by_site[key] = by_site.get(key, 0) + size
print("  the largest, by innermost named frame:")
for (owner, named), size in sorted(by_site.items(), key=lambda kv: -kv[1])[:8]:
    print("    %6.1f MiB  %s  [%s]" % (size / MIB, named, owner))
PY
