#!/usr/bin/env bash
# One rebuild of the camera-list tree (500 recorders of 16 channels and a
# platform of 5000 channels, state carried over from the previous tree and
# the check lists collected) against making the same number of nodes alone.
#
#   bench/run_camera_tree.sh [-d DEVICES] [-c CHANNELS] [-v VMS_CHANNELS] [-r RUNS]
#
# Builds bench/camera_tree_bench in release mode (in $BUILD_DIR, default
# build-camera-tree-bench) and prints both times and their ratio.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-camera-tree-bench}"
DEVICES=500 CHANNELS=16 VMS=5000 RUNS=5
while getopts "d:c:v:r:" opt; do
  case "$opt" in
    d) DEVICES="$OPTARG" ;;
    c) CHANNELS="$OPTARG" ;;
    v) VMS="$OPTARG" ;;
    r) RUNS="$OPTARG" ;;
    *) echo "usage: $0 [-d DEVICES] [-c CHANNELS] [-v VMS_CHANNELS] [-r RUNS]" >&2; exit 2 ;;
  esac
done

echo "== building camera_tree_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target camera_tree_bench -- -j 3 >/dev/null

"$BUILD_DIR/bench/camera_tree_bench" --devices "$DEVICES" --channels "$CHANNELS" \
  --vms-channels "$VMS" --runs "$RUNS"
