#!/usr/bin/env bash
# Milliseconds per dewarped frame of the fisheye engine in every display mode
# at radius 1000 and 1500, against ffmpeg's v360 filter (equidistant fisheye
# in, nearest interpolation) sampling as many output pixels from the same
# input, both with four threads and both in steady state, rounds interleaved.
# The engine samples only its panes: where a layout leaves gaps between them
# (the four-view modes), v360 makes a picture of the layout's width and of
# the panes' area, not the whole layout. Four threads: ffmpeg's filter
# threads count the thread that runs the graph, the engine's three workers
# count its caller.
#
#   bench/run_fisheye.sh [-n FRAMES] [-r ROUNDS]
#
# Builds bench/fisheye_bench in release mode (in $BUILD_DIR, default
# build-bench), or runs the one FISHEYE_BENCH names. The engine's figure
# leaves out its first frame, which builds its tables. v360 builds its map on
# its first frame, and ffmpeg's start and the raw input's reading cost time
# too, so v360's steady-state time per frame is taken from two runs of
# different lengths, less the same two runs through `-vf null`:
#   ((v360(long) - v360(short)) - (null(long) - null(short))) / (long - short)
# with long = FRAMES (default 300) and short = FRAMES / 6 frames. Each figure
# is the median of ROUNDS (default 3) rounds; a failed run on either side
# fails the benchmark. A v360 figure at or below zero means the machine's
# noise was larger than v360's work: the row says "noisy" and stays out of
# the geometric mean (more frames help). The last line holds every ratio (engine / v360: at
# most 1 means the engine is as fast) and their geometric mean. The render
# budget at 48 Hz is 20.8 ms a frame.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FRAMES=300
ROUNDS=3
while getopts "n:r:" opt; do
  case "$opt" in
    n) FRAMES="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-n FRAMES] [-r ROUNDS]" >&2; exit 2 ;;
  esac
done
SHORT=$((FRAMES / 6))
[ "$SHORT" -ge 1 ] && [ "$FRAMES" -gt "$SHORT" ] || { echo "FRAMES must be at least 6" >&2; exit 2; }

if [ -n "${FISHEYE_BENCH:-}" ]; then
  # A given fisheye_bench (another build of the engine, to compare).
  BENCH="$FISHEYE_BENCH"
  echo "== engine: $BENCH"
else
  echo "== building fisheye_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target fisheye_bench >/dev/null
  BENCH="$BUILD_DIR/bench/fisheye_bench"
fi

WORK="$(mktemp -d /tmp/fisheye_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# Seconds of wall time ffmpeg reports for N frames through a filter.
ff_rtime() {
  local size="$1" filter="$2" n="$3" log t
  log="$(ffmpeg -nostdin -hide_banner -benchmark -filter_threads 4 \
    -f rawvideo -pix_fmt yuv420p -s "$size" -stream_loop -1 -i "$INPUT" \
    -frames:v "$n" -vf "$filter" -f null - 2>&1)" ||
    { tail -5 <<<"$log" >&2; echo "ffmpeg failed with -vf $filter" >&2; exit 1; }
  t="$(grep -o 'rtime=[0-9.]*' <<<"$log" | tail -1 | cut -d= -f2)"
  [ -n "$t" ] || { echo "ffmpeg printed no time" >&2; exit 1; }
  echo "$t"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

v360_filter() {
  local mode="$1" size="$2" out
  case "$mode" in
    1|9) out="cylindrical:h_fov=180:v_fov=90" ;;
    *) out="flat:h_fov=110:v_fov=70" ;;
  esac
  echo "v360=input=fisheye:ih_fov=180:iv_fov=180:output=$out:interp=near:w=${size%x*}:h=${size#*x}"
}

