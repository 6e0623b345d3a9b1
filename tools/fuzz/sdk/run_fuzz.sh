#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the device SDK's readers of what a device
# sends (challenges, reply envelope, login, key, live-address and channel
# replies, JSON getters, time-zone texts) with clang++ (address and
# undefined-behaviour sanitizers) in their own folder, then runs each for a
# bounded time on a copy of its seed corpus.
#
# Usage: tools/fuzz/sdk/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: the fuzz_<target>.cpp files beside this script (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-sdk at the source root).
# The SOAP helpers need the generated gSOAP header of a main build:
# $TALVEX_BUILD_DIR (default build at the source root) must have been built.
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../../.." && pwd)
SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  mapfile -t TARGETS < <(cd "$HERE" && ls fuzz_*.cpp | sed -E 's/^fuzz_(.*)\.cpp$/\1/')
fi
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-sdk}
MAIN_BUILD=${TALVEX_BUILD_DIR:-$SRC/build}
mkdir -p "$OUT/obj"

CXX=${CXX_FUZZ:-clang++}
PKGS="libcjson gsoap++"
PKG_CFLAGS=$(pkg-config --cflags $PKGS)
PKG_LIBS=$(pkg-config --libs $PKGS)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" -I"$MAIN_BUILD/sdk/gsoap" -I"$MAIN_BUILD/sdk/catalogue" -isystem "$HERE/compat"
       $PKG_CFLAGS)
OBJ_FLAGS=("${FLAGS[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}")

# The readers and the little of the runtime they use, as one archive so that
# only what the harnesses reach is linked.
LIB_SRCS=(
  sdk/base/json_get.cpp sdk/base/time_zone.cpp sdk/base/code_tables.cpp sdk/base/log.cpp
  sdk/base/thread.cpp sdk/base/encoding.cpp sdk/base/address.cpp sdk/base/url.cpp
  sdk/base/login_info.cpp sdk/base/soap_helpers.cpp
  sdk/http/http_digest.cpp
  sdk/zeze/zeze_auth.cpp sdk/zeze/zeze_envelope.cpp sdk/zeze/zeze_chn_parse.cpp
  sdk/zeze/zeze_codes.cpp sdk/zeze/security_zeze_reply.cpp sdk/zeze/media_zeze_live_reply.cpp
)
OBJS=()
for s in "${LIB_SRCS[@]}"; do
  o="$OUT/obj/$(echo "${s%.cpp}" | tr / _).o"
  if [ ! -f "$o" ] || [ "$SRC/$s" -nt "$o" ] || [ -n "$(find "$SRC/sdk" -name '*.h' -newer "$o" -print -quit)" ]; then
    while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-3}" ]; do wait -n; done
    "$CXX" "${OBJ_FLAGS[@]}" -Wno-format-zero-length -c "$SRC/$s" -o "$o" &
  fi
  OBJS+=("$o")
done
# The generated gSOAP code the SOAP helpers (and libgsoap++) call back into:
# not ours to fuzz, built plainly, and linked as objects (libgsoap++ refers
# to their `namespaces` table, which no archive member would be pulled for).
GSOAP_OBJS=()
GSOAP_SRCS=("$MAIN_BUILD/sdk/gsoap/soapC.cpp" "$MAIN_BUILD/sdk/gsoap/soapClient.cpp"
            "$MAIN_BUILD/sdk/gsoap/talvex_namespaces.cpp" /usr/share/gsoap/custom/struct_timeval.c
            /usr/share/gsoap/custom/duration.c)
for s in "${GSOAP_SRCS[@]}"; do
  o="$OUT/obj/gsoap_$(basename "${s%.*}").o"
  if [ ! -f "$o" ] || [ "$s" -nt "$o" ]; then
    while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-3}" ]; do wait -n; done
    "$CXX" -x c++ -std=c++20 -O0 -w -I"$MAIN_BUILD/sdk/gsoap" $PKG_CFLAGS -c "$s" -o "$o" &
  fi
  GSOAP_OBJS+=("$o")
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
rm -f "$OUT/libsdk_fuzz.a"
ar rcs "$OUT/libsdk_fuzz.a" "${OBJS[@]}"

for t in "${TARGETS[@]}"; do
  "$CXX" "${FLAGS[@]}" "$HERE/fuzz_$t.cpp" "$OUT/libsdk_fuzz.a" "${GSOAP_OBJS[@]}" \
    -o "$OUT/fuzz_$t" $PKG_LIBS -lmbedcrypto -lpthread
  mkdir -p "$OUT/corpus_$t"
  cp -n "$HERE/corpus/$t/"* "$OUT/corpus_$t/" 2>/dev/null || true
done

declare -A PIDS
for t in "${TARGETS[@]}"; do
  echo "== fuzz_$t: ${SECONDS_EACH}s"
  # The readers log every refusal on standard output; the findings are on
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
