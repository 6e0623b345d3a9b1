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

echo "== building zeze_chl_list_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-3}" --target zeze_chl_list_bench
BENCH="$BUILD_DIR/bench/zeze_chl_list_bench"

WORK="$(mktemp -d /tmp/zeze_chl_bench_XXXXXX)"
SIM_PID=""
cleanup() {
  if [ -n "$SIM_PID" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

printf '{"family_state":{"system":{"channels":%d}}}' "$CHANNELS" >"$WORK/sim.json"
coproc SIM { exec /usr/bin/python3 "$ROOT/tools/zeze_sim.py" --port 0 --config "$WORK/sim.json"; }
read -r line <&"${SIM[0]}"
PORT="${line#PORT }"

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
