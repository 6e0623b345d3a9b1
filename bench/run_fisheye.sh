#!/usr/bin/env bash
# Milliseconds per dewarped frame of the fisheye engine in every display mode
# at radius 1000 and 1500, against ffmpeg's v360 filter (equidistant fisheye
# in, nearest interpolation, 4 filter threads) making a picture of the same
# size from the same input, in one run.
#
#   bench/run_fisheye.sh [-n FRAMES]
#
# Builds bench/fisheye_bench in release mode (in $BUILD_DIR, default
# build-fisheye-bench). v360's time is its run minus a run of the same input
# through a plain copy, so that reading the raw input is not counted. The
# render budget at 48 Hz is 20.8 ms a frame.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-fisheye-bench}"
FRAMES=30
while getopts "n:" opt; do
  case "$opt" in
    n) FRAMES="$OPTARG" ;;
    *) echo "usage: $0 [-n FRAMES]" >&2; exit 2 ;;
  esac
done

echo "== building fisheye_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target fisheye_bench >/dev/null
BENCH="$BUILD_DIR/bench/fisheye_bench"

WORK="$(mktemp -d /tmp/fisheye_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# Seconds of wall time ffmpeg reports for FRAMES frames through a filter.
ff_rtime() {
  local size="$1" filter="$2"
  ffmpeg -nostdin -hide_banner -benchmark -filter_threads 4 \
    -f rawvideo -pix_fmt yuv420p -s "$size" -stream_loop -1 -i "$INPUT" \
    -frames:v "$FRAMES" -vf "$filter" -f null - 2>&1 |
    grep -o 'rtime=[0-9.]*' | tail -1 | cut -d= -f2
}

printf "%-5s %-6s %-11s %10s %10s %8s\n" mode radius size engine_ms v360_ms ratio
for R in 1000 1500; do
  INPUT="$WORK/fisheye_$R.yuv"
  OUT="$("$BENCH" --radius "$R" --frames "$FRAMES" --write-input "$INPUT")"
  PIC="$(sed -n 's/^picture=\([0-9x]*\).*/\1/p' <<<"$OUT")"
  BASE="$(ff_rtime "$PIC" "null")"
  while read -r line; do
    MODE="$(sed -n 's/.*mode=\([0-9]*\).*/\1/p' <<<"$line")"
    SIZE="$(sed -n 's/.*size=\([0-9x]*\).*/\1/p' <<<"$line")"
    MS="$(sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p' <<<"$line")"
    W="${SIZE%x*}"; H="${SIZE#*x}"
    case "$MODE" in
      1|9) OUTPUT="cylindrical:h_fov=180:v_fov=90" ;;
      *) OUTPUT="flat:h_fov=110:v_fov=70" ;;
    esac
    T="$(ff_rtime "$PIC" "v360=input=fisheye:ih_fov=180:iv_fov=180:output=$OUTPUT:interp=near:w=$W:h=$H")"
    awk -v m="$MODE" -v r="$R" -v s="$SIZE" -v e="$MS" -v t="$T" -v b="$BASE" -v n="$FRAMES" 'BEGIN {
      v = (t - b) * 1000 / n; if (v < 0.01) v = 0.01
      printf "%-5s %-6s %-11s %10.2f %10.2f %8.2f\n", m, r, s, e, v, e / v
    }'
  done < <(grep '^mode=' <<<"$OUT")
done
echo "budget at 48 Hz: 20.8 ms a frame"
