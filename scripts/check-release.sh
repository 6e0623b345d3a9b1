#!/usr/bin/env bash
# Builds the tree as it ships (RelWithDebInfo: optimised, no sanitizers)
# with g++ and runs every test in it. The test tree (scripts/test.sh) is a
# Debug clang build with sanitizers: optimisation, another compiler's
# warnings and another allocator's reuse of memory show faults there that
# never show here (a text read past its end that happens to meet a zero, a
# freed object's address taken for a new one's). A tree of its own, kept for
# the next run, so that a second run rebuilds only what changed.
#
#   scripts/check-release.sh                  builds everything, runs every test
#   scripts/check-release.sh -- CTEST-ARGS... hands the rest to ctest, e.g.
#                                             `-- -R 'ZezeReply|SearchFlow'`
#
# TALVEX_RELEASE_BUILD names the tree (default build-check-release, apart
# from the test-less build-release that scripts/run.sh makes; it takes a
# few GB, remove it when done); TALVEX_JOBS the parallel build jobs (default: the
# cores); TALVEX_TEST_JOBS the tests run at once (default: the build jobs);
# TALVEX_CC and TALVEX_CXX the compilers (default gcc and g++).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALVEX_RELEASE_BUILD:-$ROOT/build-check-release}"
JOBS="${TALVEX_JOBS:-$(nproc)}"
TEST_JOBS="${TALVEX_TEST_JOBS:-$JOBS}"

ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; ctest_args=("$@"); break ;;
    -h|--help) awk 'NR > 1 { if (!/^#/) exit; sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "check-release.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

bash "$ROOT/scripts/install-deps.sh"

# ccache keyed as scripts/test.sh keys it, so that worktrees share hits.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_COMPILERCHECK=content
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

# Configured on every run, so that a tree another script made without its
# tests (as scripts/run.sh makes build-release) is not taken for a passing
# one: it gets them back, and a run that finds no test fails.
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="${TALVEX_CC:-gcc}" -DCMAKE_CXX_COMPILER="${TALVEX_CXX:-g++}" \
    -DTALVEX_TESTS=ON >/dev/null
else
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_TESTS=ON >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS"
# The simulators' compiled modules kept, as scripts/test.sh keeps them.
export PYTHONPYCACHEPREFIX="$BUILD/pycache"
unset PYTHONDONTWRITEBYTECODE
cd "$BUILD"
ctest --output-on-failure --no-tests=error -j "$TEST_JOBS" "${ctest_args[@]}"
