#!/usr/bin/env bash
# Fuzzes every harness in earnest: builds a tree with libFuzzer's coverage
# throughout (-DTALVEX_FUZZ=ON, ASan and UBSan, clang-16) and runs each
# harness's CTest entry for the given time, as many at once as there are
# cores.
#
#   tools/fuzz/run_all.sh [seconds-per-harness, default 600] [CTEST-REGEX]
#   e.g. tools/fuzz/run_all.sh 60 '^fuzz_rtsp_'
#
# The tree is $TALVEX_FUZZ_BUILD (default build-fuzz at the source root); a
# second run rebuilds only what changed. Exit status 0: no harness found
# anything. A finding's log and input stay in the folder its entry names.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${TALVEX_FUZZ_BUILD:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-600}"
PATTERN="${2:-^fuzz_}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVEX_SANITIZE=ON \
  -DTALVEX_FUZZ=ON -DTALVEX_FUZZ_SECONDS="$SECONDS_EACH" -DTALVEX_FUZZ_RUNS=-1 \
  -DCMAKE_C_COMPILER="${TALVEX_CC:-clang-16}" -DCMAKE_CXX_COMPILER="${TALVEX_CXX:-clang++-16}" > /dev/null
cmake --build "$BUILD" -j "$(nproc)" --target fuzz_harnesses
cd "$BUILD"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}" \
  ctest -R "$PATTERN" -L fuzz -j "$(nproc)" --output-on-failure -V | grep -E "no finding|finding or|tests passed|Failed"
