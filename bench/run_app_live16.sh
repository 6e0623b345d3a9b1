#!/usr/bin/env bash
# The app's live view on 16 panes against mpv showing the same 16 streams
# as one grid: frames per second and CPU of each, in turns on the same two
# CPUs (taskset -c 0,1), in the same Xvfb, the X server's CPU counted too.
#
#   bench/run_app_live16.sh [-s SECONDS] [-r ROUNDS]
#
# Builds talvex_app in release mode (in $BUILD_DIR, default build-bench, with
# JOBS jobs, default 3), or runs the one TALVEX_APP names. The camera is the
# simulated recorder the app adds (tools/liveview/sim_app_camera.sh) with
# SIM_CHANNELS=16: each channel's third stream is 352x288 H.264 at 25 fps. A
# round (ROUNDS of them, default 3, interleaved so that a load that comes and
# goes on a shared machine falls on every side alike) runs one after the
# other:
#   1. the app in a fresh home, its window 1280x720: --add-device on the
#      camera, --panes 16 --stream third, --run-seconds SECONDS
#      --measure-only (once every pane has drawn a picture and the bars
#      laid over the panes have hidden, as they do a few seconds after the
#      panes start, SECONDS of play, then live.json with each pane's
#      pictures drawn a second: what is measured is watching, the pictures
#      mpv draws too; while the bars are up they are composited again over
#      every picture beneath them); on Xvfb its panes convert and draw on
#      the CPU;
#   2. mpv --vo=x11 doing the app's work, the reference: it too converts on
#      the CPU (libswscale) and puts the picture in the window through the
#      X server, playing the 16 third streams from the RTSP server itself
#      (the stream's account) with one decoder thread each, as the app
#      decodes them, each scaled (bilinear) to the size the app draws its
#      pictures at and stacked by lavfi's xstack into one grid of 4 x 4 of
#      them, its window that grid's size, for SECONDS from its first grid
#      picture. The size is the stream's picture letterboxed in a pane of
#      the first round's live.json less the pane's one-pixel border and the
#      view's one-pixel margin (215x176 in a 1280x720 window); SAME_SIZE=WxH
#      names it instead;
#   3. the floor (bench/live16_floor, built beside the app, or the one
#      LIVE16_FLOOR names): the least a program does to show the same
#      work, each stream read by libavformat and decoded by libavcodec on
#      one thread of its own, scaled (bilinear) in YUV to the app's picture
#      size and converted unscaled by libswscale straight into its cell of
#      one XShm image of the 4 x 4 grid, as the app's panes do, the image
#      put into one window 25 times a second, for
#      SECONDS from when every stream has drawn a picture;
#   4. mpv --vo=x11 as before, for the record: its own decoder threads,
#      every stream stretched to 320x180 in one 1280x720 grid (1.52 times
#      the app's pixels);
#   5. the same with mpv --vo=gpu --gpu-sw (Mesa's software GL), for the
#      record.
# TALVEX_APP_B names a second build of the app (another change of it),
# run in every round right after the first one as a side of its own: the
# last lines then give its medians and its CPU against the first one's,
# round by round. PROFILE_DIR=DIR profiles each app turn's measured seconds
# (perf record on the app's process, 999 Hz, from its "counted from" line)
# into DIR/NAME.ROUND.perf.data and prints the share of the app's samples
# in memmove and memcpy (perf reports glibc's copies by their variant's
# name, __memmove_avx_unaligned_erms and the like); perf's sampling costs
# a little CPU of its own, so the CPU figures of a profiled run are not
# the ones to quote; PROFILE_CALLS=1 records the callers too
# (perf report --no-children -S __memmove_avx512_unaligned_erms -G).
# mpv opens its inputs one after the other (about half a second each
# here), so the first stream has been waiting the longest when the grid
# starts; each input's pictures are numbered anew (setpts=N/25/TB) so that
# xstack puts out one grid picture per picture of every input, not one per
# picture of any input, which would be 16 grid pictures for each one shown.
# mpv's fps is the grid pictures shown a second: its play position's
# advance times 25, less the frames its output dropped, over the wall time.
#
# CPU: every side runs under GNU time (the whole run, start and login
# included, printed as such); the figure compared is the process's user +
# system time over the SECONDS measured alone (sampled from /proc every
# 0.1 s; the end is when the side prints its result), in cores (1.0000 = one
# core busy, to four places: the 16 small streams take about 0.14 of a core,
# where two places would leave the ratios 7 % apart), and beside it the X server's over the same seconds: what
# the side's drawing costs there (the X server runs on the other CPUs, with
# the camera and this script). The last lines are the medians over the
# rounds and the CPU ratios app/floor and app/mpv, the X server counted and
# not, against the same work with --vo=x11 (the one the app is judged by),
# then against the 320x180 grid and the GL output.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
SECONDS_EACH=10
ROUNDS=3
while getopts "s:r:" opt; do
  case "$opt" in
    s) SECONDS_EACH="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-s SECONDS] [-r ROUNDS]" >&2; exit 2 ;;
  esac
