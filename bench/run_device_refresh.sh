#!/usr/bin/env bash
# One cloud refresh of the device manager against the sqlite3 CLI, in one
# run: a 5000-device account fetched in pages from fakes that answer at
# once, merged into an empty list up to "UPDATE_DEVICEINFOLIST_FINISH",
# against the CLI inserting the same rows in one transaction.
#
#   bench/run_device_refresh.sh [-d DEVICES] [-p PAGE] [-r RUNS]
#
# Builds bench/device_refresh_bench in release mode (in $BUILD_DIR, default
# build-device-refresh-bench). The CLI's time has its start taken out.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-device-refresh-bench}"
DEVICES=5000 PAGE=100 RUNS=5
while getopts "d:p:r:" opt; do
  case "$opt" in
    d) DEVICES="$OPTARG" ;;
    p) PAGE="$OPTARG" ;;
    r) RUNS="$OPTARG" ;;
    *) echo "usage: $0 [-d DEVICES] [-p PAGE] [-r RUNS]" >&2; exit 2 ;;
  esac
done

echo "== building device_refresh_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target device_refresh_bench >/dev/null
BENCH="$BUILD_DIR/bench/device_refresh_bench"

WORK="$(mktemp -d /tmp/device_refresh_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

OUT="$("$BENCH" --dir "$WORK" --devices "$DEVICES" --page "$PAGE" --runs "$RUNS")"
echo "$OUT"
MGR_MS="$(sed -n 's/.*ms_per_refresh=\([0-9.]*\).*/\1/p' <<<"$OUT")"

now_ms() { date +%s%N | awk '{ printf "%.3f", $1 / 1000000 }'; }
T0="$(now_ms)"; for _ in $(seq "$RUNS"); do sqlite3 ":memory:" "SELECT 1;" >/dev/null; done
START_MS="$(awk -v a="$T0" -v b="$(now_ms)" -v n="$RUNS" 'BEGIN { print (b - a) / n }')"

T0="$(now_ms)"
for r in $(seq "$RUNS"); do
  sqlite3 "$WORK/cli$r.db" < "$WORK/schema.sql"
  sqlite3 "$WORK/cli$r.db" < "$WORK/devices.sql"
done
CLI_MS="$(awk -v a="$T0" -v b="$(now_ms)" -v n="$RUNS" -v s="$START_MS" 'BEGIN { v = (b - a) / n - 2 * s; if (v < 0.001) v = 0.001; print v }')"
ROWS="$(sqlite3 "$WORK/cli1.db" "SELECT COUNT(*) FROM CloudDevice")"

printf "%-32s %12s %12s %8s\n" case manager_ms cli_ms ratio
awk -v d="$MGR_MS" -v c="$CLI_MS" -v n="$DEVICES" -v r="$ROWS" 'BEGIN {
  printf "%-32s %12.1f %12.1f %8.2f\n", "refresh " n " devices (" r " rows)", d, c, d / c }'
