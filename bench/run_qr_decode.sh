#!/usr/bin/env bash
# The picture scanner's decode of a 1920x1080 camera frame holding a QR code
# against zbarimg on the same file.
#
#   bench/run_qr_decode.sh [-r ROUNDS]
#
# Builds bench/qr_decode_bench in release mode (in $BUILD_DIR, default
# build-bench), draws the frame with tools/qr_fixtures.py in a temporary
# folder, and times ROUNDS decodes (default 50) of ours: in the scanning
# frame's crop, over the whole frame, and from the file as the album reads
# it; against zbarimg's per-file cost in the same run (a run over the file
# ROUNDS + 1 times less a run over it once, so its process start is left
# out). Both sides must read the same text, else the benchmark fails. The
# last line holds the ratios zbarimg / ours (above 1: ours is faster).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
ROUNDS=50
while getopts "r:" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-r ROUNDS]" >&2; exit 2 ;;
  esac
done

echo "== building qr_decode_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j3 --target qr_decode_bench

WORK="$(mktemp -d /tmp/qr_decode_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
echo "== drawing the 1920x1080 frame"
/usr/bin/python3 "$ROOT/tools/qr_fixtures.py" "$WORK"
echo "== $ROUNDS rounds"
"$BUILD_DIR/bench/qr_decode_bench" "$WORK/qr_frame_1080p.png" "$ROUNDS"