done
[[ "$SECONDS_EACH" =~ ^[1-9][0-9]*$ ]] || { echo "-s takes a whole number of seconds" >&2; exit 2; }
[[ "$ROUNDS" =~ ^[1-9][0-9]*$ ]] || { echo "-r takes a whole number of rounds" >&2; exit 2; }
for tool in mpv Xvfb taskset /usr/bin/time python3 awk; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
CPUS_ONLINE="$(nproc --all)"
[ "$CPUS_ONLINE" -ge 4 ] || { echo "needs 4 CPUs: 0 and 1 for the turns, the others for the camera" >&2; exit 1; }
# BENCH_CPUS and OTHER_CPUS move the turns and the rest elsewhere (a machine
# whose first two CPUs are taken by another measurement).
BENCH_CPUS="${BENCH_CPUS:-0,1}"
OTHER_CPUS="${OTHER_CPUS:-2-$((CPUS_ONLINE - 1))}"
CLK_TCK="$(getconf CLK_TCK)"

source "$ROOT/bench/bench_app_common.sh"
app_bench_program app_live16
app_bench_floor

WORK="$(mktemp -d "${TMPDIR:-/tmp}/app_live16.XXXXXX")"
XVFB_PID=""
RUN_PID=""
LEAF_PID=""
SAMPLER_PID=""
source "$ROOT/tools/liveview/sim_app_camera.sh"
cleanup() {
  [ -z "$SAMPLER_PID" ] || kill "$SAMPLER_PID" 2>/dev/null || true
  [ -z "$LEAF_PID" ] || kill "$LEAF_PID" 2>/dev/null || true
  [ -z "$RUN_PID" ] || kill "$RUN_PID" 2>/dev/null || true
  sim_camera_stop
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Everything but the two sides stays off their CPUs.
taskset -pc "$OTHER_CPUS" $$ >/dev/null
export SIM_CHANNELS=16
sim_app_camera_start "$WORK/peers" || { echo "the camera did not start" >&2; exit 1; }
echo "== camera: device 127.0.0.1:$SIM_PORT, RTSP server 127.0.0.1:$RTSP_PORT, 16 channels"

app_bench_xvfb 1280x720x24
export QT_QPA_PLATFORM=xcb
echo "== Xvfb on $DISPLAY (1280x720); $SECONDS_EACH s a side on CPUs $BENCH_CPUS"

# ticks PID: the user + system ticks of process PID so far (all threads).
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null; }

# sample_cpu PID OUT FILE MARKER: "wall ticks xticks" of process PID and
# of the X server every 0.1 s into OUT while it runs; the first sample
# after MARKER shows in FILE is "end wall ticks xticks" (the last one,
# should the process end first).
sample_cpu() {
  local pid="$1" out="$2" file="$3" marker="$4" own now line="" mark
  while own="$(ticks "$pid")" && [ -n "$own" ]; do
    now="$EPOCHREALTIME"
    line="$now $own $(ticks "$XVFB_PID")"
    mark=""
    grep -aqm1 -- "$marker" "$file" 2>/dev/null && mark="end "
    echo "$mark$line"
    [ -z "$mark" ] || return 0
    sleep 0.1
  done >"$out"
  if [ -n "$line" ] && grep -aqm1 -- "$marker" "$file" 2>/dev/null; then echo "end $line" >>"$out"; fi
}

