#!/usr/bin/env bash
# The face crop's compression against ImageMagick on the same picture: the
# drawn 4032x3024 face photo (tools/face_fixtures.py) decoded, cut by the
# 375x667 screen's crop window, reduced to 1080 on the longer side and
# squeezed under 51,200 bytes (bench/face_compress_bench.cpp, in process,
# decode included), against
#   convert PHOTO -crop <window> -resize 1080x1080 -define jpeg:extent=50kb
# (a process per run, so its start-up counts). Each side runs ROUNDS times
# (default 9); the figures are medians. The last line holds the ratios,
# ours / reference: time, and size of the JPEG (below 1: ours is faster or
# smaller).
#
#   bench/run_face_compress.sh [-r ROUNDS]
#
# Builds the bench in release mode in $BUILD_DIR (default build-bench) with
# $JOBS compile jobs (default 3).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
JOBS="${JOBS:-3}"
ROUNDS=9
while getopts "r:" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-r ROUNDS]" >&2; exit 2 ;;
  esac
done
for tool in convert /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

echo "== building face_compress_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target face_compress_bench

WORK="$(mktemp -d /tmp/face_compress_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
PHOTO="$WORK/face.jpg"
/usr/bin/python3 "$ROOT/tools/face_fixtures.py" "$PHOTO" >/dev/null

echo "== ours: $ROUNDS rounds"
OUT="$("$BUILD_DIR/bench/face_compress_bench" "$PHOTO" "$ROUNDS" "$WORK/ours.jpg" 2>"$WORK/ours.err")" ||
  { echo "$OUT"; cat "$WORK/ours.err" >&2; echo "face compression failed" >&2; exit 1; }
sed 's/^/  /' <<<"$OUT"
WINDOW="$(sed -n 's/^window=//p' <<<"$OUT")"
OURS_MS="$(sed -n 's/^ours_ms=//p' <<<"$OUT")"
OURS_BYTES="$(sed -n 's/^ours_bytes=//p' <<<"$OUT")"

echo "== ImageMagick: convert -crop $WINDOW -resize 1080x1080 -define jpeg:extent=50kb, $ROUNDS rounds"
TIMES=()
for _ in $(seq "$ROUNDS"); do
  START=$(date +%s%N)
  convert "$PHOTO" -crop "$WINDOW" +repage -resize 1080x1080 -define jpeg:extent=50kb \
    "$WORK/ref.jpg"
  TIMES+=("$(( ($(date +%s%N) - START) / 1000 ))")
done
REF_US="$(printf "%s\n" "${TIMES[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
REF_MS="$(awk -v u="$REF_US" 'BEGIN { printf "%.1f", u / 1000 }')"
REF_BYTES="$(stat -c %s "$WORK/ref.jpg")"
echo "  ref_ms=$REF_MS"
echo "  ref_bytes=$REF_BYTES ($(identify -format '%wx%h' "$WORK/ref.jpg"))"
echo "  ours: $(identify -format '%wx%h' "$WORK/ours.jpg")"
echo "ratio ours/ref time=$(awk -v a="$OURS_MS" -v b="$REF_MS" 'BEGIN { printf "%.2f", a / b }')" \
  "size=$(awk -v a="$OURS_BYTES" -v b="$REF_BYTES" 'BEGIN { printf "%.2f", a / b }')"
