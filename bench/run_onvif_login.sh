#!/usr/bin/env bash
# trt:GetProfiles calls per second through the ONVIF call frame against
# libcurl posting the same envelope, on the ONVIF simulator of 127.0.0.1.
#
#   bench/run_onvif_call.sh [-n COUNT]
#
# Builds bench/onvif_login_bench in release mode (in $BUILD_DIR, default
# build-bench), starts tools/onvif_sim.py (accepting a token more than once,
# so that the envelope can be replayed), runs COUNT calls (default 2000) each
# way and prints both rates and their ratio.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
COUNT=200
while getopts "n:" opt; do
  case "$opt" in
    n) COUNT="$OPTARG" ;;
    *) echo "usage: $0 [-n COUNT]" >&2; exit 2 ;;
  esac
done

echo "== building onvif_login_bench (release)"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target onvif_login_bench -j "${TALVEX_JOBS:-$(nproc)}" >/dev/null
BENCH="$BUILD_DIR/bench/onvif_login_bench"

WORK="$(mktemp -d /tmp/onvif_bench_XXXXXX)"
SIM_PID=""
cleanup() {
  if [ -n "$SIM_PID" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

printf '{"nonce_replay": false}' >"$WORK/sim.json"
coproc SIM { exec /usr/bin/python3 "$ROOT/tools/onvif_sim.py" --port 0 --config "$WORK/sim.json"; }
SIM_PID=$SIM_PID
read -r line <&"${SIM[0]}"
PORT="${line#PORT }"

echo "== $COUNT logins each way on 127.0.0.1:$PORT"
# The SDK's log lines go to standard output; only the result lines are shown.
"$BENCH" --port "$PORT" --count "$COUNT" | grep -E '^(login|libcurl|ratio) '
