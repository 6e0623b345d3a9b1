#!/usr/bin/env bash
# Process CPU time (user + system) of STREAMS live views of one channel while
# they play for a fixed wall time: what the SDK's data path, the player and
# the decoders cost per stream once the streams run.
#
#   bench/run_live_cpu.sh [-n STREAMS] [-r ROUNDS] [-s HOLD_S] [-b BASELINE]
#
# Builds bench/live_start_bench in release mode (in $BUILD_DIR, default
# build-bench), starts the simulated device with GStreamer's RTSP test stream
# behind it (tools/liveview/sim_camera.sh), and runs ROUNDS rounds (default
# 5) of STREAMS streams (default 16) held HOLD_S seconds (default 10). With
# BASELINE, another build's live_start_bench (say, of the previous commit),
# the two run in turns against the same camera and the medians of both are
# printed with their ratio (ours / baseline: at most 1 means no more CPU).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
STREAMS=16
ROUNDS=5
HOLD=10
BASELINE=""
while getopts "n:r:s:b:" opt; do
  case "$opt" in
    n) STREAMS="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    s) HOLD="$OPTARG" ;;
    b) BASELINE="$OPTARG" ;;
    *) echo "usage: $0 [-n STREAMS] [-r ROUNDS] [-s HOLD_S] [-b BASELINE]" >&2; exit 2 ;;
  esac
done
[ -z "$BASELINE" ] || [ -x "$BASELINE" ] || { echo "$BASELINE is not a program" >&2; exit 2; }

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

WORK="$(mktemp -d /tmp/live_cpu_bench_XXXXXX)"
source "$ROOT/tools/liveview/sim_camera.sh"
trap 'sim_camera_stop; rm -rf "$WORK"' EXIT
sim_camera_start "$WORK/peers"
echo "== camera: device 127.0.0.1:$SIM_PORT, stream 127.0.0.1:$RTSP_PORT/h264 (320x240, 15 fps)"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# one_round NAME PROGRAM ROUND: one round of STREAMS streams held HOLD
# seconds; appends "cpu_ms pictures" to $WORK/NAME.
one_round() {
  local name="$1" prog="$2" round="$3" line
  TALVEX_PASSWORD="$SIM_PASSWORD" "$prog" 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 "$STREAMS" 1 "$HOLD" \
    >"$WORK/out" 2>"$WORK/err" || { tail -20 "$WORK/err" >&2; exit 1; }
  line="$(grep "^round=" "$WORK/out" | sed "s/^round=1 /round=$round /")"
  echo "  $name $line"
  echo "$line" | sed -E 's/.*cpu_ms=([0-9.]+) pictures=([0-9]+).*/\1 \2/' >>"$WORK/$name"
}

echo "== $STREAMS streams, $ROUNDS rounds of $HOLD s"
for r in $(seq "$ROUNDS"); do
  [ -z "$BASELINE" ] || one_round baseline "$BASELINE" "$r"
  one_round ours "$BENCH" "$r"
done

report() {
  local name="$1" cpu pics
  cpu="$(cut -d' ' -f1 "$WORK/$name" | median)"
  pics="$(cut -d' ' -f2 "$WORK/$name" | median)"
  printf "%-8s median CPU %7.0f ms in %s s (%.1f%% of one core), %s pictures, %.2f ms per picture\n" \
    "$name" "$cpu" "$HOLD" "$(echo "$cpu / ($HOLD * 10)" | bc -l)" "$pics" "$(echo "$cpu / $pics" | bc -l)"
}
echo "== process CPU time with $STREAMS streams playing (medians over $ROUNDS rounds)"
report ours
if [ -n "$BASELINE" ]; then
  report baseline
  printf "ratio (ours / baseline) %.3f\n" \
    "$(echo "$(cut -d' ' -f1 "$WORK/ours" | median) / $(cut -d' ' -f1 "$WORK/baseline" | median)" | bc -l)"
fi
