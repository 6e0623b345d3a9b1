#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the device SDK's readers of what a device
# sends (challenges, reply envelope, login, key, live-address and channel
# replies, JSON getters, time-zone texts, ONVIF notification messages, the
# framing of pushed HTTP messages; the ONVIF SOAP replies through the
# service objects, the Mini-XML reader, video-output capabilities, rule
# shapes, WS-Discovery answers) with clang++ (address and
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

HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-sdk}
MAIN_BUILD=${TALVEX_BUILD_DIR:-$SRC/build}
CXX=${CXX_FUZZ:-clang++}
PKGS="libcjson gsoap++ mxml"
PKG_CFLAGS=$(pkg-config --cflags $PKGS)
PKG_LIBS=$(pkg-config --libs $PKGS)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" -I"$MAIN_BUILD/sdk/gsoap" -I"$MAIN_BUILD/sdk/catalogue" -isystem "$HARNESS_DIR/compat"
       $PKG_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

# The generated gSOAP code the SOAP helpers (and libgsoap++) call back into:
# not ours to fuzz, built plainly, and linked as objects (libgsoap++ refers
# to their `namespaces` table, which no archive member would be pulled for).
mkdir -p "$OUT/obj"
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
# The readers and the little of the runtime they use (the ONVIF service
# objects with their call frame and link for the SOAP replies).
fuzz_archive "$OUT/libsdk_fuzz.a" sdk \
  sdk/base/json_get.cpp sdk/base/time_zone.cpp sdk/base/code_tables.cpp sdk/base/log.cpp \
  sdk/base/thread.cpp sdk/base/encoding.cpp sdk/base/address.cpp sdk/base/url.cpp \
  sdk/base/login_info.cpp sdk/base/soap_helpers.cpp sdk/base/ref_object.cpp sdk/base/thread_pool.cpp \
  wire/auth_challenge.cpp wire/auth_digest.cpp sdk/wsse/wsse_token.cpp \
  sdk/zeze/engine/zeze_auth.cpp sdk/zeze/engine/zeze_envelope.cpp sdk/zeze/zeze_chn_parse.cpp \
  sdk/zeze/zeze_codes.cpp sdk/zeze/security_zeze_reply.cpp sdk/zeze/media_zeze_live_reply.cpp \
  sdk/onvif/onvif_event_parse.cpp sdk/onvif/onvif_xml.cpp sdk/service/http_protocol.cpp \
  sdk/service/http_socket.cpp sdk/service/socket_util.cpp sdk/service/zeze_alarm_listener.cpp \
  sdk/base/call_deadline.cpp sdk/onvif/onvif_service.cpp \
  sdk/onvif/onvif_link.cpp sdk/onvif/device_onvif.cpp sdk/onvif/media_onvif.cpp \
  sdk/onvif/media_onvif_osd.cpp sdk/onvif/ptz_onvif.cpp sdk/onvif/imaging_onvif.cpp \
  sdk/onvif/analysis_onvif.cpp sdk/onvif/wall_onvif.cpp sdk/onvif/onvif_wall_xml.cpp \
  sdk/onvif/net_onvif_rule_shapes.cpp sdk/onvif/discovery_onvif.cpp
fuzz_link "$OUT/libsdk_fuzz.a" "${GSOAP_OBJS[@]}" $PKG_LIBS -lmbedcrypto -lpthread
fuzz_run 65536
