#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the cloud NAT layers (the tunnel's
# datagram dispatch, the STUN decoders of both dialects, libcloud's readers
# of the server's messages, the cloud SDK's REST reply readers) with clang++
# (address and undefined-behaviour sanitizers) in their own folder, then
# runs each for a bounded time on a copy of its seed corpus.
#
# Usage: tools/fuzz/cloud/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: t2u stun server rest (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-cloud at the source root).
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-cloud}
CXX=${CXX_FUZZ:-clang++}
EVENT_CFLAGS=$(pkg-config --cflags libevent libcurl libcjson)
EVENT_LIBS=$(pkg-config --libs libevent libcurl libcjson)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" $EVENT_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

# The cloud SDK (its REST client) and the SDK runtime under it (less its gSOAP
# helpers, which the cloud SDK never calls).
mapfile -t LIB_SRCS < <(cd "$SRC" && ls cloud/stun/*.cpp cloud/t2u/*.cpp cloud/libcloud/*.cpp \
  cloud/sdk/*.cpp cloud/binding/*.cpp sdk/base/*.cpp sdk/http/*.cpp wire/*.cpp |
  grep -v -e '_test\.cpp$' -e soap_helpers)
fuzz_archive "$OUT/libcloud_fuzz.a" cloud "${LIB_SRCS[@]}"
fuzz_link "$OUT/libcloud_fuzz.a" $EVENT_LIBS -lmbedtls -lmbedx509 -lmbedcrypto -lpthread
fuzz_run 8192
