#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the discovery library's readers of
# received datagrams (the message dispatch and the probe-reply analysis)
# with clang++ (address and undefined-behaviour sanitizers) in their own
# folder, then runs each for a bounded time on a copy of its seed corpus.
#
# Usage: tools/fuzz/discovery/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: message scopes (default both).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-discovery at the source root).
# The dispatch needs the generated gSOAP code of a main build:
# $TALVEX_BUILD_DIR (default build at the source root) must have been built.
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-discovery}
MAIN_BUILD=${TALVEX_BUILD_DIR:-$SRC/build}
CXX=${CXX_FUZZ:-clang++}
PKG_CFLAGS=$(pkg-config --cflags gsoap++)
PKG_LIBS=$(pkg-config --libs gsoap++)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" -I"$MAIN_BUILD/sdk/gsoap" -isystem "$SRC/tools/fuzz/sdk/compat" $PKG_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

PLAIN_OBJS=()
fuzz_plain_objects "$MAIN_BUILD/sdk/gsoap" "$MAIN_BUILD/sdk/gsoap/soapC.cpp" \
  "$MAIN_BUILD/sdk/gsoap/soapClient.cpp" "$MAIN_BUILD/sdk/gsoap/talvex_namespaces.cpp" \
  /usr/share/gsoap/custom/struct_timeval.c /usr/share/gsoap/custom/duration.c
fuzz_archive "$OUT/libdiscovery_fuzz.a" discovery discovery/discovery_messages.cpp \
  discovery/probe_reply.cpp
fuzz_link "$OUT/libdiscovery_fuzz.a" "${PLAIN_OBJS[@]}" $PKG_LIBS -lpthread
fuzz_run 65536
