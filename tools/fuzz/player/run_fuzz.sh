#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the player's parsers (SEI parser, RTP
# depacketiser, stream parser) with clang++ (address and undefined-behaviour
# sanitizers) in their own folder, then runs each for a bounded time on a
# copy of its seed corpus.
#
# Usage: tools/fuzz/player/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: the fuzz_<target>.cpp files beside this script (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-player at the source root).
# $FUZZ_HARNESS_DIR: where the fuzz_<target>.cpp files and corpus/ are
# (default this script's folder; tools/fuzz/rtsp/run_fuzz.sh points it there).
# $FUZZ_JOBS: compilers run at once (default 3).
# $FUZZ_NO_OVERFLOW_CHECK: source files (paths from the source root, space
# separated) built without the signed-overflow check, to fuzz past a known
# finding there until it is mended.
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HARNESS_DIR=${FUZZ_HARNESS_DIR:-$(cd "$(dirname "$0")" && pwd)}
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-player}
CXX=${CXX_FUZZ:-clang++}
PKGS="libavcodec libavformat libavutil libswresample mad webrtc-audio-processing librtmp"
PKG_CFLAGS=$(pkg-config --cflags $PKGS)
PKG_LIBS=$(pkg-config --libs $PKGS)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" $PKG_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

fuzz_extra_flags() {
  local f
  for f in ${FUZZ_NO_OVERFLOW_CHECK:-}; do
    if [ "$f" = "$1" ]; then echo -fno-sanitize=signed-integer-overflow; fi
  done
}

# Input caps per target: longer inputs only slow a run (the TS file front
# end seeks through all of it, the FLV reader hands each tag on in pieces,
# the RTSP receive path rescans what it holds for a unit start after each
# piece of junk) without reaching more. The caps are above every seed but
# the few RTSP ones for frames near the 64 KiB limit, which the fuzzer
# takes cut short and the corpus test replays whole.
fuzz_target_args() {
  case $1 in
    flv | stream) echo "-max_len=8192" ;;
    ts | recv) echo "-max_len=16384" ;;
  esac
}

# The player library, the wire toolkit and the platform layer under it. The parsers log through
# the player's log callback, which nobody installs here.
mapfile -t LIB_SRCS < <(cd "$SRC" && ls player/{base,core,rtsp,formats,zqrd,rtmp,converter}/*.cpp wire/*.cpp platform/videotoolbox/*.cpp fisheye/*.cpp 2>/dev/null | grep -v '_test\.cpp$')
fuzz_archive "$OUT/libplayer_fuzz.a" player "${LIB_SRCS[@]}"
fuzz_link "$OUT/libplayer_fuzz.a" $PKG_LIBS -lmbedcrypto -lpthread
fuzz_run 65536
