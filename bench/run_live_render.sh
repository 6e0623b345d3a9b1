#!/usr/bin/env bash
# Frames per second and CPU of the pane renderer (OpenGLView20) showing 1,
# 4, 9 and 16 panes of 640x360 and of 1920x1080 pictures in one 1280x720
# window on a 48 Hz tick, against mpv showing the same pictures as one grid
# of the same size (xstack of as many inputs, each scaled to its pane), in
# the same Xvfb (Mesa's software renderer), same CPUs (taskset), one run
# after the other for each case.
#
#   bench/run_live_render.sh [-s SECONDS]
#
# Builds bench/live_render_bench in release mode (in $BUILD_DIR, default
# build-bench), or runs the one LIVE_RENDER_BENCH names. The pictures are
# two seconds of ffmpeg's test pattern at 48 fps in raw yuv420p, looped by
# both sides, so that neither decodes. The renderer's fps is the pictures a
# pane composed a second (averaged over the panes); mpv's is its filter
# chain's output rate (estimated-vf-fps) less the frames its output
# dropped; one grid picture holds every pane. CPU is the whole process's user + system time (GNU
# time), in cores (1.00 = one core busy).
#
# Each row prints both figures and the ratios renderer/mpv (fps: at least 1
# means the renderer keeps up as well; CPU: at most 1 means it costs no
# more). mpv is allowed Mesa's software renderer (--gpu-sw), as the
# renderer has nothing else under Xvfb. Then, measured on their own: the
# milliseconds the GUI thread spends handing one picture to a GL pane (the
# texture upload and its context switch), and the panes' CPU path (what a
# pane draws where GL cannot paint: no GL widget in the window, which is
# then flushed as a raster window) on the same pictures, its fps, cores and
# hand-over. BENCH_CPUS (default 0,1) are the CPUs of the turns.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
SECONDS_EACH=10
while getopts "s:" opt; do
  case "$opt" in
    s) SECONDS_EACH="$OPTARG" ;;
    *) echo "usage: $0 [-s SECONDS]" >&2; exit 2 ;;
  esac
done
BENCH_CPUS="${BENCH_CPUS:-0,1}"
for tool in ffmpeg mpv Xvfb taskset /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

if [ -n "${LIVE_RENDER_BENCH:-}" ]; then
  BENCH="$LIVE_RENDER_BENCH"
  echo "== renderer: $BENCH"
else
  echo "== building live_render_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target live_render_bench -j4 >/dev/null
  BENCH="$BUILD_DIR/bench/live_render_bench"
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/live_render.XXXXXX")"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"
export QT_QPA_PLATFORM=xcb
export DBUS_SESSION_BUS_ADDRESS=disabled:
echo "== Xvfb on $DISPLAY; $SECONDS_EACH s a case, window 1280x720"

# mpv's frames shown a second: its filter chain's output rate less the
# frames its output dropped, printed just before it quits.
cat >"$WORK/fps.lua" <<'LUA'
local seconds = tonumber(mp.get_opt("bench-seconds"))
mp.add_timeout(seconds, function()
  local fps = mp.get_property_number("estimated-vf-fps", 0)
  local dropped = mp.get_property_number("frame-drop-count", 0)
  io.stdout:write(string.format("fps %.1f\n", math.max(0, fps - dropped / seconds)))
  io.stdout:flush()
  mp.command("quit")
end)
LUA