# window_cores SAMPLES: the CPU in cores of the side and of the X server
# from SECONDS_EACH before the end sample to it, "SIDE XSERVER".
window_cores() {
  awk -v s="$SECONDS_EACH" -v hz="$CLK_TCK" '
    $1 == "end" { t1 = $2; k1 = $3; x1 = $4; exit }
    { t[NR] = $1; k[NR] = $2; x[NR] = $3 }
    END {
      if (t1 == "") { print "n/a n/a"; exit }
      for (i = NR; i >= 1; i--) if (t[i] != "" && t[i] <= t1 - s) { t0 = t[i]; k0 = k[i]; x0 = x[i]; break }
      if (t0 == "" || t1 <= t0) { print "n/a n/a"; exit }
      printf "%.4f %.4f\n", (k1 - k0) / hz / (t1 - t0), (x1 - x0) / hz / (t1 - t0)
    }' "$1"
}

# run_side NAME MARKER LIMIT COMMAND...: COMMAND on the two CPUs under GNU
# time, its output in $WORK/NAME.out and .err, its CPU sampled until it
# ends; killed after LIMIT seconds.
run_side() {
  local name="$1" marker="$2" limit="$3"
  shift 3
  /usr/bin/time -f "%U %S %e" -o "$WORK/$name.time" taskset -c "$BENCH_CPUS" "$@" \
    >"$WORK/$name.out" 2>"$WORK/$name.err" </dev/null &
  RUN_PID=$!
  # GNU time's child: taskset, which becomes the program.
  for _ in $(seq 100); do
    LEAF_PID="$(awk '{ print $1 }' "/proc/$RUN_PID/task/$RUN_PID/children" 2>/dev/null)" || true
    [ -n "$LEAF_PID" ] && break
    sleep 0.05
  done
  [ -n "$LEAF_PID" ] || { echo "$name did not start" >&2; exit 1; }
  sample_cpu "$LEAF_PID" "$WORK/$name.samples" "$WORK/$name.out" "$marker" &
  SAMPLER_PID=$!
  [ -z "${PROFILE_DIR:-}" ] || [[ "$name" != app* ]] || profile_side "$name" "$LEAF_PID" &
  local deadline=$((SECONDS + limit))
  while kill -0 "$RUN_PID" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      kill "$LEAF_PID" 2>/dev/null || true
      wait "$RUN_PID" 2>/dev/null || true
      RUN_PID=""
      LEAF_PID=""
      tail -20 "$WORK/$name.err" >&2
      echo "$name did not finish within $limit s" >&2
      exit 1
    fi
    sleep 0.2
  done
  local status=0
  wait "$RUN_PID" || status=$?
  RUN_PID=""
  LEAF_PID=""
  wait "$SAMPLER_PID" 2>/dev/null || true
  SAMPLER_PID=""
  if [ "$status" -ne 0 ]; then
    tail -20 "$WORK/$name.err" >&2
    echo "$name failed (status $status)" >&2
    exit 1
  fi
}

# profile_side NAME PID: perf record on PID over the measured seconds, from
# the app's "counted from" line, into $PROFILE_DIR/NAME.perf.data.
profile_side() {
  local name="$1" pid="$2" i
  for i in $(seq 1200); do
    grep -aqm1 '^counted from' "$WORK/$name.out" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  # PROFILE_CALLS=1: with the callers (DWARF unwinding; much larger files).
  local calls=()
  [ "${PROFILE_CALLS:-0}" = 0 ] || calls=(--call-graph dwarf,16384)
  perf record -q -F 999 "${calls[@]}" -p "$pid" -o "$PROFILE_DIR/$name.perf.data" \
    -- sleep "$((SECONDS_EACH - 1))" \
    >/dev/null 2>"$PROFILE_DIR/$name.perf.err" || true
}

# copy_share FILE: the percentage of FILE's samples in memmove and memcpy.
copy_share() {
  perf report -q -i "$1" --no-children --sort symbol --stdio 2>/dev/null |
    awk '/\] [^ ]*mem(move|cpy)/ { v = $1; sub(/%/, "", v); s += v } END { printf "%.2f\n", s }'
}

whole_run() { awk '{ printf "%.1f s CPU in %.1f s (%.2f cores)", $1 + $2, $3, ($1 + $2) / $3 }' "$1"; }

