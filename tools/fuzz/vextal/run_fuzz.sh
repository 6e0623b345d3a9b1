#!/usr/bin/env bash
# Builds and runs the libFuzzer harnesses of the VexTal SDK's readers of
# device bytes (fuzz_<target>.cpp beside this script) with clang++ and the
# address and undefined-behaviour sanitizers, each on a copy of its seeds.
#
# Usage: tools/fuzz/vextal/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: recv decode (default both).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-vextal at the source root).
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail
HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-vextal}
CXX=${CXX_FUZZ:-clang++}
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$SRC" $(pkg-config --cflags libcurl libcjson))
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

mapfile -t LIB_SRCS < <(cd "$SRC" && ls vextal/*.cpp vextal/vmp/*.cpp player/base/*.cpp | grep -v '_test\.cpp$')
fuzz_archive "$OUT/libvextal_fuzz.a" "" "${LIB_SRCS[@]}"
fuzz_link "$OUT/libvextal_fuzz.a" $(pkg-config --libs libcurl libcjson) -lmbedcrypto -lpthread
fuzz_run 65536
