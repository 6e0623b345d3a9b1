#!/usr/bin/env bash
# Time to the first picture of a recorder's live view in RTSP mode: whole
# VexTal SDK processes (bench/vextal_rtsp_start_bench: init, login,
# VEXTAL_RealPlay through the SDK's RTSP client, first decoded picture)
# against whole
#   ffmpeg -rtsp_transport tcp -i URL -frames:v 1 -f null -
# processes on the same stream; 1 stream, then 16 started at once.
#
#   bench/run_vextal_rtsp_start.sh [-r ROUNDS]
#
# Builds the program in release mode (in $BUILD_DIR, default build-bench),
# starts the recorder simulator (tools/vmp_sim.py) and GStreamer's RTSP
# server at the recorder's live path (tools/rtsp_mount_server.py). Rounds
# alternate which side goes first. Prints per stream count the medians over
# the rounds of the mean and the slowest process, and as the last line the
# ratios ours / ffmpeg of the mean times (below 1: the SDK shows its first
# picture sooner). Our processes also log in to the recorder, which ffmpeg
# does not.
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

echo "== building vextal_rtsp_start_bench (release)"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
if ! cmake --build "$BUILD_DIR" --target vextal_rtsp_start_bench -j "${TALVEX_JOBS:-3}" \
  >"$BUILD_DIR/vextal_rtsp_start_bench.build.log" 2>&1; then
  tail -40 "$BUILD_DIR/vextal_rtsp_start_bench.build.log" >&2
  exit 1
fi
BENCH="$BUILD_DIR/bench/vextal_rtsp_start_bench"

WORK="$(mktemp -d /tmp/vextal_rtsp_start_XXXXXX)"
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# The RTSP server runs until its stdin closes: a FIFO held open keeps it.
mkfifo "$WORK/hold"
exec 9<>"$WORK/hold"
/usr/bin/python3 "$ROOT/tools/rtsp_mount_server.py" --mount /unicast/c3/s1/live=/h264 <&9 \
  >"$WORK/rtsp.out" 2>&1 &
PIDS+=($!)
/usr/bin/python3 "$ROOT/tools/vmp_sim.py" <&9 >"$WORK/vmp.out" 2>&1 &
PIDS+=($!)
port_of() {
  local i
  for i in $(seq 200); do
    if grep -q "^PORT " "$1"; then grep -m1 "^PORT " "$1" | cut -d' ' -f2; return; fi
    sleep 0.05
  done
  echo "no port in $1" >&2
  exit 1
}
RTSP_PORT="$(port_of "$WORK/rtsp.out")"
WEB_PORT="$(port_of "$WORK/vmp.out")"
URL="rtsp://127.0.0.1:$RTSP_PORT/unicast/c3/s1/live"
export VEXTAL_PASSWORD=secret
echo "== recorder 127.0.0.1:$WEB_PORT, stream $URL"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# round SIDE N: starts N processes of one side at once; prints "mean max" in ms.
round() {
  local side="$1" n="$2" i
  for i in $(seq "$n"); do
    (
      t0=$(now_ms)
      if [ "$side" = ours ]; then
        "$BENCH" "$WEB_PORT" "$RTSP_PORT" 3 >/dev/null 2>>"$WORK/ours.err" || echo fail >"$WORK/$side.fail"
      else
        ffmpeg -nostdin -hide_banner -loglevel error -rtsp_transport tcp -i "$URL" \
          -frames:v 1 -f null - >/dev/null 2>&1 || echo fail >"$WORK/$side.fail"
      fi
      echo $(($(now_ms) - t0)) >"$WORK/t.$side.$i"
    ) &
  done
  wait  # only this round's processes: the servers belong to the parent shell
  cat "$WORK"/t."$side".* | awk '{s += $1; if ($1 > m) m = $1} END {printf "%.1f %.1f\n", s / NR, m}'
  rm -f "$WORK"/t."$side".*
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Warm the page cache and the servers. A round runs in a subshell of its
# own, so that its wait does not wait for the servers.
warm="$(round ours 1)$(round ffmpeg 1)"
rm -f "$WORK"/*.fail
summary=()
ratios=()
for n in 1 16; do
  echo "== $n stream(s), $ROUNDS rounds"
  : >"$WORK/r.ours"
  : >"$WORK/r.ffmpeg"
  for r in $(seq "$ROUNDS"); do
    if [ $((r % 2)) -eq 1 ]; then order="ours ffmpeg"; else order="ffmpeg ours"; fi
    for side in $order; do
      res="$(round "$side" "$n")"
      printf "  %-6s round=%d streams=%d mean_ms=%s max_ms=%s\n" "$side" "$r" "$n" "${res% *}" "${res#* }"
      echo "$res" >>"$WORK/r.$side"
    done
  done
  for side in ours ffmpeg; do
    [ ! -f "$WORK/$side.fail" ] || { echo "$side failed" >&2; tail -5 "$WORK/ours.err" >&2 || true; exit 1; }
  done
  om="$(cut -d' ' -f1 "$WORK/r.ours" | median)"
  ox="$(cut -d' ' -f2 "$WORK/r.ours" | median)"
  fm="$(cut -d' ' -f1 "$WORK/r.ffmpeg" | median)"
  fx="$(cut -d' ' -f2 "$WORK/r.ffmpeg" | median)"
  summary+=("$(printf "%2d stream(s): ours mean %7.1f ms, max %7.1f ms | ffmpeg mean %7.1f ms, max %7.1f ms" \
    "$n" "$om" "$ox" "$fm" "$fx")")
  ratios+=("$(printf "%d stream(s) %.2f" "$n" "$(echo "$om / $fm" | bc -l)")")
done
echo "== whole processes to the first picture (medians over $ROUNDS rounds)"
printf '%s\n' "${summary[@]}"
echo "ratio ours/ffmpeg (mean): ${ratios[0]}, ${ratios[1]}"
