#!/usr/bin/env bash
# Time from starting a live view to its first decoded picture: ours
# (TALVEX_RealPlay inside a started SDK, login done), the app's facade over
# it (ZQTalvexSDK::startLiveWithChannlInfo: the stream URL asked of the
# device, then the stream opened, as the live view starts a pane),
# libavformat and libavcodec in the same kind of process, tuned as
#   ffmpeg -rtsp_transport tcp -fflags nobuffer -probesize 32
#          -analyzeduration 0 -threads 1 -i URL -frames:v 1 -f null -
# (open, probe, decode up to the first picture), and the floor
# (bench/live_start_floor: plain sockets, DESCRIBE, the Digest answer, SETUP
# of video and audio as ours sets them up, PLAY, the clock stopped at the
# first key frame's last packet, no decoding: what no client can beat on
# this camera), on the same stream, with 1 stream, then 16 started at once.
# The floor ours is compared with does the same work as ours: it is not
# handed the URL but first asks the device for it the plainest way
# (live_start_floor ask: one blocking HTTP GET on its own socket, the Digest
# answer, then the RTSP steps); the floor handed the URL, which skips that
# request, is printed beside it ("floor, URL handed").
# All are timed in-process from the start call to the first picture, so
# none pays a process start.
#
#   bench/run_live_start.sh [-r ROUNDS]
#
# Builds bench/live_start_bench and bench/live_start_floor in release mode (in
# $BUILD_DIR, default build-bench; with TALVEX_BENCH_BUILT=1 they are taken as
# already built there), starts the simulated device with GStreamer's RTSP test
# stream behind it (tools/liveview/sim_camera.sh), starts one stream on it
# not counted (the camera's first is slower for any client) and runs the
# rounds interleaved (ours, the facade, the reference, the floors, ROUNDS times;
# every second round in the opposite order, so that no side is always the
# first to meet the idle camera). Prints, per stream count, the median over
# the rounds of the mean and of the slowest stream's time for each, and the
# ratios ours / floor, ours / reference (below 1 means live view shows its
# first picture sooner) and facade / ours (what the facade's own steps cost
# over the flat call). Then where one stream's time goes, ROUNDS more rounds
# interleaved, each round's steps of ours and the reference as it ends, then
# the median of each step in ms from the start call: ours (the
# stream address asked of the device, the RTSP connection up, each RTSP
# exchange from the client's own log, the start call's return, the first RTP
# packet handed to the player, the first key frame taken by the decode thread,
# the first picture given to the caller), the reference (each exchange from
# its log, the first packet, the first key packet, the first picture) and the
# floor (connect, each exchange, the first RTP packet, the first key frame's
# first and last packet), with the floor of a video-only viewer beside it for
# scale. Then the live model's side (bench/live_model_start_bench): a page of
# 16 panes started through ZQLiveModel against 16 flat facade starts, both
# timed to each stream's first picture (in the pane, through the live
# callbacks, on the model's side), and the ratio flat / model (below 1 is what
# the reconciler, the queue and the callbacks' copy add). A failed stream on
# any side fails the benchmark; the last line holds the ratios, ours / floor
# first.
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

if [ "${TALVEX_BENCH_BUILT:-0}" != 1 ]; then
  echo "== building live_start_bench (release)"
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  if ! cmake --build "$BUILD_DIR" --target live_start_bench live_start_floor live_model_start_bench -j "${TALVEX_JOBS:-$(nproc)}" >"$BUILD_DIR/live_start_bench.build.log" 2>&1; then
    tail -40 "$BUILD_DIR/live_start_bench.build.log" >&2
    echo "$(basename "$0"): the build failed (log: $BUILD_DIR/live_start_bench.build.log)" >&2
    exit 1
  fi
fi
BENCH="$BUILD_DIR/bench/live_start_bench"
FLOOR="$BUILD_DIR/bench/live_start_floor"
MODEL_BENCH="$BUILD_DIR/bench/live_model_start_bench"

WORK="$(mktemp -d /tmp/live_start_bench_XXXXXX)"
source "$ROOT/tools/liveview/sim_camera.sh"
trap 'sim_camera_stop; rm -rf "$WORK"' EXIT
sim_camera_start "$WORK/peers"
# The stream has its own password, which holds ':' and '@': percent-encoded
# in the URL.
STREAM_AUTH="$(/usr/bin/python3 -c 'import sys, urllib.parse as u; print(u.quote(sys.argv[1], safe="") + ":" + u.quote(sys.argv[2], safe=""))' "$SIM_USER" "$SIM_STREAM_PASSWORD")"
URL="rtsp://$STREAM_AUTH@127.0.0.1:$RTSP_PORT/h264"
echo "== camera: device 127.0.0.1:$SIM_PORT, stream 127.0.0.1:$RTSP_PORT/h264 (320x240, 15 fps)"
echo "== load when starting: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { sed -E "s/.*$1=([0-9.]+).*/\\1/" <<<"$2"; }

