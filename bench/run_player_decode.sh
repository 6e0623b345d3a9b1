#!/usr/bin/env bash
# Frames per second of a 1080p H.264 stream pushed through a player port and
# decoded by the codec module, against ffmpeg decoding the same file with one
# thread, in one run.
#
#   bench/run_player_decode.sh [-n FRAMES]
#
# Builds bench/player_decode_bench in release mode (in $BUILD_DIR, default
# build-bench), makes the stream with ffmpeg in a temporary folder and prints
# both rates and their ratio. The player's decoder chooses its own thread
# count from the picture size (six for a coded 1920x1088 picture); the
# one-frame line is the same decoder held to one thread.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FRAMES=600
while getopts "n:" opt; do
  case "$opt" in
    n) FRAMES="$OPTARG" ;;
    *) echo "usage: $0 [-n FRAMES]" >&2; exit 2 ;;
  esac
done

echo "== building player_decode_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target player_decode_bench
BENCH="$BUILD_DIR/bench/player_decode_bench"

WORK="$(mktemp -d /tmp/player_decode_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
STREAM="$WORK/s1080.264"
echo "== making $FRAMES frames of 1920x1080 H.264"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi \
  -i "testsrc2=size=1920x1080:rate=25" -frames:v "$FRAMES" \
  -c:v libx264 -preset medium -b:v 6M -g 50 -bsf:v h264_metadata=aud=insert -f h264 "$STREAM"

PLAYER_LINE="$("$BENCH" --file "$STREAM")"
echo "$PLAYER_LINE"
ONE_LINE="$("$BENCH" --file "$STREAM" --one-frame)"
echo "$ONE_LINE"

FF_LOG="$(ffmpeg -nostdin -hide_banner -threads 1 -benchmark -i "$STREAM" -f null - 2>&1)"
FF_FRAMES="$(grep -o 'frame= *[0-9]*' <<<"$FF_LOG" | tail -1 | tr -dc '0-9')"
FF_RTIME="$(grep -o 'rtime=[0-9.]*' <<<"$FF_LOG" | tail -1 | cut -d= -f2)"
FF_LINE="$(awk -v f="$FF_FRAMES" -v t="$FF_RTIME" \
  'BEGIN { printf "ffmpeg_threads1 frames=%d seconds=%.3f fps=%.1f", f, t, f/t }')"
echo "$FF_LINE"

fps() { sed -n 's/.* fps=\([0-9.]*\).*/\1/p' <<<"$1"; }
awk -v p="$(fps "$PLAYER_LINE")" -v o="$(fps "$ONE_LINE")" -v f="$(fps "$FF_LINE")" 'BEGIN {
  printf "ratio player/ffmpeg_threads1=%.2f\n", p / f
  printf "ratio player_1thread/ffmpeg_threads1=%.2f\n", o / f
}'
