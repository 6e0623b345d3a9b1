#!/usr/bin/env bash
# The time line's drawing pass, per frame, against the 16 ms of a 60 Hz
# frame and against a plain QPainter loop in the same process:
# ZQTimeLineView at 390x50 and at 1280x50 holding a day of 2,000
# recordings of the four record types and 200 spans of the segment in
# focus, panned across the day in FRAMES equal steps of its offset at
# graduation 60, 30, 10 and 5, on a plain day and on a day inside the
# device's daylight saving whose start and end lie three months away (the
# shift is not in view). Each frame is the view rendered into an offscreen
# image of its size (QWidget::render, Qt's offscreen platform): the paint
# event, the draw list it builds for the frame and its painter. The
# reference paints the same frame's rectangles, base line, ticks and labels,
# taken from the view's own draw list (built outside the timing), with a
# plain QPainter loop (clipped to the image, as the view's painter is) into
# an image of the same size. Rounds interleave the sides (each case: one
# side's pan, then the other's, the order swapped every round); the first
# frame of every case must come out pixel for pixel the same on both sides
# (bench/timeline_draw_bench.cpp says how).
#
#   bench/run_timeline_draw.sh [-r ROUNDS] [-f FRAMES]
#
# Builds timeline_draw_bench in release mode (in $BUILD_DIR, default
# build-bench, $JOBS compile jobs, default 4) and runs it on CPU 0
# (taskset, where there is one). ROUNDS (default 5) pans of FRAMES (default
# 240) frames per case and side. Prints each case's per-frame median and
# p99 of both sides, then, last, the p99 over every frame of every case and
# the ratio ours / reference (below 1: ours is faster). A side that fails
# to draw, or two sides that draw different pictures, fails the benchmark.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
JOBS="${JOBS:-4}"
ROUNDS=5
FRAMES=240
while getopts "r:f:" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    f) FRAMES="$OPTARG" ;;
    *) echo "usage: $0 [-r ROUNDS] [-f FRAMES]" >&2; exit 2 ;;
  esac
done

echo "== building timeline_draw_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target timeline_draw_bench >/dev/null

PIN=()
PINNED=""
if command -v taskset >/dev/null; then
  PIN=(taskset -c 0)
  PINNED=", pinned to CPU 0"
fi
WORK="$(mktemp -d "${TMPDIR:-/tmp}/timeline_draw.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
echo "== $ROUNDS rounds of $FRAMES frames a case and side$PINNED"
# The app's log lines go to stderr: kept aside, shown when the run fails.
QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: \
  "${PIN[@]}" "$BUILD_DIR/bench/timeline_draw_bench" "$ROUNDS" "$FRAMES" \
  >"$WORK/out" 2>"$WORK/err" ||
  { cat "$WORK/out"; cat "$WORK/err" >&2; echo "timeline_draw failed" >&2; exit 1; }
grep -v '^all ' "$WORK/out" | sed 's/^/  /'
ALL="$(grep '^all ' "$WORK/out")" || { echo "timeline_draw printed no summary" >&2; exit 1; }
awk '{
  for (i = 2; i < NF; i += 2) v[$i] = $(i + 1)
  printf "  every frame (%d a side): ours median %.2f ms, reference median %.2f ms\n",
    v["frames"], v["ours_median"], v["ref_median"]
  if (v["ours_p99"] > 16) print "  over budget: ours p99 above 16 ms"
  ratio = v["ref_p99"] > 0 ? sprintf("%.2f", v["ours_p99"] / v["ref_p99"]) : "n/a"
  printf "timeline_draw: p99 %.2f ms (budget 16 ms), reference p99 %.2f ms, ratio %s\n",
    v["ours_p99"], v["ref_p99"], ratio
}' <<<"$ALL"