cores() { awk -v s="$SECONDS_EACH" '{ printf "%.2f", ($1 + $2) / s }' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
W=1280
H=720
printf "%-10s %5s | %8s %6s | %8s %6s | %9s %9s | %7s | %8s %6s %7s\n" size panes "fps" cores \
  "mpv fps" cores "fps ratio" "cpu ratio" "gl ms" "cpu fps" cores "cpu ms"
for SIZE in 640x360 1920x1080; do
  PW="${SIZE%x*}"
  PH="${SIZE#*x}"
  FILE="$WORK/testsrc_$SIZE.yuv"
  ffmpeg -loglevel error -y -f lavfi -i "testsrc=s=$SIZE:r=48:d=2" -pix_fmt yuv420p -f rawvideo "$FILE"
  for N in 1 4 9 16; do
    SIDE=$(awk -v n="$N" 'BEGIN { s = int(sqrt(n)); if (s * s < n) s++; print s }')
    CW=$((W / SIDE))
    CH=$((H / SIDE))
    /usr/bin/time -f "%U %S" -o "$WORK/ours.time" \
      taskset -c "$BENCH_CPUS" "$BENCH" "$N" "$PW" "$PH" "$FILE" "$SECONDS_EACH" "$W" "$H" \
      >"$WORK/ours.out" 2>"$WORK/ours.err" ||
      { echo "live_render_bench failed" >&2; cat "$WORK/ours.err" >&2; exit 1; }
    /usr/bin/time -f "%U %S" -o "$WORK/cpu.time" \
      taskset -c "$BENCH_CPUS" "$BENCH" "$N" "$PW" "$PH" "$FILE" "$SECONDS_EACH" "$W" "$H" cpu \
      >"$WORK/cpu.out" 2>"$WORK/cpu.err" ||
      { echo "live_render_bench (cpu) failed" >&2; cat "$WORK/cpu.err" >&2; exit 1; }
    # The grid: each input scaled to its pane, placed at its pixel offset.
    GRAPH=""
    LAYOUT=""
    EXTRA=()
    for i in $(seq 0 $((N - 1))); do
      GRAPH+="[vid$((i + 1))]scale=$CW:$CH:flags=bilinear[p$i];"
      LAYOUT+="${LAYOUT:+|}$(((i % SIDE) * CW))_$(((i / SIDE) * CH))"
      [ "$i" -gt 0 ] && EXTRA+=("--external-file=$FILE")
    done
    if [ "$N" -eq 1 ]; then
      GRAPH+="[p0]null[vo]"
    else
      for i in $(seq 0 $((N - 1))); do GRAPH+="[p$i]"; done
      GRAPH+="xstack=inputs=$N:layout=$LAYOUT:fill=black[vo]"
    fi
    /usr/bin/time -f "%U %S" -o "$WORK/mpv.time" \
      taskset -c "$BENCH_CPUS" mpv --no-config --really-quiet --no-audio --vo=gpu --gpu-sw=yes --hwdec=no \
      --geometry="${W}x${H}" --loop-file=inf \
      --demuxer=lavf --demuxer-lavf-format=rawvideo \
      --demuxer-lavf-o="video_size=$SIZE,pixel_format=yuv420p,framerate=48" \
      "${EXTRA[@]}" --lavfi-complex="$GRAPH" \
      --script="$WORK/fps.lua" --script-opts="bench-seconds=$SECONDS_EACH" "$FILE" \
      >"$WORK/mpv.out" 2>"$WORK/mpv.err" </dev/null ||
      { echo "mpv failed" >&2; cat "$WORK/mpv.err" >&2; exit 1; }
    OURS_FPS="$(awk '/^fps/ { print $2 }' "$WORK/ours.out")"
    MPV_FPS="$(awk '/fps/ { print $NF }' "$WORK/mpv.out" | tail -n1)"
    OURS_CPU="$(cores "$WORK/ours.time")"
    MPV_CPU="$(cores "$WORK/mpv.time")"
    GL_MS="$(awk '/^fps/ { print $6 }' "$WORK/ours.out")"
    CPU_FPS="$(awk '/^fps/ { print $2 }' "$WORK/cpu.out")"
    CPU_MS="$(awk '/^fps/ { print $6 }' "$WORK/cpu.out")"
    printf "%-10s %5s | %8s %6s | %8s %6s | %9s %9s | %7s | %8s %6s %7s\n" "$SIZE" "$N" \
      "$OURS_FPS" "$OURS_CPU" "${MPV_FPS:-n/a}" "$MPV_CPU" "$(ratio "$OURS_FPS" "${MPV_FPS:-0}")" \
      "$(ratio "$OURS_CPU" "$MPV_CPU")" "$GL_MS" "$CPU_FPS" "$(cores "$WORK/cpu.time")" "$CPU_MS"
  done
done