# The stream's password holds ':' and '@': percent-encoded in the URL.
STREAM_AUTH="$(/usr/bin/python3 -c 'import sys, urllib.parse as u; print(u.quote(sys.argv[1], safe="") + ":" + u.quote(sys.argv[2], safe=""))' "$SIM_USER" "$SIM_STREAM_PASSWORD")"
cat >"$WORK/fps.lua" <<'LUA'
local seconds = tonumber(mp.get_opt("bench-seconds"))
local rate = tonumber(mp.get_opt("bench-rate"))
local started = false
mp.register_event("playback-restart", function()
  if started then return end
  started = true
  local t0, p0 = mp.get_time(), mp.get_property_number("time-pos", 0)
  local d0 = mp.get_property_number("frame-drop-count", 0)
  mp.add_timeout(seconds, function()
    local t1, p1 = mp.get_time(), mp.get_property_number("time-pos", 0)
    local d1 = mp.get_property_number("frame-drop-count", 0)
    local shown = (p1 - p0) * rate - (d1 - d0)
    io.stdout:write(string.format("fps %.1f\n", math.max(0, shown) / (t1 - t0)))
    io.stdout:flush()
    -- A moment for the CPU sample at the line.
    mp.add_timeout(0.3, function() mp.command("quit") end)
  end)
end)
LUA
INPUTS=()
URLS=()
for i in $(seq 0 15); do
  url="rtsp://$STREAM_AUTH@127.0.0.1:$RTSP_PORT/live/$((i + 1))/2"
  URLS+=("$url")
  if [ "$i" -eq 0 ]; then INPUTS+=("$url"); else INPUTS+=("--external-file=$url"); fi
done
# grid W H: the lavfi graph scaling the 16 inputs to W x H each and
# stacking them 4 x 4.
grid() {
  local w="$1" h="$2" graph="" layout="" i
  for i in $(seq 0 15); do
    graph+="[vid$((i + 1))]setpts=N/25/TB,scale=$w:$h:flags=bilinear,setsar=1[p$i];"
    layout+="${layout:+|}$(((i % 4) * w))_$(((i / 4) * h))"
  done
  for i in $(seq 0 15); do graph+="[p$i]"; done
  echo "${graph}xstack=inputs=16:layout=$layout:fill=black[vo]"
}
# The third stream's picture, which the app letterboxes in its panes.
STREAM_W=352
STREAM_H=288

# run_app ROUND [SIDE PROGRAM]: the app's turn (SIDE "app", PROGRAM $APP
# unless given); "FPS_MEAN FPS_LOWEST CORES XCORES" into
# $WORK/SIDE.ROUND.result.
run_app() {
  local r="$1" side="${2:-app}" program="${3:-$APP}"
  echo "== round $r: $side ($program), 16 panes, third stream, window 1280x720"
  # The pane lines come once the seconds measured are over.
  TALVEX_PASSWORD="$SIM_PASSWORD" TALVEX_KEYCHAIN_DIR="$WORK/keychain.$side.$r" \
    run_side "$side.$r" "^pane 1: " $((90 + SECONDS_EACH)) \
    "$program" --home "$WORK/home.$side.$r" --window 1280x720 --add-device "127.0.0.1:$SIM_PORT" \
    --user "$SIM_USER" --panes 16 --stream third --run-seconds "$SECONDS_EACH" \
    --out "$WORK/$side.$r" --measure-only
  # A line per pane, then "MEAN LOWEST".
  /usr/bin/python3 - "$WORK/$side.$r/live.json" >"$WORK/$side.$r.panes" <<'PY' || exit 1
import json, sys
panes = json.load(open(sys.argv[1]))["panes"]
playing = [p for p in panes if p["channel"]]
if len(panes) != 16 or len(playing) != 16:
    sys.exit("the app shows %d panes, %d of them playing, not 16" % (len(panes), len(playing)))
for i, p in enumerate(panes, 1):
    x, y, w, h = p["rect"]
    print("  pane %2d  %-16s %5.1f fps  %dx%d at %d,%d" % (i, p["channel"], p["fps"], w, h, x, y))
fps = [p["fps"] for p in panes]
print("%.1f %.1f" % (sum(fps) / len(fps), min(fps)))
PY
  [ "$r" -ne 1 ] || sed '$d' "$WORK/$side.$r.panes"
  sed -n "s/^counted from/   $side: counted from/p" "$WORK/$side.$r.out"
  echo "$(tail -n1 "$WORK/$side.$r.panes") $(window_cores "$WORK/$side.$r.samples")" >"$WORK/$side.$r.result"
  read -r fm fl c x <"$WORK/$side.$r.result"
  printf "   %s: per pane %s fps mean, %s lowest | %s cores + X server %s | whole run %s\n" \
    "$side" "$fm" "$fl" "$c" "$x" "$(whole_run "$WORK/$side.$r.time")"
  if [ -n "${PROFILE_DIR:-}" ]; then
    wait_profile "$side.$r"
    printf "   %s: memmove + memcpy %s %% of its samples (%s)\n" "$side" \
      "$(copy_share "$PROFILE_DIR/$side.$r.perf.data")" "$PROFILE_DIR/$side.$r.perf.data"
  fi
}

