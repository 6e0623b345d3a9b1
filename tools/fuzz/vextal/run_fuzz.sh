#!/usr/bin/env bash
# Builds and runs the libFuzzer harnesses of the VexTal SDK's readers of
# device and server bytes (fuzz_<target>.cpp beside this script) with
# clang++ and the address and undefined-behaviour sanitizers, each on a copy
# of its seeds.
#
# Usage: tools/fuzz/vextal/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: recv alarm decode http soap (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-vextal at the source root).
# The camera client needs the generated gSOAP code of a main build (its own
# vxsoap and the device SDK's): $TALVEX_BUILD_DIR (default build at the
# source root) must have been built.
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail
HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-vextal}
MAIN_BUILD=${TALVEX_BUILD_DIR:-$SRC/build}
CXX=${CXX_FUZZ:-clang++}
PKGS="libcurl libcjson gsoap++ libevent"
PKG_CFLAGS=$(pkg-config --cflags $PKGS)
PKG_LIBS=$(pkg-config --libs $PKGS)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$SRC" -I"$MAIN_BUILD/vextal/vxsoap"
       -I"$MAIN_BUILD/sdk/gsoap" -isystem "$SRC/tools/fuzz/sdk/compat" $PKG_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

PLAIN_OBJS=()
fuzz_plain_objects "$MAIN_BUILD/vextal/vxsoap" "$MAIN_BUILD/vextal/vxsoap/vxsoapC.cpp" \
  "$MAIN_BUILD/vextal/vxsoap/vxsoapClient.cpp"
fuzz_plain_objects "$MAIN_BUILD/sdk/gsoap" "$MAIN_BUILD/sdk/gsoap/soapC.cpp" \
  "$MAIN_BUILD/sdk/gsoap/soapClient.cpp" "$MAIN_BUILD/sdk/gsoap/talvex_namespaces.cpp" \
  /usr/share/gsoap/custom/struct_timeval.c /usr/share/gsoap/custom/duration.c
mapfile -t LIB_SRCS < <(cd "$SRC" && ls vextal/base/*.cpp vextal/core/*.cpp vextal/vmp/*.cpp vextal/soap/*.cpp \
  vextal/rm/*.cpp vextal/t2u/*.cpp vextal/play/*.cpp player/base/*.cpp sdk/wsse/*.cpp \
  cloud/stun/*.cpp cloud/t2u/*.cpp cloud/libcloud/*.cpp |
  grep -v '_test\.cpp$')
fuzz_archive "$OUT/libvextal_fuzz.a" "" "${LIB_SRCS[@]}"
fuzz_link "$OUT/libvextal_fuzz.a" "${PLAIN_OBJS[@]}" $PKG_LIBS -lmbedtls -lmbedx509 -lmbedcrypto \
  -lpthread
fuzz_run 65536
