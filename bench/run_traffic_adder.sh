#!/usr/bin/env bash
# The traffic counter's adds from 16 media threads (with the tick taking the
# sum beside them) against a bare std::atomic fetch_add loop doing the same
# adds: nanoseconds per add, their ratio and the peak RSS.
#
#   bench/run_traffic_adder.sh [-t THREADS] [-n ADDS] [-r RUNS]
#
# Builds bench/traffic_adder_bench in release mode (in $BUILD_DIR, default
# build-traffic-adder-bench), or runs $BENCH when set.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-traffic-adder-bench}"
THREADS=16 ADDS=2000000 RUNS=5
while getopts "t:n:r:" opt; do
  case "$opt" in
    t) THREADS="$OPTARG" ;;
    n) ADDS="$OPTARG" ;;
    r) RUNS="$OPTARG" ;;
    *) echo "usage: $0 [-t THREADS] [-n ADDS] [-r RUNS]" >&2; exit 2 ;;
  esac
done

if [[ -z "${BENCH:-}" ]]; then
  echo "== building traffic_adder_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target traffic_adder_bench >/dev/null
  BENCH="$BUILD_DIR/bench/traffic_adder_bench"
fi

"$BENCH" --threads "$THREADS" --adds "$ADDS" --runs "$RUNS"
