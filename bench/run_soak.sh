#!/usr/bin/env bash
# A soak of live view: 16 views of the simulated ZEZE camera (GStreamer's RTSP
# server behind tools/zeze_sim.py, tools/liveview/sim_camera.sh) kept playing
# through TALVEX_RealPlay for DURATION seconds by bench/live_soak_bench, with
# the camera's RTSP server restarted on its port every SOAK_RESTART_S seconds.
# A developer's check, not CI's.
#
#   bench/run_soak.sh [DURATION_SECONDS]
#
# With no argument it is the soak a release is held to: two hours of 16 views
# with the camera restarted every two minutes.
#
# SOAK_RESTART_S   camera restart period (default 120)
# SOAK_SAMPLE_S    sampling period of the program's resident memory and open
#                  descriptors (default 60)
# SOAK_WARMUP_S    growth is measured from the samples at or after this time
#                  (default 600)
# SOAK_WINDOW      samples whose median stands for each end (default 5)
# SOAK_STREAMS     views (default 16)
#
# Builds live_soak_bench in release mode (in $BUILD_DIR, default build-bench).
# Fails when the resident memory or the descriptor count at the end is more
# than 5 % above the warm-up (medians of SOAK_WINDOW samples at each end), or
# when after a restart the views are not all showing pictures again within
# 15 s of the camera's return; prints
# every sample, every restart's reconnect time and the worst.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
DURATION="${1:-7200}"
case "$DURATION" in '' | *[!0-9]* | 0) echo "usage: $0 [DURATION_SECONDS]" >&2; exit 2 ;; esac
RESTART_S="${SOAK_RESTART_S:-120}"
SAMPLE_S="${SOAK_SAMPLE_S:-60}"
WARMUP_S="${SOAK_WARMUP_S:-600}"
STREAMS="${SOAK_STREAMS:-16}"
GROWTH_PCT=5
RECONNECT_LIMIT_S=15

source "$ROOT/bench/bench_zeze_common.sh"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
mkdir -p "$BUILD_DIR"
zeze_bench_build live_soak_bench 4 >"$BUILD_DIR/live_soak_bench.build.log" 2>&1 ||
  { tail -30 "$BUILD_DIR/live_soak_bench.build.log" >&2; echo "the build failed" >&2; exit 1; }

WORK="$(mktemp -d /tmp/live_soak_XXXXXX)"
PID=""
source "$ROOT/tools/liveview/sim_camera.sh"
soak_cleanup() {
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; fi
  sim_camera_stop
}
trap soak_cleanup EXIT
sim_camera_start "$WORK/peers"
echo "== camera: device 127.0.0.1:$SIM_PORT, stream 127.0.0.1:$RTSP_PORT/h264 (320x240, 15 fps)"
echo "== $STREAMS views for $DURATION s, camera restart every $RESTART_S s, samples every $SAMPLE_S s (work: $WORK)"

TALVEX_PASSWORD="$SIM_PASSWORD" "$BENCH" 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 "$STREAMS" "$DURATION" \
  >"$WORK/soak.out" 2>"$WORK/soak.err" &
PID=$!
for _ in $(seq 200); do
  grep -q '^ready' "$WORK/soak.out" && break
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
grep -q '^ready' "$WORK/soak.out" || { tail -20 "$WORK/soak.err" >&2; echo "live_soak_bench did not start" >&2; exit 1; }

# sample T: appends "T rss_kib fds" to $WORK/samples.
sample() {
  local rss fds
  rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$PID/status" 2>/dev/null)" || return 0
  fds="$(ls "/proc/$PID/fd" 2>/dev/null | wc -l)"
  [ -n "$rss" ] || return 0
  echo "$1 $rss $fds" >>"$WORK/samples"
  printf '  t=%5s s  rss=%7.1f MiB  fds=%4s\n' "$1" "$(echo "$rss / 1024" | bc -l)" "$fds"
}

start=$(date +%s)
end=$((start + DURATION))
next_sample=$((start + SAMPLE_S))
next_restart=$((start + RESTART_S))
# The last sample comes a little before the end, while the views still play.
last_sample=$((end - 5))
restarts=0
sampled_last=0
: >"$WORK/samples"
while kill -0 "$PID" 2>/dev/null; do
  now=$(date +%s)
  if [ "$now" -ge "$next_sample" ] && [ "$now" -lt "$last_sample" ]; then
    sample $((now - start))
    next_sample=$((next_sample + SAMPLE_S))
  fi
  if [ "$sampled_last" = 0 ] && [ "$now" -ge "$last_sample" ]; then
    sample $((now - start))
    sampled_last=1
  fi
  # No restart in the last 30 s: each one must have time to be judged.
  if [ "$now" -ge "$next_restart" ] && [ "$now" -lt $((end - 30)) ]; then
    restarts=$((restarts + 1))
    echo "  t=$((now - start)) s  camera restart $restarts"
    kill -USR1 "$PID"
    sim_camera_restart_stream
    kill -USR2 "$PID"
    next_restart=$((next_restart + RESTART_S))
  fi
  sleep 1
