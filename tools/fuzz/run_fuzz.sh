#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the ZEZE parsers with clang++ (address
# and undefined-behaviour sanitizers) in their own folder, then runs each for
# a bounded time on a copy of its seed corpus.
#
# Usage: tools/fuzz/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: event face vehicle person verification parking objects ipm_program
# (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz at the source root).
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

SRC=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(event face vehicle person verification parking objects ipm_program)
fi
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz}
mkdir -p "$OUT"

CXX=${CXX_FUZZ:-clang++}
CJSON_CFLAGS=$(pkg-config --cflags libcjson 2>/dev/null || echo -I/usr/include/cjson)
CJSON_LIBS=$(pkg-config --libs libcjson 2>/dev/null || echo -lcjson)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" $CJSON_CFLAGS)
# The parsers and the little of the runtime they use.
LIB_SRCS=(
  sdk/zeze/zeze_event_parse.cpp sdk/zeze/zeze_face_parse.cpp sdk/zeze/zeze_parking_parse.cpp
  sdk/zeze/zeze_person_parse.cpp sdk/zeze/zeze_parse_util.cpp sdk/zeze/zeze_record_release.cpp
  sdk/zeze/ipm_zeze_program_read.cpp sdk/zeze/ipm_zeze_release.cpp
  sdk/zeze/zeze_codes.cpp sdk/base/event_tables.cpp sdk/base/code_tables.cpp
  sdk/base/json_get.cpp sdk/base/encoding.cpp sdk/base/log.cpp sdk/base/thread.cpp
)

# Objects once, harnesses then link against them.
OBJS=()
for s in "${LIB_SRCS[@]}"; do
  o="$OUT/$(basename "${s%.cpp}").o"
  if [ ! -f "$o" ] || [ "$SRC/$s" -nt "$o" ]; then
    "$CXX" "${FLAGS[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}" \
      -Wno-format-zero-length -c "$SRC/$s" -o "$o"
  fi
  OBJS+=("$o")
done

# Build every harness first, then run them side by side.
for t in "${TARGETS[@]}"; do
  "$CXX" "${FLAGS[@]}" -Wno-format-zero-length "$SRC/tools/fuzz/fuzz_$t.cpp" "${OBJS[@]}" \
    -o "$OUT/fuzz_$t" $CJSON_LIBS -lmbedcrypto -lpthread
  mkdir -p "$OUT/corpus_$t"
  cp -n "$SRC/tools/fuzz/corpus/$t/"* "$OUT/corpus_$t/" 2>/dev/null || true
done

declare -A PIDS
for t in "${TARGETS[@]}"; do
  echo "== fuzz_$t: ${SECONDS_EACH}s"
  # The parsers log every refusal on standard output; the findings are on
  # standard error.
  "$OUT/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$OUT/crash_${t}_" "$OUT/corpus_$t" \
    > /dev/null 2> "$OUT/fuzz_$t.log" &
  PIDS[$t]=$!
done

status=0
for t in "${TARGETS[@]}"; do
  if wait "${PIDS[$t]}"; then
    echo "fuzz_$t: ok, $(grep -E "^stat::number_of_executed_units" "$OUT/fuzz_$t.log" | awk '{print $2}') runs," \
      "$(grep -E "DONE" "$OUT/fuzz_$t.log" | tail -1 | sed -E 's/[[:space:]]+/ /g')"
  else
    status=1
    echo "fuzz_$t FAILED, see $OUT/fuzz_$t.log"
    grep -E "ERROR|SUMMARY|Test unit written" "$OUT/fuzz_$t.log" | head -20 || true
  fi
done
exit $status
