# Sourced by the bench scripts that run talvex_app itself
# (run_app_memory.sh, run_app_live16.sh, run_app_wakeups.sh): the program,
# built in release mode or named, and an X server of the bench's own for it.

# Names the program in $APP: the one TALVEX_APP names, or talvex_app built
# in release mode in $BUILD_DIR with ${JOBS:-3} jobs, the build's output in
# $BUILD_DIR/NAME.build.log (its end printed when it fails).
#   app_bench_program NAME
app_bench_program() {
  if [ -n "${TALVEX_APP:-}" ]; then
    APP="$TALVEX_APP"
    echo "== app: $APP"
  else
    echo "== building talvex_app (release)"
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
    mkdir -p "$BUILD_DIR"
    if ! { cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF && cmake --build "$BUILD_DIR" --target talvex_app \
      -j "${JOBS:-3}"; } >"$BUILD_DIR/$1.build.log" 2>&1; then
      tail -40 "$BUILD_DIR/$1.build.log" >&2
      echo "$(basename "$0"): the build failed (log: $BUILD_DIR/$1.build.log)" >&2
      exit 1
    fi
    APP="$BUILD_DIR/app/main/talvex_app"
  fi
  [ -x "$APP" ] || { echo "$APP is not a program" >&2; exit 1; }
}

# Names the floor program in $FLOOR: the one LIVE16_FLOOR names, or
# bench/live16_floor built in release mode beside the app in $BUILD_DIR
# (its output in $BUILD_DIR/live16_floor.build.log).
#   app_bench_floor
app_bench_floor() {
  if [ -n "${LIVE16_FLOOR:-}" ]; then
    FLOOR="$LIVE16_FLOOR"
  else
    echo "== building live16_floor (release)"
    if ! { cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_BENCH=ON \
      -DTALVEX_TESTS=OFF && cmake --build "$BUILD_DIR" --target live16_floor -j "${JOBS:-3}"; } \
      >"$BUILD_DIR/live16_floor.build.log" 2>&1; then
      tail -40 "$BUILD_DIR/live16_floor.build.log" >&2
      echo "$(basename "$0"): the floor's build failed" >&2
      exit 1
    fi
    FLOOR="$BUILD_DIR/bench/live16_floor"
  fi
  [ -x "$FLOOR" ] || { echo "$FLOOR is not a program" >&2; exit 1; }
}

# Starts Xvfb with one screen of SIZE (1280x720x24), its display number
# written by the server itself into $WORK/display, no TCP; leaves its
# process in $XVFB_PID (the caller's exit trap ends it), exports DISPLAY,
# and keeps the programs off any session bus.
#   app_bench_xvfb SIZE
app_bench_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$WORK/display")"
  export DBUS_SESSION_BUS_ADDRESS=disabled:
}
