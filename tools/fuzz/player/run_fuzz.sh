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
SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  # Every harness beside this script: fuzz_<target>.cpp.
  mapfile -t TARGETS < <(cd "$HARNESS_DIR" && ls fuzz_*.cpp | sed -E 's/^fuzz_(.*)\.cpp$/\1/')
fi
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-player}
mkdir -p "$OUT/obj"

CXX=${CXX_FUZZ:-clang++}
PKGS="libavcodec libavformat libavutil libswresample mad webrtc-audio-processing librtmp"
PKG_CFLAGS=$(pkg-config --cflags $PKGS)
PKG_LIBS=$(pkg-config --libs $PKGS)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" $PKG_CFLAGS)
OBJ_FLAGS=("${FLAGS[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}")

# The player library and the platform layer under it, as one archive so
# that only what the harnesses reach is linked.
mapfile -t LIB_SRCS < <(cd "$SRC" && ls player/{base,core,rtsp,formats,zqrd,rtmp,converter}/*.cpp platform/videotoolbox/*.cpp fisheye/*.cpp 2>/dev/null | grep -v '_test\.cpp$')
OBJS=()
for s in "${LIB_SRCS[@]}"; do
  extra=()
  suffix=""
  for f in ${FUZZ_NO_OVERFLOW_CHECK:-}; do
    if [ "$f" = "$s" ]; then extra=(-fno-sanitize=signed-integer-overflow); suffix="_nooverflow"; fi
  done
  o="$OUT/obj/$(echo "${s%.cpp}" | tr / _)$suffix.o"
  if [ ! -f "$o" ] || [ "$SRC/$s" -nt "$o" ] || [ -n "$(find "$SRC/player" -name '*.h' -newer "$o" -print -quit)" ]; then
    while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-3}" ]; do wait -n; done
    "$CXX" "${OBJ_FLAGS[@]}" "${extra[@]}" -c "$SRC/$s" -o "$o" &
  fi
  OBJS+=("$o")
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
rm -f "$OUT/libplayer_fuzz.a"
ar rcs "$OUT/libplayer_fuzz.a" "${OBJS[@]}"

for t in "${TARGETS[@]}"; do
  "$CXX" "${FLAGS[@]}" "$HARNESS_DIR/fuzz_$t.cpp" "$OUT/libplayer_fuzz.a" \
    -o "$OUT/fuzz_$t" $PKG_LIBS -lmbedcrypto -lpthread
  mkdir -p "$OUT/corpus_$t"
  cp -n "$HARNESS_DIR/corpus/$t/"* "$OUT/corpus_$t/" 2>/dev/null || true
done

declare -A PIDS
for t in "${TARGETS[@]}"; do
  echo "== fuzz_$t: ${SECONDS_EACH}s"
  # The parsers log through the player's log callback, which nobody installs
  # here; the findings are on standard error.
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
