#!/usr/bin/env bash
# Frames per second and CPU per frame of a 1080p H.264 stream pushed through a
# player port and decoded by the codec module, against ffmpeg decoding the
# same file, at equal decoder threads (1, 2 and 6), rounds interleaved.
#
#   bench/run_player_decode.sh [-n FRAMES] [-r ROUNDS]
#
# Builds bench/player_decode_bench in release mode (in $BUILD_DIR, default
# build-bench), makes the stream with ffmpeg in a temporary folder, and runs,
# ROUNDS times (default 3), for each thread count the player then
# `ffmpeg -threads N -i S -f null -`. Each side's figure is the median of its
# rounds. CPU is user+system time of the whole process (all its threads), so
# the ratios hold on a loaded machine better than wall-clock rates do.
# A failed run on either side fails the benchmark. The last line holds every
# ratio: player fps / ffmpeg fps and player CPU / ffmpeg CPU per thread count.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FRAMES=600
ROUNDS=3
THREADS=(1 2 6)
while getopts "n:r:" opt; do
  case "$opt" in
    n) FRAMES="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-n FRAMES] [-r ROUNDS]" >&2; exit 2 ;;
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

field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One player run: "fps cpu_seconds frames".
run_player() {
  local line
  line="$("$BENCH" --file "$STREAM" --threads "$1")" ||
    { echo "$line" >&2; echo "player run with $1 threads failed" >&2; exit 1; }
  echo "  $line" >&2
  echo "$(field fps "$line") $(field cpu_seconds "$line") $(field frames "$line")"
}

# One ffmpeg run: "fps cpu_seconds frames", from its own -benchmark figures.
run_ffmpeg() {
  local log frames utime stime rtime
  log="$(ffmpeg -nostdin -hide_banner -threads "$1" -benchmark -i "$STREAM" -f null - 2>&1)" ||
    { tail -5 <<<"$log" >&2; echo "ffmpeg run with $1 threads failed" >&2; exit 1; }
  frames="$(grep -o 'frame= *[0-9]*' <<<"$log" | tail -1 | tr -dc '0-9')"
  utime="$(grep -o 'utime=[0-9.]*' <<<"$log" | tail -1 | cut -d= -f2)"
  stime="$(grep -o 'stime=[0-9.]*' <<<"$log" | tail -1 | cut -d= -f2)"
  rtime="$(grep -o 'rtime=[0-9.]*' <<<"$log" | tail -1 | cut -d= -f2)"
  [ -n "$frames" ] && [ -n "$rtime" ] || { echo "ffmpeg printed no figures" >&2; exit 1; }
  awk -v f="$frames" -v u="$utime" -v s="$stime" -v r="$rtime" 'BEGIN {
    printf "  ffmpeg threads=%s frames=%d seconds=%.3f cpu_seconds=%.3f fps=%.1f\n", ENVIRON["T"], f, r, u + s, f / r > "/dev/stderr"
    printf "%.3f %.3f %d\n", f / r, u + s, f }'
}

declare -A P_FPS P_CPU F_FPS F_CPU
for round in $(seq 1 "$ROUNDS"); do
  echo "== round $round"
  for t in "${THREADS[@]}"; do
    read -r fps cpu frames <<<"$(run_player "$t")"
    [ "$frames" = "$FRAMES" ] || { echo "player decoded $frames of $FRAMES frames" >&2; exit 1; }
    P_FPS[$t]+="$fps "; P_CPU[$t]+="$cpu "
    read -r fps cpu frames <<<"$(T=$t run_ffmpeg "$t")"
    [ "$frames" = "$FRAMES" ] || { echo "ffmpeg decoded $frames of $FRAMES frames" >&2; exit 1; }
    F_FPS[$t]+="$fps "; F_CPU[$t]+="$cpu "
  done
done

echo "== medians of $ROUNDS rounds, $FRAMES frames of 1920x1080"
summary=""
for t in "${THREADS[@]}"; do
  pf="$(tr ' ' '\n' <<<"${P_FPS[$t]}" | grep . | median)"
  pc="$(tr ' ' '\n' <<<"${P_CPU[$t]}" | grep . | median)"
  ff="$(tr ' ' '\n' <<<"${F_FPS[$t]}" | grep . | median)"
  fc="$(tr ' ' '\n' <<<"${F_CPU[$t]}" | grep . | median)"
  printf "threads=%s player fps=%.1f cpu_seconds=%.3f | ffmpeg fps=%.1f cpu_seconds=%.3f\n" \
    "$t" "$pf" "$pc" "$ff" "$fc"
  summary+="$(awk -v t="$t" -v pf="$pf" -v ff="$ff" -v pc="$pc" -v fc="$fc" \
    'BEGIN { printf "t%s fps=%.2f cpu=%.2f ", t, pf / ff, pc / fc }')"
done
echo "ratio player/ffmpeg ${summary% }"
