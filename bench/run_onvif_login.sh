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

# shellcheck source=bench/bench_onvif_common.sh
source "$(dirname "$0")/bench_onvif_common.sh"
onvif_bench_run onvif_login_bench 200 logins login "$@"
