#!/usr/bin/env bash
# Which threads of a playing live view wake, and how often: the per-thread
# view of the wake-ups bench/run_live_1080p.sh sums over the process.
#
#   bench/live_thread_wakeups.sh [-n STREAMS] [-s SAMPLE_S] [-z WxH] [-g] [-p PROGRAM] [-f]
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
while getopts "n:s:z:gp:P:f" opt; do
  case "$opt" in
    n) STREAMS="$OPTARG" ;;
    s) SAMPLE="$OPTARG" ;;
    z) SIZE="$OPTARG" ;;
    g) STACKS=1 ;;
    p) PROG="$OPTARG" ;;
    P) PID="$OPTARG" ;;
    f) FFMPEG=1 ;;
    *) echo "usage: $0 [-n STREAMS] [-s SAMPLE_S] [-z WxH] [-g] [-p PROGRAM] [-f] | -P PID [-s SAMPLE_S] [-g]" >&2; exit 2 ;;
  esac
done

# snapshot PID: "tid voluntary involuntary name" for every thread of PID.
snapshot() {
  local t
  for t in /proc/"$1"/task/*; do
    awk -v tid="${t##*/}" -v name="$(cat "$t/comm" 2>/dev/null)" \
      '/^voluntary_ctxt_switches:/ {v = $2} /^nonvoluntary_ctxt_switches:/ {n = $2}
       END {if (NR) print tid, v + 0, n + 0, name}' \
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
  join <(echo "$before" | sort -k1,1) <(echo "$after" | sort -k1,1) |
    awk -v secs="$SAMPLE" -v stacks="$stacks" '
      BEGIN { n = split(stacks, l, "\n"); for (i = 1; i <= n; i++) { split(l[i], p, " "); s[p[1]] = substr(l[i], length(p[1]) + 2) } }
      { v = ($5 - $2) / secs; n = ($6 - $3) / secs; total += v + n; tv += v; tn += n
        printf "%8.1f/s (%5.1f + %5.1f)  %-7s %-16s %s\n", v + n, v, n, $1, $4, s[$1] }
      END { printf "%8.1f/s (%5.1f + %5.1f)  all threads\n", total, tv, tn }' | sort -k1,1 -rn
}

if [ -n "$PID" ]; then
  sample "$PID"
  exit 0
fi

[ "$FFMPEG" -eq 1 ] || [ -x "$PROG" ] ||
  { echo "$PROG is not built (ninja -C build-bench live_start_bench)" >&2; exit 2; }
WORK="$(mktemp -d /tmp/live_threads_XXXXXX)"
BENCH_PID=""
source "$ROOT/tools/liveview/sim_camera.sh"
trap '[ -z "$BENCH_PID" ] || kill "$BENCH_PID" 2>/dev/null; sim_camera_stop; rm -rf "$WORK"' EXIT
export SIM_STREAM_ARGS="--size $SIZE --fps 25 --shared --params sdp"
sim_camera_start_on "${CAMERA_CPUS:-}" "$WORK/peers"
if [ "$FFMPEG" -eq 1 ]; then
  [[ "$SIZE" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "-z wants WxH" >&2; exit 2; }
  if [ "${BASH_REMATCH[1]}" -le 720 ] && [ "${BASH_REMATCH[2]}" -le 720 ]; then THREADS=1
  elif [ $((BASH_REMATCH[1] * BASH_REMATCH[2])) -gt 2073600 ]; then THREADS=6
  else THREADS=2; fi
  # The stream's password holds ':' and '@': percent-encoded in the URL.
  [ "$SIM_STREAM_PASSWORD" = 'pa:ss@w0rd' ] || { echo "sim_camera's stream password changed" >&2; exit 1; }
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
