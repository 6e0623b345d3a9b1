#!/usr/bin/env bash
# Frames read per second through the file front end (File_ReadOneFrame) from
# an MP4 and from a TS recording of the same video, against ffmpeg copying
# every stream of the same file to nowhere
# (ffmpeg -i F -map 0 -c copy -f null -), in one run.
#
#   bench/run_file_read.sh [-s SECONDS] [-r REPEAT]
#
# Builds bench/file_read_bench in release mode (in $BUILD_DIR, default
# build-bench), makes a 1280x720 H.264 + AAC MP4 with ffmpeg in a temporary
# folder, packs its video into the TS flavour with the bench itself, and
# prints both timings and their ratio per file (ffmpeg time / our time: above
# 1 means the front end is faster). Our time counts opening (probe, index,
# properties), reading and closing; ffmpeg's is the whole process. The TS
# flavour declares a private metadata stream that ffmpeg cannot map, so its
# run adds -ignore_unknown.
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

ffmpeg_seconds() {
  local f="$1" total=0 t0 t1 extra=()
  [[ "$f" == *.ts ]] && extra=(-ignore_unknown)
  for _ in $(seq "$REPEAT"); do
    t0=$(date +%s.%N)
    ffmpeg -nostdin -hide_banner -loglevel error -i "$f" -map 0 "${extra[@]}" -c copy -f null -
    t1=$(date +%s.%N)
    total=$(echo "$total + $t1 - $t0" | bc -l)
  done
  echo "$total"
}

for f in clip.mp4 clip.ts; do
  LINE="$("$BENCH" read "$WORK/$f" "$REPEAT")"
  OURS=$(echo "$LINE" | sed -E 's/.*seconds=([0-9.]+).*/\1/')
  FF=$(ffmpeg_seconds "$WORK/$f")
  echo "$f: front end $LINE; ffmpeg copy seconds=$FF; ratio ffmpeg/front end = $(echo "$FF / $OURS" | bc -l | cut -c1-6)"
done
