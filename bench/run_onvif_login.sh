#!/usr/bin/env bash
# ONVIF logins up to the first stream address, on the ONVIF simulator of
# 127.0.0.1.
#
#   bench/run_onvif_login.sh [-n COUNT]
#   bench/run_onvif_login.sh --latency [--rounds N] [--delay-ms MS] [--trace]
#                            [--scenario JSON]
#
# Builds bench/onvif_login_bench in release mode (in $BUILD_DIR, default
# build-bench). The first form starts tools/onvif_sim.py (accepting a token
# more than once, so that the envelopes can be replayed), runs COUNT logins
# (default 200) against libcurl replaying their requests and prints both
# rates and their ratio. The second puts the simulator behind
# tools/latency_proxy.py (MS each way, default 50) and times the login
# against the npm onvif client over interleaved rounds
# (bench/onvif_login_latency.py), with the requests and connections each
# took, the sequential round trips (the time with no delay taken off) and
# their ratio; --trace lists each client's requests by step; --scenario
# merges a JSON object into the simulator's scenario (another kind of
# device, such as one of the maker's recorders).
set -euo pipefail

# shellcheck source=bench/bench_onvif_common.sh
source "$(dirname "$0")/bench_onvif_common.sh"
if [ "${1:-}" = "--latency" ]; then
  shift
  onvif_bench_build onvif_login_bench
  exec /usr/bin/python3 "$ROOT/bench/onvif_login_latency.py" --bench "$BENCH" "$@"
fi
onvif_bench_run onvif_login_bench 200 logins login "$@"
