#!/usr/bin/env bash
# Persons added to a people library: 1000 persons with a 30 KB face picture
# each, in batches, through CPeopleLibZEZE::addPersonInfo (body built with
# the pictures in Base64 and checked against the batch budget, one request
# with the cached Digest nonce, a result read per person) against
# `curl --digest` posting the very same bodies (one process and a challenge
# round per batch, reply not read), both on tools/zeze_sim.py.
#
#   bench/run_people_add.sh [-n PERSONS] [-f FACE_BYTES] [-b BATCH]
#
# Builds in release mode (in $BUILD_DIR, default build-bench), or takes the
# program named by $BENCH as it is, and prints both rates and their ratio.
set -euo pipefail

# shellcheck source=bench/bench_zeze_common.sh
source "$(dirname "$0")/bench_zeze_common.sh"

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
PERSONS=1000
FACE=30720
BATCH=100
while getopts "n:f:b:" opt; do
  case "$opt" in
    n) PERSONS="$OPTARG" ;;
    f) FACE="$OPTARG" ;;
    b) BATCH="$OPTARG" ;;
    *) echo "usage: $0 [-n PERSONS] [-f FACE_BYTES] [-b BATCH]" >&2; exit 2 ;;
  esac
done
URLPATH=/ZEZE/V1.0/PeopleLibraries/1/People

if [ -z "${BENCH:-}" ]; then zeze_bench_build people_add_bench 3; fi

zeze_bench_work people_add_bench

zeze_bench_start_sim

echo "== $PERSONS persons of $FACE bytes in batches of $BATCH each way on 127.0.0.1:$PORT"
# The SDK's log lines go to a file; the program's own line is the last one.
SDK_LINE="$("$BENCH" --port "$PORT" --persons "$PERSONS" --face "$FACE" --batch "$BATCH" \
  >"$WORK/sdk.log" 2>&1 && grep '^sdk_people_add ' "$WORK/sdk.log" | tail -1)" ||
  { tail -5 "$WORK/sdk.log" >&2; echo "sdk run failed" >&2; exit 1; }
echo "$SDK_LINE"

# The bodies the SDK sent, as the device logged them, one file per batch (a
# body sent again after the first challenge counts once).
curl -s "http://127.0.0.1:$PORT/__sim/log" >"$WORK/log.json"
python3 - "$WORK" "$URLPATH" <<'PY'
import json, sys
work, path = sys.argv[1], sys.argv[2]
n = 0
seen = set()
for entry in json.load(open(work + "/log.json")):
    if entry["method"] == "POST" and entry["path"] == path and entry["body"] \
            and entry["body"] not in seen:
        seen.add(entry["body"])
        n += 1
        open("%s/body_%04d.json" % (work, n), "w").write(entry["body"])
print("bodies", n, file=sys.stderr)
PY
curl -s -X POST "http://127.0.0.1:$PORT/__sim/reset" -d '{}' >/dev/null

fails=0
batches=0
start=$(date +%s.%N)
for body in "$WORK"/body_*.json; do
  batches=$((batches + 1))
  code="$(curl -s -o /dev/null -w '%{http_code}' --digest -u admin:admin123 \
    -H 'Content-Type: application/json' --data-binary "@$body" \
    "http://127.0.0.1:$PORT$URLPATH")" || code=000
  [ "$code" = 200 ] || fails=$((fails + 1))
done
end=$(date +%s.%N)
CLI_LINE="$(awk -v n="$PERSONS" -v b="$batches" -v f="$fails" -v a="$start" -v e="$end" \
  'BEGIN { printf "curl_cli_digest persons=%d batches=%d failures=%d seconds=%.3f persons_per_s=%.1f", n, b, f, e-a, n/(e-a) }')"
echo "$CLI_LINE"
rate() { sed -n 's/.* persons_per_s=\([0-9.]*\).*/\1/p' <<<"$1"; }
awk -v s="$(rate "$SDK_LINE")" -v c="$(rate "$CLI_LINE")" \
  'BEGIN { printf "ratio sdk/curl_cli_digest=%.2f\n", s / c }'
