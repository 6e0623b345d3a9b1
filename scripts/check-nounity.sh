#!/usr/bin/env bash
# Compiles the whole tree file by file (-DTALVEX_UNITY=OFF), which shows a
# file that compiles only because a file before it in its unity batch
# included a header it needs, or declared a name it uses. A Debug tree
# without sanitizers, kept apart from the test tree; nothing is run.
#
#   scripts/check-nounity.sh            builds what it can and lists the
#                                       files that failed (exit 1 if any)
#   scripts/check-nounity.sh TARGET...  builds only those targets
#
# TALVEX_NOUNITY_BUILD names the tree (default build-nounity, kept for the
# next run, so a second run recompiles only what changed; remove it when
# done, it takes a few GB); TALVEX_JOBS the parallel build jobs (default: the
# cores); TALVEX_CC and TALVEX_CXX the compilers (default clang-16).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALVEX_NOUNITY_BUILD:-$ROOT/build-nounity}"
JOBS="${TALVEX_JOBS:-$(nproc)}"
CC_BIN="${TALVEX_CC:-clang-16}"
CXX_BIN="${TALVEX_CXX:-clang++-16}"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVEX_UNITY=OFF \
  -DCMAKE_C_COMPILER="$CC_BIN" -DCMAKE_CXX_COMPILER="$CXX_BIN" >/dev/null

log="$BUILD/check-nounity.log"
# -k 0: every file that can be compiled is, so one run lists all that fail.
if ninja -C "$BUILD" -j "$JOBS" -k 0 "$@" >"$log" 2>&1; then
  echo "check-nounity: every file built compiles on its own"
  exit 0
fi
echo "check-nounity: these fail on their own (the errors are in $log):"
# An object's path names its source: <folder>/CMakeFiles/<target>.dir/<file>.o
sed -n 's/^FAILED: //p' "$log" | sed -E 's#^(.*)/CMakeFiles/[^/]+\.dir/(.*)\.o *$#\1/\2#' | sort -u
exit 1
