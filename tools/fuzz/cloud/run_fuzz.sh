#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the cloud NAT layers (the tunnel's
# datagram dispatch, the STUN decoders of both dialects, libcloud's readers
# of the server's messages) with clang++
# (address and undefined-behaviour sanitizers) in their own folder, then
# runs each for a bounded time on a copy of its seed corpus.
#
# Usage: tools/fuzz/cloud/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: t2u stun server (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-cloud at the source root).
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-cloud}
CXX=${CXX_FUZZ:-clang++}
EVENT_CFLAGS=$(pkg-config --cflags libevent libcurl)
EVENT_LIBS=$(pkg-config --libs libevent libcurl)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" $EVENT_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

mapfile -t LIB_SRCS < <(cd "$SRC" && ls cloud/stun/*.cpp cloud/t2u/*.cpp cloud/libcloud/*.cpp | grep -v '_test\.cpp$')
fuzz_archive "$OUT/libcloud_fuzz.a" cloud "${LIB_SRCS[@]}"
fuzz_link "$OUT/libcloud_fuzz.a" $EVENT_LIBS -lpthread
fuzz_run 8192
