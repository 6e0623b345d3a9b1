#!/usr/bin/env bash
# What 1080p live views cost while they play, ours against libavformat and
# libavcodec decoding the same streams in one process (the fair reference)
# and against as many ffmpeg processes: process CPU time (user + system)
# over the same hold, and the resident memory each stream adds.
#
#   bench/run_live_1080p.sh [-n "1 4 16"] [-r ROUNDS] [-s HOLD_S] [-t THREADS] [-z WxH] [-o OUT]
#                           [-b BASELINE]
#
# The camera is the simulated device with GStreamer's RTSP server behind it
# (tools/liveview/sim_camera.sh) sending one shared H.264 stream, 1920x1080
# (or WxH, say 720x576 for D1) at 25 fps, with G.711 audio, to every viewer. For each stream count, ROUNDS
# rounds (default 3) run in turns, the side that starts first alternating:
#   ours    bench/live_start_bench: STREAMS live views in one SDK process;
#           CPU time over HOLD_S seconds (default 10) once every view has
#           shown a picture and 3 s more, resident memory at the end of the hold less the
#           memory after login (the SDK's fixed base);
#   lavf    bench/live_cpu_lavf: STREAMS views of the same URL in ONE
#           process, as ours runs them, each read by libavformat and decoded
#           by libavcodec at THREADS frame threads, audio decoded too; CPU
#           time over HOLD_S once every view has shown a picture and 3 s
#           more, resident memory at the end of the hold less the process's
#           before any stream;
#   ffmpeg  STREAMS processes `ffmpeg -rtsp_transport tcp -threads THREADS
#           -thread_type frame -i URL -map 0 -f null -` decoding video and
#           audio; once each has decoded a picture and 3 s more, their summed CPU time over HOLD_S
#           seconds, and each one's resident memory at its end less that of
#           an ffmpeg that only copies the stream (ffmpeg's fixed base).
# OUT is ffmpeg's output: "null" (default; the pictures are dropped without
# being read) or "rawvideo" (each picture copied once into a packet and
# written to /dev/null: the one copy the player also makes when it hands a
# picture to its render queue).
# The stream's parameter sets travel in the SDP only: with them in band
# before every slice of a key frame, ffmpeg's parser would cut each key
# frame into one picture per slice and decode three concealed pictures more.
# THREADS defaults to the decoder thread count the player picks for the
# picture's displayed size at 25 fps: 1 up to 720x720, 6 above 1920x1080,
# else 2 (2 for 1080p). Each line gives both sides; the last line gives
# the CPU ratios (ours / lavf, then ours / ffmpeg: at most 1 means no more
# CPU than the reference) and ours' memory per stream. With
# TALVEX_BENCH_BUILT=1 the programs are taken as already built in $BUILD_DIR.
# (ffmpeg's processes each pay their own start, demuxer and muxer: one
# process of ours against N of them favours ours, which lavf does not.)
# CAMERA_CPUS (say 4-7) runs the camera on those cores; pin the script itself
# elsewhere (taskset -c 8,9 bench/run_live_1080p.sh ...).
# Both sides also give their wake-ups a second over the hold (context
# switches of all their threads, voluntary and not): a thread that wakes
# without work shows there before it shows in the CPU time.
# With BASELINE, another build's live_start_bench (say, of the previous
# commit; it must take SETTLE_S) runs as a third side in the same rounds, so
# that a change is measured before and after against the same ffmpeg runs.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
COUNTS="1 4 16"
ROUNDS=3
HOLD=10
THREADS=""
SIZE=1920x1080
OUT=null
BASELINE=""
while getopts "n:r:s:t:z:o:b:" opt; do
  case "$opt" in
    n) COUNTS="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    s) HOLD="$OPTARG" ;;
    t) THREADS="$OPTARG" ;;
    z) SIZE="$OPTARG" ;;
    o) OUT="$OPTARG" ;;
    b) BASELINE="$OPTARG" ;;
    *) echo "usage: $0 [-n \"1 4 16\"] [-r ROUNDS] [-s HOLD_S] [-t THREADS] [-z WxH] [-o null|rawvideo] [-b BASELINE]" >&2; exit 2 ;;
  esac
