#!/usr/bin/env bash
# The tunnel against plain TCP (Cubic) over a wide-area link: two network
# namespaces made here, "a" (198.18.5.1: the senders, the tunnel's phone end)
# and "b" (198.18.5.2: the sinks, the device end), joined by a link with
# 25 ms delay each way, 20 Mbit/s each way and the given loss each way.
# With tc netem in the kernel the link is a veth pair with netem on both
# ends; without it, tools/link_emu.py does the same in user space from a
# third namespace (TUN devices). Per loss level (0 % and 1 %) ROUNDS rounds,
# each a TCP transfer then a tunnel transfer of MB megabytes (MiB), so that
# a change in the machine's load touches both alike. Then per loss level a
# live stream of STREAM_KBIT kbit/s (default 4000) for STREAM_S seconds
# (default 20; 0: none) over TCP and through the tunnel: its longest stall
# (the longest wait between two 20 ms chunks) and its longest delay (a
# delay that keeps growing means the path carries less than the stream).
# Prints each transfer, then the ceiling the window sets (at most 512
# payloads per round trip), then per loss level the medians; the tunnel/TCP goodput
# ratios come last, then the count of failed transfers: a transfer whose
# sink did not get all its bytes in time (0 bytes or fewer) fails, is shown
# as 0 MB/s with the bytes that came, and makes the script exit 1, since a
# median would hide it.
#
#   bench/run_tunnel_link.sh [-m MB] [-r ROUNDS] [-t TIMEOUT_MS] [-w WINDOW]
#                            [-L LOSSES] [-S STREAM_S] [-k STREAM_KBIT]
#
# Exit 77 where namespaces (or TUN devices, without netem) cannot be made.
# Nothing leaves the namespaces: the link's two ends are its only devices.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
MB=20
ROUNDS=3
TIMEOUT_MS=2500
WINDOW=64
LOSSES="0 1"
STREAM_S=20
STREAM_KBIT=4000
DELAY_MS=25
RATE_MBIT=20
LIMIT=1000  # packets waiting at the link's sender: netem's default
while getopts "m:r:t:w:L:S:k:" opt; do
  case "$opt" in
    m) MB="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    t) TIMEOUT_MS="$OPTARG" ;;
    w) WINDOW="$OPTARG" ;;
    L) LOSSES="$OPTARG" ;;
    S) STREAM_S="$OPTARG" ;;
    k) STREAM_KBIT="$OPTARG" ;;
    *) echo "usage: $0 [-m MB] [-r ROUNDS] [-t TIMEOUT_MS] [-w WINDOW] [-L LOSSES] [-S STREAM_S] [-k STREAM_KBIT]" >&2; exit 2 ;;
  esac
done

NS="tnlink$$"
A="$NS-a" B="$NS-b" W="$NS-w"
if ! ip netns add "$A" 2>/dev/null; then
  echo "SKIP: cannot make network namespaces (needs root)"
  exit 77
fi
ip netns del "$A"

BENCH="${TUNNEL_BENCH:-}"
if [ -z "$BENCH" ]; then
  echo "== building tunnel_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target tunnel_bench >/dev/null
  BENCH="$BUILD_DIR/bench/tunnel_bench"
fi

WORK="$(mktemp -d /tmp/tunnel_link_XXXXXX)"
PIDS=()
EMU_PID=""
teardown() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  PIDS=()
  if [ -n "$EMU_PID" ]; then kill -TERM "$EMU_PID" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  EMU_PID=""
  for n in "$A" "$B" "$W"; do ip netns del "$n" 2>/dev/null || true; done
}
trap 'teardown; rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM

netem_ok() {
  ip netns add "$A" && ip -n "$A" link add t0 type veth peer name t1 &&
    ip netns exec "$A" tc qdisc add dev t0 root netem delay 1ms 2>/dev/null
  local ok=$?
  ip netns del "$A" 2>/dev/null || true
  return $ok
}
if netem_ok; then LINK=netem; else LINK=user; fi
if [ "$LINK" = user ] && [ ! -c /dev/net/tun ]; then
  echo "SKIP: no tc netem and no /dev/net/tun"
  exit 77
fi

# Waits for a role's READY line: under load a Python link can take seconds to start.
wait_ready() {  # file
  for _ in $(seq 600); do grep -q READY "$1" 2>/dev/null && return 0; sleep 0.05; done
  echo "not ready: $1" >&2
  return 1
}

