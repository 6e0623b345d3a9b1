#!/usr/bin/env bash
# Time to the first decoded picture of a cloud device's live view, through a
# hole-punched tunnel and through the relay, against a direct login and the
# direct RTSP path on the same stream: each round logs in (the cloud device
# login over the tunnel server, or TALVEX_Login_V30), plays channel 1 with
# TALVEX_RealPlay until the first picture, and logs out.
#
#   bench/run_cloud_live_start.sh [-r ROUNDS]
#
# Builds bench/cloud_live_start_bench in release mode (in $BUILD_DIR, default
# build-bench). The peers run on 127.0.0.1: GStreamer's RTSP test stream
# behind the simulated ZEZE device (tools/liveview/sim_camera.sh) for the
# direct path; the cloud's tunnel server (tools/cloud_sim.py, HTTPS with a
# throw-away CA) and tools/cloud_device_sim.py in front of a second ZEZE
# simulator and the same RTSP server for the cloud paths. Prints the medians
# over the rounds (login alone, login to first picture) and the ratios
# cloud / direct (above 1: the cloud path is slower by that factor).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
ROUNDS=5
while getopts "r:" opt; do
  case "$opt" in
    r) ROUNDS="$OPTARG" ;;
    *) echo "usage: $0 [-r ROUNDS]" >&2; exit 2 ;;
  esac
done

echo "== building cloud_live_start_bench (release)"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
LOG="$BUILD_DIR/cloud_live_start_bench.build.log"
if ! cmake --build "$BUILD_DIR" --target cloud_live_start_bench -j "${TALVEX_JOBS:-$(nproc)}" >"$LOG" 2>&1; then
  tail -40 "$LOG" >&2
  echo "$(basename "$0"): the build failed (log: $LOG)" >&2
  exit 1
fi
BENCH="$BUILD_DIR/bench/cloud_live_start_bench"
PY=/usr/bin/python3

