#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the ZEZE parsers with clang++ (address
# and undefined-behaviour sanitizers) in their own folder, then runs each for
# a bounded time on a copy of its seed corpus.
#
# Usage: tools/fuzz/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: event face vehicle person verification parking objects ipm_program
# (default all: the fuzz_<target>.cpp files beside this script).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz at the source root).
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz}
CXX=${CXX_FUZZ:-clang++}
CJSON_CFLAGS=$(pkg-config --cflags libcjson 2>/dev/null || echo -I/usr/include/cjson)
CJSON_LIBS=$(pkg-config --libs libcjson 2>/dev/null || echo -lcjson)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" $CJSON_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

# Face notifications: the parser clears its two 1 MiB picture buffers for
# every message and picture whatever the length, so only a smaller cap helps.
fuzz_target_args() {
  case $1 in
    face) echo "-max_len=8192" ;;
  esac
}

# The parsers and the little of the runtime they use.
fuzz_archive "$OUT/libzeze_fuzz.a" "" \
  sdk/zeze/zeze_event_parse.cpp sdk/zeze/zeze_face_parse.cpp sdk/zeze/zeze_parking_parse.cpp \
  sdk/zeze/zeze_person_parse.cpp sdk/zeze/zeze_parse_util.cpp sdk/zeze/zeze_record_release.cpp \
  sdk/zeze/ipm_zeze_program_read.cpp sdk/zeze/ipm_zeze_release.cpp \
  sdk/zeze/zeze_codes.cpp sdk/base/event_tables.cpp sdk/base/code_tables.cpp \
  sdk/base/json_get.cpp sdk/base/encoding.cpp sdk/base/log.cpp sdk/base/thread.cpp
fuzz_link "$OUT/libzeze_fuzz.a" $CJSON_LIBS -lmbedcrypto -lpthread
fuzz_run 65536
