#!/usr/bin/env bash
# Milliseconds per dewarped frame of the fisheye engine in every display mode
# at radius 1000 and 1500, against ffmpeg's v360 filter (equidistant fisheye
# in, nearest sampling) making the same views from the same picture, both
# with four threads, both in steady state, in one process, rounds
# interleaved.
#
#   bench/run_fisheye.sh [-n FRAMES] [-r ROUNDS] [-c CPUS]
#
# -c pins the bench to those cores (taskset -c CPUS, say 10-13): both sides
# run in the one process, so both are pinned to the same cores.
#
# Builds bench/fisheye_bench in release mode (in $BUILD_DIR, default
# build-bench), or runs the one FISHEYE_BENCH names (another build of the
# engine, to compare). Both sides leave out their first frame, which builds
# their tables; each figure is the median of ROUNDS (default 5) rounds of
# FRAMES (default 300) frames.
#
# v360 makes one view per pane, turned and sized as the engine's pane (a
# flat view for a PTZ pane, off-axis where the engine's is, as a wall
# mount's are; a fisheye for the circle, an equirectangular band round the
# lens axis for a ceiling panorama, a cylindrical view for a wall panorama),
# all from one filter graph. How close the views are is printed
# per pane: the median and 90th percentile distance, in picture pixels,
# between where the two sides take a pixel's sample. v360 runs one filter
# per pane where the engine samples all panes in one pass; that cost (v360's
# plainest view cut into pieces of the panes' sizes, one filter each, less
# the same view as one picture of as many pixels, sampled as densely; taken
# round by round; a round whose split exceeds its same views' time leaves
# nothing to compare and is dropped, and a row with every round dropped has
# ratio n/a) is taken off v360's time, so the ratio compares the
# sampling of the same views. The plainest view alone (straight down the
# lens axis, one picture of the panes' pixels), which is the easiest pattern
# for both sides' caches, is printed beside it.
#
# A ceiling panorama pane whose best v360 view still lies more than 3 px
# (median) from the engine's samples is one v360 has no projection for (the
# panoramas' rows are spaced by equal area, not equal angle, which neither
# v360's equirectangular nor its cylindrical equal-area band round the axis
# matches). Such a mode (1-3) is compared with ffmpeg's remap filter taking
# the engine's own sample positions for the whole frame (luma, and both
# chroma planes at half size): the same per-pixel work on the same frame
# size, one filter per plane, so nothing is taken off. Its fit column gives
# the share of pane pixels whose luma both sides agree on, and the best v360
# fit it stands in for (worst pane).
#
# Each row ends with the reference's raw time (v360's same views as
# measured, or remap's) and the ratio.
#
# Modes 5 (MODE_FISH_MID_ON_4PTZ) and 6 (MODE_FISH_MID_OFF_4PTZ) are not
# run: the engine refuses them with an empty layout and a cleared picture,
# so there is no view to compare. Mode 0 (no dewarp: the caller shows the
# picture itself) has no pane either: its row gives the work step's own time
# (what a frame costs in that mode), ref "none", and stays out of the
# geometric mean.
#
# The last line holds every ratio (engine / v360 or remap: at most 1 means
# the engine is as fast) and their geometric mean. The render budget at
# 48 Hz is 20.8 ms a frame.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FRAMES=300
ROUNDS=5
PIN=()
while getopts "n:r:c:" opt; do
  case "$opt" in
    n) FRAMES="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    c) PIN=(taskset -c "$OPTARG") ;;
    *) echo "usage: $0 [-n FRAMES] [-r ROUNDS] [-c CPUS]" >&2; exit 2 ;;
  esac
done

if [ -n "${FISHEYE_BENCH:-}" ]; then
  BENCH="$FISHEYE_BENCH"
  echo "== engine: $BENCH"
else
  echo "== building fisheye_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target fisheye_bench >/dev/null
  BENCH="$BUILD_DIR/bench/fisheye_bench"
