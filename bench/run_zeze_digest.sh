#!/usr/bin/env bash
# ZEZE requests per second with the Digest nonce cached (CZezeBase), against
# libcurl and the curl command answering every challenge anew, all on the same
# local server.
#
#   bench/run_zeze_digest.sh [-n COUNT] [-s apache|sim]
#
# Builds bench/zeze_digest_bench in release mode (in $BUILD_DIR, default
# build-bench), starts the server on a free port of 127.0.0.1, runs COUNT
# requests (default 2000) each way and prints the rates and the ratios.
# apache2 with mod_auth_digest is the default server (a real Digest peer); the
# simulator (tools/zeze_sim.py) is the alternative.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
COUNT=2000
SERVER=apache
while getopts "n:s:" opt; do
  case "$opt" in
    n) COUNT="$OPTARG" ;;
    s) SERVER="$OPTARG" ;;
    *) echo "usage: $0 [-n COUNT] [-s apache|sim]" >&2; exit 2 ;;
  esac
done
if [ "$SERVER" = apache ] && [ ! -x /usr/sbin/apache2 ]; then
  echo "apache2 not installed, using the simulator" >&2
  SERVER=sim
fi

USER_NAME=admin
PASSWORD=admin123
REALM="ZEZE Device"
URLPATH=/ZEZE/V1.0/System/DeviceInfo
ENVELOPE='{"Response":{"ResponseCode":0,"StatusCode":0,"StatusString":"OK","Data":{"DeviceName":"bench"}}}'

echo "== building zeze_digest_bench (release)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target zeze_digest_bench
BENCH="$BUILD_DIR/bench/zeze_digest_bench"

WORK="$(mktemp -d /tmp/zeze_bench_XXXXXX)"
chmod 0755 "$WORK"
SERVER_PID=""
cleanup() {
  if [ -n "$SERVER_PID" ]; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

wait_port() {
  for _ in $(seq 1 200); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; then return 0; fi
    kill -0 "$SERVER_PID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

start_apache() {
  PORT="$(free_port)"
  mkdir -p "$WORK/htdocs/ZEZE/V1.0/System"
  printf '%s' "$ENVELOPE" >"$WORK/htdocs$URLPATH"
  local ha1
  ha1="$(printf '%s' "$USER_NAME:$REALM:$PASSWORD" | md5sum | cut -d' ' -f1)"
  printf '%s:%s:%s\n' "$USER_NAME" "$REALM" "$ha1" >"$WORK/digest.pw"
  chmod -R a+rX "$WORK"
  local m=/usr/lib/apache2/modules
  {
    echo "ServerRoot \"$WORK\""
    echo "PidFile \"$WORK/httpd.pid\""
    echo "ErrorLog \"$WORK/error.log\""
    echo "Mutex file:$WORK default"
    echo "DefaultRuntimeDir \"$WORK\""
    echo "Listen 127.0.0.1:$PORT"
    echo "ServerName 127.0.0.1"
    for mod in mpm_prefork authn_core authz_core authn_file authz_user auth_digest; do
      echo "LoadModule ${mod}_module $m/mod_${mod}.so"
    done
    if [ "$(id -u)" -eq 0 ]; then
      local u=www-data
      id "$u" >/dev/null 2>&1 || u=nobody
      echo "User $u"
      echo "Group #$(id -g "$u")"
    fi
    echo "LogFormat \"%>s %r\" short"
    echo "CustomLog \"$WORK/access.log\" short"
    echo "KeepAlive Off"
    echo "DocumentRoot \"$WORK/htdocs\""
    echo "<Directory \"$WORK/htdocs\">"
    echo "  ForceType application/json"
    echo "  AuthType Digest"
    echo "  AuthName \"$REALM\""
    echo "  AuthDigestProvider file"
    echo "  AuthDigestNonceLifetime 3600"
    echo "  AuthUserFile \"$WORK/digest.pw\""
    echo "  Require valid-user"
    echo "</Directory>"
  } >"$WORK/httpd.conf"
  # -X: one process; every client here sends one request at a time.
  /usr/sbin/apache2 -X -f "$WORK/httpd.conf" &
  SERVER_PID=$!
  wait_port "$PORT" || { cat "$WORK/error.log" >&2; echo "apache2 did not start" >&2; exit 1; }
}

start_sim() {
  local routes
  routes="{\"routes\":{\"GET $URLPATH\":{\"json\":$ENVELOPE}}}"
  printf '%s' "$routes" >"$WORK/sim.json"
  coproc SIM { exec /usr/bin/python3 "$ROOT/tools/zeze_sim.py" --port 0 --config "$WORK/sim.json"; }
  SERVER_PID=$SIM_PID
  local line
  read -r line <&"${SIM[0]}"
  PORT="${line#PORT }"
  wait_port "$PORT" || { echo "simulator did not start" >&2; exit 1; }
}

# Number of 401 replies the server has sent so far.
count_401() {
  if [ "$SERVER" = apache ]; then
    grep -c '^401 ' "$WORK/access.log" 2>/dev/null || true
  else
    curl -s "http://127.0.0.1:$PORT/__sim/log" | /usr/bin/python3 -c \
      'import json,sys; print(sum(1 for e in json.load(sys.stdin) if "Authorization" not in e["headers"]))'
  fi
}

echo "== starting $SERVER"
if [ "$SERVER" = apache ]; then start_apache; else start_sim; fi
ARGS=(--port "$PORT" --path "$URLPATH" --user "$USER_NAME" --password "$PASSWORD"
      --realm "$REALM" --count "$COUNT")

echo "== $COUNT requests each way on 127.0.0.1:$PORT"
before=$(count_401)
# The SDK logs each reply without "CreatedID"; its log is kept apart.
"$BENCH" "${ARGS[@]}" --mode sdk >"$WORK/sdk.out" 2>&1 ||
  { tail -20 "$WORK/sdk.out" >&2; echo "sdk run failed" >&2; exit 1; }
SDK_LINE="$(grep '^sdk_cached_nonce ' "$WORK/sdk.out")"
after=$(count_401)
echo "$SDK_LINE  (challenges: $((after - before)))"
LIB_LINE="$("$BENCH" "${ARGS[@]}" --mode libcurl)" ||
  { echo "$LIB_LINE"; echo "libcurl run failed" >&2; exit 1; }
echo "$LIB_LINE"

# The curl command, one process per request, as a shell loop would run it.
fails=0
start=$(date +%s.%N)
for _ in $(seq 1 "$COUNT"); do
  code="$(curl -s -o /dev/null -w '%{http_code}' --digest -u "$USER_NAME:$PASSWORD" \
    -H 'Connection: close' "http://127.0.0.1:$PORT$URLPATH")" || code=000
  [ "$code" = 200 ] || fails=$((fails + 1))
done
end=$(date +%s.%N)
CLI_LINE="$(awk -v n="$COUNT" -v f="$fails" -v a="$start" -v b="$end" \
  'BEGIN { printf "curl_cli_digest requests=%d failures=%d seconds=%.3f rps=%.1f", n, f, b-a, n/(b-a) }')"
echo "$CLI_LINE"

rps() { sed -n 's/.* rps=\([0-9.]*\).*/\1/p' <<<"$1"; }
awk -v s="$(rps "$SDK_LINE")" -v l="$(rps "$LIB_LINE")" -v c="$(rps "$CLI_LINE")" 'BEGIN {
  printf "ratio sdk/libcurl_digest=%.2f\n", s / l
  printf "ratio sdk/curl_cli_digest=%.2f\n", s / c
}'
