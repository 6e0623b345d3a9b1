#!/usr/bin/env bash
# How often talvex_app's threads wake while its live view plays, against
# ffmpeg playing the same stream: the whole process's context switches a
# second (every thread's voluntary and involuntary switches, from
# /proc/PID/task/*/status, threads that end within the sample counted as
# far as they were seen at its start), as bench/live_thread_wakeups.sh
# counts them for the player alone.
#
#   bench/run_app_wakeups.sh [-r ROUNDS] [-s SAMPLE_S] [-c CPUS] [-g]
#
# The camera is the simulated recorder the app adds
# (tools/liveview/sim_app_camera.sh) with 16 channels. A round (ROUNDS of
# them, default 3, the order of the sides turning round every other round,
# so that a load that comes and goes on a shared machine falls on every
# side alike) runs, one after the other, each pinned to CPUS (taskset -c,
# default 8-11; the camera and this script stay off them):
#   - the app in a fresh home (run as bench/run_app_memory.sh runs it) with
#     one pane on channel 1's main stream (1280x720 H.264 at 25 fps);
#   - ffmpeg on that stream, the reference: `ffmpeg -rtsp_transport tcp
#     -threads 2 -thread_type frame -i URL -map 0 -f null -`, as
#     bench/live_thread_wakeups.sh runs it for 1280x720;
#   - the floor on that stream, the reference that does the app's work
#     (ffmpeg draws nothing): bench/live16_floor (as
#     bench/run_app_live16.sh builds it) decoding it on one thread, scaling
#     it to the size the app's pane draws it at (its pane in the first
#     round's live.json less the pane's border and the view's margin) and
#     putting it into an X window with XShm;
#   - the app with 16 panes, a channel each, on the stream it picks.
# Each side is sampled SAMPLE_S seconds (default 10) once it has played 8 s
# (the app: from its "live view: " line; ffmpeg and the floor: from their
# start). With -g each side's table lists its threads busiest first with
# their names; the app's 16-pane table is printed always. The last lines
# give, with the load average at the start and the end, the medians:
#   wakeups app_1=X ffmpeg=Y ratio_1=X/Y floor_1=F app_1/floor_1=X/F app_16=Z
# (the aims: ratio_1 at most 1.0, app_16 at most 550 a second).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
ROUNDS=3
SAMPLE=10
CPUS=8-11
TABLES=0
while getopts "r:s:c:g" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    s) SAMPLE="$OPTARG" ;;
    c) CPUS="$OPTARG" ;;
    g) TABLES=1 ;;
    *) echo "usage: $0 [-r ROUNDS] [-s SAMPLE_S] [-c CPUS] [-g]" >&2; exit 2 ;;
  esac
done
[[ "$ROUNDS" =~ ^[1-9][0-9]*$ ]] || { echo "-r takes a whole number of rounds" >&2; exit 2; }
[[ "$SAMPLE" =~ ^[1-9][0-9]*$ ]] || { echo "-s takes a whole number of seconds" >&2; exit 2; }
for tool in Xvfb ffmpeg python3 taskset; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

source "$ROOT/bench/bench_app_common.sh"
app_bench_program app_wakeups
app_bench_floor

