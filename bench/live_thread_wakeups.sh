#!/usr/bin/env bash
# Which threads of a playing live view wake, and how often: the per-thread
# view of the wake-ups bench/run_live_1080p.sh sums over the process.
#
#   bench/live_thread_wakeups.sh [-n STREAMS] [-s SAMPLE_S] [-z WxH] [-g] [-p PROGRAM] [-f]
#   bench/live_thread_wakeups.sh -r ROUNDS [-s SAMPLE_S] [-z WxH] [-g] [-p PROGRAM]
#   bench/live_thread_wakeups.sh -P PID [-s SAMPLE_S] [-g]
#
# Without -P it starts the simulated camera (tools/liveview/sim_camera.sh,
# the same 25 fps shared stream as run_live_1080p.sh), then PROGRAM (default:
# build-bench's live_start_bench) with STREAMS views (default 1), and samples
# 6 s later (login, first pictures, and 3 s of settling). With -P it samples
# the running process PID instead. Each thread's voluntary and involuntary
# context switches (/proc/PID/task/TID/status) are read at the start and the
# end of SAMPLE_S seconds (default 10); the threads are listed busiest first,
# a second (voluntary + involuntary), with their name and, with -g, the
# innermost frames of the thread's own code from one gdb snapshot at the end
# (most threads have no name of their own).
# With -f the process sampled is the reference instead, one
# `ffmpeg -rtsp_transport tcp -threads T -thread_type frame -i URL -map 0
# -f null -` on the same stream (T as bench/run_live_1080p.sh picks it: 1 up
# to 720x720, 6 above 1920x1080, else 2); -n is then 1.
# With -r ROUNDS both sides are sampled, ROUNDS rounds in turns (the side
# that starts first alternating) on the same camera, each process counted
# whole (every thread's switches, voluntary and involuntary, from
# /proc/PID/task/*/status, threads that end within the sample included as
# far as they were seen at its start); each round prints both sides'
# tables, then a line
#   round=R ours_per_s=X ffmpeg_per_s=Y ratio=X/Y
# and last, with the load average at the start and the end,
#   wakeups streams=1 size=WxH rounds=R ours_median=X ffmpeg_median=Y ratio_median=Z
# (at most 1.2 is the aim: no more than 1.2 times ffmpeg's wake-ups).
# CAMERA_CPUS (say 4-7) runs the camera on those cores, as for the bench.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
STREAMS=1
SAMPLE=10
SIZE=1920x1080
STACKS=0
PROG="${BUILD_DIR:-$ROOT/build-bench}/bench/live_start_bench"
PID=""
FFMPEG=0
ROUNDS=0
while getopts "n:s:z:gp:P:fr:" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    n) STREAMS="$OPTARG" ;;
    s) SAMPLE="$OPTARG" ;;
    z) SIZE="$OPTARG" ;;
    g) STACKS=1 ;;
    p) PROG="$OPTARG" ;;
    P) PID="$OPTARG" ;;
    f) FFMPEG=1 ;;
    *) echo "usage: $0 [-n STREAMS] [-s SAMPLE_S] [-z WxH] [-g] [-p PROGRAM] [-f] [-r ROUNDS] | -P PID [-s SAMPLE_S] [-g]" >&2; exit 2 ;;
  esac
done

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

# frames PID: "tid frame; frame; ..." from one gdb snapshot: the innermost
# frames that are not the C library's own waits.
frames() {
  gdb -p "$1" -batch -nx -ex "set pagination off" -ex "thread apply all bt 12" 2>/dev/null |
    awk '
      /^Thread / { if (tid) print tid, f; match($0, /LWP [0-9]+/); tid = substr($0, RSTART + 4, RLENGTH - 4); f = ""; n = 0; next }
      /^#/ {
        line = $0; sub(/^#[0-9]+ +(0x[0-9a-f]+ in )?/, "", line); sub(/ \(.*/, "", line)
        if (line ~ /^(__|_dl|pthread_|clone|start_thread|syscall|std::__|void std::|poll$|epoll_wait|nanosleep|clock_nanosleep|usleep|sleep|read$|recv|select|futex)/) next
        if (n < 3) { f = f (n ? "; " : "") line; n++ }
      }
      END { if (tid) print tid, f }'
}

# sample PID: the table over SAMPLE seconds.
sample() {
  local pid="$1" before after
  before="$(snapshot "$pid")"
  sleep "$SAMPLE"
  after="$(snapshot "$pid")"
  local stacks=""
  [ "$STACKS" -eq 0 ] || stacks="$(frames "$pid")"
  # A thread started within the sample counts from 0; one that ended
  # within it is only named (its last switches are gone with it).
  join -a 2 -e 0 -o 0,1.2,1.3,2.2,2.3,2.4 <(echo "$before" | sort -k1,1) <(echo "$after" | sort -k1,1) |
    awk -v secs="$SAMPLE" -v stacks="$stacks" '
      BEGIN { n = split(stacks, l, "\n"); for (i = 1; i <= n; i++) { split(l[i], p, " "); s[p[1]] = substr(l[i], length(p[1]) + 2) } }
      { v = ($4 - $2) / secs; n = ($5 - $3) / secs; total += v + n; tv += v; tn += n
        printf "%8.1f/s (%5.1f + %5.1f)  %-7s %-16s %s\n", v + n, v, n, $1, $6, s[$1] }
      END { printf "%8.1f/s (%5.1f + %5.1f)  all threads\n", total, tv, tn }' | sort -k1,1 -rn
  local ended
  ended="$(join -v 1 <(echo "$before" | sort -k1,1) <(echo "$after" | sort -k1,1) | wc -l)"
  [ "$ended" -eq 0 ] || echo "  ($ended thread(s) ended within the sample, not counted)"
}

