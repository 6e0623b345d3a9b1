#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the app's readers of outside input (cloud
# replies through the reply envelope and the JSON-to-record mapper, XML
# replies, remembered-account property lists, keyed archives, database rows
# of older installs) with clang++ (address and undefined-behaviour
# sanitizers) in their own folder, then runs each for a bounded time on a
# copy of its seed corpus.
#
# Usage: tools/fuzz/app/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: reply xml plist unarchive rows (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-app at the source root).
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-app}
CXX=${CXX_FUZZ:-clang++}
PKGS="nlohmann_json expat libplist-2.0 sqlite3 icu-uc icu-i18n libcurl libpng libjpeg libqrencode
      libavformat libavcodec libavutil libswscale"
PKG_CFLAGS=$(pkg-config --cflags $PKGS)
PKG_LIBS=$(pkg-config --libs $PKGS)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" $PKG_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

# The app's bottom layers (with the wire toolkit's URL code the request log
# uses) and the few cloud files with the records and the account files; the
# archive lets each harness link only what it reaches.
mapfile -t LIB_SRCS < <(cd "$SRC" && ls app/foundation/*.cpp app/text/*.cpp app/net/*.cpp wire/url.cpp \
  app/cloud/zq_login_accounts.cpp app/cloud/zq_account_storage.cpp app/cloud/zq_cloud_records.cpp \
  app/cloud/zq_account_records.cpp app/cloud/zq_published_files.cpp \
  platform/foundation/*.cpp platform/graphics/*.cpp | grep -v '_test\.cpp$')
# Rows: a few rows of a table's columns say all there is to say. The
# database queue's worker frees each job after its caller has the answer, so
# every run would look like a leak and be followed by a leak scan of the
# whole process; the replay test checks these readers for leaks instead.
fuzz_target_args() {
  case $1 in
    rows) echo "-max_len=2048 -detect_leaks=0" ;;
  esac
}

fuzz_archive "$OUT/libapp_fuzz.a" app "${LIB_SRCS[@]}"
fuzz_link "$OUT/libapp_fuzz.a" $PKG_LIBS -lmbedtls -lmbedx509 -lmbedcrypto -lpthread
fuzz_run 16384