WORK="$(mktemp -d "${TMPDIR:-/tmp}/app_wakeups.XXXXXX")"
XVFB_PID=""
SIDE_PID=""
source "$ROOT/tools/liveview/sim_app_camera.sh"
cleanup() {
  [ -z "$SIDE_PID" ] || kill "$SIDE_PID" 2>/dev/null || true
  sim_camera_stop
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Everything but the sides stays off their CPUs.
others="$(python3 -c 'import os, sys
mine = set()
for part in sys.argv[1].split(","):
    a, _, b = part.partition("-")
    mine.update(range(int(a), int(b or a) + 1))
print(",".join(str(c) for c in sorted(os.sched_getaffinity(0) - mine)))' "$CPUS")"
[ -n "$others" ] || { echo "no CPU left beside $CPUS for the camera" >&2; exit 1; }
taskset -pc "$others" $$ >/dev/null

export SIM_CHANNELS=16
sim_app_camera_start "$WORK/peers" || { echo "the camera did not start" >&2; exit 1; }
echo "== camera: device 127.0.0.1:$SIM_PORT, 16 channels; sides on CPUs $CPUS"
app_bench_xvfb 1280x1024x24
STREAM_AUTH="$(python3 -c 'import sys, urllib.parse as u; print(u.quote(sys.argv[1], safe="") + ":" + u.quote(sys.argv[2], safe=""))' "$SIM_USER" "$SIM_STREAM_PASSWORD")"

# snapshot PID: "tid voluntary involuntary name" for every thread of PID.
snapshot() {
  local t
  for t in /proc/"$1"/task/*; do
    awk -v tid="${t##*/}" -v name="$(cat "$t/comm" 2>/dev/null | tr -s ' \t' '__')" \
      '/^voluntary_ctxt_switches:/ {v = $2} /^nonvoluntary_ctxt_switches:/ {n = $2}
       END {if (NR) print tid, v + 0, n + 0, (name == "" ? "-" : name)}' \
      "$t/status" 2>/dev/null || true
  done
}

# sample PID TABLE: the process's switches a second over SAMPLE seconds on
# stdout; with TABLE 1 the per-thread table (busiest first) on stderr.
sample() {
  local before after
  before="$(snapshot "$1")"
  sleep "$SAMPLE"
  after="$(snapshot "$1")"
  join -a 2 -e 0 -o 0,1.2,1.3,2.2,2.3,2.4 <(echo "$before" | sort -k1,1) <(echo "$after" | sort -k1,1) |
    awk -v secs="$SAMPLE" -v table="$2" '
      { v = ($4 - $2) / secs; n = ($5 - $3) / secs; total += v + n
        if (table) printf "%8.1f/s (%5.1f + %5.1f)  %-7s %s\n", v + n, v, n, $1, $6 | "sort -rn -k1,1 >&2" }
      END { close("sort -rn -k1,1 >&2"); printf "%.1f\n", total }'
}

# side NAME: runs the side, samples it once it has played 8 s, prints the
# figure.
side() {
  local name="$1" table="$TABLES" panes=""
  rm -rf "$WORK/home" "$WORK/keychain" "$WORK/app"
  mkdir -p "$WORK/home"
  case "$name" in
    app_1) panes=1 ;;
    app_16) panes=16; table=1 ;;
  esac
  if [ -n "$panes" ]; then
    # One pane plays on to its end, a little past the sample, for the size
    # its live.json gives; 16 panes are stopped once sampled.
    local seconds=$((SAMPLE + 30))
    [ "$panes" != 1 ] || seconds=$((SAMPLE + 10))
    local args=(--home "$WORK/home" --add-device "127.0.0.1:$SIM_PORT" --user "$SIM_USER"
                --panes "$panes" --run-seconds "$seconds" --out "$WORK/app")
    [ "$panes" != 1 ] || args+=(--stream main)
    TALVEX_PASSWORD="$SIM_PASSWORD" TALVEX_KEYCHAIN_DIR="$WORK/keychain" \
      taskset -c "$CPUS" "$APP" "${args[@]}" >"$WORK/side.out" 2>&1 </dev/null &
    SIDE_PID=$!
    for _ in $(seq 900); do
      grep -aqm1 '^live view: ' "$WORK/side.out" && break
      kill -0 "$SIDE_PID" 2>/dev/null || break
      sleep 0.1
    done
    grep -aqm1 '^live view: ' "$WORK/side.out" ||
      { tail -20 "$WORK/side.out" >&2; echo "live view did not open within 90 s" >&2; exit 1; }
  elif [ "$name" = floor_1 ]; then
    # The floor prints its rate after its seconds of play; it is sampled
    # well before.
    taskset -c "$CPUS" "$FLOOR" $(cat "$WORK/floor_size") $((SAMPLE + 30)) \
      "rtsp://$STREAM_AUTH@127.0.0.1:$RTSP_PORT/live/1/0" >"$WORK/side.out" 2>&1 </dev/null &
    SIDE_PID=$!
  else
    taskset -c "$CPUS" ffmpeg -nostdin -hide_banner -loglevel error -rtsp_transport tcp -threads 2 \
      -thread_type frame -i "rtsp://$STREAM_AUTH@127.0.0.1:$RTSP_PORT/live/1/0" \
      -map 0 -f null - >"$WORK/side.out" 2>&1 </dev/null &
    SIDE_PID=$!
  fi
  sleep 8
  kill -0 "$SIDE_PID" 2>/dev/null || { tail -20 "$WORK/side.out" >&2; echo "$name ended early" >&2; exit 1; }
  [ "$table" = 0 ] || echo "-- $name, threads busiest first:" >&2
  sample "$SIDE_PID" "$table"
  if [ "$name" = app_1 ]; then
    for _ in $(seq 600); do
      kill -0 "$SIDE_PID" 2>/dev/null || break
      sleep 0.1
    done
  fi
  kill "$SIDE_PID" 2>/dev/null || true
  wait "$SIDE_PID" 2>/dev/null || true
  SIDE_PID=""
  if [ "$name" = app_1 ] && [ ! -s "$WORK/floor_size" ]; then
    pane_picture_size >"$WORK/floor_size" ||
      { tail -20 "$WORK/side.out" >&2; echo "app_1 left no live.json" >&2; exit 1; }
    echo "== the app drew its pane's picture at $(tr ' ' x <"$WORK/floor_size"): the floor's size" >&2
  fi
}

