#!/usr/bin/env bash
# Time to read every frame through the file front end (File_ReadOneFrame)
# from an MP4 and from a TS recording of the same video, against libavformat
# reading every packet of the same file in the same process (what
# `ffmpeg -i F -map 0 -c copy -f null -` does to its input, without the
# process start that would dominate), rounds interleaved.
#
#   bench/run_file_read.sh [-s SECONDS] [-r REPEAT]
#
# Builds bench/file_read_bench in release mode (in $BUILD_DIR, default
# build-bench), makes a 1280x720 H.264 + AAC MP4 with ffmpeg in a temporary
# folder, packs its video into the TS flavour with the bench itself, and
# prints both timings and their ratio per file (libavformat time / our time:
# above 1 means the front end is faster). Both times count opening (probe,
# index or stream probe), reading and closing. A failed open or read on
# either side fails the benchmark. The last line holds both ratios.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
SECS=120
REPEAT=3
while getopts "s:r:" opt; do
  case "$opt" in
    s) SECS="$OPTARG" ;;
    r) REPEAT="$OPTARG" ;;
    *) echo "usage: $0 [-s SECONDS] [-r REPEAT]" >&2; exit 2 ;;
  esac
done

echo "== building file_read_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target file_read_bench
BENCH="$BUILD_DIR/bench/file_read_bench"

WORK="$(mktemp -d /tmp/file_read_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
echo "== making ${SECS}s of 1280x720 H.264 + AAC"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=1280x720:rate=25" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000" -t "$SECS" \
  -c:v libx264 -preset veryfast -b:v 4M -g 50 -c:a aac -b:a 96k "$WORK/clip.mp4"
"$BENCH" mkts "$WORK/clip.mp4" "$WORK/clip.ts"

RATIOS=""
for f in clip.mp4 clip.ts; do
  echo "== $f, $REPEAT rounds"
  OUT="$("$BENCH" compare "$WORK/$f" "$REPEAT")" ||
    { echo "$OUT"; echo "$f: a side failed to read the file" >&2; exit 1; }
  sed 's/^/  /' <<<"$OUT"
  RATIOS+="$f=$(sed -n 's/^ratio libavformat\/front_end=//p' <<<"$OUT") "
done
echo "ratio libavformat/front_end ${RATIOS% }"