done
[ -z "$BASELINE" ] || [ -x "$BASELINE" ] || { echo "$BASELINE is not a program" >&2; exit 2; }
case "$OUT" in
  null) OUT_ARGS=(-map 0 -f null -) ;;
  rawvideo) OUT_ARGS=(-map 0:v -f rawvideo -y /dev/null -map 0:a -f null -) ;;
  *) echo "-o wants null or rawvideo" >&2; exit 2 ;;
esac
[[ "$SIZE" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "-z wants WxH" >&2; exit 2; }
if [ -z "$THREADS" ]; then
  W="${BASH_REMATCH[1]}"
  H="${BASH_REMATCH[2]}"
  if [ "$W" -le 720 ] && [ "$H" -le 720 ]; then THREADS=1
  elif [ $((W * H)) -gt 2073600 ]; then THREADS=6
  else THREADS=2; fi
fi

if [ "${TALVEX_BENCH_BUILT:-0}" != 1 ]; then
  echo "== building live_start_bench and live_cpu_lavf (release)"
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  if ! cmake --build "$BUILD_DIR" --target live_start_bench live_cpu_lavf -j "${TALVEX_JOBS:-2}" >"$BUILD_DIR/live_start_bench.build.log" 2>&1; then
    tail -40 "$BUILD_DIR/live_start_bench.build.log" >&2
    echo "$(basename "$0"): the build failed (log: $BUILD_DIR/live_start_bench.build.log)" >&2
    exit 1
  fi
fi
BENCH="$BUILD_DIR/bench/live_start_bench"
LAVF="$BUILD_DIR/bench/live_cpu_lavf"

WORK="$(mktemp -d /tmp/live_1080p_bench_XXXXXX)"
FF_PIDS=()
KEEPER=""
stop_ffmpeg() {
  local p
  for p in "${FF_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${FF_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  FF_PIDS=()
}
source "$ROOT/tools/liveview/sim_camera.sh"
trap 'stop_ffmpeg; [ -z "$KEEPER" ] || kill "$KEEPER" 2>/dev/null; sim_camera_stop; rm -rf "$WORK"' EXIT
export SIM_STREAM_ARGS="--size $SIZE --fps 25 --shared --params sdp"
# CAMERA_CPUS: cores the camera (its encoder) runs on, away from the cores
# the script was pinned to, so that a starved encoder sends neither side
# fewer pictures.
sim_camera_start_on "${CAMERA_CPUS:-}" "$WORK/peers"
# The stream's password holds ':' and '@': percent-encoded in the URL.
URL="rtsp://$SIM_USER:pa%3Ass%40w0rd@127.0.0.1:$RTSP_PORT/h264"
[ "$SIM_STREAM_PASSWORD" = 'pa:ss@w0rd' ] || { echo "sim_camera's stream password changed" >&2; exit 1; }
# The shared stream stops when its last viewer leaves, and viewers arriving
# while it stops are refused: one viewer that only copies keeps it running
# between the rounds (its CPU time counts on neither side).
ffmpeg -nostdin -loglevel error -rtsp_transport tcp -i "$URL" -map 0 -c copy -f null - \
  >/dev/null 2>"$WORK/keeper.err" &
KEEPER=$!
sleep 2
kill -0 "$KEEPER" 2>/dev/null || { echo "the stream does not play:" >&2; cat "$WORK/keeper.err" >&2; exit 1; }
echo "== camera: device 127.0.0.1:$SIM_PORT, stream 127.0.0.1:$RTSP_PORT/h264 ($SIZE, 25 fps, shared)"
echo "== load when starting: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
TICK_MS="$(echo "1000 / $(getconf CLK_TCK)" | bc -l)"

# ours N [NAME PROGRAM]: one round of N views of PROGRAM (default: this
# build's bench); appends "cpu_ms per_stream_mib wakeups_per_s" to $WORK/NAME.N
ours() {
  local n="$1" name="${2:-ours}" prog="${3:-$BENCH}" line cpu rss base wake
  # A refused start (see start_ffmpeg's caller) gets one more round.
  TALVEX_PASSWORD="$SIM_PASSWORD" "$prog" 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 "$n" 1 "$HOLD" 3 \
    >"$WORK/out" 2>"$WORK/err" || { sleep 2; TALVEX_PASSWORD="$SIM_PASSWORD" "$prog" 127.0.0.1 \
    "$SIM_PORT" "$SIM_USER" 1 "$n" 1 "$HOLD" 3 >"$WORK/out" 2>"$WORK/err"; } ||
    { tail -20 "$WORK/err" >&2; exit 1; }
  line="$(grep "^round=" "$WORK/out")"
  cpu="$(echo "$line" | sed -E 's/.*cpu_ms=([0-9.]+).*/\1/')"
  rss="$(echo "$line" | sed -E 's/.* rss_mib=([0-9.]+) .*/\1/')"
  base="$(echo "$line" | sed -E 's/.*base_rss_mib=([0-9.]+).*/\1/')"
  wake="$(echo "$line" | sed -nE 's/.*wakeups_per_s=([0-9.]+).*/\1/p')"
  [ -n "$wake" ] || { echo "$prog gives no wakeups_per_s" >&2; exit 1; }
  echo "$cpu $(echo "($rss - $base) / $n" | bc -l) $wake" >>"$WORK/$name.$n"
  printf "  %-8s streams=%-2d cpu_ms=%6.0f pictures=%s rss_mib=%.1f base_rss_mib=%.1f per_stream_mib=%.1f wakeups_per_s=%s\n" \
    "$name" "$n" "$cpu" "$(echo "$line" | sed -E 's/.*pictures=([0-9]+).*/\1/')" "$rss" "$base" \
    "$(echo "($rss - $base) / $n" | bc -l)" "$wake"
}

# lavf N: one round of the one-process reference; appends "cpu_ms
# per_stream_mib wakeups_per_s" to $WORK/lavf.N
lavf_side() {
  local n="$1" line cpu rss base wake pics
  # A refused start (see start_ffmpeg's caller) gets one more round.
  "$LAVF" "$URL" "$n" "$THREADS" "$HOLD" 3 >"$WORK/out" 2>"$WORK/err" ||
    { sleep 2; "$LAVF" "$URL" "$n" "$THREADS" "$HOLD" 3 >"$WORK/out" 2>"$WORK/err"; } ||
    { tail -20 "$WORK/err" >&2; exit 1; }
  line="$(grep "^round=" "$WORK/out")"
  cpu="$(echo "$line" | sed -E 's/.*cpu_ms=([0-9.]+).*/\1/')"
  pics="$(echo "$line" | sed -E 's/.*pictures=([0-9]+).*/\1/')"
  rss="$(echo "$line" | sed -E 's/.* rss_mib=([0-9.]+) .*/\1/')"
  base="$(echo "$line" | sed -E 's/.*base_rss_mib=([0-9.]+).*/\1/')"
  wake="$(echo "$line" | sed -nE 's/.*wakeups_per_s=([0-9.]+).*/\1/p')"
  # A peer that stalls makes no comparison.
  if [ "$pics" -lt $((n * HOLD * 25 / 2)) ]; then
    echo "lavf decoded $pics pictures in $HOLD s with $n streams" >&2
    exit 1
  fi
  echo "$cpu $(echo "($rss - $base) / $n" | bc -l) $wake" >>"$WORK/lavf.$n"
  printf "  %-8s streams=%-2d cpu_ms=%6.0f pictures=%s rss_mib=%.1f base_rss_mib=%.1f per_stream_mib=%.1f wakeups_per_s=%s\n" \
    lavf "$n" "$cpu" "$pics" "$rss" "$base" "$(echo "($rss - $base) / $n" | bc -l)" "$wake"
}

# Every side of one round, ours (and the baseline's), the one-process
# reference and ffmpeg's, in the order given: "ours" or "ffmpeg" first.
round() {
  local n="$1" first="$2"
  if [ "$first" = ours ]; then
    ours "$n"
    [ -z "$BASELINE" ] || ours "$n" baseline "$BASELINE"
    lavf_side "$n"
    ffmpeg_side "$n"
  else
    ffmpeg_side "$n"
    lavf_side "$n"
    [ -z "$BASELINE" ] || ours "$n" baseline "$BASELINE"
    ours "$n"
  fi
}

# CPU ticks (user + system) of the ffmpeg processes, summed.
ff_ticks() {
  local p sum=0
  for p in "${FF_PIDS[@]}"; do
    [ -r "/proc/$p/stat" ] || { echo "ffmpeg (pid $p) ended early:" >&2; cat "$WORK"/ff.*.err >&2; exit 1; }
    sum=$((sum + $(sed -E 's/.*\) //' "/proc/$p/stat" | awk '{print $12 + $13}')))
  done
  echo "$sum"
}

# Context switches of every thread of the ffmpeg processes, summed.
ff_switches() {
  local p sum=0
  for p in "${FF_PIDS[@]}"; do
    sum=$((sum + $(cat /proc/"$p"/task/*/status 2>/dev/null |
      awk '/^(non)?voluntary_ctxt_switches:/ {s += $2} END {print s + 0}')))
  done
  echo "$sum"
}

# Video pictures the ffmpeg processes have decoded, summed.
ff_frames() {
  local i sum=0
  for i in $(seq "${#FF_PIDS[@]}"); do
    sum=$((sum + $( (grep '^frame=' "$WORK/ff.$i.prog" 2>/dev/null || echo frame=0) | tail -1 | cut -d= -f2)))
  done
  echo "$sum"
}

# start_ffmpeg I: starts viewer I; its pid in FF_PID.
start_ffmpeg() {
  ffmpeg -nostdin -hide_banner -loglevel error -rtsp_transport tcp -threads "$THREADS" \
    -thread_type frame -i "$URL" -progress "$WORK/ff.$1.prog" -stats_period 0.5 \
    "${OUT_ARGS[@]}" >/dev/null 2>"$WORK/ff.$1.err" &
  FF_PID=$!
}

# ffmpeg N: one round of N ffmpeg processes; appends "cpu_ms per_stream_mib"
# to $WORK/ffmpeg.N
ffmpeg_side() {
  local n="$1" i t0 t1 f0 f1 w0 w1 cpu rss=0 p base
  rm -f "$WORK"/ff.*.prog "$WORK"/ff.*.err
  for i in $(seq "$n"); do
    start_ffmpeg "$i"
    FF_PIDS+=("$FF_PID")
  done
  # GStreamer's server now and then refuses a viewer that arrives just as
  # another leaves: such a viewer is started again (twice at most), and the
  # hold begins once every one has decoded a picture and run 3 s more.
  local tries=0 waiting
  for _ in $(seq 40); do
    waiting=0
    for i in $(seq "$n"); do
      if ! kill -0 "${FF_PIDS[$((i - 1))]}" 2>/dev/null; then
        wait "${FF_PIDS[$((i - 1))]}" 2>/dev/null || true
        tries=$((tries + 1))
        [ "$tries" -le 2 ] || { echo "ffmpeg keeps failing:" >&2; cat "$WORK/ff.$i.err" >&2; exit 1; }
        start_ffmpeg "$i"
        FF_PIDS[$((i - 1))]="$FF_PID"
        waiting=1
      elif ! grep -q '^frame=[1-9]' "$WORK/ff.$i.prog" 2>/dev/null; then
        waiting=1
      fi
    done
    [ "$waiting" -eq 1 ] || break
    sleep 0.5
  done
  sleep 3
  t0="$(ff_ticks)"
  f0="$(ff_frames)"
  w0="$(ff_switches)"
  sleep "$HOLD"
  t1="$(ff_ticks)"
  f1="$(ff_frames)"
  w1="$(ff_switches)"
  for p in "${FF_PIDS[@]}"; do
    rss=$((rss + $(awk '/^VmRSS:/ {print $2}' "/proc/$p/status")))
  done
  base="$(awk '/^VmRSS:/ {print $2}' "/proc/$KEEPER/status")"
  stop_ffmpeg
  # A peer that stalls makes no comparison.
  if [ $((f1 - f0)) -lt $((n * HOLD * 25 / 2)) ]; then
    echo "ffmpeg decoded $((f1 - f0)) pictures in $HOLD s with $n streams:" >&2
    cat "$WORK"/ff.*.err >&2
    exit 1
  fi
  cpu="$(echo "($t1 - $t0) * $TICK_MS" | bc -l)"
  local wake=$(((w1 - w0) / HOLD))
  echo "$cpu $(echo "($rss / $n - $base) / 1024" | bc -l) $wake" >>"$WORK/ffmpeg.$n"
  printf "  %-8s streams=%-2d cpu_ms=%6.0f pictures=%s rss_mib=%.1f per_process_mib=%.1f base_mib=%.1f per_stream_mib=%.1f wakeups_per_s=%s\n" \
    ffmpeg "$n" "$cpu" "$((f1 - f0))" "$(echo "$rss / 1024" | bc -l)" "$(echo "$rss / 1024 / $n" | bc -l)" \
    "$(echo "$base / 1024" | bc -l)" "$(echo "($rss / $n - $base) / 1024" | bc -l)" "$wake"
}

summary=()
ratios=()
for n in $COUNTS; do
  echo "== $n stream(s), $ROUNDS rounds of $HOLD s, lavf and ffmpeg at $THREADS decoder threads, ffmpeg's output $OUT"
  for r in $(seq "$ROUNDS"); do
    if [ $((r % 2)) -eq 1 ]; then round "$n" ours; else round "$n" ffmpeg; fi
  done
  oc="$(cut -d' ' -f1 "$WORK/ours.$n" | median)"
  om="$(cut -d' ' -f2 "$WORK/ours.$n" | median)"
  ow="$(cut -d' ' -f3 "$WORK/ours.$n" | median)"
  fc="$(cut -d' ' -f1 "$WORK/ffmpeg.$n" | median)"
  fm="$(cut -d' ' -f2 "$WORK/ffmpeg.$n" | median)"
  fw="$(cut -d' ' -f3 "$WORK/ffmpeg.$n" | median)"
  lc="$(cut -d' ' -f1 "$WORK/lavf.$n" | median)"
  lm="$(cut -d' ' -f2 "$WORK/lavf.$n" | median)"
  lw="$(cut -d' ' -f3 "$WORK/lavf.$n" | median)"
  summary+=("$(printf "%2d stream(s): CPU ours %6.0f ms, lavf (one process) %6.0f ms, ffmpeg %6.0f ms in %s s, ratio ours/lavf %.2f, ours/ffmpeg %.2f | memory ours %.1f MiB per stream beyond the base, lavf %.1f, ffmpeg %.1f MiB per stream beyond its base | wake-ups ours %.0f/s, lavf %.0f/s, ffmpeg %.0f/s" \
    "$n" "$oc" "$lc" "$fc" "$HOLD" "$(echo "$oc / $lc" | bc -l)" "$(echo "$oc / $fc" | bc -l)" "$om" "$lm" "$fm" "$ow" "$lw" "$fw")")
  if [ -n "$BASELINE" ]; then
    bc_="$(cut -d' ' -f1 "$WORK/baseline.$n" | median)"
    bm="$(cut -d' ' -f2 "$WORK/baseline.$n" | median)"
    bw="$(cut -d' ' -f3 "$WORK/baseline.$n" | median)"
    summary+=("$(printf "%2d stream(s): CPU baseline %6.0f ms, ratio to lavf %.2f, to ffmpeg %.2f | memory %.1f MiB per stream | wake-ups %.0f/s" \
      "$n" "$bc_" "$(echo "$bc_ / $lc" | bc -l)" "$(echo "$bc_ / $fc" | bc -l)" "$bm" "$bw")")
    ratios+=("$n:$(printf "%.2f" "$(echo "$oc / $lc" | bc -l)")/$(printf "%.2f" "$(echo "$oc / $fc" | bc -l)")/$(printf "%.0f" "$om")MiB(baseline $(printf "%.2f" "$(echo "$bc_ / $lc" | bc -l)")/$(printf "%.2f" "$(echo "$bc_ / $fc" | bc -l)"))")
  else
    ratios+=("$n:$(printf "%.2f" "$(echo "$oc / $lc" | bc -l)")/$(printf "%.2f" "$(echo "$oc / $fc" | bc -l)")/$(printf "%.0f" "$om")MiB")
  fi
done
echo "== medians (figures from this machine as loaded at the time; load at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
printf "%s\n" "${summary[@]}"
echo "ratio (ours / lavf CPU, ours / ffmpeg CPU) and ours' MiB per stream: ${ratios[*]}"
