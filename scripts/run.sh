#!/usr/bin/env bash
# Installs what is missing, builds in release mode and runs the main job.
# Until the app's live view exists, the main job is the build itself.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALVEX_BUILD:-$ROOT/build}"

bash "$ROOT/scripts/install-deps.sh"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_TESTS=OFF
cmake --build "$BUILD" -j "$(nproc)"
echo "run.sh: build complete in $BUILD"
