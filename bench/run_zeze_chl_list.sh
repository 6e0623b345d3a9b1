#!/usr/bin/env bash
# A device's video channel list of 256 channels: queries per second through
# TALVEX_QueryVideoChlDetailListEx (one request with the cached Digest nonce,
# the reply read into the flat records) against `curl --digest` fetching the
# same reply (one process and a challenge round per query, reply not read),
# both on tools/zeze_sim.py.
#
#   bench/run_zeze_chl_list.sh [-n COUNT] [-c CHANNELS]
#
# Builds in release mode (in $BUILD_DIR, default build-bench) and prints both
# rates and their ratio.
set -euo pipefail

# shellcheck source=bench/bench_zeze_common.sh
source "$(dirname "$0")/bench_zeze_common.sh"

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
COUNT=200
CHANNELS=256
while getopts "n:c:" opt; do
  case "$opt" in
    n) COUNT="$OPTARG" ;;
    c) CHANNELS="$OPTARG" ;;
    *) echo "usage: $0 [-n COUNT] [-c CHANNELS]" >&2; exit 2 ;;
  esac
done
URLPATH=/ZEZE/V1.0/Channels/System/ChannelDetailInfos

zeze_bench_build zeze_chl_list_bench 3

zeze_bench_work zeze_chl_bench

printf '{"family_state":{"system":{"channels":%d}}}' "$CHANNELS" >"$WORK/sim.json"
zeze_bench_start_sim --config "$WORK/sim.json"

echo "== $COUNT queries of $CHANNELS channels each way on 127.0.0.1:$PORT"
SDK_LINE="$("$BENCH" --port "$PORT" --channels "$CHANNELS" --count "$COUNT" 2>"$WORK/sdk.log")" ||
  { echo "$SDK_LINE"; tail -5 "$WORK/sdk.log" >&2; echo "sdk run failed" >&2; exit 1; }
echo "$SDK_LINE"

size="$(curl -s --digest -u admin:admin123 "http://127.0.0.1:$PORT$URLPATH" | wc -c)"
fails=0
start=$(date +%s.%N)
for _ in $(seq 1 "$COUNT"); do
  code="$(curl -s -o /dev/null -w '%{http_code}' --digest -u admin:admin123 \
    "http://127.0.0.1:$PORT$URLPATH")" || code=000
  [ "$code" = 200 ] || fails=$((fails + 1))
done
end=$(date +%s.%N)
CLI_LINE="$(awk -v n="$COUNT" -v f="$fails" -v a="$start" -v b="$end" -v s="$size" \
  'BEGIN { printf "curl_cli_digest queries=%d reply_bytes=%d failures=%d seconds=%.3f qps=%.1f", n, s, f, b-a, n/(b-a) }')"
echo "$CLI_LINE"
qps() { sed -n 's/.* qps=\([0-9.]*\).*/\1/p' <<<"$1"; }
awk -v s="$(qps "$SDK_LINE")" -v c="$(qps "$CLI_LINE")" \
  'BEGIN { printf "ratio sdk/curl_cli_digest=%.2f\n", s / c }'