# wait_profile NAME: until perf has written NAME's profile.
wait_profile() {
  local i
  for i in $(seq 100); do
    [ -s "$PROFILE_DIR/$1.perf.data" ] && ! pgrep -f -- "-o $PROFILE_DIR/$1.perf.data" >/dev/null && return 0
    sleep 0.1
  done
}

# same_size: "W H", the size the app draws each pane's picture at: SAME_SIZE,
# or the stream's picture letterboxed in the first round's first pane less
# the pane's border and the view's margin, a pixel each on every side.
same_size() {
  if [ -n "${SAME_SIZE:-}" ]; then
    [[ "$SAME_SIZE" =~ ^([1-9][0-9]*)x([1-9][0-9]*)$ ]] || { echo "SAME_SIZE takes WxH" >&2; exit 2; }
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
    return
  fi
  /usr/bin/python3 - "$WORK/app.1/live.json" "$STREAM_W" "$STREAM_H" <<'PY' || exit 1
import json, sys
pane = json.load(open(sys.argv[1]))["panes"][0]
sw, sh = int(sys.argv[2]), int(sys.argv[3])
# The pane's one-pixel border, then the view's one-pixel margin.
w, h = pane["rect"][2] - 4, pane["rect"][3] - 4
scale = min(w / sw, h / sh)
print(max(2, round(sw * scale)), max(2, round(sh * scale)))
PY
}

# run_mpv ROUND NAME W H VO...: mpv's turn with the output VO..., the
# pictures scaled to W x H in a 4 x 4 grid; "FPS CORES XCORES" into
# $WORK/NAME.ROUND.result.
run_mpv() {
  local r="$1" name="$2" w="$3" h="$4"
  shift 4
  echo "== round $r: mpv $*, the 16 third streams at ${w}x$h in one $((4 * w))x$((4 * h)) grid"
  # --length stops it should the script not.
  run_side "$name.$r" "^fps " $((120 + SECONDS_EACH)) \
    mpv --no-config --really-quiet --no-audio "$@" --hwdec=no \
    --rtsp-transport=tcp --demuxer-lavf-analyzeduration=0.1 --geometry=$((4 * w))x$((4 * h)) \
    --lavfi-complex="$(grid "$w" "$h")" --length=$((SECONDS_EACH + 30)) \
    --script="$WORK/fps.lua" --script-opts="bench-seconds=$SECONDS_EACH,bench-rate=25" "${INPUTS[@]}"
  local fps
  fps="$(awk '/^fps/ { print $2 }' "$WORK/$name.$r.out" | tail -n1)"
  [ -n "$fps" ] || { echo "mpv printed no frame rate" >&2; tail -20 "$WORK/$name.$r.err" >&2; exit 1; }
  echo "$fps $(window_cores "$WORK/$name.$r.samples")" >"$WORK/$name.$r.result"
  read -r f c x <"$WORK/$name.$r.result"
  printf "   mpv %s: grid %s fps | %s cores + X server %s | whole run %s\n" \
    "$*" "$f" "$c" "$x" "$(whole_run "$WORK/$name.$r.time")"
}

