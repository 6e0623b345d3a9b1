# Sourced by the ONVIF bench scripts: builds one bench program in release
# mode (in $BUILD_DIR, default build-bench), starts tools/onvif_sim.py
# accepting a token more than once (so that envelopes can be replayed), runs
# COUNT rounds each way and shows the program's result lines.
#
#   onvif_bench_run TARGET DEFAULT_COUNT NOUN RESULT_WORD "$@"
#
# NOUN names a round in the progress line ("logins"); RESULT_WORD is the
# first word of the program's own result line ("login").

onvif_bench_run() {
  local target="$1" noun="$3" first="$4"
  COUNT="$2"
  shift 4
  ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
  while getopts "n:" opt; do
    case "$opt" in
      n) COUNT="$OPTARG" ;;
      *) echo "usage: $0 [-n COUNT]" >&2; exit 2 ;;
    esac
  done

  onvif_bench_build "$target"

  WORK="$(mktemp -d /tmp/onvif_bench_XXXXXX)"
  SIM_PID=""
  trap onvif_bench_cleanup EXIT

  printf '{"nonce_replay": false}' >"$WORK/sim.json"
  coproc SIM { exec /usr/bin/python3 "$ROOT/tools/onvif_sim.py" --port 0 --config "$WORK/sim.json"; }
  SIM_PID=$SIM_PID
  read -r line <&"${SIM[0]}"
  PORT="${line#PORT }"

  echo "== $COUNT $noun each way on 127.0.0.1:$PORT"
  # The SDK's log lines go to standard output; only the result lines are shown.
  "$BENCH" --port "$PORT" --count "$COUNT" | grep -E "^($first|libcurl|ratio) "
}

# Builds TARGET in release mode; BENCH names the program.
onvif_bench_build() {
  local target="$1"
  ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
  echo "== building $target (release)"
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target "$target" -j "${TALVEX_JOBS:-$(nproc)}" >/dev/null
  BENCH="$BUILD_DIR/bench/$target"
}

onvif_bench_cleanup() {
  if [ -n "$SIM_PID" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
