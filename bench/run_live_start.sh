#!/usr/bin/env bash
# Time from TALVEX_RealPlay to the first decoded picture against
#   ffmpeg -rtsp_transport tcp -i URL -frames:v 1 -f null -
# on the same stream, in one run: 1 stream, then 16 started at once.
#
#   bench/run_live_start.sh [-r ROUNDS]
#
# Builds bench/live_start_bench in release mode (in $BUILD_DIR, default
# build-bench), starts the simulated device with GStreamer's RTSP test
# stream behind it (tools/liveview/sim_camera.sh), and prints, per stream
# count, the median over the rounds of the mean and of the slowest stream's
# time, for both, and their ratios (ffmpeg / ours: above 1 means live view
# shows its first picture sooner). ffmpeg's time is the whole process (start,
# connect, decode one picture, exit); ours runs inside one started SDK with
# the login already done, as an app shows a camera.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
ROUNDS=5
while getopts "r:" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-r ROUNDS]" >&2; exit 2 ;;
  esac
done

echo "== building live_start_bench (release)"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
if ! cmake --build "$BUILD_DIR" --target live_start_bench -j "${TALVEX_JOBS:-$(nproc)}" >"$BUILD_DIR/live_start_bench.build.log" 2>&1; then
  tail -40 "$BUILD_DIR/live_start_bench.build.log" >&2
  echo "$(basename "$0"): the build failed (log: $BUILD_DIR/live_start_bench.build.log)" >&2
  exit 1
fi
BENCH="$BUILD_DIR/bench/live_start_bench"

WORK="$(mktemp -d /tmp/live_start_bench_XXXXXX)"
source "$ROOT/tools/liveview/sim_camera.sh"
trap 'sim_camera_stop; rm -rf "$WORK"' EXIT
sim_camera_start "$WORK/peers"
URL="rtsp://$SIM_USER:$SIM_PASSWORD@127.0.0.1:$RTSP_PORT/h264"
echo "== camera: device 127.0.0.1:$SIM_PORT, stream 127.0.0.1:$RTSP_PORT/h264 (320x240, 15 fps)"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ffmpeg_round N: starts N ffmpeg at once; prints "mean max" in ms.
ffmpeg_round() {
  local n="$1" i
  for i in $(seq "$n"); do
    (
      t0=$(now_ms)
      ffmpeg -nostdin -hide_banner -loglevel error -rtsp_transport tcp -i "$URL" \
        -frames:v 1 -f null - >/dev/null 2>&1 || echo fail >"$WORK/ff.fail"
      echo $(($(now_ms) - t0)) >"$WORK/ff.$i"
    ) &
  done
  wait
  cat "$WORK"/ff.[0-9]* | awk '{s += $1; if ($1 > m) m = $1} END {printf "%.1f %.1f\n", s / NR, m}'
  rm -f "$WORK"/ff.[0-9]*
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

summary=()
for n in 1 16; do
  echo "== $n stream(s), $ROUNDS rounds"
  TALVEX_PASSWORD="$SIM_PASSWORD" "$BENCH" 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 "$n" "$ROUNDS" \
    >"$WORK/ours.$n" 2>"$WORK/ours.$n.err" || { tail -20 "$WORK/ours.$n.err"; exit 1; }
  grep "^round=" "$WORK/ours.$n" | sed 's/^/  ours   /'
  line="$(grep "^streams=" "$WORK/ours.$n")"
  ours_mean="$(echo "$line" | sed -E 's/.*median_mean_ms=([0-9.]+).*/\1/')"
  ours_max="$(echo "$line" | sed -E 's/.*median_max_ms=([0-9.]+).*/\1/')"
  : >"$WORK/ffr"
  for r in $(seq "$ROUNDS"); do
    res="$(ffmpeg_round "$n")"
    echo "  ffmpeg round=$r streams=$n mean_ms=${res% *} max_ms=${res#* }"
    echo "$res" >>"$WORK/ffr"
  done
  [ ! -f "$WORK/ff.fail" ] || { echo "ffmpeg failed on $URL" >&2; exit 1; }
  ff_mean="$(cut -d' ' -f1 "$WORK/ffr" | median)"
  ff_max="$(cut -d' ' -f2 "$WORK/ffr" | median)"
  summary+=("$(printf "%2d stream(s): ours mean %7.1f ms, max %7.1f ms | ffmpeg mean %7.1f ms, max %7.1f ms | ratio (ffmpeg/ours) mean %.2f, max %.2f" \
    "$n" "$ours_mean" "$ours_max" "$ff_mean" "$ff_max" \
    "$(echo "$ff_mean / $ours_mean" | bc -l)" "$(echo "$ff_max / $ours_max" | bc -l)")")
done
echo "== time to the first decoded picture (medians over $ROUNDS rounds)"
printf '%s\n' "${summary[@]}"