# The camera's first stream after it started comes some 15 ms later than
# any after it, whichever client asks (its DESCRIBE and PLAY take twice
# their usual time while the RTSP server builds its first media), and the
# side that met it lost the first round by that much: one start of the
# floor asking the address, not counted, takes it before the rounds.
TALVEX_PASSWORD="$SIM_PASSWORD" "$FLOOR" ask 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 0 audio 1 1 \
  >"$WORK/warm" 2>"$WORK/warm.err" ||
  { cat "$WORK/warm" >&2; tail -n 20 "$WORK/warm.err" >&2; echo "the floor client failed on the device" >&2; exit 1; }
echo "== the camera's first stream, not counted: $(field median_mean_ms "$(grep "^streams=" "$WORK/warm")") ms"
# The device answers the first of each of its requests later than any
# after it (its simulator readies a route when first asked), and ours logs
# in with requests the floor never makes: ours' first start
# in a run came 5-7 ms behind its later ones, always in the first round.
# One start of ours, not counted, takes that too.
TALVEX_PASSWORD="$SIM_PASSWORD" "$BENCH" 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 1 1 \
  >"$WORK/warm.ours" 2>"$WORK/warm.ours.err" ||
  { tail -n 20 "$WORK/warm.ours.err" >&2; echo "ours failed on the device" >&2; exit 1; }
echo "== ours' first stream, not counted: $(field median_mean_ms "$(grep "^streams=" "$WORK/warm.ours")") ms"

# run_side SIDE N ROUND: one run of one side with N streams; its round line
# is printed and its (mean, slowest) appended to $WORK/SIDE.r.
run_side() {
  local side="$1" n="$2" r="$3" line label
  case "$side" in
    ours)
      label="ours     "
      TALVEX_PASSWORD="$SIM_PASSWORD" "$BENCH" 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 "$n" 1 \
        >"$WORK/ours.$n" 2>"$WORK/ours.$n.err" || { tail -20 "$WORK/ours.$n.err" >&2; echo "ours failed" >&2; exit 1; }
      line="$(grep "^streams=" "$WORK/ours.$n")" ;;
    facade)
      label="facade   "
      TALVEX_PASSWORD="$SIM_PASSWORD" "$BENCH" facade 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 "$n" 1 \
        >"$WORK/facade.$n" 2>"$WORK/facade.$n.err" || { tail -20 "$WORK/facade.$n.err" >&2; echo "facade failed" >&2; exit 1; }
      line="$(grep "^streams=" "$WORK/facade.$n")" ;;
    ref)
      label="reference"
      "$BENCH" lavf "$URL" "$n" 1 >"$WORK/ref.$n" 2>"$WORK/ref.$n.err" ||
        { cat "$WORK/ref.$n" >&2; tail -n 20 "$WORK/ref.$n.err" >&2; echo "libavformat failed on the stream" >&2; exit 1; }
      line="$(grep "^streams=" "$WORK/ref.$n")" ;;
    handed)
      label="floor, URL handed"
      "$FLOOR" "$URL" audio "$n" 1 >"$WORK/floor.$n" 2>"$WORK/floor.$n.err" ||
        { cat "$WORK/floor.$n" >&2; tail -n 20 "$WORK/floor.$n.err" >&2; echo "the floor client failed on the stream" >&2; exit 1; }
      line="$(grep "^streams=" "$WORK/floor.$n")" ;;
    asked)
      label="floor (address asked)"
      TALVEX_PASSWORD="$SIM_PASSWORD" "$FLOOR" ask 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 0 audio "$n" 1 \
        >"$WORK/asked.$n" 2>"$WORK/asked.$n.err" ||
        { cat "$WORK/asked.$n" >&2; tail -n 20 "$WORK/asked.$n.err" >&2; echo "the floor client failed on the device" >&2; exit 1; }
      line="$(grep "^streams=" "$WORK/asked.$n")" ;;
  esac
  echo "  $label round=$r mean_ms=$(field median_mean_ms "$line") max_ms=$(field median_max_ms "$line")"
  # The floor asking for the address is the floor ours is judged by.
  local file="$side"
  [ "$side" = asked ] && file=floor
  echo "$(field median_mean_ms "$line") $(field median_max_ms "$line")" >>"$WORK/$file.r"
}

