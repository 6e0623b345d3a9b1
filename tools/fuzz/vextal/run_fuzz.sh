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
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../../.." && pwd)
SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(recv decode)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-vextal}
mkdir -p "$OUT/obj"
CXX=${CXX_FUZZ:-clang++}
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$SRC" $(pkg-config --cflags libcurl libcjson))
OBJ_FLAGS=("${FLAGS[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}")
mapfile -t LIB_SRCS < <(cd "$SRC" && ls vextal/*.cpp vextal/vmp/*.cpp player/base/*.cpp | grep -v '_test\.cpp$')
OBJS=()
for s in "${LIB_SRCS[@]}"; do
  o="$OUT/obj/$(echo "${s%.cpp}" | tr / _).o"
  if [ ! -f "$o" ] || [ "$SRC/$s" -nt "$o" ]; then
    while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-2}" ]; do wait -n; done
    "$CXX" "${OBJ_FLAGS[@]}" -c "$SRC/$s" -o "$o" &
  fi
  OBJS+=("$o")
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
rm -f "$OUT/libvextal_fuzz.a"
ar rcs "$OUT/libvextal_fuzz.a" "${OBJS[@]}"
status=0
for t in "${TARGETS[@]}"; do
  "$CXX" "${FLAGS[@]}" "$HERE/fuzz_$t.cpp" "$OUT/libvextal_fuzz.a" -o "$OUT/fuzz_$t" \
    $(pkg-config --libs libcurl libcjson) -lmbedcrypto -lpthread
  mkdir -p "$OUT/corpus_$t"
  cp -n "$HERE/corpus/$t/"* "$OUT/corpus_$t/" 2>/dev/null || true
done
declare -A PIDS
for t in "${TARGETS[@]}"; do
  echo "== fuzz_$t: ${SECONDS_EACH}s"
  "$OUT/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$OUT/crash_${t}_" "$OUT/corpus_$t" \
    > /dev/null 2> "$OUT/fuzz_$t.log" &
  PIDS[$t]=$!
done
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
