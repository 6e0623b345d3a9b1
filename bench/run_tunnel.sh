#!/usr/bin/env bash
# 50 MB through the tunnel against plain TCP on the same path: the NAT lab's
# veth pairs (tools/natlab.py, kind "open") with its nftables loss rule at
# 0 % and 1 %. Prints per run the throughput (MB/s, sink's accept to last
# byte) and CPU seconds per 100 MB (sender + sink, plus both tunnel ends for
# the tunnel), and the tunnel/TCP ratios. A transfer whose sink does not
# get all its bytes fails: its run prints "FAILED" with the bytes that came,
# and after both loss levels the script prints "loss levels with a failed
# transfer: N" and exits 1 when N is not 0.
#
#   bench/run_tunnel.sh [-m MB] [-t TIMEOUT_MS] [-w WINDOW]
#   bench/run_tunnel.sh -l [-m MB] [-r ROUNDS] [-t TIMEOUT_MS] [-w WINDOW]
#
# -l: a wide-area link instead, between two namespaces the script makes
# (bench/run_tunnel_link.sh): 25 ms each way, 20 Mbit/s, 0 % and 1 % loss,
# 20 MB by default, TCP (Cubic) and tunnel rounds interleaved.
#
# Tunnel options default to the traversal core's (2500 ms, window 64).
# Builds bench/tunnel_bench in release mode (in $BUILD_DIR, default
# build-bench; TUNNEL_BENCH=path uses that binary instead). Needs root (or
# unprivileged user namespaces) for the lab.
set -euo pipefail

if [ "${1:-}" = "-l" ]; then
  shift
  exec "$(dirname "$0")/run_tunnel_link.sh" "$@"
fi

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
MB=50
TIMEOUT_MS=2500
WINDOW=64
while getopts "m:t:w:" opt; do
  case "$opt" in
    m) MB="$OPTARG" ;;
    t) TIMEOUT_MS="$OPTARG" ;;
    w) WINDOW="$OPTARG" ;;
    *) echo "usage: $0 [-m MB] [-t TIMEOUT_MS] [-w WINDOW]" >&2; exit 2 ;;
  esac
done

if [ -z "${NATLAB:-}" ]; then
  echo "== building tunnel_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target tunnel_bench >/dev/null
  failed=0
  for loss in 0 1; do
    echo "== loss ${loss} %"
    python3 "$ROOT/tools/natlab.py" --kind open --loss "$loss" --no-servers -- \
      env BUILD_DIR="$BUILD_DIR" "$0" -m "$MB" -t "$TIMEOUT_MS" -w "$WINDOW" | grep -v '^CONNTRACK' ||
      failed=$((failed + 1))
  done
  echo "loss levels with a failed transfer: $failed"
  [ "$failed" = 0 ]
  exit
fi

# Inside the lab's phone namespace from here on.
BENCH="$BUILD_DIR/bench/tunnel_bench"
LAB="$ROOT/tools/natlab.py"
WORK="$(mktemp -d /tmp/tunnel_bench_XXXXXX)"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

wait_ready() {  # file
  for _ in $(seq 200); do grep -q READY "$1" 2>/dev/null && return 0; sleep 0.05; done
  echo "not ready: $1" >&2
  return 1
}
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
field() { awk -v k="$1" '$1 == k {print $2}' "$2" | tail -1; }

# Plain TCP from the phone to the server.
python3 "$LAB" exec server "$BENCH" sink 198.18.0.1 9000 "$MB" > "$WORK/tcp_sink" &
PIDS+=($!)
wait_ready "$WORK/tcp_sink"
"$BENCH" send 198.18.0.1 9000 "$MB" > "$WORK/tcp_send" || true
tcp_ok=1
wait "${PIDS[-1]}" || tcp_ok=0
tcp_s=$(field SECONDS "$WORK/tcp_sink")
tcp_cpu=$(calc "$(field CPU "$WORK/tcp_sink") + $(field CPU "$WORK/tcp_send")")

# The same bytes through the tunnel: phone end here, device end and the
# sink in the server namespace.
python3 "$LAB" exec server "$BENCH" sink 127.0.0.1 9001 "$MB" > "$WORK/t_sink" &
PIDS+=($!)
sink_pid=$!
wait_ready "$WORK/t_sink"
python3 "$LAB" exec server "$BENCH" end device 198.18.0.1 7000 198.19.0.2 7001 9001 \
  "$TIMEOUT_MS" "$WINDOW" > "$WORK/t_device" &
PIDS+=($!)
device_pid=$!
"$BENCH" end phone 198.19.0.2 7001 198.18.0.1 7000 9002 "$TIMEOUT_MS" "$WINDOW" > "$WORK/t_phone" &
PIDS+=($!)
phone_pid=$!
wait_ready "$WORK/t_device"
wait_ready "$WORK/t_phone"
"$BENCH" send 127.0.0.1 9002 "$MB" > "$WORK/t_send" || true
t_ok=1
wait "$sink_pid" || t_ok=0
kill -TERM "$phone_pid"
wait "$phone_pid" || true
# natlab.py exec and ip netns exec both exec: the pid is the program's.
kill -TERM "$device_pid"
wait "$device_pid" || true
if [ "$tcp_ok" = 0 ] || [ "$t_ok" = 0 ]; then
  echo "FAILED: tcp sink $(field BYTES "$WORK/tcp_sink") bytes, tunnel sink $(field BYTES "$WORK/t_sink") bytes of $((MB << 20))"
  exit 1
fi
t_s=$(field SECONDS "$WORK/t_sink")
t_cpu=$(calc "$(field CPU "$WORK/t_sink") + $(field CPU "$WORK/t_send") + $(field CPU "$WORK/t_phone") + $(field CPU "$WORK/t_device")")

per100() { calc "$1 * 100 / $MB"; }
rate() { calc "$MB / $1"; }
printf "tcp:    %8s MB/s  %8s CPU s/100MB\n" "$(rate "$tcp_s")" "$(per100 "$tcp_cpu")"
printf "tunnel: %8s MB/s  %8s CPU s/100MB  (retransmit requests: phone %s, device %s)\n" \
  "$(rate "$t_s")" "$(per100 "$t_cpu")" "$(field RETRANS "$WORK/t_phone")" "$(field RETRANS "$WORK/t_device")"
printf "ratio tunnel/tcp: throughput %s, CPU %s\n" \
  "$(calc "$tcp_s / $t_s")" "$(calc "$t_cpu / $tcp_cpu")"
