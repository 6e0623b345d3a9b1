#!/bin/bash
# A private network lab for ONVIF clients that find cameras only by a
# multicast WS-Discovery Probe: in a user, mount and network namespace of its
# own (no privileges needed, nothing of the host touched) it makes a camera
# namespace joined by a veth pair, runs tools/onvif_sim.py there on port 80
# with its Probe responder, and runs the given command on the client side.
#
# Usage: onvif_lab.sh [--config FILE.json] COMMAND [ARG...]
# The command's standard input, output and status are the script's. The
# camera is at 10.77.0.2, the client side at 10.77.0.1; the simulator's
# journal is printed to standard error at the end when ONVIF_LAB_JOURNAL=1.
set -euo pipefail
if [ -z "${ONVIF_LAB_INSIDE:-}" ]; then
  exec unshare -rmn env ONVIF_LAB_INSIDE=1 "$0" "$@"
fi
here="$(cd "$(dirname "$0")" && pwd)"
config=()
if [ "${1:-}" = "--config" ]; then
  config=(--config "$2")
  shift 2
fi
camera=10.77.0.2
client=10.77.0.1

# `ip netns` keeps its namespaces under /run/netns: a private tmpfs there
# keeps the lab's out of the host's.
mkdir -p /run/netns 2>/dev/null || true
mount -t tmpfs onvif-lab /run/netns
ip link set lo up
ip netns add cam
ip link add lab0 type veth peer name lab1
ip link set lab1 netns cam
ip addr add "$client/24" dev lab0
ip link set lab0 up
ip -n cam addr add "$camera/24" dev lab1
ip -n cam link set lab1 up
ip -n cam link set lo up
# Probes go to 239.255.255.250 over the pair.
ip route add 224.0.0.0/4 dev lab0
ip -n cam route add 224.0.0.0/4 dev lab1

out="$(mktemp)"
ip netns exec cam /usr/bin/python3 "$here/onvif_sim.py" --host 0.0.0.0 --port 80 \
  --probe "$camera" "${config[@]}" >"$out" &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 100); do
  grep -q '^PORT ' "$out" && break
  sleep 0.1
done
status=0
"$@" || status=$?
if [ "${ONVIF_LAB_JOURNAL:-}" = 1 ]; then
  ip netns exec cam /usr/bin/python3 - <<'PY' >&2 || true
import json, urllib.request
for e in json.load(urllib.request.urlopen("http://127.0.0.1:80/__sim/log")):
    print(e["op"])
PY
fi
exit $status
