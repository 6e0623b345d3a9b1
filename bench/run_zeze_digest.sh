#!/usr/bin/env bash
# ZEZE requests per second with the Digest nonce cached (CZezeBase, one
# exchange each, over the device's kept connection while the server keeps
# it, spoken by the SDK's own HTTP/1.1 client), and the client CPU each
# request costs, against references on the same local server in the same
# run:
#   - libcurl in-process with ONE easy handle reused for every request: a
#     kept-alive connection and CURLAUTH_DIGEST, so libcurl meets the
#     challenge once and re-uses the nonce. The fair reference: the same
#     requests, the same round trips; its ratio is the last line.
#   - libcurl with a fresh handle per request asking for a close, answering
#     every Digest challenge anew (what a `curl --digest` loop does); shown
#     for scale only.
#   - the floor: a bare socket client sending the SDK's Digest line over one
#     kept connection with one write per request and reading only the status
#     and Content-Length: the most any client gets from this server one
#     request at a time, since the server's own work per request bounds it.
#     Shown for scale, with its ratio to the kept handle.
#   - the app's own ZEZE client (ZQZezeApi's device exchange, the challenge
#     kept on the device record, carried by the SDK's client): exchanges per
#     second and CPU each, with its ratios to the SDK's and to libcurl's.
# Rounds are interleaved: sdk, floor, app, libcurl kept, libcurl fresh, then
# again, every second round the other way round (fresh, kept, app, floor,
# sdk), so that neither the SDK's client nor the app's always runs first or
# right after a reference; each round prints the SDK's and the app's rates
# against the floor run beside them, and the median of those pairs comes
# last.
#
#   bench/run_zeze_digest.sh [-n COUNT] [-r ROUNDS] [-s apache|sim] [-k] [-c CPUS]
#
# -c pins the server and every client (taskset -c): "12-14" puts them all on
# those cores, "12/13" the server on the first list and the clients on the
# second. On a machine shared with builds the scheduler otherwise moves both
# sides between busy cores, and a round's ratio moves with it; every client
# runs under the same pinning, so the ratios mean what they mean unpinned.
#
# Builds bench/zeze_digest_bench in release mode (in $BUILD_DIR, default
# build-bench; -k uses the programs already built there, for a tree shared
# with others that is built under its own lock; JOBS build jobs, default
# 3), starts the server on a free port of 127.0.0.1, runs COUNT requests
# (default 10000: 2000 last about 0.15 s, too short a loop for a ratio
# that holds from run to run) each way per round (default 5 rounds: on a
# machine shared with builds one round's ratio moves by a tenth or more,
# and the median of three is still one of them) and
# prints each side's median rate and client CPU per request (the client
# process's user and system time, all its threads) and the ratios. The
# last lines hold what the clients are judged by: the SDK's and the app's
# rates against the bare client's (the server's bound), each
# client's CPU per request against libcurl's, the app's rate against the
# kept libcurl handle, and last the SDK's rate against that handle.
# A failed request on any side fails the benchmark. apache2 with
# mod_auth_digest is the default server (a real Digest peer); the simulator
# (tools/zeze_sim.py) is the alternative.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
COUNT=10000
ROUNDS=5
SERVER=apache
BUILD=1
SERVER_PIN=()
CLIENT_PIN=()
while getopts "n:r:s:kc:" opt; do
  case "$opt" in
    n) COUNT="$OPTARG" ;;
    r) ROUNDS="$OPTARG" ;;
    s) SERVER="$OPTARG" ;;
    k) BUILD=0 ;;
    c)
      if [[ "$OPTARG" == */* ]]; then
        SERVER_PIN=(taskset -c "${OPTARG%%/*}")
        CLIENT_PIN=(taskset -c "${OPTARG#*/}")
      else
        SERVER_PIN=(taskset -c "$OPTARG")
        CLIENT_PIN=(taskset -c "$OPTARG")
      fi
      ;;
    *) echo "usage: $0 [-n COUNT] [-r ROUNDS] [-s apache|sim] [-k] [-c CPUS]" >&2; exit 2 ;;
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