# pane_picture_size: "W H", the size the app drew its one pane's picture
# at: the 1280x720 stream letterboxed in the pane of its live.json less the
# pane's one-pixel border and the view's one-pixel margin.
pane_picture_size() {
  /usr/bin/python3 - "$WORK/app/live.json" <<'PY'
import json, sys
pane = json.load(open(sys.argv[1]))["panes"][0]
w, h = pane["rect"][2] - 4, pane["rect"][3] - 4
scale = min(w / 1280, h / 720)
print(max(2, round(1280 * scale)) & ~1, max(2, round(720 * scale)) & ~1)
PY
}

load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
: >"$WORK/rounds"
for r in $(seq "$ROUNDS"); do
  # The floor takes its size from the first app_1.
  order="app_1 ffmpeg floor_1 app_16"
  [ $((r % 2)) -eq 1 ] || order="app_16 floor_1 ffmpeg app_1"
  declare -A got=()
  for who in $order; do
    got[$who]="$(side "$who")"
  done
  echo "round=$r app_1=${got[app_1]} ffmpeg=${got[ffmpeg]} floor_1=${got[floor_1]} app_16=${got[app_16]} (load $(cut -d' ' -f1 /proc/loadavg))"
  echo "${got[app_1]} ${got[ffmpeg]} ${got[app_16]} $(echo "${got[app_1]} / ${got[ffmpeg]}" | bc -l)" \
    "${got[floor_1]} $(echo "${got[app_1]} / ${got[floor_1]}" | bc -l)" >>"$WORK/rounds"
done
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "== load average: $load_start at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end, $(nproc --all) cores"
printf "wakeups app_1=%.1f ffmpeg=%.1f ratio_1=%.2f floor_1=%.1f app_1/floor_1=%.2f app_16=%.1f\n" \
  "$(cut -d' ' -f1 "$WORK/rounds" | median)" "$(cut -d' ' -f2 "$WORK/rounds" | median)" \
  "$(cut -d' ' -f4 "$WORK/rounds" | median)" "$(cut -d' ' -f5 "$WORK/rounds" | median)" \
  "$(cut -d' ' -f6 "$WORK/rounds" | median)" "$(cut -d' ' -f3 "$WORK/rounds" | median)"
