#!/bin/bash
# The npm `onvif` client (tools/npm, installed by scripts/install-deps.sh)
# against tools/onvif_sim.py --media2-only on 127.0.0.1: it must find no
# Media service, Media2 through the services list, the scenario's profiles
# and stream address, and its stream requests must name the Media2
# transports; then its event pull against the simulator's pull-point-only
# mode. Exit 77 (skipped) where node or the module is missing.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
modules="$here/npm/node_modules"
command -v node >/dev/null || { echo "node missing"; exit 77; }
[ -f "$modules/onvif/package.json" ] || { echo "npm onvif missing (scripts/install-deps.sh)"; exit 77; }

work="$(mktemp -d)"
sim=""
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$work"' EXIT
# The client signs several requests with one token; its addresses are taken
# as the device gives them, so the device names the host it listens on.
cat >"$work/config.json" <<'JSON'
{"nonce_replay": false, "report_host": "127.0.0.1",
 "stream_uri": "rtsp://127.0.0.1:8554/media2/main"}
JSON
# Starts the simulator with ARGS and sets `sim` and `port`; the run ends
# when it never says its port.
start_sim() {
  : >"$work/sim.out"
  /usr/bin/python3 "$here/onvif_sim.py" --port 0 "$@" >"$work/sim.out" 2>"$work/sim.err" &
  sim=$!
  port=""
  for _ in $(seq 100); do
    port="$(sed -n 's/^PORT //p' "$work/sim.out")"
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$work/sim.err"; echo "simulator ($*) did not start"; exit 1; }
}
start_sim --media2-only --config "$work/config.json"

out="$(NODE_PATH="$modules" timeout 60 node "$here/onvif_npm_media2.js" 127.0.0.1 "$port" \
  admin Sim-Pass-2024 2>&1)"
rc=$?
echo "$out"
status=0
[ "$rc" -eq 0 ] || { echo "client exit $rc"; status=1; }
for want in "media: no" "media2: yes" "capabilities media: no" "profiles: Profile_1 Profile_2" \
  "stream UDP: rtsp://127.0.0.1:8554/media2/main" "stream RTSP: rtsp://127.0.0.1:8554/media2/main"; do
  grep -qxF -- "$want" <<<"$out" || { echo "MISSING: $want"; status=1; }
done
# What the device received: Media2 stream requests, one per transport, and
# nothing at a Media address.
journal="$(/usr/bin/python3 - "$port" <<'PY'
import json, sys, urllib.request
log = json.load(urllib.request.urlopen("http://127.0.0.1:%s/__sim/log" % sys.argv[1]))
for e in log:
    if e["op"] == "Media2GetStreamUri":
        for word in ("RtspUnicast", "RTSP"):
            if "Protocol>%s</" % word in e["body"]:
                print("asked", word)
    if e["path"] == "/onvif/media_service":
        print("media request", e["op"])
PY
)"
echo "$journal"
for want in "asked RtspUnicast" "asked RTSP"; do
  grep -qxF -- "$want" <<<"$journal" || { echo "MISSING: $want"; status=1; }
done
if grep -q "^media request" <<<"$journal"; then
  echo "a Media request reached the device"
  status=1
fi

# The same client's events from a device that hands them out only at a pull
# point: the motion alarm raised on the device comes through its pull, and
# the client asked for no pushed subscription.
kill "$sim" 2>/dev/null
wait "$sim" 2>/dev/null
cat >"$work/pull.json" <<'JSON'
{"nonce_replay": false, "report_host": "127.0.0.1", "pull_only": true}
JSON
start_sim --config "$work/pull.json"
out="$(NODE_PATH="$modules" timeout 60 node "$here/onvif_npm_events.js" 127.0.0.1 "$port" \
  admin Sim-Pass-2024 2>&1)"
rc=$?
echo "$out"
[ "$rc" -eq 0 ] || { echo "events client exit $rc"; status=1; }
want="event: tns1:VideoSource/MotionAlarm State=true"
grep -qxF -- "$want" <<<"$out" || { echo "MISSING: $want"; status=1; }
ops="$(/usr/bin/python3 - "$port" <<'PY'
import json, sys, urllib.request
log = json.load(urllib.request.urlopen("http://127.0.0.1:%s/__sim/log" % sys.argv[1]))
print(" ".join(sorted({e["op"] for e in log if e["op"] in
                       ("Subscribe", "CreatePullPointSubscription", "PullMessages")})))
PY
)"
[ "$ops" = "CreatePullPointSubscription PullMessages" ] || { echo "event requests: $ops"; status=1; }
exit $status