summary=()
ratios=""
for n in 1 16; do
  echo "== $n stream(s), $ROUNDS rounds, interleaved"
  : >"$WORK/ours.r"; : >"$WORK/facade.r"; : >"$WORK/ref.r"; : >"$WORK/floor.r"; : >"$WORK/handed.r"
  for r in $(seq "$ROUNDS"); do
    # The sides go in turn forward on odd rounds and backward on even ones,
    # so that none is always the first on a camera left idle since the last
    # count (its stream pipeline started anew) nor always the last.
    sides="ours facade ref handed asked"
    [ $((r % 2)) -eq 0 ] && sides="asked handed ref facade ours"
    for side in $sides; do run_side "$side" "$n" "$r"; done
  done
  ours_mean="$(cut -d' ' -f1 "$WORK/ours.r" | median)"
  ours_max="$(cut -d' ' -f2 "$WORK/ours.r" | median)"
  fac_mean="$(cut -d' ' -f1 "$WORK/facade.r" | median)"
  fac_max="$(cut -d' ' -f2 "$WORK/facade.r" | median)"
  ref_mean="$(cut -d' ' -f1 "$WORK/ref.r" | median)"
  ref_max="$(cut -d' ' -f2 "$WORK/ref.r" | median)"
  flo_mean="$(cut -d' ' -f1 "$WORK/floor.r" | median)"
  flo_max="$(cut -d' ' -f2 "$WORK/floor.r" | median)"
  han_mean="$(cut -d' ' -f1 "$WORK/handed.r" | median)"
  han_max="$(cut -d' ' -f2 "$WORK/handed.r" | median)"
  hm="$(echo "$ours_mean / $han_mean" | bc -l)"
  hx="$(echo "$ours_max / $han_max" | bc -l)"
  lm="$(echo "$ours_mean / $flo_mean" | bc -l)"
  lx="$(echo "$ours_max / $flo_max" | bc -l)"
  rm="$(echo "$ours_mean / $ref_mean" | bc -l)"
  rx="$(echo "$ours_max / $ref_max" | bc -l)"
  fm="$(echo "$fac_mean / $ref_mean" | bc -l)"
  fx="$(echo "$fac_max / $ref_max" | bc -l)"
  om="$(echo "$fac_mean / $ours_mean" | bc -l)"
  ox="$(echo "$fac_max / $ours_max" | bc -l)"
  summary+=("$(printf "%2d stream(s): ours mean %7.1f ms, max %7.1f ms | facade mean %7.1f ms, max %7.1f ms | tuned libavformat mean %7.1f ms, max %7.1f ms | floor (address asked) mean %7.1f ms, max %7.1f ms" \
    "$n" "$ours_mean" "$ours_max" "$fac_mean" "$fac_max" "$ref_mean" "$ref_max" "$flo_mean" "$flo_max")")
  summary+=("$(printf "              floor, URL handed mean %7.1f ms, max %7.1f ms | ratio ours/floor-URL-handed mean %.2f, max %.2f" \
    "$han_mean" "$han_max" "$hm" "$hx")")
  summary+=("$(printf "              ratio ours/floor mean %.2f, max %.2f | ours/reference mean %.2f, max %.2f | facade/reference mean %.2f, max %.2f | facade/ours mean %.2f, max %.2f" \
    "$lm" "$lx" "$rm" "$rx" "$fm" "$fx" "$om" "$ox")")
  ratios+="$(printf "s%d floor_mean=%.2f floor_max=%.2f handed_floor_mean=%.2f handed_floor_max=%.2f reference_mean=%.2f reference_max=%.2f facade_over_reference_mean=%.2f facade_over_reference_max=%.2f facade_over_ours_mean=%.2f facade_over_ours_max=%.2f " \
    "$n" "$lm" "$lx" "$hm" "$hx" "$rm" "$rx" "$fm" "$fx" "$om" "$ox")"
done

