#!/usr/bin/env bash
# CPU of the recordings screen's render tick over four 640x360 playback
# panes (2 x 2, one window of 1280x720) against four ffplay windows of
# 640x360 showing the same pictures, both in one Xvfb (Mesa's software
# renderer), both on CPUs 0 and 1 (taskset), rounds interleaved.
#
#   bench/run_playback_panes.sh [-r ROUNDS] [-s SECONDS]
#
# Builds bench/playback_panes_bench in release mode (in $BUILD_DIR, default
# build-bench), or runs the one PLAYBACK_PANES_BENCH names. The pictures are
# two seconds of ffmpeg's test pattern at 25 fps in raw yuv420p, looped by
# both sides, so that neither decodes: the bench's feeder threads hand each
# pane record the next picture as a decoder callback would, and its 48 Hz
# tick draws every pane; each ffplay shows its file at 25 fps. Each side's
# figure is the whole processes' user + system time (GNU time: start-up,
# Mesa's and SDL's threads included), the median of ROUNDS (default 3)
# rounds of SECONDS (default 10) plus one of settling. The bench also says
# how many pictures each pane's view composed a second.
#
# The ratios come last: panes / ffplay (at most 1: the tick costs no more
# than four ffplay windows).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
ROUNDS=3
SECONDS_EACH=10
while getopts "r:s:" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    s) SECONDS_EACH="$OPTARG" ;;
    *) echo "usage: $0 [-r ROUNDS] [-s SECONDS]" >&2; exit 2 ;;
  esac
done
for tool in ffmpeg ffplay Xvfb taskset /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

if [ -n "${PLAYBACK_PANES_BENCH:-}" ]; then
  BENCH="$PLAYBACK_PANES_BENCH"
  echo "== panes: $BENCH"
else
  echo "== building playback_panes_bench (release)"
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  if ! cmake --build "$BUILD_DIR" --target playback_panes_bench -j4 \
    >"$BUILD_DIR/playback_panes_bench.build.log" 2>&1; then
    tail -40 "$BUILD_DIR/playback_panes_bench.build.log" >&2
    echo "$(basename "$0"): the build failed" >&2
    exit 1
  fi
  BENCH="$BUILD_DIR/bench/playback_panes_bench"
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/playback_panes.XXXXXX")"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

W=640
H=360
FILE="$WORK/testsrc_${W}x${H}.yuv"
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=s=${W}x${H}:r=25:d=2" -pix_fmt yuv420p \
  -f rawvideo "$FILE"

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
echo "== Xvfb on $DISPLAY; $ROUNDS rounds of $SECONDS_EACH s (+1 s settling), panes then ffplay"

RUN=$((SECONDS_EACH + 1))
LOOPS=$(((RUN + 1) / 2))
cpu_of() { awk '{ printf "%.2f", $1 + $2 }' "$1"; }
OURS=()
THEIRS=()
for round in $(seq "$ROUNDS"); do
  /usr/bin/time -f "%U %S" -o "$WORK/panes.time" \
    taskset -c 0,1 "$BENCH" "$W" "$H" 25 "$FILE" "$SECONDS_EACH" \
    >"$WORK/panes.out" 2>"$WORK/panes.err" ||
    { echo "playback_panes_bench failed" >&2; cat "$WORK/panes.err" >&2; exit 1; }
  # Four windows tiled as the panes are; the shell waits for all four, so
  # GNU time counts them all.
  /usr/bin/time -f "%U %S" -o "$WORK/ffplay.time" taskset -c 0,1 bash -c '
    for i in 0 1 2 3; do
      ffplay -loglevel error -nostats -an -sn -autoexit -loop "$1" -t "$2" \
        -f rawvideo -pixel_format yuv420p -video_size "$3x$4" -framerate 25 \
        -x "$3" -y "$4" -left $(((i / 2) * $3)) -top $(((i % 2) * $4)) \
        -window_title "pane $i" -i "$5" </dev/null >/dev/null &
    done
    wait' bash "$LOOPS" "$RUN" "$W" "$H" "$FILE" 2>"$WORK/ffplay.err" ||
    { echo "ffplay failed" >&2; cat "$WORK/ffplay.err" >&2; exit 1; }
  OURS+=("$(cpu_of "$WORK/panes.time")")
  THEIRS+=("$(cpu_of "$WORK/ffplay.time")")
  echo "  round $round: panes ${OURS[-1]} s ($(cat "$WORK/panes.out")), 4 x ffplay ${THEIRS[-1]} s"
done

median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
P="$(median "${OURS[@]}")"
F="$(median "${THEIRS[@]}")"
cores() { awk -v c="$1" -v s="$RUN" 'BEGIN { printf "%.2f", c / s }'; }
echo "median CPU s over $RUN s: panes $P ($(cores "$P") cores), 4 x ffplay $F ($(cores "$F") cores)"
echo "ratio panes/ffplay=$(awk -v p="$P" -v f="$F" 'BEGIN { if (f > 0) printf "%.2f", p / f; else print "n/a" }')"
