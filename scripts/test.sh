#!/usr/bin/env bash
# Installs what is missing, builds a fresh Debug tree with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test.
#
#   scripts/test.sh                  what CI runs: the tree is removed and
#                                    built from scratch
#   scripts/test.sh --incremental    keeps the tree and rebuilds only what
#                                    changed (a developer's loop)
#   scripts/test.sh [--incremental] -- CTEST-ARGS...
#                                    hands the rest to ctest, e.g.
#                                    `-- -R RmEngine` runs only those tests
#
# TALVEX_TEST_BUILD names the tree (default build-asan); TALVEX_JOBS the
# parallel build jobs (default: the cores); TALVEX_TEST_JOBS the tests run at
# once (default: four per core and one more, since much of a test's time is
# spent waiting on its peers, sockets, timers and the program it drives: on
# two cores, five at once left the cores a third idle in the run's first
# quarter of an hour, nine kept them busy; but no more than one per GiB of
# memory available, for a flow's program, X server and peers take a few
# hundred MB under the sanitizers); TALVEX_CC and TALVEX_CXX
# the compilers (default clang-16, which compiles this tree's sanitized code
# in about 60 % of the time g++ takes; g++ builds it as well).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALVEX_TEST_BUILD:-$ROOT/build-asan}"
JOBS="${TALVEX_JOBS:-$(nproc)}"
MEM_GIB="$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)"
TEST_JOBS="$((4 * JOBS + 1))"
if [ "${MEM_GIB:-0}" -ge 2 ] && [ "$TEST_JOBS" -gt "$MEM_GIB" ]; then TEST_JOBS="$MEM_GIB"; fi
TEST_JOBS="${TALVEX_TEST_JOBS:-$TEST_JOBS}"

incremental=0
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --incremental) incremental=1 ;;
    --) shift; ctest_args=("$@"); break ;;
    -h|--help) awk 'NR > 1 { if (!/^#/) exit; sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "test.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

bash "$ROOT/scripts/install-deps.sh"

# ccache keyed on paths relative to the source root, and precompiled headers
# without time stamps, so that a rebuild from scratch hits the cache a
# previous build filled. A clone in another folder hits it only for files
# compiled without the precompiled headers: clang's record where their
# sources were.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_COMPILERCHECK=content
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

if [ "$incremental" = 0 ]; then
  rm -rf "$BUILD"
fi
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVEX_SANITIZE=ON \
    -DCMAKE_C_COMPILER="${TALVEX_CC:-clang-16}" -DCMAKE_CXX_COMPILER="${TALVEX_CXX:-clang++-16}"
fi
cmake --build "$BUILD" -j "$JOBS"
# Each library linked alone with only what it declares: a call up fails here.
cmake --build "$BUILD" -j "$JOBS" --target layer_check

# clang-16's runtimes look for their symbolizer beside clang-16 and find
# none there: named, a report's stacks carry function names and lines.
SYMBOLIZER="$(command -v llvm-symbolizer || true)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1${SYMBOLIZER:+:external_symbolizer_path=$SYMBOLIZER}}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1${SYMBOLIZER:+:external_symbolizer_path=$SYMBOLIZER}}"
# The tests start the simulators in tools/ many hundreds of times. With
# their compiled modules kept (in the tree, not beside the sources), a start
# takes about two thirds of the time it takes when they are compiled again,
# which a machine that sets PYTHONDONTWRITEBYTECODE does every time.
export PYTHONPYCACHEPREFIX="$BUILD/pycache"
unset PYTHONDONTWRITEBYTECODE
cd "$BUILD"
ctest --output-on-failure -j "$TEST_JOBS" "${ctest_args[@]}"