# The link for one loss level; its devices are "lk" in both ends.
link_up() {  # loss
  ip netns add "$A"
  ip netns add "$B"
  local ns
  if [ "$LINK" = netem ]; then
    ip -n "$A" link add lk type veth peer name lk netns "$B"
    for ns in "$A" "$B"; do
      ip netns exec "$ns" tc qdisc add dev lk root netem delay "${DELAY_MS}ms" \
        loss "$1%" rate "${RATE_MBIT}mbit" limit "$LIMIT"
    done
  else
    ip netns add "$W"
    ip netns exec "$W" python3 "$ROOT/tools/link_emu.py" --delay "$DELAY_MS" --loss "$1" \
      --rate "$RATE_MBIT" --limit "$LIMIT" --seed 7 > "$WORK/emu" &
    EMU_PID=$!
    wait_ready "$WORK/emu"
    ip -n "$W" link set lka netns "$A" name lk
    ip -n "$W" link set lkb netns "$B" name lk
  fi
  ip -n "$A" addr add 198.18.5.1 peer 198.18.5.2 dev lk
  ip -n "$B" addr add 198.18.5.2 peer 198.18.5.1 dev lk
  for ns in "$A" "$B"; do
    ip -n "$ns" link set lo up
    ip -n "$ns" link set lk up
  done
}

field() { awk -v k="$1" '$1 == k {print $2}' "$2" | tail -1; }
# Transfers that do not finish within this are ended and reported as 0 MB/s.
LIMIT_S=$(( MB * 30 ))
FAILED_TCP=0 FAILED_TUNNEL=0
# The bytes a failed transfer's sink got (none when it printed nothing).
got_bytes() { local b; b=$(field BYTES "$1"); echo "${b:-0}"; }

run_tcp() {  # -> MB/s
  timeout "$LIMIT_S" ip netns exec "$B" "$BENCH" sink 198.18.5.2 9000 "$MB" > "$WORK/tcp_sink" &
  local sink=$!
  wait_ready "$WORK/tcp_sink"
  timeout "$LIMIT_S" ip netns exec "$A" "$BENCH" send 198.18.5.2 9000 "$MB" cubic > /dev/null || true
  if ! wait "$sink"; then echo 0; return; fi
  awk -v mb="$MB" -v s="$(field SECONDS "$WORK/tcp_sink")" 'BEGIN { printf "%.3f", mb / s }'
}

# The tunnel's two ends: the device end forwards to 127.0.0.1:9001 in "b",
# the phone end listens on 127.0.0.1:9002 in "a".
ENDS=()
tunnel_up() {
  ip netns exec "$B" "$BENCH" end device 198.18.5.2 7000 198.18.5.1 7001 9001 \
    "$TIMEOUT_MS" "$WINDOW" > "$WORK/t_device" &
  ENDS=($!)
  ip netns exec "$A" "$BENCH" end phone 198.18.5.1 7001 198.18.5.2 7000 9002 \
    "$TIMEOUT_MS" "$WINDOW" > "$WORK/t_phone" &
  ENDS+=($!)
  wait_ready "$WORK/t_device"
  wait_ready "$WORK/t_phone"
}
tunnel_down() {  # retransmit requests in $WORK/retrans
  kill -TERM "${ENDS[@]}" 2>/dev/null || true
  wait "${ENDS[@]}" 2>/dev/null || true
  ENDS=()
  echo "$(field RETRANS "$WORK/t_phone")/$(field RETRANS "$WORK/t_device")" > "$WORK/retrans"
}

run_tunnel() {  # -> MB/s; retransmit requests in $WORK/retrans
  timeout "$LIMIT_S" ip netns exec "$B" "$BENCH" sink 127.0.0.1 9001 "$MB" > "$WORK/t_sink" &
  local sink=$!
  wait_ready "$WORK/t_sink"
  tunnel_up
  timeout "$LIMIT_S" ip netns exec "$A" "$BENCH" send 127.0.0.1 9002 "$MB" > /dev/null || true
  local ok=1
  wait "$sink" || ok=0
  tunnel_down
  if [ "$ok" = 0 ]; then echo 0; return; fi
  awk -v mb="$MB" -v s="$(field SECONDS "$WORK/t_sink")" 'BEGIN { printf "%.3f", mb / s }'
}