fi

ROWS=""
for R in 1000 1500; do
  echo "== radius $R: $FRAMES frames, $ROUNDS rounds (rounds: engine/same views or remap/plain views per pane/plain view)"
  OUT="$("${PIN[@]}" "$BENCH" --radius "$R" --frames "$FRAMES" --rounds "$ROUNDS" --v360)" ||
    { echo "fisheye_bench failed at radius $R" >&2; exit 1; }
  grep '^mode=' <<<"$OUT" | sed 's/^/  /'
  ROWS+="$(grep '^mode=' <<<"$OUT")"$'\n'
done

field() {
  local v
  v="$(sed -n "s/.* $1=\([^ ]*\).*/\1/p")"
  echo "${v:--}"
}

# The worst pane's fit (median/p90 px) of a fits list.
worst() {
  tr ',' '\n' <<<"$1" | awk -F: '{ split($3, d, "/"); if (d[1] + 0 >= m) { m = d[1] + 0; w = $3 } } END { print w }'
}

echo "== medians, steady state, 4 threads each"
FMT="%-5s %-6s %-10s %9s %-6s %10s %8s %9s %9s %6s %-32s %9s %6s\n"
printf "$FMT" mode radius size engine_ms ref same_views split v360_ms plain_ms plain \
  "fit px (worst pane: median/p90)" ref_raw_ms ratio
summary=""
raw=""
none=""
plain=""
dropped=""
logsum=0
count=0
while read -r line; do
  [ -n "$line" ] || continue
  MODE="$(sed -n 's/^mode=\([0-9]*\).*/\1/p' <<<"$line")"
  R="$(field radius <<<"$line")"
  RATIO="$(field ratio <<<"$line")"
  REF="$(field ref <<<"$line")"
  RAW="$(field ref_raw_ms <<<"$line")"
  if [ "$REF" = remap ]; then
    FIT="$(field fits <<<"$line" | sed 's/^remap://'), v360 $(worst "$(field v360_fits <<<"$line")")"
  else
    FIT="$(worst "$(field fits <<<"$line")")"
  fi
  printf "$FMT" "$MODE" "$R" "$(field size <<<"$line")" \
    "$(field ms_per_frame <<<"$line")" "$REF" "$(field v360_same_views_ms <<<"$line")" \
    "$(field v360_split_ms <<<"$line")" "$(field v360_ms <<<"$line")" \
    "$(field v360_plain_ms <<<"$line")" "$(field plain_ratio <<<"$line")" "$FIT" "$RAW" "$RATIO"
  if awk -v v="$RATIO" 'BEGIN { exit !(v > 0) }'; then
    logsum="$(awk -v s="$logsum" -v x="$RATIO" 'BEGIN { printf "%.6f", s + log(x) }')"
    count=$((count + 1))
  fi
  summary+="m${MODE}r${R}=$RATIO "
  DROPPED="$(field dropped_rounds <<<"$line")"
  if [ "$DROPPED" != - ] && [ "$DROPPED" != 0 ]; then dropped+="m${MODE}r${R}=$DROPPED "; fi
  if [ "$REF" = none ]; then
    none+="m${MODE}r${R} "
  else
    raw+="m${MODE}r${R}=$REF:${RAW}ms "
  fi
  plain+="m${MODE}r${R}=$(field plain_ratio <<<"$line") "
done <<<"$ROWS"
echo "budget at 48 Hz: 20.8 ms a frame"
echo "engine / v360's plainest view: $plain"
echo "reference raw ms per frame: $raw"
echo "no reference (no pane): ${none:-none}"
echo "rounds dropped (v360's split above its same views' time): ${dropped:-none}"
echo "ratio engine/reference (v360 same views, or remap) ${summary}geomean=$(awk -v s="$logsum" -v n="$count" 'BEGIN { if (n > 0) printf "%.2f", exp(s / n); else printf "n/a" }')"