if [ -n "$PID" ]; then
  sample "$PID"
  exit 0
fi

[ "$FFMPEG" -eq 1 ] && [ "$ROUNDS" -eq 0 ] || [ -x "$PROG" ] ||
  { echo "$PROG is not built (ninja -C build-bench live_start_bench)" >&2; exit 2; }
[[ "$SIZE" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "-z wants WxH" >&2; exit 2; }
if [ "${BASH_REMATCH[1]}" -le 720 ] && [ "${BASH_REMATCH[2]}" -le 720 ]; then THREADS=1
elif [ $((BASH_REMATCH[1] * BASH_REMATCH[2])) -gt 2073600 ]; then THREADS=6
else THREADS=2; fi
WORK="$(mktemp -d /tmp/live_threads_XXXXXX)"
BENCH_PID=""
source "$ROOT/tools/liveview/sim_camera.sh"
trap '[ -z "$BENCH_PID" ] || kill "$BENCH_PID" 2>/dev/null; sim_camera_stop; rm -rf "$WORK"' EXIT
export SIM_STREAM_ARGS="--size $SIZE --fps 25 --shared --params sdp"
sim_camera_start_on "${CAMERA_CPUS:-}" "$WORK/peers"
# The stream's password holds ':' and '@': percent-encoded in the URL.
[ "$SIM_STREAM_PASSWORD" = 'pa:ss@w0rd' ] || { echo "sim_camera's stream password changed" >&2; exit 1; }

# side ffmpeg|ours: starts the side, samples it once it plays and prints
# its table.
side() {
  if [ "$1" = ffmpeg ]; then
    ffmpeg -nostdin -hide_banner -loglevel error -rtsp_transport tcp -threads "$THREADS" \
      -thread_type frame -i "rtsp://$SIM_USER:pa%3Ass%40w0rd@127.0.0.1:$RTSP_PORT/h264" \
      -map 0 -f null - >"$WORK/out" 2>"$WORK/err" &
  else
    # One round that holds long enough for the sample (and the gdb snapshot).
    TALVEX_PASSWORD="$SIM_PASSWORD" "$PROG" 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 "$STREAMS" 1 \
      $((SAMPLE + 30)) 0 >"$WORK/out" 2>"$WORK/err" &
  fi
  BENCH_PID=$!
  # The round's line only comes at its end: give the login and the first
  # pictures 3 s, then 3 s more as the bench's settle.
  sleep 6
  kill -0 "$BENCH_PID" 2>/dev/null || { cat "$WORK/err" >&2; exit 1; }
  sample "$BENCH_PID"
  kill "$BENCH_PID" 2>/dev/null || true
  wait "$BENCH_PID" 2>/dev/null || true
  BENCH_PID=""
}

if [ "$ROUNDS" -eq 0 ]; then
  if [ "$FFMPEG" -eq 1 ]; then side ffmpeg; else side ours; fi
  exit 0
fi
[ "$STREAMS" -eq 1 ] || { echo "-r compares one view with one ffmpeg: no -n" >&2; exit 2; }
load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
: >"$WORK/rounds"
for r in $(seq "$ROUNDS"); do
  order="ours ffmpeg"
  [ $((r % 2)) -eq 1 ] || order="ffmpeg ours"
  for who in $order; do
    echo "== round $r: $who"
    side "$who" | tee "$WORK/table"
    total="$(awk '/all threads$/ {sub(/\/s/, "", $1); print $1}' "$WORK/table")"
    echo "$who $total" >>"$WORK/round.$r"
  done
  o="$(awk '$1 == "ours" {print $2}' "$WORK/round.$r")"
  f="$(awk '$1 == "ffmpeg" {print $2}' "$WORK/round.$r")"
  echo "round=$r ours_per_s=$o ffmpeg_per_s=$f ratio=$(echo "$o / $f" | bc -l | xargs printf "%.2f")"
  echo "$o $f $(echo "$o / $f" | bc -l)" >>"$WORK/rounds"
done
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "== load average: $load_start at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end, $(nproc) cores available to this script"
printf "wakeups streams=1 size=%s rounds=%d ours_median=%.1f ffmpeg_median=%.1f ratio_median=%.2f\n" \
  "$SIZE" "$ROUNDS" "$(cut -d' ' -f1 "$WORK/rounds" | median)" \
  "$(cut -d' ' -f2 "$WORK/rounds" | median)" "$(cut -d' ' -f3 "$WORK/rounds" | median)"
