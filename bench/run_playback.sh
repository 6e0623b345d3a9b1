#!/usr/bin/env bash
# The playback benches, against references in the same process:
# 1. seek to picture: the local MP4 player model opening an MP4, seeking to
#    T and playing until its record holds the first picture (the key frame
#    the player's seek lands on, the first at or after T), against
#    libavformat and libavcodec seeking the same file to that key frame and
#    decoding it (bench/playback_seek_bench.cpp says how);
# 2. the second bench's place is marked below.
#
#   bench/run_playback.sh [-s SECONDS] [-r ROUNDS]
#
# Builds the bench programs in release mode (in $BUILD_DIR, default
# build-bench, $JOBS compile jobs, default 4), makes a SECONDS-long (default
# 60) 1280x720 H.264 MP4 at 25 frames/s with a key frame every 2 s in a
# temporary folder, and runs each bench ROUNDS times (default 5) per time
# asked. Every figure is a median. A failed run on either side, or two
# sides that showed different pictures, fails the benchmark. The last line
# holds every ratio, ours / reference (below 1: ours is faster).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
JOBS="${JOBS:-4}"
SECS=60
ROUNDS=5
while getopts "s:r:" opt; do
  case "$opt" in
    s) SECS="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-s SECONDS] [-r ROUNDS]" >&2; exit 2 ;;
  esac
done
[ "$SECS" -ge 4 ] || { echo "the clip needs at least 4 seconds" >&2; exit 2; }

TARGETS=(playback_seek_bench)
# (the second bench adds its target here)

echo "== building ${TARGETS[*]} (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${TARGETS[@]}"

WORK="$(mktemp -d /tmp/playback_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
CLIP="$WORK/clip.mp4"
echo "== making ${SECS}s of 1280x720 H.264"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=1280x720:rate=25" \
  -t "$SECS" -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p "$CLIP"

RATIOS=""

# ---- 1. seek to picture ---------------------------------------------------
# Times on a key frame (the even seconds) and between two, spread over the
# clip.
TIMES=""
for t in 1 2 3 $((SECS / 2)) $((SECS / 2 + 1)) $((SECS - 3)); do TIMES+="$t,"; done
echo "== seek to picture: T=${TIMES%,}, $ROUNDS rounds"
# The app's log lines go to stderr: kept aside, shown when the run fails.
OUT="$("$BUILD_DIR/bench/playback_seek_bench" --file "$CLIP" --times "${TIMES%,}" \
  --rounds "$ROUNDS" 2>"$WORK/seek.err")" ||
  { echo "$OUT"; grep -v -e PCMDataPlayer "$WORK/seek.err" >&2; echo "seek to picture failed" >&2; exit 1; }
sed 's/^/  /' <<<"$OUT"
RATIOS+="seek=$(sed -n 's/^ratio ours\/ref=//p' <<<"$OUT") "

# ---- 2. second bench (to be added) ------------------------------------------
# Its block goes here: it uses "$CLIP" or makes its own media in "$WORK",
# prints its figures and appends "<name>=<ours/ref>" to RATIOS.
# ---- end of the second bench -----------------------------------------------

echo "ratio ours/ref ${RATIOS% }"
