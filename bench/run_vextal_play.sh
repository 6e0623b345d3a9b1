#!/usr/bin/env bash
# CPU per decoded picture of 1 and 16 VexTal player ports playing 1080p25
# H.264, against ffmpeg decoding the same file at the same decoder threads
# (-threads N -thread_type frame, -f null), both on the same schedule.
#
#   bench/run_vextal_play.sh [-n FRAMES] [-t THREADS] [-r ROUNDS]
#
# THREADS defaults to 2, the decoder threads the player gives a 1080p
# picture, so that both sides decode with as many.
#
# Two schedules (see bench/vextal_play_bench.cpp): "live", the stream at its
# 25 fps as a camera sends it (the ports pace their pictures; ffmpeg -re),
# and "flat", every picture decoded as soon as the one before is (the ports'
# stream stamped under the paced rates; ffmpeg as fast as it goes). A
# decoder that waits 40 ms between pictures spends more on each, so a paced
# port is only compared with ffmpeg paced alike.
#
# Per port count ROUNDS rounds (default 2), the schedules interleaved, each
# round timing the ports and then ffmpeg; every run prints its line, and the
# last line holds the median ratio (ffmpeg / ours: above 1 means the ports
# spend less per picture) of each port count and schedule.
#
# Builds bench/vextal_play_bench in release mode (in $BUILD_DIR, default
# build-bench) and makes the stream with ffmpeg in a temporary folder.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FRAMES=250
THREADS=2
ROUNDS=2
while getopts "n:t:r:" opt; do
  case "$opt" in
    n) FRAMES="$OPTARG" ;;
    t) THREADS="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-n FRAMES] [-t THREADS] [-r ROUNDS]" >&2; exit 2 ;;
  esac
done

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" --target vextal_play_bench >/dev/null

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
ffmpeg -nostdin -v error -f lavfi -i "testsrc2=size=1920x1080:rate=25" -frames:v "$FRAMES" \
  -pix_fmt yuv420p -c:v libx264 -bf 0 -x264-params aud=1 -f h264 "$TMP/x.h264"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

SUMMARY=""
for PORTS in 1 16; do
  for SCHEDULE in live flat; do : >"$TMP/ratios-$PORTS-$SCHEDULE"; done
  for ((round = 1; round <= ROUNDS; round++)); do
    for SCHEDULE in live flat; do
      LINE="$("$BUILD_DIR/bench/vextal_play_bench" --file "$TMP/x.h264" --ports "$PORTS" \
        --threads "$THREADS" --schedule "$SCHEDULE")"
      echo "round $round $LINE"
      echo "${LINE##* ratio }" >>"$TMP/ratios-$PORTS-$SCHEDULE"
    done
  done
  for SCHEDULE in live flat; do
    SUMMARY+="${SUMMARY:+, }ports $PORTS $SCHEDULE $(median <"$TMP/ratios-$PORTS-$SCHEDULE")"
  done
done
echo "median ratio (ffmpeg / ours, threads $THREADS, $ROUNDS rounds): $SUMMARY"
