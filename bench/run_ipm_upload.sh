#!/usr/bin/env bash
# A media material uploaded in chunks: 100 MiB in 1 MiB chunk files through
# CIPMZEZE::uploadMediaMaterialChunk (a multipart form per chunk with the
# cached Digest nonce, the status read) against a `curl --digest -F
# file=@chunk` loop over the very same files to the same task (one process
# and a challenge round per chunk), both on tools/zeze_sim.py, which hashes
# every chunk it receives: the two runs must leave the same hashes.
#
#   bench/run_ipm_upload.sh [-n CHUNKS] [-c CHUNK_BYTES]
#
# Builds in release mode (in $BUILD_DIR, default build-bench), or takes the
# program named by $BENCH as it is, and prints both rates and their ratio.
set -euo pipefail

# shellcheck source=bench/bench_zeze_common.sh
source "$(dirname "$0")/bench_zeze_common.sh"

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
CHUNKS=100
BYTES=1048576
while getopts "n:c:" opt; do
  case "$opt" in
    n) CHUNKS="$OPTARG" ;;
    c) BYTES="$OPTARG" ;;
    *) echo "usage: $0 [-n CHUNKS] [-c CHUNK_BYTES]" >&2; exit 2 ;;
  esac
done

if [ -z "${BENCH:-}" ]; then zeze_bench_build ipm_upload_bench 2; fi

zeze_bench_work ipm_upload_bench

zeze_bench_start_sim
BASE="http://127.0.0.1:$PORT"
curl -s -X PUT "$BASE/__sim/config" \
  -d "{\"family_state\":{\"ipm2\":{\"chunk_size\":$BYTES}}}" >/dev/null

echo "== $CHUNKS chunks of $BYTES bytes each way on 127.0.0.1:$PORT"
SDK_LINE="$("$BENCH" --port "$PORT" --dir "$WORK" --chunks "$CHUNKS" --chunk-bytes "$BYTES" \
  >"$WORK/sdk.log" 2>&1 && grep '^sdk_chunk_upload ' "$WORK/sdk.log" | tail -1)" ||
  { tail -5 "$WORK/sdk.log" >&2; echo "sdk run failed" >&2; exit 1; }
echo "${SDK_LINE% task_path=*}"
TASK_PATH="${SDK_LINE##* task_path=}"
hashes() {
  curl -s -X PUT "$BASE/__sim/config" -d '{}' |
    python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["family_state"]["ipm2"]["chunks"], sort_keys=True))'
}
SDK_HASHES="$(hashes)"

fails=0
start=$(date +%s.%N)
for ((i = 0; i < CHUNKS; i++)); do
  code="$(curl -s -o /dev/null -w '%{http_code}' --digest -u admin:admin123 \
    -F "file=@$WORK/chunk_$i" "$BASE$TASK_PATH/Chunk/$i")" || code=000
  [ "$code" = 200 ] || fails=$((fails + 1))
done
end=$(date +%s.%N)
CLI_LINE="$(awk -v n="$CHUNKS" -v b="$BYTES" -v f="$fails" -v a="$start" -v e="$end" \
  'BEGIN { printf "curl_cli_digest chunks=%d bytes=%d failures=%d seconds=%.3f mib_per_s=%.1f", n, n*b, f, e-a, n*b/1048576/(e-a) }')"
echo "$CLI_LINE"
if [ "$(hashes)" = "$SDK_HASHES" ]; then echo "chunk hashes equal"; else
  echo "chunk hashes differ" >&2; exit 1; fi
rate() { sed -n 's/.* mib_per_s=\([0-9.]*\).*/\1/p' <<<"$1"; }
awk -v s="$(rate "$SDK_LINE")" -v c="$(rate "$CLI_LINE")" \
  'BEGIN { printf "ratio sdk/curl_cli_digest=%.2f\n", s / c }'
