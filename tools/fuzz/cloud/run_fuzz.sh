#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the cloud NAT layers (the tunnel's
# datagram dispatch, the STUN decoders of both dialects) with clang++
# (address and undefined-behaviour sanitizers) in their own folder, then
# runs each for a bounded time on a copy of its seed corpus.
#
# Usage: tools/fuzz/cloud/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: t2u stun (default both).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-cloud at the source root).
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HARNESS_DIR="$SRC/tools/fuzz/cloud"
SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(t2u stun)
fi
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-cloud}
mkdir -p "$OUT/obj"

CXX=${CXX_FUZZ:-clang++}
EVENT_CFLAGS=$(pkg-config --cflags libevent)
EVENT_LIBS=$(pkg-config --libs libevent)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" $EVENT_CFLAGS)
OBJ_FLAGS=("${FLAGS[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}")

mapfile -t LIB_SRCS < <(cd "$SRC" && ls cloud/stun/*.cpp cloud/t2u/*.cpp | grep -v '_test\.cpp$')
OBJS=()
for s in "${LIB_SRCS[@]}"; do
  o="$OUT/obj/$(echo "${s%.cpp}" | tr / _).o"
  if [ ! -f "$o" ] || [ "$SRC/$s" -nt "$o" ] || [ -n "$(find "$SRC/cloud" -name '*.h' -newer "$o" -print -quit)" ]; then
    "$CXX" "${OBJ_FLAGS[@]}" -c "$SRC/$s" -o "$o"
  fi
  OBJS+=("$o")
done
rm -f "$OUT/libcloud_fuzz.a"
ar rcs "$OUT/libcloud_fuzz.a" "${OBJS[@]}"

for t in "${TARGETS[@]}"; do
  "$CXX" "${FLAGS[@]}" "$HARNESS_DIR/fuzz_$t.cpp" "$OUT/libcloud_fuzz.a" \
    -o "$OUT/fuzz_$t" $EVENT_LIBS -lpthread
  mkdir -p "$OUT/corpus_$t"
  cp -n "$HARNESS_DIR/corpus/$t/"* "$OUT/corpus_$t/" 2>/dev/null || true
done

declare -A PIDS
for t in "${TARGETS[@]}"; do
  echo "== fuzz_$t: ${SECONDS_EACH}s"
  "$OUT/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len=8192 -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$OUT/crash_${t}_" "$OUT/corpus_$t" \
    > /dev/null 2> "$OUT/fuzz_$t.log" &
  PIDS[$t]=$!
done

status=0
for t in "${TARGETS[@]}"; do
  if wait "${PIDS[$t]}"; then
    echo "fuzz_$t: ok, $(grep -E "^stat::number_of_executed_units" "$OUT/fuzz_$t.log" | awk '{print $2}') runs"
  else
    status=1
    echo "fuzz_$t FAILED, see $OUT/fuzz_$t.log"
    grep -E "ERROR|SUMMARY|Test unit written" "$OUT/fuzz_$t.log" | head -20 || true
  fi
done
exit $status
