# Sourced by the ZEZE bench scripts: the release build of one bench program,
# a scratch directory removed on exit, and tools/zeze_sim.py on a free port.

# Builds TARGET in release mode in $BUILD_DIR with ${JOBS:-DEFAULT_JOBS} jobs
# and names the program in $BENCH.
#   zeze_bench_build TARGET DEFAULT_JOBS
zeze_bench_build() {
  echo "== building $1 (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j "${JOBS:-$2}" --target "$1"
  BENCH="$BUILD_DIR/bench/$1"
}

# Makes $WORK (/tmp/PREFIX_XXXXXX); on exit the simulator stops and $WORK goes.
#   zeze_bench_work PREFIX
zeze_bench_work() {
  WORK="$(mktemp -d "/tmp/$1_XXXXXX")"
  SIM_PID=""
  trap zeze_bench_cleanup EXIT
}

zeze_bench_cleanup() {
  if [ -n "$SIM_PID" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}

# Starts tools/zeze_sim.py with the extra ARGS and puts its port in $PORT.
#   zeze_bench_start_sim [ARGS...]
zeze_bench_start_sim() {
  coproc SIM { exec /usr/bin/python3 "$ROOT/tools/zeze_sim.py" --port 0 "$@"; }
  read -r line <&"${SIM[0]}"
  PORT="${line#PORT }"
}