done
rc=0
wait "$PID" || rc=$?
PID=""

grep -E '^(restart|t)=' "$WORK/soak.out" | sed 's/^/  /'
summary="$(grep '^done ' "$WORK/soak.out" || true)"
echo "  $summary"
fail=0
if [ "$rc" != 0 ] || [ -z "$summary" ]; then
  tail -20 "$WORK/soak.err" >&2
  echo "FAIL: live_soak_bench exited with $rc"
  fail=1
fi

# Growth from the warm-up to the end, each side the median of WINDOW samples:
# the resident size of a playing process moves by a few MiB from one minute
# to the next (pictures in flight, pages handed back), and a single sample
# at either end would measure that rather than growth. Only samples of one
# phase of the restart cycle are compared: a sample taken just after a
# restart (the views reconnecting, their buffers made anew) stands higher
# than one taken late in the cycle, and with samples in step with the
# restarts the two ends would otherwise hold different mixes of phases. The
# phase is the sample period the sample fell in after the last restart; the
# one most samples after the warm-up fell in is used (the earliest on a tie).
WINDOW="${SOAK_WINDOW:-5}"
read -r phase base_t base_rss base_fds last_t last_rss last_fds < <(awk -v w="$WARMUP_S" -v k="$WINDOW" \
  -v r="$RESTART_S" -v s="$SAMPLE_S" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  $1 >= w { p = int(($1 % r) / s); c[p]++; m = c[p]; T[p, m] = $1; R[p, m] = $2; F[p, m] = $3 }
  END {
    best = -1
    for (p in c) if (best < 0 || c[p] > c[best] || (c[p] == c[best] && p + 0 < best + 0)) best = p
    if (best < 0) exit
    n = c[best]
    if (n < 2 * k) { if (n >= 2) { k = int(n / 2) } else { exit } }
    for (i = 1; i <= k; i++) {
      br[i] = R[best, i]; bf[i] = F[best, i]; lr[i] = R[best, n - k + i]; lf[i] = F[best, n - k + i]
    }
    print best * s, T[best, 1], median(br, k), median(bf, k), T[best, n], median(lr, k), median(lf, k)
  }' "$WORK/samples") || true
if [ -z "${base_t:-}" ] || [ "$base_t" = "$last_t" ]; then
  echo "FAIL: no samples after the warm-up ($WARMUP_S s) to measure growth from"
  fail=1
else
  peak="$(awk -v w="$WARMUP_S" '$1 >= w && $2 > m { m = $2 } END { print m + 0 }' "$WORK/samples")"
  echo "median of $WINDOW samples from t=$base_t s and up to t=$last_t s, in one phase of the restart cycle (t mod $RESTART_S s in $phase-$((phase + SAMPLE_S)) s); highest rss after the warm-up: $peak KiB"
  for what in rss fds; do
    b="base_$what"; l="last_$what"
    pct="$(echo "(${!l} - ${!b}) * 100 / ${!b}" | bc -l)"
    printf '%s: %s at the warm-up, %s at the end: %+.1f %%' "$what" "${!b}" "${!l}" "$pct"
    if [ "$(echo "$pct > $GROWTH_PCT" | bc -l)" = 1 ]; then echo "  FAIL (over $GROWTH_PCT %)"; fail=1; else echo "  ok"; fi
  done
fi

judged=$(grep -c '^restart=' "$WORK/soak.out" || true)
worst="$(sed -nE 's/^done .*worst_reconnect_s=([0-9.]+).*/\1/p' "$WORK/soak.out")"
slow=$(awk -v lim="$RECONNECT_LIMIT_S" -v n="$STREAMS" -F'[ =/]' \
  '/^restart=/ { if ($4 != n || $7 > lim) c++ } END { print c + 0 }' "$WORK/soak.out")
echo "restarts: $restarts, judged $judged, worst reconnect ${worst:-?} s (limit $RECONNECT_LIMIT_S s), late or incomplete: $slow"
if [ "$judged" != "$restarts" ] || [ "$slow" != 0 ]; then
  echo "FAIL: not every restart was followed by all $STREAMS views playing within $RECONNECT_LIMIT_S s"
  fail=1
fi
if [ "$fail" = 0 ]; then echo "PASS"; else echo "FAIL"; fi
exit "$fail"