# Where one stream's time goes. ours' RTSP exchanges come from the client's
# log lines (ms stamps of the local clock) placed after the round's start.
echo "== one stream's steps, $ROUNDS rounds, interleaved (ms from the start call)"
: >"$WORK/steps.ours"; : >"$WORK/steps.ref"; : >"$WORK/steps.floor"; : >"$WORK/steps.video"; : >"$WORK/steps.asked"
for r in $(seq "$ROUNDS"); do
  TALVEX_PASSWORD="$SIM_PASSWORD" "$BENCH" steps 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 1 \
    >"$WORK/steps.out" 2>"$WORK/steps.err" || { tail -20 "$WORK/steps.err" >&2; echo "ours failed" >&2; exit 1; }
  awk -f "$ROOT/bench/live_start_steps.awk" "$WORK/steps.out" >>"$WORK/steps.ours"
  "$BENCH" lavf-steps "$URL" 1 >"$WORK/steps.out" 2>"$WORK/steps.err" ||
    { tail -20 "$WORK/steps.err" >&2; echo "libavformat failed on the stream" >&2; exit 1; }
  grep "^steps " "$WORK/steps.out" >>"$WORK/steps.ref"
  "$FLOOR" "$URL" audio 1 1 >"$WORK/steps.out" 2>"$WORK/steps.err" ||
    { tail -20 "$WORK/steps.err" >&2; echo "the floor client failed" >&2; exit 1; }
  grep "^steps " "$WORK/steps.out" >>"$WORK/steps.floor"
  TALVEX_PASSWORD="$SIM_PASSWORD" "$FLOOR" ask 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 0 audio 1 1 >"$WORK/steps.out" 2>"$WORK/steps.err" ||
    { tail -20 "$WORK/steps.err" >&2; echo "the floor client failed on the device" >&2; exit 1; }
  grep "^steps " "$WORK/steps.out" >>"$WORK/steps.asked"
  "$FLOOR" "$URL" video 1 1 >"$WORK/steps.out" 2>"$WORK/steps.err" ||
    { tail -20 "$WORK/steps.err" >&2; echo "the floor client failed" >&2; exit 1; }
  grep "^steps " "$WORK/steps.out" >>"$WORK/steps.video"
  # Each round's own steps, so that a round one side lost shows which step
  # came late (the medians below hide it).
  echo "  ours      round=$r $(tail -n 1 "$WORK/steps.ours" | sed 's/^steps //')"
  echo "  reference round=$r $(tail -n 1 "$WORK/steps.ref" | sed 's/^steps //')"
done
# step_medians FILE: "name=median ..." over the lines' fields, in their order.
step_medians() {
  awk '{ for (i = 2; i <= NF; ++i) { split($i, kv, "="); if (!(kv[1] in seen)) { seen[kv[1]] = 1; order[++k] = kv[1] } v[kv[1], ++c[kv[1]]] = kv[2] } }
       END { for (j = 1; j <= k; ++j) { n = order[j]; m = c[n]; for (a = 1; a <= m; ++a) s[a] = v[n, a];
             for (a = 1; a <= m; ++a) for (b = a + 1; b <= m; ++b) if (s[b] + 0 < s[a] + 0) { t = s[a]; s[a] = s[b]; s[b] = t }
             med = (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2; printf "%s%s=%.1f", (j > 1 ? " " : ""), n, med }
             print "" }' "$1"
}
steps_ours="$(step_medians "$WORK/steps.ours")"
steps_ref="$(step_medians "$WORK/steps.ref")"
steps_floor="$(step_medians "$WORK/steps.floor")"
steps_video="$(step_medians "$WORK/steps.video")"
steps_asked="$(step_medians "$WORK/steps.asked")"

echo "== the live model: a page of 16 panes vs 16 flat facade starts, $ROUNDS rounds, interleaved"
# The model keeps its settings and favourites under the app's home: the
# scratch folder.
APP_HOME="$WORK/home" TALVEX_PASSWORD="$SIM_PASSWORD" "$MODEL_BENCH" 127.0.0.1 "$SIM_PORT" "$SIM_USER" 1 16 "$ROUNDS" \
  >"$WORK/model.16" 2>"$WORK/model.16.err" || { cat "$WORK/model.16"; tail -20 "$WORK/model.16.err" >&2; echo "the live model's side failed" >&2; exit 1; }
grep "^side=.* round=" "$WORK/model.16" | sed 's/^/  /'
flat_line="$(grep "^side=flat streams=" "$WORK/model.16")"
model_line="$(grep "^side=model streams=" "$WORK/model.16")"
flat_mean="$(field median_mean_ms "$flat_line")"; flat_max="$(field median_max_ms "$flat_line")"
model_mean="$(field median_mean_ms "$model_line")"; model_max="$(field median_max_ms "$model_line")"
mm="$(echo "$flat_mean / $model_mean" | bc -l)"
mx="$(echo "$flat_max / $model_max" | bc -l)"
ratios+="$(printf "model16 flat_over_model_mean=%.2f flat_over_model_max=%.2f " "$mm" "$mx")"

echo "== time to the first decoded picture (medians over $ROUNDS rounds)"
printf '%s\n' "${summary[@]}"
echo "== one stream's steps (medians over $ROUNDS rounds, ms from the start call)"
echo "  ours       $steps_ours"
echo "  reference  $steps_ref"
echo "  floor (address asked) $steps_asked"
echo "  floor, URL handed $steps_floor"
echo "  floor, video only (for scale) $steps_video"
echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
printf "16 panes, to the first picture: flat mean %7.1f ms, max %7.1f ms | ZQLiveModel page mean %7.1f ms, max %7.1f ms | ratio flat/model mean %.2f, max %.2f\n" \
  "$flat_mean" "$flat_max" "$model_mean" "$model_max" "$mm" "$mx"
echo "ratio ours/floor and ours/reference ${ratios% }"