run_stream() {  # tcp|tunnel -> "chunks max_gap_ms max_delay_ms"
  local at=198.18.5.2 port=9000 to=198.18.5.2
  if [ "$1" = tunnel ]; then at=127.0.0.1 port=9001 to=127.0.0.1; fi
  timeout $((STREAM_S + 60)) ip netns exec "$B" "$BENCH" watch "$at" "$port" "$STREAM_KBIT" \
    > "$WORK/watch" &
  local watch=$!
  wait_ready "$WORK/watch"
  if [ "$1" = tunnel ]; then tunnel_up; port=9002; fi
  timeout $((STREAM_S + 60)) ip netns exec "$A" "$BENCH" stream "$to" "$port" "$STREAM_KBIT" \
    "$STREAM_S" || true
  wait "$watch" || true
  if [ "$1" = tunnel ]; then tunnel_down; fi
  echo "$(field CHUNKS "$WORK/watch") $(field MAXGAP_MS "$WORK/watch") $(field MAXDELAY_MS "$WORK/watch")"
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== link: ${DELAY_MS} ms each way, ${RATE_MBIT} Mbit/s, ${MB} MB per transfer," \
  "${ROUNDS} rounds, tunnel ${TIMEOUT_MS} ms window ${WINDOW} ($LINK)"
SUMMARY=()
STALLS=()
for loss in $LOSSES; do
  link_up "$loss"
  tcp_all="" tun_all=""
  for r in $(seq "$ROUNDS"); do
    t=$(run_tcp)
    u=$(run_tunnel)
    note=""
    if [ "$t" = 0 ]; then
      FAILED_TCP=$((FAILED_TCP + 1))
      note="$note  TCP FAILED: $(got_bytes "$WORK/tcp_sink") bytes"
    fi
    if [ "$u" = 0 ]; then
      FAILED_TUNNEL=$((FAILED_TUNNEL + 1))
      note="$note  TUNNEL FAILED: $(got_bytes "$WORK/t_sink") bytes"
    fi
    printf "loss %s %%  round %s: tcp %8s MB/s  tunnel %8s MB/s  (retransmit requests phone/device %s)%s\n" \
      "$loss" "$r" "$t" "$u" "$(cat "$WORK/retrans")" "$note"
    tcp_all="$tcp_all $t" tun_all="$tun_all $u"
  done
  if [ "$STREAM_S" -gt 0 ]; then
    for side in tcp tunnel; do
      read -r chunks gap delay <<<"$(run_stream "$side")"
      printf "loss %s %%  stream %s kbit/s %s s over %-6s: %s of %s chunks, longest stall %s ms, longest delay %s ms\n" \
        "$loss" "$STREAM_KBIT" "$STREAM_S" "$side" "${chunks:-0}" "$((STREAM_S * 50))" "${gap:-?}" "${delay:-?}"
      if [ "$side" = tunnel ]; then
        STALLS+=("loss $loss %: stream through the tunnel, longest stall ${gap:-?} ms, longest delay ${delay:-?} ms (${chunks:-0} of $((STREAM_S * 50)) chunks)")
      fi
    done
  fi
  if [ "$LINK" = user ]; then
    kill -TERM "$EMU_PID"
    wait "$EMU_PID" || true
    EMU_PID=""
    echo "   link a->b, b->a (forwarded lost tail-dropped): $(grep STATS "$WORK/emu" | cut -d' ' -f2- | paste -sd,)"
  fi
  teardown
  tm=$(echo "$tcp_all" | median)
  um=$(echo "$tun_all" | median)
  SUMMARY+=("loss $loss %: median tcp $tm MB/s, tunnel $um MB/s, ratio tunnel/tcp $(awk -v u="$um" -v t="$tm" 'BEGIN { printf "%.3f", (t > 0 ? u / t : 0) }')")
done
# The datagrams carry no window: WINDOW messages may be under way until the
# path is measured, then twice what it holds, at most 512 (the most a peer
# holds past a gap), so at most 512 payloads (1400 bytes) per round trip.
echo "window $WINDOW at the start, at most 512 x 1400 bytes per $((2 * DELAY_MS)) ms round trip:" \
  "the tunnel's ceiling $(awk -v d="$DELAY_MS" 'BEGIN { printf "%.3f", 512 * 1400 / (2 * d / 1000) / 1048576 }') MB/s"
for line in "${STALLS[@]}" "${SUMMARY[@]}"; do echo "$line"; done
TRANSFERS=$(( $(echo "$LOSSES" | wc -w) * ROUNDS ))
echo "failed transfers: tunnel $FAILED_TUNNEL of $TRANSFERS, tcp $FAILED_TCP of $TRANSFERS"
if [ $((FAILED_TUNNEL + FAILED_TCP)) -gt 0 ]; then exit 1; fi