if [ "$BUILD" = 1 ]; then
  echo "== building zeze_digest_bench (release)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVEX_BENCH=ON -DTALVEX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j "${JOBS:-3}" --target zeze_digest_bench zeze_app_client_bench
fi
BENCH="$BUILD_DIR/bench/zeze_digest_bench"
APP_BENCH="$BUILD_DIR/bench/zeze_app_client_bench"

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
    # Connections stay open between requests, as a device's web server
    # keeps them: the SDK and the kept libcurl handle send all their
    # requests over one; the fresh-handle reference asks for a close on every
    # exchange, as a `curl --digest` loop does.
    echo "KeepAlive On"
    echo "MaxKeepAliveRequests 0"
    echo "KeepAliveTimeout 5"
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
  "${SERVER_PIN[@]}" /usr/sbin/apache2 -X -f "$WORK/httpd.conf" &
  SERVER_PID=$!
  wait_port "$PORT" || { cat "$WORK/error.log" >&2; echo "apache2 did not start" >&2; exit 1; }
}

start_sim() {
  local routes
  routes="{\"routes\":{\"GET $URLPATH\":{\"json\":$ENVELOPE}}}"
  printf '%s' "$routes" >"$WORK/sim.json"
  coproc SIM { exec "${SERVER_PIN[@]}" /usr/bin/python3 "$ROOT/tools/zeze_sim.py" --port 0 --config "$WORK/sim.json"; }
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
APP_ARGS=(--port "$PORT" --path "$URLPATH" --user "$USER_NAME" --password "$PASSWORD"
          --count "$COUNT")

echo "== $COUNT requests each way per round, $ROUNDS rounds, on 127.0.0.1:$PORT${SERVER_PIN[*]:+ (server: ${SERVER_PIN[*]}, clients: ${CLIENT_PIN[*]})}"

rps() { sed -n 's/.* rps=\([0-9.]*\).*/\1/p' <<<"$1"; }
cpu() { sed -n 's/.* cpu_us=\([0-9.]*\).*/\1/p' <<<"$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# run NAME MODE: one client's phase; prints its line with the challenges the
# server sent during it and leaves the line in LINE.
run() {
  local before after
  before=$(count_401)
  # Each client's log is kept apart.
  if [ "$2" = app ]; then
    # The app's client logs every exchange; its log is kept apart.
    "${CLIENT_PIN[@]}" "$APP_BENCH" "${APP_ARGS[@]}" >"$WORK/$1.out" 2>&1 ||
      { tail -20 "$WORK/$1.out" >&2; echo "$1 run failed" >&2; exit 1; }
  else
    "${CLIENT_PIN[@]}" "$BENCH" "${ARGS[@]}" --mode "$2" >"$WORK/$1.out" 2>&1 ||
      { tail -20 "$WORK/$1.out" >&2; echo "$1 run failed" >&2; exit 1; }
  fi
  LINE="$(grep -E '^(sdk_cached_nonce|libcurl_kept_digest|libcurl_fresh_digest|bare_socket_floor|app_zeze_client) ' "$WORK/$1.out")"
  after=$(count_401)
  echo "  $LINE  (challenges: $((after - before)))"
}
SDK_R=""; LIB_R=""; FRESH_R=""; FLOOR_R=""; APP_R=""
SDK_C=""; LIB_C=""; FLOOR_C=""; APP_C=""
SDK_B=""; APP_B=""
for round in $(seq 1 "$ROUNDS"); do
  echo "== round $round"
  # The bare client runs between the two clients measured against it, so
  # that a change of the machine's load between phases touches each pair
  # as little as it can.
  phases=(sdk floor app libcurl fresh)
  if [ $((round % 2)) -eq 0 ]; then phases=(fresh libcurl app floor sdk); fi
  for phase in "${phases[@]}"; do
    case "$phase" in
      sdk) run sdk sdk; SDK_R+="$(rps "$LINE") "; SDK_C+="$(cpu "$LINE") "; s_r="$(rps "$LINE")" ;;
      floor) run floor floor; FLOOR_R+="$(rps "$LINE") "; FLOOR_C+="$(cpu "$LINE") "; b_r="$(rps "$LINE")" ;;
      app) run app app; APP_R+="$(rps "$LINE") "; APP_C+="$(cpu "$LINE") "; a_r="$(rps "$LINE")" ;;
      libcurl) run libcurl libcurl; LIB_R+="$(rps "$LINE") "; LIB_C+="$(cpu "$LINE") " ;;
      fresh) run fresh fresh; FRESH_R+="$(rps "$LINE") " ;;
    esac
  done
  SDK_B+="$(awk -v s="$s_r" -v b="$b_r" 'BEGIN { printf "%.3f", s / b }') "
  APP_B+="$(awk -v a="$a_r" -v b="$b_r" 'BEGIN { printf "%.3f", a / b }') "
  echo "  round $round against the bare client: sdk $(awk -v s="$s_r" -v b="$b_r" 'BEGIN { printf "%.2f", s / b }'), app $(awk -v a="$a_r" -v b="$b_r" 'BEGIN { printf "%.2f", a / b }') (load $(cut -d' ' -f1 /proc/loadavg))"
