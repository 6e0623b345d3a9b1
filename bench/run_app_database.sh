#!/usr/bin/env bash
# The app database against the sqlite3 CLI, in one run:
#  - saving a fetched list of 5000 cloud devices through ZQTempInfoDao (one
#    list save: a find and an insert each in one transaction, dynamic
#    passwords to the keychain, one item file each) against the CLI
#    inserting the same rows in one transaction, then cp writing the same
#    item files (the DAO's own, copied from its keychain folder) and one
#    syncfs of their file system (`sync -f`), as the keychain puts its new
#    files on the disk together;
#  - reading the visible alarm list (newest 200 of 100,000 rows) through
#    ZQAlarmEventDao against the CLI running the same query.
#
#   bench/run_app_database.sh [-d DEVICES] [-e EVENTS] [-r READS]
#
# Builds bench/app_database_bench in release mode (in $BUILD_DIR, default
# build-app-database-bench), or runs the one APP_DATABASE_BENCH names. The
# CLI's times include its start, measured alone and subtracted.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-app-database-bench}"
DEVICES=5000 EVENTS=100000 READS=20
while getopts "d:e:r:" opt; do
  case "$opt" in
    d) DEVICES="$OPTARG" ;;
    e) EVENTS="$OPTARG" ;;
    r) READS="$OPTARG" ;;
    *) echo "usage: $0 [-d DEVICES] [-e EVENTS] [-r READS]" >&2; exit 2 ;;
  esac
done

if [ -n "${APP_DATABASE_BENCH:-}" ]; then
  BENCH="$APP_DATABASE_BENCH"
else
  echo "== building app_database_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target app_database_bench >/dev/null
  BENCH="$BUILD_DIR/bench/app_database_bench"
fi

WORK="$(mktemp -d /tmp/app_database_bench_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

OUT="$("$BENCH" --dir "$WORK" --devices "$DEVICES" --events "$EVENTS" --reads "$READS")"
echo "$OUT"
DB="$(sed -n 's/^db=//p' <<<"$OUT")"
DAO_SAVE_MS="$(sed -n 's/^devices=[0-9]* ms=\([0-9.]*\).*/\1/p' <<<"$OUT")"
DAO_READ_MS="$(sed -n 's/.*ms_per_read=\([0-9.]*\).*/\1/p' <<<"$OUT")"

now_ms() { date +%s%N | awk '{ printf "%.3f", $1 / 1000000 }'; }

# The CLI's own start, to take out of its timings.
T0="$(now_ms)"; for _ in $(seq "$READS"); do sqlite3 ":memory:" "SELECT 1;" >/dev/null; done
START_MS="$(awk -v a="$T0" -v b="$(now_ms)" -v n="$READS" 'BEGIN { print (b - a) / n }')"

# Inserts: a fresh file with the same cache table, the rows in one
# transaction; then the DAO's item files written anew beside it (read from
# the page cache) and one flush of the file system.
sqlite3 "$DB" ".schema ZQTempDeviceInfoBean" > "$WORK/schema.sql"
sqlite3 "$WORK/cli.db" < "$WORK/schema.sql"
mkdir -m 0700 "$WORK/cli-keychain"
ITEMS="$(find "$WORK/keychain" -maxdepth 1 -name '*.item' | wc -l)"
cat "$WORK"/keychain/*.item >/dev/null
sync -f "$WORK"
T0="$(now_ms)"
sqlite3 "$WORK/cli.db" < "$WORK/devices.sql"
cp "$WORK"/keychain/*.item "$WORK/cli-keychain/"
sync -f "$WORK/cli-keychain"
CLI_SAVE_MS="$(awk -v a="$T0" -v b="$(now_ms)" -v s="$START_MS" 'BEGIN { print b - a - s }')"
ROWS="$(sqlite3 "$WORK/cli.db" "SELECT COUNT(*) FROM ZQTempDeviceInfoBean")"
COPIED="$(find "$WORK/cli-keychain" -maxdepth 1 -name '*.item' | wc -l)"
[ "$COPIED" = "$ITEMS" ] || { echo "copied $COPIED of $ITEMS item files" >&2; exit 1; }

# The visible alarm list's query, as the DAO sends it.
Q="SELECT * FROM ZQAlarmEventBean WHERE isDelete = 0 AND uid = 'DefaultUID' ORDER BY timestamp DESC LIMIT 200;"
T0="$(now_ms)"
for _ in $(seq "$READS"); do sqlite3 "$DB" "$Q" >/dev/null; done
CLI_READ_MS="$(awk -v a="$T0" -v b="$(now_ms)" -v n="$READS" -v s="$START_MS" 'BEGIN { v = (b - a) / n - s; if (v < 0.001) v = 0.001; print v }')"

printf "%-28s %12s %12s %8s\n" case dao_ms cli_ms ratio
awk -v d="$DAO_SAVE_MS" -v c="$CLI_SAVE_MS" -v n="$DEVICES" -v r="$ROWS" -v k="$ITEMS" 'BEGIN {
  printf "%-28s %12.1f %12.1f %8.2f\n", "save " n " devices (" r " rows, " k " items)", d, c, d / c }'
awk -v d="$DAO_READ_MS" -v c="$CLI_READ_MS" -v n="$EVENTS" 'BEGIN {
  printf "%-28s %12.3f %12.3f %8.2f\n", "alarm list of " n, d, c, d / c }'
