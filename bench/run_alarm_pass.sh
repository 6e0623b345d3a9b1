#!/usr/bin/env bash
# One alarm polling pass of the engine over 64 cloud devices against the
# same 64 alarm queries in series, in one run: the cloud device service
# (tools/cloud_sim.py over HTTPS, a test CA made here with openssl) keeps an
# alarm store for each device's serial; both sides store what the replies
# hold. Prints the medians of the pass and the series, their ratio
# (series / pass) and the program's peak memory.
#
#   bench/run_alarm_pass.sh [-d DEVICES] [-e EVENTS] [-r RUNS]
#
# EVENTS alarms per device within the last day (default 50). Builds
# bench/alarm_pass_bench in release mode (in $BUILD_DIR, default
# build-alarm-pass-bench, with $JOBS jobs, default 3), unless $BENCH names a
# built program.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-alarm-pass-bench}"
DEVICES=64 EVENTS=50 RUNS=5
while getopts "d:e:r:" opt; do
  case "$opt" in
    d) DEVICES="$OPTARG" ;;
    e) EVENTS="$OPTARG" ;;
    r) RUNS="$OPTARG" ;;
    *) echo "usage: $0 [-d DEVICES] [-e EVENTS] [-r RUNS]" >&2; exit 2 ;;
  esac
done

if [ -z "${BENCH:-}" ]; then
  echo "== building alarm_pass_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j"${JOBS:-3}" --target alarm_pass_bench >/dev/null
  BENCH="$BUILD_DIR/bench/alarm_pass_bench"
fi

WORK="$(mktemp -d /tmp/alarm_pass_bench_XXXXXX)"
SIM_PID=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$SIM_PID" ]; then kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# The test CA and the service's certificate for 127.0.0.1.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
  -subj "/CN=alarm bench CA" -keyout "$WORK/ca.key" -out "$WORK/ca.pem" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
  >"$WORK/local.ext"
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=local" \
  -keyout "$WORK/local.key" -out "$WORK/local.csr" 2>/dev/null
openssl x509 -req -days 2 -in "$WORK/local.csr" -CA "$WORK/ca.pem" -CAkey "$WORK/ca.key" \
  -CAcreateserial -extfile "$WORK/local.ext" -out "$WORK/local.pem" 2>/dev/null

USER_NAME="bench-user"
DIGEST="$(printf '%s' "bench-password" | md5sum | cut -d' ' -f1)"
mkfifo "$WORK/in"
/usr/bin/python3 "$ROOT/tools/cloud_sim.py" --services-only \
  --services-tls "$WORK/local.pem" "$WORK/local.key" \
  --services-user "$USER_NAME:$DIGEST" <"$WORK/in" >"$WORK/out" &
SIM_PID=$!
exec 3>"$WORK/in"
for _ in $(seq 100); do grep -q '^SERVICES ' "$WORK/out" 2>/dev/null && break; sleep 0.1; done
PORT="$(sed -n 's/^SERVICES \([0-9]*\).*/\1/p' "$WORK/out")"
[ -n "$PORT" ] || { echo "the cloud simulator did not start" >&2; exit 1; }

# EVENTS alarms of the last day for each serial, two channels, two types.
/usr/bin/python3 - "$DEVICES" "$EVENTS" >&3 <<'PY'
import json, sys, time
devices, events, now = int(sys.argv[1]), int(sys.argv[2]), int(time.time())
for n in range(1, devices + 1):
    store = [{"AlarmID": "sn%d-%d" % (n, i), "AlarmType": 1, "AlarmSubtype": 601 + i % 2,
              "AlarmTime": now - 60 - i * 60, "ChannelID": 1 + i % 2, "ChannelName": "Yard"}
             for i in range(events)]
    print("alarms SN%d %s" % (n, json.dumps(store)))
PY
for _ in $(seq 200); do
  [ "$(grep -c '^OK$' "$WORK/out")" -ge "$DEVICES" ] && break
  sleep 0.1
done

OUT="$("$BENCH" --host "127.0.0.1:$PORT" --ca "$WORK/ca.pem" --user "$USER_NAME" \
  --digest "$DIGEST" --devices "$DEVICES" --runs "$RUNS" 2>"$WORK/bench.log")" || {
  tail -20 "$WORK/bench.log" >&2
  exit 1
}
echo "$OUT"
awk '{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] } }
  END {
    printf "%-34s %10s %10s %8s %10s\n", "case", "pass_ms", "series_ms", "ratio", "peak_kb"
    printf "%-34s %10.1f %10.1f %8.2f %10d\n", "pass of " v["devices"] " devices (" v["events"] " events)",
      v["pass_ms"], v["series_ms"], v["ratio"], v["peak_kb"]
  }' <<<"$OUT"
