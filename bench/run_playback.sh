#!/usr/bin/env bash
# The playback benches, against references in the same process:
# 1. seek to picture: the local MP4 player model opening an MP4, seeking to
#    T and playing until its record holds the first picture (the key frame
#    the player's seek lands on, the first at or after T), against
#    libavformat and libavcodec seeking the same file to that key frame and
#    decoding it (bench/playback_seek_bench.cpp says how);
# 2. four playback panes: the CPU of the recordings screen's render tick
#    (zq_playback_screens::renderRecordPane at 48 Hz) over four 640x360
#    panes in one 1280x720 window, each pane record handed the next picture
#    at 25 fps by a feeder thread as a decoder callback would, against four
#    640x360 ffplay windows showing the same pictures, both in one Xvfb
#    (Mesa's software renderer) on CPUs 0 and 1 (taskset), rounds
#    interleaved; the pictures are two seconds of raw yuv420p looped by
#    both sides, so that neither decodes (bench/playback_panes_bench.cpp).
#    Each side's figure is its processes' user + system time (GNU time,
#    start-up and Mesa's and SDL's threads included) over PANES_SECONDS
#    (default 10) plus one of settling; the panes also say how many
#    pictures each view composed a second.
#
#   bench/run_playback.sh [-s SECONDS] [-r ROUNDS]
#
# Builds the bench programs in release mode (in $BUILD_DIR, default
# build-bench, $JOBS compile jobs, default 4), makes a SECONDS-long (default
# 60) 1280x720 H.264 MP4 at 25 frames/s with a key frame every 2 s in a
# temporary folder, and runs each bench ROUNDS times (default 5) per time
# asked. Every figure is a median. A failed run on either side, or two
# sides that showed different pictures, fails the benchmark. The last line
# holds every ratio, ours / reference (below 1: ours is faster).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
JOBS="${JOBS:-4}"
SECS=60
ROUNDS=5
while getopts "s:r:" opt; do
  case "$opt" in
    s) SECS="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-s SECONDS] [-r ROUNDS]" >&2; exit 2 ;;
  esac
done
[ "$SECS" -ge 4 ] || { echo "the clip needs at least 4 seconds" >&2; exit 2; }

TARGETS=(playback_seek_bench playback_panes_bench)
for tool in ffmpeg ffplay Xvfb taskset /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

# NO_BUILD=1 runs the programs already in $BUILD_DIR (a tree built by
# someone else's lock); BENCH_CPUS moves the turns off CPUs 0 and 1.
BENCH_CPUS="${BENCH_CPUS:-0,1}"
if [ -z "${NO_BUILD:-}" ]; then
  echo "== building ${TARGETS[*]} (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${TARGETS[@]}"
fi

WORK="$(mktemp -d /tmp/playback_bench_XXXXXX)"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
CLIP="$WORK/clip.mp4"
echo "== making ${SECS}s of 1280x720 H.264"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=1280x720:rate=25" \
  -t "$SECS" -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p "$CLIP"

RATIOS=""

# ---- 1. seek to picture ---------------------------------------------------
# Times on a key frame (the even seconds) and between two, spread over the
# clip.
TIMES=""
for t in 1 2 3 $((SECS / 2)) $((SECS / 2 + 1)) $((SECS - 3)); do TIMES+="$t,"; done
echo "== seek to picture: T=${TIMES%,}, $ROUNDS rounds"
# The app's log lines go to stderr: kept aside, shown when the run fails.
OUT="$("$BUILD_DIR/bench/playback_seek_bench" --file "$CLIP" --times "${TIMES%,}" \
  --rounds "$ROUNDS" 2>"$WORK/seek.err")" ||
  { echo "$OUT"; grep -v -e PCMDataPlayer "$WORK/seek.err" >&2; echo "seek to picture failed" >&2; exit 1; }
sed 's/^/  /' <<<"$OUT"
RATIOS+="seek=$(sed -n 's/^ratio ours\/ref=//p' <<<"$OUT") "

# ---- 2. four playback panes ------------------------------------------------
PANES_SECONDS="${PANES_SECONDS:-10}"
PW=640
PH=360
FRAMES="$WORK/testsrc_${PW}x${PH}.yuv"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc2=s=${PW}x${PH}:r=25:d=2" \
  -pix_fmt yuv420p -f rawvideo "$FRAMES"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
RUN=$((PANES_SECONDS + 1))
echo "== four panes: Xvfb :$(head -n1 "$WORK/display"), $ROUNDS rounds of ${RUN}s, panes then ffplay"
cpu_of() { awk '{ printf "%.2f", $1 + $2 }' "$1"; }
OURS=()
THEIRS=()
for round in $(seq "$ROUNDS"); do
  DISPLAY=":$(head -n1 "$WORK/display")" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
    /usr/bin/time -f "%U %S" -o "$WORK/panes.time" \
    taskset -c "$BENCH_CPUS" "$BUILD_DIR/bench/playback_panes_bench" "$PW" "$PH" 25 "$FRAMES" \
    "$PANES_SECONDS" >"$WORK/panes.out" 2>"$WORK/panes.err" ||
    { cat "$WORK/panes.err" >&2; echo "four panes failed" >&2; exit 1; }
  # Four windows tiled as the panes are; the shell waits for all four, so
  # GNU time counts them all.
  DISPLAY=":$(head -n1 "$WORK/display")" /usr/bin/time -f "%U %S" -o "$WORK/ffplay.time" \
    taskset -c "$BENCH_CPUS" bash -c '
      for i in 0 1 2 3; do
        ffplay -loglevel error -nostats -an -sn -autoexit -loop $((($1 + 1) / 2)) -t "$1" \
          -f rawvideo -pixel_format yuv420p -video_size "$2x$3" -framerate 25 \
          -x "$2" -y "$3" -left $(((i / 2) * $2)) -top $(((i % 2) * $3)) \
          -window_title "pane $i" -i "$4" </dev/null >/dev/null &
      done
      wait' bash "$RUN" "$PW" "$PH" "$FRAMES" 2>"$WORK/ffplay.err" ||
    { cat "$WORK/ffplay.err" >&2; echo "ffplay failed" >&2; exit 1; }
  OURS+=("$(cpu_of "$WORK/panes.time")")
  THEIRS+=("$(cpu_of "$WORK/ffplay.time")")
  echo "  round $round: panes ${OURS[-1]} s ($(cat "$WORK/panes.out")), 4 x ffplay ${THEIRS[-1]} s"
done
median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
P="$(median "${OURS[@]}")"
F="$(median "${THEIRS[@]}")"
cores() { awk -v c="$1" -v s="$RUN" 'BEGIN { printf "%.2f", c / s }'; }
echo "  median CPU over ${RUN}s: panes $P s ($(cores "$P") cores), 4 x ffplay $F s ($(cores "$F") cores)"
RATIOS+="panes_cpu=$(awk -v p="$P" -v f="$F" 'BEGIN { if (f > 0) printf "%.2f", p / f; else print "n/a" }') "


echo "ratio ours/ref ${RATIOS% }"
