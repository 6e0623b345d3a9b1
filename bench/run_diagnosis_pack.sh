#!/usr/bin/env bash
# A 200 MB diagnosis pack (random bytes, so gzip keeps it that size) fetched
# from tools/zeze_sim.py by the app's export path (address, status, download
# through the app's ZEZE client, the private write) against
# `curl --digest -o FILE` of the same pack address on the same simulator,
# rounds interleaved. Prints each side's median seconds and peak RSS and,
# last, the ratio app / curl.
#
#   bench/run_diagnosis_pack.sh [-m MEGABYTES] [-r ROUNDS]
#
# Builds bench/diagnosis_pack_bench in release mode (in $BUILD_DIR, default
# build-bench) unless $BENCH_BIN names a program already built.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
MB=200
ROUNDS=3
while getopts "m:r:" opt; do
  case "$opt" in
    m) MB="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-m MEGABYTES] [-r ROUNDS]" >&2; exit 2 ;;
  esac
done
# shellcheck source=bench/bench_zeze_common.sh
. "$ROOT/bench/bench_zeze_common.sh"
if [ -n "${BENCH_BIN:-}" ]; then
  BENCH="$BENCH_BIN"
else
  zeze_bench_build diagnosis_pack_bench 3
fi
zeze_bench_work diagnosis_pack
zeze_bench_start_sim
BASE="http://127.0.0.1:$PORT"
curl -s -X PUT "$BASE/__sim/config" -d "{\"family_state\": {\"diagnosis\": {\"script\":
  {\"pack_status\": [2], \"pack_bytes\": $((MB * 1048576)), \"pack_random\": true}}}}" >/dev/null
URL="$BASE/ZEZE/V1.0/System/FileDownload/FileStream?FilePath=/mnt/diagnosis/diag_header.tar.gz"
# A warm-up fetch; the simulator makes a random pack as it sends it, alike
# for both sides.
curl -s --digest -u admin:admin123 -o /dev/null "$URL"

app=() curl_s=() app_rss=0 curl_rss=0
for _ in $(seq "$ROUNDS"); do
  line="$("$BENCH" --port "$PORT" --home "$WORK/home" --rounds 1)"
  echo "$line"
  app+=("$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$line")")
  rss="$(sed -n 's/.*peak_rss_kb=\([0-9]*\).*/\1/p' <<<"$line")"
  [ "$rss" -gt "$app_rss" ] && app_rss="$rss"
  out="$( { /usr/bin/time -f 'rss_kb=%M' curl -s --digest -u admin:admin123 \
      -o "$WORK/curl.pack" -w 'seconds=%{time_total}\n' "$URL"; } 2>&1)"
  echo "curl_digest $(tr '\n' ' ' <<<"$out")"
  curl_s+=("$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$out")")
  rss="$(sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p' <<<"$out")"
  [ "$rss" -gt "$curl_rss" ] && curl_rss="$rss"
  rm -f "$WORK/curl.pack"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
A="$(median "${app[@]}")"
C="$(median "${curl_s[@]}")"
echo "app median_seconds=$A peak_rss_kb=$app_rss"
echo "curl median_seconds=$C peak_rss_kb=$curl_rss"
awk -v a="$A" -v c="$C" -v ra="$app_rss" -v rc="$curl_rss" \
  'BEGIN {printf "ratio app/curl time=%.2f rss=%.2f\n", a / c, ra / rc}'