WORK="$(mktemp -d /tmp/cloud_live_start_bench_XXXXXX)"
PIDS=()
source "$ROOT/tools/liveview/sim_camera.sh"
cleanup() {
  sim_camera_stop
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# wait_line FILE PREFIX PID: the rest of the first line of FILE starting
# with PREFIX (waits up to 20 s).
wait_line() {
  local file="$1" prefix="$2" pid="$3" line
  for _ in $(seq 200); do
    line="$(grep -m1 "^$prefix" "$file" 2>/dev/null || true)"
    if [ -n "$line" ]; then echo "${line#"$prefix"}"; return 0; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$(basename "$0"): no \"$prefix\" from $(basename "$file"):" >&2
  cat "$file" "${file%.out}.err" >&2 2>/dev/null || true
  return 1
}

sim_camera_start "$WORK/peers"
echo "== direct: device 127.0.0.1:$SIM_PORT, stream 127.0.0.1:$RTSP_PORT/h264"

# The cloud's device: the same stream, named on the device's own network
# (the SDK moves it onto the tunnel's local port); it takes the dynamic
# password of its NAT record only.
"$PY" - "$WORK/peers/sim.json" "$SIM_STREAM_PASSWORD" >"$WORK/cloud_dev.json" <<'PY'
import json, sys
conf = json.load(open(sys.argv[1]))
conf["stream_base"] = "rtsp://10.9.9.9:554"
for route in conf["routes"].values():
    data = route["json"]["Response"]["Data"]
    if "URL" in data:
        data["URL"] = "rtsp://10.9.9.9:554/h264"
conf["dynamic"] = {"et": "1700000015", "ek": "k3y-42", "sn": "SN0001"}
print(json.dumps(conf))
PY
"$PY" "$ROOT/tools/zeze_sim.py" --port 0 --config "$WORK/cloud_dev.json" \
  >"$WORK/zeze.out" 2>"$WORK/zeze.err" &
PIDS+=($!)
ZEZE_PORT="$(wait_line "$WORK/zeze.out" "PORT " "${PIDS[-1]}")"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
  -subj '/CN=bench CA' -keyout "$WORK/ca.key" -out "$WORK/ca.pem" >/dev/null 2>&1
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=tunnel' \
  -keyout "$WORK/srv.key" -out "$WORK/srv.csr" >/dev/null 2>&1
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
  >"$WORK/ext"
openssl x509 -req -days 1 -in "$WORK/srv.csr" -CA "$WORK/ca.pem" -CAkey "$WORK/ca.key" \
  -CAcreateserial -extfile "$WORK/ext" -out "$WORK/srv.pem" >/dev/null 2>&1

# Both cloud peers read commands from standard input and end when it closes.
mkfifo "$WORK/cloud.in" "$WORK/device.in"
exec {CLOUD_IN}<>"$WORK/cloud.in"
exec {DEVICE_IN}<>"$WORK/device.in"
"$PY" "$ROOT/tools/cloud_sim.py" --port 0 --tls "$WORK/srv.pem" "$WORK/srv.key" \
  <"$WORK/cloud.in" >"$WORK/cloud.out" 2>"$WORK/cloud.err" &
PIDS+=($!)
CLOUD_PID=$!
STUN_PORT="$(wait_line "$WORK/cloud.out" "PORT " "$CLOUD_PID")"
HTTPS_PORT="$(wait_line "$WORK/cloud.out" "HTTPS " "$CLOUD_PID")"
"$PY" "$ROOT/tools/cloud_device_sim.py" --stun "127.0.0.1:$STUN_PORT" \
  --http "127.0.0.1:$ZEZE_PORT" --rtsp "127.0.0.1:$RTSP_PORT" \
  <"$WORK/device.in" >"$WORK/device.out" 2>"$WORK/device.err" &
PIDS+=($!)
CTL_PORT="$(wait_line "$WORK/device.out" "CTL " "${PIDS[-1]}")"
# A second STUN port nothing answers on, as the tests use.
STUN_PORT2="$("$PY" -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

n_ok=0
cloud_cmd() {  # one command line; waits for its "OK"
  n_ok=$((n_ok + 1))
  echo "$1" >&"$CLOUD_IN"
  for _ in $(seq 200); do
    [ "$(grep -c '^OK' "$WORK/cloud.out" || true)" -ge "$n_ok" ] && return 0
    sleep 0.05
  done
  echo "$(basename "$0"): the tunnel server did not take: $1" >&2
  cat "$WORK/cloud.err" >&2
  return 1
}
cloud_cmd "device 127.0.0.1:$CTL_PORT"
# The device is not on the phone's network: another public address, no LAN
# port.
cloud_cmd "rest {\"accounts\": {\"user\": {\"password\": \"secret\", \"nat\": {\"cam-1\": [{\"pl\": \"http\", \"lp\": \"1\", \"np\": \"0\", \"ip\": \"203.0.113.9\", \"li\": \"10.9.9.9\", \"du\": \"admin\", \"sn\": \"SN0001\", \"sip\": \"127.0.0.1:$STUN_PORT\", \"os\": \"true\", \"ek\": \"k3y-42\", \"et\": \"1700000015\", \"sm\": \"A\"}]}}}}"
echo "== cloud: tunnel server https://127.0.0.1:$HTTPS_PORT, STUN 127.0.0.1:$STUN_PORT"

echo "== $ROUNDS rounds"
"$BENCH" "$WORK/ca.pem" "$STUN_PORT" "$STUN_PORT2" "https://127.0.0.1:$HTTPS_PORT" "$SIM_PORT" \
  "$ROUNDS" >"$WORK/bench.out" 2>"$WORK/bench.err" || {
  cat "$WORK/bench.out"
  tail -20 "$WORK/bench.err" >&2
  exit 1
}
grep '^round=' "$WORK/bench.out" | sed 's/^/  /'
med() { grep "^path=$1 " "$WORK/bench.out" | sed -E "s/.*median_$2_ms=([0-9.]+).*/\1/"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
echo "== medians over $ROUNDS rounds (ms) and ratios cloud / direct"
for p in direct punched relayed; do
  printf "%-8s login %8.1f  first picture %8.1f  | ratio login %5s  first picture %5s\n" \
    "$p" "$(med "$p" login)" "$(med "$p" picture)" \
    "$(ratio "$(med "$p" login)" "$(med direct login)")" \
    "$(ratio "$(med "$p" picture)" "$(med direct picture)")"
done
