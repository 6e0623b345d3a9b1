#!/usr/bin/env bash
# CPU per decoded picture of 1 and 16 VexTal player ports playing 1080p25
# H.264, against ffmpeg decoding the same file (-threads N -thread_type
# frame, -f null).
#
#   bench/run_vextal_play.sh [-n FRAMES] [-t THREADS]
#
# THREADS defaults to 2, the decoder threads the player gives a 1080p
# picture, so that both sides decode with as many.
#
# Builds bench/vextal_play_bench in release mode (in $BUILD_DIR, default
# build-bench), makes the stream with ffmpeg in a temporary folder and prints
# one line per port count with both costs and their ratio.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FRAMES=250
THREADS=2
while getopts "n:t:" opt; do
  case "$opt" in
    n) FRAMES="$OPTARG" ;;
    t) THREADS="$OPTARG" ;;
    *) echo "usage: $0 [-n FRAMES] [-t THREADS]" >&2; exit 2 ;;
  esac
done

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" --target vextal_play_bench >/dev/null

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
ffmpeg -nostdin -v error -f lavfi -i "testsrc2=size=1920x1080:rate=25" -frames:v "$FRAMES" \
  -pix_fmt yuv420p -c:v libx264 -bf 0 -x264-params aud=1 -f h264 "$TMP/x.h264"

for PORTS in 1 16; do
  "$BUILD_DIR/bench/vextal_play_bench" --file "$TMP/x.h264" --ports "$PORTS" --threads "$THREADS"
done
