#!/usr/bin/env bash
# 100 thumbnails of saved recordings: the thumbnail loader against
# `ffmpeg -frames:v 1` on the same files, in the same run.
#
#   bench/run_thumbnails.sh [-n FILES] [-r ROUNDS]
#
# Builds bench/thumbnail_bench in release mode (in $BUILD_DIR, default
# build-bench), makes one 4 s 1920x1080 H.264 recording with ffmpeg and
# copies it FILES times (default 100) under recording names, then times both
# sides ROUNDS times (default 3) from an empty thumbnail folder. The last
# line holds the ratio (ffmpeg time / loader time: above 1 means the loader
# is faster).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FILES=100
ROUNDS=3
while getopts "n:r:" opt; do
  case "$opt" in
    n) FILES="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-n FILES] [-r ROUNDS]" >&2; exit 2 ;;
  esac
done

echo "== building thumbnail_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target thumbnail_bench
BENCH="$BUILD_DIR/bench/thumbnail_bench"

WORK="$(mktemp -d /tmp/thumbnail_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
echo "== making $FILES recordings"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=1920x1080:rate=25" \
  -t 4 -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 "$WORK/clip.mp4"
for i in $(seq 1 "$FILES"); do
  cp "$WORK/clip.mp4" "$WORK/$(printf '2024-01-02 10-%02d-%02d-000' $((i / 60)) $((i % 60))).mp4"
done
rm "$WORK/clip.mp4"
"$BENCH" "$WORK" "$ROUNDS"
