#!/usr/bin/env bash
# Installs what is missing, builds a fresh Debug tree with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALVEX_TEST_BUILD:-$ROOT/build-asan}"
JOBS="$(nproc)"

bash "$ROOT/scripts/install-deps.sh"

# ccache keyed on paths relative to the source root, so that a fresh clone in
# another folder hits the cache a previous build filled.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_COMPILERCHECK=content
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

rm -rf "$BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVEX_SANITIZE=ON
cmake --build "$BUILD" -j "$JOBS"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$BUILD"
ctest --output-on-failure -j "$JOBS"