# run_floor ROUND W H: the floor's turn, the pictures scaled to W x H;
# "FPS CORES XCORES" into $WORK/floor.ROUND.result.
run_floor() {
  local r="$1" w="$2" h="$3"
  echo "== round $r: floor, the 16 third streams decoded, scaled to ${w}x$h, XShm into one window"
  run_side "floor.$r" "^fps " $((90 + SECONDS_EACH)) "$FLOOR" "$w" "$h" "$SECONDS_EACH" "${URLS[@]}"
  local fm fl
  read -r _ fm fl < <(grep -a '^fps ' "$WORK/floor.$r.out" | tail -n1) || true
  [ -n "${fm:-}" ] || { echo "the floor printed no frame rate" >&2; tail -20 "$WORK/floor.$r.err" >&2; exit 1; }
  echo "$fm $(window_cores "$WORK/floor.$r.samples")" >"$WORK/floor.$r.result"
  read -r _ c x <"$WORK/floor.$r.result"
  printf "   floor: per stream %s fps mean, %s lowest | %s cores + X server %s | whole run %s\n" \
    "$fm" "$fl" "$c" "$x" "$(whole_run "$WORK/floor.$r.time")"
}

SAME_W=""
SAME_H=""
[ -z "${PROFILE_DIR:-}" ] || { mkdir -p "$PROFILE_DIR" && command -v perf >/dev/null; } ||
  { echo "PROFILE_DIR needs perf (scripts/install-deps.sh)" >&2; exit 1; }
[ -z "${TALVEX_APP_B:-}" ] || [ -x "$TALVEX_APP_B" ] || { echo "$TALVEX_APP_B is not a program" >&2; exit 1; }
for r in $(seq "$ROUNDS"); do
  run_app "$r"
  [ -z "${TALVEX_APP_B:-}" ] || run_app "$r" appb "$TALVEX_APP_B"
  if [ -z "$SAME_W" ]; then
    read -r SAME_W SAME_H < <(same_size)
    [ -n "$SAME_H" ] || { echo "no picture size for the same work" >&2; exit 1; }
  fi
  run_floor "$r" "$SAME_W" "$SAME_H"
  # The app decodes each stream on one thread.
  run_mpv "$r" same "$SAME_W" "$SAME_H" --vo=x11 --vd-lavc-threads=1
  # RECORD_SIDES=0 leaves out the two sides run for the record.
  [ "${RECORD_SIDES:-1}" = 0 ] && continue
  run_mpv "$r" x11 320 180 --vo=x11
  run_mpv "$r" gl 320 180 --vo=gpu --gpu-sw=yes
done

