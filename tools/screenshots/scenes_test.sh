#!/usr/bin/env bash
# The scenes of the app as the program starts it on the simulated recorder
# of scripts/run.sh (tools/liveview/sim_app_camera.sh): live view with its
# channels playing, turned, on one pane, a snapshot taken, a channel's
# recording playing, the side menu, the devices manager and the files
# manager, each drawn into a PNG that is not blank, beside an Xvfb of its
# own. `$2`, when given, keeps the pictures in that folder.
set -euo pipefail
tool="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
out="${2:-$work/scenes}"
# shellcheck source=../liveview/sim_app_camera.sh
source "$here/../liveview/sim_app_camera.sh"
replay_pid=""
trap 'sim_camera_stop; [ -z "$replay_pid" ] || kill "$replay_pid" 2> /dev/null; rm -rf "$work"' EXIT
sim_app_camera_start "$work/camera"
# Channel 1's recording of a minute, from 70 s ago, served by the replay
# server at the recorder's replay address of the channel whatever start is
# asked for; the recorder lists it and hands out the replay server's
# addresses, its live addresses staying its own.
/usr/bin/python3 "$here/../playback_fixture.py" make "$work/rec.mp4" --codec h264 --seconds 60 \
  > /dev/null
base=$(($(date +%s) - 70))
# It serves until its standard input closes: this script holds the pipe.
mkfifo "$work/replay.in"
/usr/bin/python3 "$here/../rtsp_replay_server.py" --user "$SIM_USER" --password "$SIM_PASSWORD" \
  --mount-pattern '/c1/b[0-9]+/e[0-9]+/.*?/replay' --file "$work/rec.mp4" --base "$base" \
  < "$work/replay.in" > "$work/replay.out" 2> "$work/replay.err" &
replay_pid=$!
exec 7> "$work/replay.in"
for _ in $(seq 300); do
  grep -q '^PORT ' "$work/replay.out" 2> /dev/null && break
  sleep 0.1
done
replay_port="$(sed -n 's/^PORT //p' "$work/replay.out" | head -1)"
[ -n "$replay_port" ] || { cat "$work/replay.err" >&2; exit 1; }
/usr/bin/python3 - "$SIM_PORT" "$SIM_CHANNELS" "$replay_port" "$base" <<'PY'
import json, sys, urllib.request
port, channels, replay, base = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
url = "http://127.0.0.1:%s/__sim/config" % port
def put(body):
    request = urllib.request.Request(url, data=json.dumps(body).encode(), method="PUT")
    return json.load(urllib.request.urlopen(request, timeout=10))
settings = put({})  # an empty patch changes nothing and answers the settings
live = settings["stream_base"]
def ok(data):
    return {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK",
                                  "Data": data}}}
routes = {"GET /ZEZE/V1.0/Channels/%d/Media/Video/Streams/%d/LiveStreamURL" % (c, s):
          ok({"URL": "%s/live/%d/%d" % (live, c, s), "LoginName": settings.get("live_user", ""),
              "PIN": settings.get("live_pin", "")})
          for c in range(1, channels + 1) for s in range(3)}
put({"routes": routes, "stream_base": "rtsp://127.0.0.1:%s" % replay,
     "records": [{"FileName": "rec", "RecordType": 128, "Begin": base, "End": base + 60}]})
PY
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# Mesa's driver is unloaded before a leak report, so its allocations read
# as leaks with no frames; the X keyboard library trips strict string checks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:strict_string_checks=0"
export TALVEX_PASSWORD="$SIM_PASSWORD"
# The window at the phone's size, which a 1366x768 screen would shorten.
TALVEX_XVFB_SCREEN=1366x1024x24 "$here/../../testsupport/with_xvfb.sh" \
  "$tool" --scenes "$out" --add-device "127.0.0.1:$SIM_PORT" --user "$SIM_USER" \
  > "$work/scenes.out" 2> "$work/scenes.err" || {
  tail -40 "$work/scenes.err" >&2
  exit 1
}
for n in app.live.portrait app.live.landscape app.live.one-pane app.live.snapshot app.playback app.menu app.devices \
  app.files; do
  if [ ! -s "$out/$n.png" ]; then
    echo "scenes: $n.png missing" >&2
    tail -40 "$work/scenes.err" >&2
    exit 1
  fi
done
if ! grep -q '^app.playback: a recording plays$' "$work/scenes.out"; then
  echo "scenes: the recordings screen played no recording" >&2
  exit 1
fi
echo "scenes: $(grep -c '\.png$' "$work/scenes.out") scenes drawn"
