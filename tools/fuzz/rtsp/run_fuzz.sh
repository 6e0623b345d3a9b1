#!/usr/bin/env bash
# Builds and runs the libFuzzer harnesses of the RTSP client's readers
# (fuzz_<target>.cpp beside this script) with the player's fuzz build.
#
# Usage: tools/fuzz/rtsp/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: reply recv jpeg url (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-rtsp at the source root).
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../../.." && pwd)
export FUZZ_HARNESS_DIR="$HERE"
export FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-rtsp}
exec "$SRC/tools/fuzz/player/run_fuzz.sh" "$@"
