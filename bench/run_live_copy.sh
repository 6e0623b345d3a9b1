#!/usr/bin/env bash
# Milliseconds per picture of the copies the live picture callbacks make,
# at 640x360, 1920x1080 and 3840x2160, against libswscale making the same
# copy or conversion in the same process, and against the 40 ms frame
# interval of a 25 fps stream:
#   flat      the whole picture into the pane's planes (yuv420p -> yuv420p)
#   bowl      the fisheye circle's square cut out (the same square by sws)
#   nv12      a hardware picture's hand-over copy (nv12 -> nv12)
#   nv12conv  the drawing side's conversion of it (nv12 -> yuv420p)
#
#   bench/run_live_copy.sh [-n FRAMES] [-r ROUNDS]
#
# Builds bench/live_copy_bench in release mode (in $BUILD_DIR, default
# build-bench), or runs the one LIVE_COPY_BENCH names. Each figure is the
# median over ROUNDS (default 5) rounds of the mean over FRAMES (default
# 200) pictures, both sides single-threaded, rounds interleaved. The ratio
# is ours / libswscale (at most 1: ours is as fast); the share is our time
# over the frame interval. The last line holds every ratio and their
# geometric mean.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FRAMES=200
ROUNDS=5
while getopts "n:r:" opt; do
  case "$opt" in
    n) FRAMES="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-n FRAMES] [-r ROUNDS]" >&2; exit 2 ;;
  esac
done

if [ -n "${LIVE_COPY_BENCH:-}" ]; then
  BENCH="$LIVE_COPY_BENCH"
  echo "== bench: $BENCH"
else
  echo "== building live_copy_bench (release)"
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  if ! cmake --build "$BUILD_DIR" --target live_copy_bench -j "${TALVEX_JOBS:-$(nproc)}" \
    >"$BUILD_DIR/live_copy_bench.build.log" 2>&1; then
    tail -40 "$BUILD_DIR/live_copy_bench.build.log" >&2
    echo "$(basename "$0"): the build failed (log: $BUILD_DIR/live_copy_bench.build.log)" >&2
    exit 1
  fi
  BENCH="$BUILD_DIR/bench/live_copy_bench"
fi

echo "== $FRAMES pictures, $ROUNDS rounds, interleaved"
OUT="$("$BENCH" --frames "$FRAMES" --rounds "$ROUNDS" --size 640x360 --size 1920x1080 \
  --size 3840x2160)" || { echo "live_copy_bench failed" >&2; exit 1; }

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }

FMT="%-9s %-10s %10s %10s %7s %12s\n"
printf "$FMT" case size ours_ms sws_ms ratio frame_share
summary=""
logsum=0
count=0
while read -r line; do
  [ -n "$line" ] || continue
  NAME="$(sed -n 's/^case=\([^ ]*\).*/\1/p' <<<"$line")"
  SIZE="$(field size "$line")"
  RATIO="$(field ratio "$line")"
  printf "$FMT" "$NAME" "$SIZE" "$(field ours_ms "$line")" "$(field sws_ms "$line")" "$RATIO" \
    "$(field frame_share "$line")"
  summary+="$NAME@$SIZE=$RATIO "
  if awk -v v="$RATIO" 'BEGIN { exit !(v > 0) }'; then
    logsum="$(awk -v s="$logsum" -v x="$RATIO" 'BEGIN { printf "%.6f", s + log(x) }')"
    count=$((count + 1))
  fi
done <<<"$(grep '^case=' <<<"$OUT")"
echo "frame interval at 25 fps: 40 ms"
echo "ratio ours/libswscale ${summary}geomean=$(awk -v s="$logsum" -v n="$count" 'BEGIN { if (n > 0) printf "%.2f", exp(s / n); else printf "n/a" }')"
