#!/usr/bin/env bash
# A platform of 10,000 video channels (20 pages of 500): whole lists per
# second through TALVEX_FindDevChnList (kind 0, every record read into the
# flat records and handed out) against a `curl --digest` loop fetching the
# same 20 pages (one process and a challenge round per page, replies not
# read), both on tools/zeze_sim.py, with the peak resident size of each.
#
#   bench/run_zeze_platform_chn.sh [-n COUNT] [-c CHANNELS]
#
# Builds in release mode (in $BUILD_DIR, default build-bench) and prints both
# rates, both peak sizes and the ratios.
set -euo pipefail

# shellcheck source=bench/bench_zeze_common.sh
source "$(dirname "$0")/bench_zeze_common.sh"

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
COUNT=5
CHANNELS=10000
while getopts "n:c:" opt; do
  case "$opt" in
    n) COUNT="$OPTARG" ;;
    c) CHANNELS="$OPTARG" ;;
    *) echo "usage: $0 [-n COUNT] [-c CHANNELS]" >&2; exit 2 ;;
  esac
done
URLPATH=/ZEZE/V1.0/Channels/System/VideoDetailInfos
PAGES=$(((CHANNELS + 499) / 500))

zeze_bench_build zeze_platform_chn_bench 3

zeze_bench_work zeze_platform_bench

printf '{"family_state":{"platform":{"video_channels":%d}}}' "$CHANNELS" >"$WORK/sim.json"
zeze_bench_start_sim --config "$WORK/sim.json"

echo "== $COUNT lists of $CHANNELS channels ($PAGES pages) each way on 127.0.0.1:$PORT"
# The SDK logs to standard output: keep its result line only.
"$BENCH" --port "$PORT" --channels "$CHANNELS" --count "$COUNT" >"$WORK/sdk.out" 2>&1 ||
  { tail -5 "$WORK/sdk.out" >&2; echo "sdk run failed" >&2; exit 1; }
SDK_LINE="$(grep '^sdk_platform_chn ' "$WORK/sdk.out")"
echo "$SDK_LINE"

fails=0
peak=0
start=$(date +%s.%N)
for _ in $(seq 1 "$COUNT"); do
  for p in $(seq 0 $((PAGES - 1))); do
    out="$( { /usr/bin/time -f 'RSS %M' curl -s -o /dev/null -w '%{http_code}\n' --digest \
      -u admin:admin123 "http://127.0.0.1:$PORT$URLPATH?Limit=500&Offset=$((p * 500))"; } 2>&1)" ||
      out="000"
    code="$(head -1 <<<"$out")"
    rss="$(sed -n 's/^RSS //p' <<<"$out")"
    [ "$code" = 200 ] || fails=$((fails + 1))
    [ -n "$rss" ] && [ "$rss" -gt "$peak" ] && peak=$rss
  done
done
end=$(date +%s.%N)
CLI_LINE="$(awk -v n="$COUNT" -v f="$fails" -v a="$start" -v b="$end" -v r="$peak" \
  'BEGIN { printf "curl_cli_digest lists=%d failures=%d seconds=%.3f lists_per_s=%.2f peak_rss_kb=%d", n, f, b-a, n/(b-a), r }')"
echo "$CLI_LINE"
field() { sed -n "s/.* $2=\([0-9.]*\).*/\1/p" <<<"$1"; }
awk -v s="$(field "$SDK_LINE" lists_per_s)" -v c="$(field "$CLI_LINE" lists_per_s)" \
  -v sr="$(field "$SDK_LINE" peak_rss_kb)" -v cr="$(field "$CLI_LINE" peak_rss_kb)" \
  'BEGIN { printf "ratio sdk/curl_cli_digest speed=%.2f peak_rss=%.2f\n", s / c, sr / cr }'
