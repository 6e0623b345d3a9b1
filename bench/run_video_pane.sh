#!/usr/bin/env bash
# CPU time of one video pane drawing a 1080p I420 file at 25 fps into a
# 1280x720 window for 20 s, against ffplay showing the same raw file in a
# window of the same size; both in the same Xvfb, both on CPUs 0 and 1
# (taskset), rounds interleaved.
#
#   bench/run_video_pane.sh [-r ROUNDS] [-s SECONDS]
#
# Builds bench/video_pane_bench in release mode (in $BUILD_DIR, default
# build-bench), or runs the one VIDEO_PANE_BENCH names. The file is two
# seconds of ffmpeg's test pattern (1920x1080, yuv420p, 155 MB in $TMPDIR),
# looped by both sides. Each side's figure is the whole process's user +
# system time (GNU time: start-up included, Mesa's and SDL's threads too),
# the median of ROUNDS (default 3) rounds. The pane also reports how many
# pictures it drew a second (25 means it kept up).
#
# The last line is the ratio pane / ffplay (at most 1: the pane costs no
# more than ffplay).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
ROUNDS=3
SECONDS_EACH=20
while getopts "r:s:" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    s) SECONDS_EACH="$OPTARG" ;;
    *) echo "usage: $0 [-r ROUNDS] [-s SECONDS]" >&2; exit 2 ;;
  esac
done
for tool in ffmpeg ffplay Xvfb taskset /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

if [ -n "${VIDEO_PANE_BENCH:-}" ]; then
  BENCH="$VIDEO_PANE_BENCH"
  echo "== pane: $BENCH"
else
  echo "== building video_pane_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target video_pane_bench -j4 >/dev/null
  BENCH="$BUILD_DIR/bench/video_pane_bench"
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/video_pane.XXXXXX")"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

echo "== making 2 s of 1920x1080 yuv420p"
FILE="$WORK/testsrc_1080p.yuv"
ffmpeg -loglevel error -y -f lavfi -i testsrc=s=1920x1080:r=25:d=2 -pix_fmt yuv420p \
  -f rawvideo "$FILE"

# One X server for both sides, on a display number it picks.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"
export QT_QPA_PLATFORM=xcb
echo "== Xvfb on $DISPLAY; $ROUNDS rounds of $SECONDS_EACH s (pane, then ffplay)"

cpu_of() { awk '{ printf "%.2f", $1 + $2 }' "$1"; }
LOOPS=$(((SECONDS_EACH + 1) / 2))
PANE=()
FFPLAY=()
for round in $(seq "$ROUNDS"); do
  /usr/bin/time -f "%U %S" -o "$WORK/pane.time" \
    taskset -c 0,1 "$BENCH" "$FILE" 1920 1080 25 "$SECONDS_EACH" 1280 720 >"$WORK/pane.out" 2>"$WORK/pane.err" ||
    { echo "video_pane_bench failed" >&2; cat "$WORK/pane.err" >&2; exit 1; }
  /usr/bin/time -f "%U %S" -o "$WORK/ffplay.time" \
    taskset -c 0,1 ffplay -loglevel error -nostats -an -sn -autoexit -loop "$LOOPS" \
    -f rawvideo -pixel_format yuv420p -video_size 1920x1080 -framerate 25 \
    -x 1280 -y 720 -i "$FILE" >/dev/null 2>"$WORK/ffplay.err" </dev/null ||
    { echo "ffplay failed" >&2; cat "$WORK/ffplay.err" >&2; exit 1; }
  PANE+=("$(cpu_of "$WORK/pane.time")")
  FFPLAY+=("$(cpu_of "$WORK/ffplay.time")")
  echo "  round $round: pane ${PANE[-1]} s ($(cat "$WORK/pane.out")), ffplay ${FFPLAY[-1]} s"
done

median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
P="$(median "${PANE[@]}")"
F="$(median "${FFPLAY[@]}")"
echo "median CPU s over $SECONDS_EACH s: pane $P ($(awk -v c="$P" -v s="$SECONDS_EACH" 'BEGIN { printf "%.2f", c / s }') cores), ffplay $F ($(awk -v c="$F" -v s="$SECONDS_EACH" 'BEGIN { printf "%.2f", c / s }') cores)"
echo "ratio pane/ffplay=$(awk -v p="$P" -v f="$F" 'BEGIN { if (f > 0) printf "%.2f", p / f; else print "n/a" }')"