# median FILES... COLUMN: the median of column COLUMN over the result files.
median() {
  local col="${*: -1}"
  [ "$#" -gt 1 ] || { echo n/a; return; }
  cat "${@:1:$#-1}" | awk -v c="$col" '$c ~ /^[0-9.]+$/ { print $c }' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.2f", a / b; else print "n/a" }'; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/) printf "%.4f", a + b; else print "n/a" }'; }

APP_R=("$WORK"/app.*.result)
FLOOR_R=("$WORK"/floor.*.result)
SAME_R=("$WORK"/same.*.result)
shopt -s nullglob
X11_R=("$WORK"/x11.*.result)
GL_R=("$WORK"/gl.*.result)
APP_CPU="$(median "${APP_R[@]}" 3)"
APP_X="$(median "${APP_R[@]}" 4)"
FLOOR_CPU="$(median "${FLOOR_R[@]}" 2)"
FLOOR_X="$(median "${FLOOR_R[@]}" 3)"
SAME_CPU="$(median "${SAME_R[@]}" 2)"
SAME_X="$(median "${SAME_R[@]}" 3)"
X11_CPU="$(median "${X11_R[@]}" 2)"
X11_X="$(median "${X11_R[@]}" 3)"
GL_CPU="$(median "${GL_R[@]}" 2)"
GL_X="$(median "${GL_R[@]}" 3)"
# The ratios of each round, to show their spread.
per_round() {
  local side="$1" r a b
  for r in $(seq "$ROUNDS"); do
    [ -f "$WORK/$side.$r.result" ] || { printf "n/a"; [ "$r" -eq "$ROUNDS" ] || printf " "; continue; }
    read -r _ _ ac ax <"$WORK/app.$r.result"
    read -r _ bc bx <"$WORK/$side.$r.result"
    a="$(sum "$ac" "$ax")"
    b="$(sum "$bc" "$bx")"
    printf "%s" "$(ratio "$a" "$b")"
    [ "$r" -eq "$ROUNDS" ] || printf " "
  done
}
echo "== medians of $ROUNDS interleaved rounds, $SECONDS_EACH s measured each on CPUs $BENCH_CPUS (load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf "app:         per pane %s fps mean, %s lowest | %s cores + X server %s = %s\n" \
  "$(median "${APP_R[@]}" 1)" "$(median "${APP_R[@]}" 2)" "$APP_CPU" "$APP_X" "$(sum "$APP_CPU" "$APP_X")"
printf "floor:       per stream %s fps mean | %s cores + X server %s = %s (%sx%s a picture, one decoder thread)\n" \
  "$(median "${FLOOR_R[@]}" 1)" "$FLOOR_CPU" "$FLOOR_X" "$(sum "$FLOOR_CPU" "$FLOOR_X")" "$SAME_W" "$SAME_H"
printf "mpv same:    grid %s fps | %s cores + X server %s = %s (%sx%s a picture, one decoder thread)\n" \
  "$(median "${SAME_R[@]}" 1)" "$SAME_CPU" "$SAME_X" "$(sum "$SAME_CPU" "$SAME_X")" "$SAME_W" "$SAME_H"
printf "mpv x11:     grid %s fps | %s cores + X server %s = %s\n" \
  "$(median "${X11_R[@]}" 1)" "$X11_CPU" "$X11_X" "$(sum "$X11_CPU" "$X11_X")"
printf "mpv gpu-sw:  grid %s fps | %s cores + X server %s = %s\n" \
  "$(median "${GL_R[@]}" 1)" "$GL_CPU" "$GL_X" "$(sum "$GL_CPU" "$GL_X")"
if [ -n "${TALVEX_APP_B:-}" ]; then
  APPB_R=("$WORK"/appb.*.result)
  APPB_CPU="$(median "${APPB_R[@]}" 3)"
  APPB_X="$(median "${APPB_R[@]}" 4)"
  printf "app B:       per pane %s fps mean, %s lowest | %s cores + X server %s = %s (%s)\n" \
    "$(median "${APPB_R[@]}" 1)" "$(median "${APPB_R[@]}" 2)" "$APPB_CPU" "$APPB_X" \
    "$(sum "$APPB_CPU" "$APPB_X")" "$TALVEX_APP_B"
  rounds_b=""
  for r in $(seq "$ROUNDS"); do
    read -r _ _ ac ax <"$WORK/app.$r.result"
    read -r _ _ bc bx <"$WORK/appb.$r.result"
    rounds_b+="${rounds_b:+ }$(ratio "$(sum "$bc" "$bx")" "$(sum "$ac" "$ax")")"
  done
  echo "cpu ratio app B/app $(ratio "$(sum "$APPB_CPU" "$APPB_X")" "$(sum "$APP_CPU" "$APP_X")") with the X server (rounds: $rounds_b), $(ratio "$APPB_CPU" "$APP_CPU") the processes alone"
fi
echo "cpu ratio app/floor $(ratio "$(sum "$APP_CPU" "$APP_X")" "$(sum "$FLOOR_CPU" "$FLOOR_X")") with the X server (rounds: $(per_round floor)), $(ratio "$APP_CPU" "$FLOOR_CPU") the processes alone"
echo "cpu ratio app/mpv --vo=x11 same work $(ratio "$(sum "$APP_CPU" "$APP_X")" "$(sum "$SAME_CPU" "$SAME_X")") with the X server (rounds: $(per_round same)), $(ratio "$APP_CPU" "$SAME_CPU") the processes alone"
echo "cpu ratio app/mpv --vo=x11 at 320x180 $(ratio "$(sum "$APP_CPU" "$APP_X")" "$(sum "$X11_CPU" "$X11_X")") with the X server (rounds: $(per_round x11)), $(ratio "$APP_CPU" "$X11_CPU") the processes alone"
echo "cpu ratio app/mpv --vo=gpu --gpu-sw $(ratio "$(sum "$APP_CPU" "$APP_X")" "$(sum "$GL_CPU" "$GL_X")") with the X server (rounds: $(per_round gl)), $(ratio "$APP_CPU" "$GL_CPU") the processes alone"