: >"$WORK/rows"
for R in 1000 1500; do
  INPUT="$WORK/fisheye_$R.yuv"
  for round in $(seq 1 "$ROUNDS"); do
    echo "== radius $R, round $round"
    OUT="$("$BENCH" --radius "$R" --frames "$FRAMES" --write-input "$INPUT")" ||
      { echo "fisheye_bench failed at radius $R" >&2; exit 1; }
    PIC="$(sed -n 's/^picture=\([0-9x]*\).*/\1/p' <<<"$OUT")"
    NULL_L="$(ff_rtime "$PIC" null "$FRAMES")"
    NULL_S="$(ff_rtime "$PIC" null "$SHORT")"
    while read -r line; do
      MODE="$(sed -n 's/.*mode=\([0-9]*\).*/\1/p' <<<"$line")"
      SIZE="$(sed -n 's/.*size=\([0-9x]*\).*/\1/p' <<<"$line")"
      PANES="$(sed -n 's/.*panes=\([0-9]*\).*/\1/p' <<<"$line")"
      MS="$(sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p' <<<"$line")"
      W="${SIZE%x*}"
      SAMPLED="${W}x$(((PANES / W + 1) / 2 * 2))"
      FILTER="$(v360_filter "$MODE" "$SAMPLED")"
      TL="$(ff_rtime "$PIC" "$FILTER" "$FRAMES")"
      TS="$(ff_rtime "$PIC" "$FILTER" "$SHORT")"
      V="$(awk -v tl="$TL" -v ts="$TS" -v nl="$NULL_L" -v ns="$NULL_S" -v l="$FRAMES" -v s="$SHORT" \
        'BEGIN { v = ((tl - ts) - (nl - ns)) * 1000 / (l - s); printf "%.3f", v }')"
      echo "  mode=$MODE size=$SIZE panes=$PANES v360_size=$SAMPLED engine_ms=$MS v360_ms=$V (v360 ${FRAMES}f=${TL}s ${SHORT}f=${TS}s, null ${FRAMES}f=${NULL_L}s ${SHORT}f=${NULL_S}s)"
      echo "$R $MODE $SIZE $MS $V $SAMPLED" >>"$WORK/rows"
    done < <(grep '^mode=' <<<"$OUT")
  done
done

echo "== medians of $ROUNDS rounds, steady state, 4 threads each"
printf "%-5s %-6s %-11s %-11s %10s %10s %8s\n" mode radius size v360_size engine_ms v360_ms ratio
summary=""
logsum=0
count=0
for R in 1000 1500; do
  for MODE in $(awk -v r="$R" '$1 == r { print $2 }' "$WORK/rows" | sort -n | uniq); do
    SIZE="$(awk -v r="$R" -v m="$MODE" '$1 == r && $2 == m { print $3; exit }' "$WORK/rows")"
    SAMPLED="$(awk -v r="$R" -v m="$MODE" '$1 == r && $2 == m { print $6; exit }' "$WORK/rows")"
    E="$(awk -v r="$R" -v m="$MODE" '$1 == r && $2 == m { print $4 }' "$WORK/rows" | median)"
    V="$(awk -v r="$R" -v m="$MODE" '$1 == r && $2 == m { print $5 }' "$WORK/rows" | median)"
    if awk -v v="$V" 'BEGIN { exit !(v > 0) }'; then
      RATIO="$(awk -v e="$E" -v v="$V" 'BEGIN { printf "%.2f", e / v }')"
      logsum="$(awk -v s="$logsum" -v x="$RATIO" 'BEGIN { printf "%.6f", s + log(x) }')"
      count=$((count + 1))
    else
      RATIO=noisy
    fi
    printf "%-5s %-6s %-11s %-11s %10.2f %10.2f %8s\n" "$MODE" "$R" "$SIZE" "$SAMPLED" "$E" "$V" "$RATIO"
    summary+="m${MODE}r${R}=$RATIO "
  done
done
echo "budget at 48 Hz: 20.8 ms a frame"
echo "ratio engine/v360 ${summary}geomean=$(awk -v s="$logsum" -v n="$count" 'BEGIN { if (n > 0) printf "%.2f", exp(s / n); else printf "n/a" }')"