done
med() { tr ' ' '\n' <<<"$1" | grep . | median; }
s_m="$(med "$SDK_R")"; l_m="$(med "$LIB_R")"; f_m="$(med "$FRESH_R")"
b_m="$(med "$FLOOR_R")"; a_m="$(med "$APP_R")"
s_c="$(med "$SDK_C")"; l_c="$(med "$LIB_C")"; b_c="$(med "$FLOOR_C")"; a_c="$(med "$APP_C")"
echo "== medians of $ROUNDS rounds: sdk (cached nonce, kept connection) rps=$s_m cpu_us=$s_c | libcurl one handle (Digest nonce re-used, kept connection) rps=$l_m cpu_us=$l_c | libcurl fresh handle (challenge each request) rps=$f_m | bare socket client rps=$b_m cpu_us=$b_c | app's ZEZE client rps=$a_m cpu_us=$a_c"
awk -v s="$s_m" -v f="$f_m" 'BEGIN { printf "ratio sdk/libcurl_fresh_handle=%.2f (scale only)\n", s / f }'
awk -v b="$b_m" -v l="$l_m" 'BEGIN { printf "ratio bare_client/libcurl_kept_handle=%.2f (the server'"'"'s bound)\n", b / l }'
awk -v a="$a_m" -v s="$s_m" -v l="$l_m" 'BEGIN { printf "ratio app/sdk=%.2f app/libcurl_kept_handle=%.2f\n", a / s, a / l }'
awk -v s="$s_c" -v a="$a_c" -v b="$b_c" -v l="$l_c" 'BEGIN { printf "cpu per request against libcurl'"'"'s: sdk=%.2f app=%.2f bare_client=%.2f\n", s / l, a / l, b / l }'
awk -v s="$s_m" -v b="$b_m" 'BEGIN { printf "ratio sdk/bare_client=%.2f\n", s / b }'
awk -v a="$a_m" -v b="$b_m" 'BEGIN { printf "ratio app/bare_client=%.2f\n", a / b }'
# The spread of the rounds' ratios beside their median: what one round
# may say on this machine now.
span() { tr ' ' '\n' <<<"$1" | grep . | sort -g | sed -n '1p;$p' | paste -sd- -; }
echo "median of the rounds' own ratios to the bare client: sdk $(med "$SDK_B") [$(span "$SDK_B")] app $(med "$APP_B") [$(span "$APP_B")]"
awk -v s="$s_m" -v l="$l_m" 'BEGIN { printf "ratio sdk/libcurl_kept_handle=%.2f\n", s / l }'
