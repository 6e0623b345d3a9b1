#!/usr/bin/env bash
# Builds the dewarp engine's tests with ThreadSanitizer (in $BUILD_DIR,
# default build-fisheye-tsan) and runs them. The builds and fills hand four
# bands per call to the engine's shared worker threads and share the coverage
# map, so this is the check that they do so without data races. Exits
# non-zero on any report.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-fisheye-tsan}"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVEX_SANITIZE=OFF -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
TARGETS=fisheye_tests
# shellcheck disable=SC2086
ninja -C "$BUILD_DIR" $TARGETS >/dev/null

status=0
for t in $TARGETS; do
  exe="$BUILD_DIR/fisheye/$t"
  if TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$exe" >"$BUILD_DIR/$t.log" 2>&1; then
    echo "PASS $t"
  else
    echo "FAIL $t (see $BUILD_DIR/$t.log)"
    grep -m5 -A12 "WARNING: ThreadSanitizer" "$BUILD_DIR/$t.log" || true
    status=1
  fi
done
exit $status
