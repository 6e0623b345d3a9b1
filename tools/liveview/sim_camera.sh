# Sourced by scripts/run.sh and the live-view check: a camera on 127.0.0.1
# made of GStreamer's RTSP server (tools/rtsp_server.py, Digest-protected,
# every picture cut into 4 slices as real encoders do) behind the simulated
# ZEZE device (tools/zeze_sim.py), which hands out the server's H.264 mount as
# channel 1's live stream. The stream's password holds ':' and '@', as real
# ones do.
#
#   sim_camera_start WORKDIR     sets SIM_PORT, RTSP_PORT, SIM_USER, SIM_PASSWORD,
#                                SIM_STREAM_PASSWORD, and FRONT_PORT (empty
#                                without SIM_CHANNELS)
#   sim_onvif_camera_start WORKDIR  the same stream behind the simulated ONVIF
#                                device (tools/onvif_sim.py) instead, whose
#                                media profiles hand it out; sets SIM_PORT,
#                                RTSP_PORT, SIM_USER, SIM_PASSWORD (the
#                                stream's password: one account for both)
#   sim_camera_stop_stream       stops the RTSP server only (a dead camera)
#   sim_camera_start_stream      starts the stopped RTSP server again on
#                                $RTSP_PORT (the dead camera back)
#   sim_camera_restart_stream    stops the RTSP server and starts it again on
#                                $RTSP_PORT (a camera that reboots)
#   sim_camera_switch_off        the RTSP server and its front stopped (a
#                                camera of SIM_CHANNELS switched off)
#   sim_camera_switch_on         both started again on their ports
#   sim_camera_stop              stops everything it started
#
# SIM_CHANNEL_NAME, with SIM_CHANNELS, is channel 1's name as the device
# gives it (any text, direction controls included), "Demo camera 1" unset.
#
# SIM_CHANNELS, when set to N (1 to 32), makes sim_camera_start's device a
# camera of N channels of three streams each: the RTSP server also serves
# /live/<n>/<s> (tools/rtsp_server.py --channels N: stream 0 main 1280x720,
# 1 sub 640x360, 2 third 352x288, all 25 fps H.264 with PCMU, every channel
# a picture, a "CH <n>" label and a tone of its own), the device lists N
# channels with "StreamNum" 3 (streams 0-2) and hands out /live/<n>/<s> as
# channel n's stream s; SIM_STREAM_FPS is then 25. The addresses it hands
# out are those of a front before the RTSP server that also answers
# FASTPLAY, as a newer camera does (tools/rtsp_fastplay_front.py, on
# FRONT_PORT, taking the stream's account and the device's own for it;
# every other request goes on to the server as it came); RTSP_PORT stays
# the server's. Unset, the device has the one channel whose streams 0 and 1
# are /h264 (320x240, 15 fps), as the live-view program's demo and its tests
# expect, and no front. The RTSP server's stdout,
# $WORKDIR/rtsp.out, has a "SESSION OPEN|CLOSE <mount> <client>" line per
# session; the front's, $WORKDIR/front.out, a "RELAY <client> <address>"
# line per connection, the address the server's lines name for it.
# SIM_PTZ_CHANNEL, when set to a channel's number with SIM_CHANNELS, makes
# that channel a PTZ dome: its listings say "PtzSupport" 1, the simulator's
# PTZ routes (moves, presets, a preset made by a PUT of its number, going
# to one) answer it as a recorder does, and the recorder's one alarm
# output, "Siren" (off), is on that channel. The other channels stay fixed
# cameras.
#
# The caller should `trap sim_camera_stop EXIT`. SIM_STREAM_ARGS, when set,
# goes to the RTSP server as further options (say "--size 1920x1080 --fps 25
# --shared" for a benchmark's many 1080p viewers). SIM_ONVIF_ARGS, when set,
# goes to the ONVIF simulator likewise (say "--media2-only").

SIM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SIM_USER=admin
SIM_PASSWORD=admin123
SIM_STREAM_PASSWORD='pa:ss@w0rd'
SIM_STREAM_FPS=15
SIM_PORT=""
RTSP_PORT=""
FRONT_PORT=""
_SIM_PID=""
_RTSP_PID=""
_RTSP_KEEP_FD=""
_FRONT_PID=""
_FRONT_KEEP_FD=""
_SIM_WORK=""

# Waits up to 20 s for "PORT <n>" in FILE; echoes n.
_sim_wait_port() {
  local file="$1" pid="$2" line
  for _ in $(seq 200); do
    line="$(grep -m1 '^PORT ' "$file" 2>/dev/null || true)"
    if [ -n "$line" ]; then echo "${line#PORT }"; return 0; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "sim_camera: $(basename "$file" .out) did not start:" >&2
  cat "$file" >&2 || true
  return 1
}

# Starts the ZEZE camera's RTSP server in WORKDIR on PORT (0: a free one);
# sets RTSP_PORT.
_sim_rtsp_start() {
  local work="$1" port="$2"
  # The RTSP server serves until its stdin closes: keep a pipe open to it so
  # that it also goes away if this shell dies without its trap.
  rm -f "$work/rtsp.keep"
  mkfifo "$work/rtsp.keep"
  exec {_RTSP_KEEP_FD}<>"$work/rtsp.keep"
  local channels=()
  [ -z "${SIM_CHANNELS:-}" ] || channels=(--channels "$SIM_CHANNELS")
  /usr/bin/python3 "$SIM_ROOT/tools/rtsp_server.py" --auth digest --user "$SIM_USER" \
    --password "$SIM_STREAM_PASSWORD" --slices 4 --port "$port" "${channels[@]}" \
    ${SIM_STREAM_ARGS:-} <"$work/rtsp.keep" >"$work/rtsp.out" 2>"$work/rtsp.err" &
  _RTSP_PID=$!
  RTSP_PORT="$(_sim_wait_port "$work/rtsp.out" "$_RTSP_PID")" || { cat "$work/rtsp.err" >&2; return 1; }
}

# Starts the FASTPLAY front of the RTSP server on $RTSP_PORT; sets
# FRONT_PORT. Like the server, it serves until its stdin closes.
_sim_front_start() {
  local work="$1" port="${2:-0}"
  rm -f "$work/front.keep"
  mkfifo "$work/front.keep"
  exec {_FRONT_KEEP_FD}<>"$work/front.keep"
  /usr/bin/python3 "$SIM_ROOT/tools/rtsp_fastplay_front.py" --port "$port" --upstream-port "$RTSP_PORT" \
    --user "$SIM_USER" --password "$SIM_STREAM_PASSWORD" --login-user "$SIM_USER" \
    --login-password "$SIM_PASSWORD" <"$work/front.keep" >"$work/front.out" \
    2>"$work/front.err" &
  _FRONT_PID=$!
  FRONT_PORT="$(_sim_wait_port "$work/front.out" "$_FRONT_PID")" || { cat "$work/front.err" >&2; return 1; }
}

sim_camera_start() {
  local work="$1"
  mkdir -p "$work"
  _SIM_WORK="$work"
  FRONT_PORT=""
  _sim_rtsp_start "$work" 0 || return 1
  if [ -n "${SIM_CHANNELS:-}" ]; then _sim_front_start "$work" || return 1; fi

  # The device hands out the stream credentials in their plain form, in
  # clear.
  [ -z "${SIM_CHANNELS:-}" ] || SIM_STREAM_FPS=25
  /usr/bin/python3 - "${FRONT_PORT:-$RTSP_PORT}" "$SIM_USER" "$SIM_STREAM_PASSWORD" \
    "${SIM_CHANNELS:-}" "${SIM_PTZ_CHANNEL:-0}" >"$work/sim.json" <<'PY'
import json, os, sys
port, user, password, channels = sys.argv[1:5]
ptz = int(sys.argv[5] or 0)
def ok(data):
    return {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK",
                                  "Data": data}}}
details = "GET /ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=0"
if not channels:
    live = ok({"URL": "rtsp://127.0.0.1:%s/h264" % port, "LoginName": user, "PIN": password})
    streams = "GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/%d/LiveStreamURL"
    print(json.dumps({
        "live_rsa": "refuse",
        "stream_base": "rtsp://127.0.0.1:%s" % port,
        "routes": {
            streams % 0: live,
            streams % 1: live,
            details: ok({"Total": 1, "Num": 1, "VideoDetailInfos": [
                {"ID": 1, "Name": "Test pattern camera", "Status": 1, "StreamNum": 2}]}),
        }}))
    sys.exit(0)
# The device's own live address, <stream_base>/live/<channel>/<stream>, is
# the RTSP server's mount of that channel and stream, through the front.
n = int(channels)
names = {c: "Demo camera %d" % c for c in range(1, n + 1)}
if os.environ.get("SIM_CHANNEL_NAME"):
    names[1] = os.environ["SIM_CHANNEL_NAME"]
sizes = [(1280, 720), (640, 360), (352, 288)]
video = [{"ID": c, "Name": names[c], "Status": 1, "PtzSupport": int(c == ptz),
          "StreamNum": 3,
          "StreamInfoList": [{"StreamIndex": s, "EncodeFormat": 1} for s in range(3)]}
         for c in range(1, n + 1)]
# The channel details the SDK's channel query reads ("StreamNums", there).
listed = [{"ID": c, "Name": names[c], "Status": 1, "ChannelType": 0,
           "AllowDistribution": 1, "PtzSupport": int(c == ptz), "StreamNums": 3,
           "DeviceType": 0}
          for c in range(1, n + 1)]
encodings = {"Num": 3, "VideoStreamInfos": [
    {"ID": s + 1, "MainStreamType": s, "Enabled": 1,
     "VideoEncodeInfo": {"EncodeFormat": 1, "Resolution": {"Width": w, "Height": h},
                         "BitRate": 2048, "BitRateType": 0, "FrameRate": 25, "GOPType": 0,
                         "IFrameInterval": 25, "ImageQuality": 3, "SmoothLevel": 1,
                         "SVCMode": 0, "SmartEncodeMode": 0}}
    for s, (w, h) in enumerate(sizes)]}
states = {
    "system": {"channels": listed},
    "system_devices": {"channels": {str(v["ID"]): v for v in video}},
    "media_config": {"default_streams": encodings},
}
if ptz:
    # A recorder names a preset by a PUT of its number, new or not.
    states["ptz"] = {"put_creates": True}
    # The dome's siren: a recorder's output IDs are channel x 100 + index.
    states["io"] = {"outputs": [{
        "ID": ptz * 100 + 1, "Name": "Siren", "Status": 1,
        "VMSCommon": {"DevID": 1, "OrgID": 1, "ChlIndex": 1, "Permission": 15},
        "RunMode": 1, "Duration": 10000, "RelayMode": 1}]}
print(json.dumps({
    "live_rsa": "refuse",
    "stream_base": "rtsp://127.0.0.1:%s" % port,
    "live_user": user,
    "live_pin": password,
    "routes": {details: ok({"Total": n, "Num": n, "VideoDetailInfos": video})},
    "family_state": states}))
PY
  /usr/bin/python3 "$SIM_ROOT/tools/zeze_sim.py" --port 0 --config "$work/sim.json" \
    >"$work/sim.out" 2>"$work/sim.err" &
  _SIM_PID=$!
  SIM_PORT="$(_sim_wait_port "$work/sim.out" "$_SIM_PID")" || { cat "$work/sim.err" >&2; return 1; }
  # Talk: every channel's talk address is the replay server's /talk
  # (TALK_PORT), whose back channel is written to $WORKDIR/talk.wav.
  rm -f "$work/talk.keep" && mkfifo "$work/talk.keep" && exec {_TALK_KEEP_FD}<>"$work/talk.keep"
  /usr/bin/python3 "$SIM_ROOT/tools/rtsp_replay_server.py" --user "$SIM_USER" --password \
    "$SIM_PASSWORD" --record "$work/talk.wav" <"$work/talk.keep" >"$work/talk.out" 2>"$work/talk.err" &
  _TALK_PID=$!
  TALK_PORT="$(_sim_wait_port "$work/talk.out" "$_TALK_PID")" || { cat "$work/talk.err" >&2; return 1; }
  /usr/bin/python3 -c 'import json, sys
talk = {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK",
        "Data": {"URL": "rtsp://127.0.0.1:%s/talk" % sys.argv[1]}}}}
print(json.dumps({"routes": {"GET /ZEZE/V1.0/Channels/%d/Media/Talk" % c: talk
                             for c in range(int(sys.argv[2] or 1) + 1)}}))' "$TALK_PORT" "${SIM_CHANNELS:-}" |
    curl -sf -X PUT --data-binary @- "http://127.0.0.1:$SIM_PORT/__sim/config" >/dev/null
}

# An ONVIF login plays the stream with the login's own credentials, so the
# device's account is the stream's, as on an ONVIF camera where one user
# serves both: the same stream, with the same password, as the ZEZE camera.
sim_onvif_camera_start() {
  local work="$1"
  SIM_PASSWORD="$SIM_STREAM_PASSWORD"
  mkdir -p "$work"
  rm -f "$work/rtsp.keep"
  mkfifo "$work/rtsp.keep"
  exec {_RTSP_KEEP_FD}<>"$work/rtsp.keep"
  /usr/bin/python3 "$SIM_ROOT/tools/rtsp_server.py" --auth digest --user "$SIM_USER" \
    --password "$SIM_STREAM_PASSWORD" --slices 4 <"$work/rtsp.keep" >"$work/rtsp.out" \
    2>"$work/rtsp.err" &
  _RTSP_PID=$!
  RTSP_PORT="$(_sim_wait_port "$work/rtsp.out" "$_RTSP_PID")" || { cat "$work/rtsp.err" >&2; return 1; }
  /usr/bin/python3 -c 'import json, sys
print(json.dumps({"stream_uri": "rtsp://127.0.0.1:%s/h264" % sys.argv[1],
                  "user": sys.argv[2], "password": sys.argv[3]}))' \
    "$RTSP_PORT" "$SIM_USER" "$SIM_STREAM_PASSWORD" >"$work/onvif.json"
  local extra=()
  read -r -a extra <<<"${SIM_ONVIF_ARGS:-}"
  /usr/bin/python3 "$SIM_ROOT/tools/onvif_sim.py" --port 0 --config "$work/onvif.json" \
    "${extra[@]}" >"$work/sim.out" 2>"$work/sim.err" &
  _SIM_PID=$!
  SIM_PORT="$(_sim_wait_port "$work/sim.out" "$_SIM_PID")" || { cat "$work/sim.err" >&2; return 1; }
}

sim_camera_stop_stream() {
  if [ -n "$_RTSP_PID" ]; then
    kill "$_RTSP_PID" 2>/dev/null || true
    wait "$_RTSP_PID" 2>/dev/null || true
    _RTSP_PID=""
  fi
  if [ -n "$_RTSP_KEEP_FD" ]; then
    exec {_RTSP_KEEP_FD}>&-
    _RTSP_KEEP_FD=""
  fi
}

sim_camera_start_stream() {
  local port="$RTSP_PORT"
  _sim_rtsp_start "$_SIM_WORK" "$port" || return 1
  [ "$RTSP_PORT" = "$port" ] || { echo "sim_camera: the RTSP server came back on $RTSP_PORT, not $port" >&2; return 1; }
}

sim_camera_restart_stream() {
  sim_camera_stop_stream
  sim_camera_start_stream
}

_sim_front_stop() {
  if [ -n "$_FRONT_PID" ]; then
    kill "$_FRONT_PID" 2>/dev/null || true
    wait "$_FRONT_PID" 2>/dev/null || true
    _FRONT_PID=""
  fi
  if [ -n "$_FRONT_KEEP_FD" ]; then
    exec {_FRONT_KEEP_FD}>&-
    _FRONT_KEEP_FD=""
  fi
}

# A camera of several channels switched off: its RTSP server and the front
# before it both gone, so that nothing answers on either port.
sim_camera_switch_off() {
  sim_camera_stop_stream
  _sim_front_stop
}

# And on again, each on the port it had.
sim_camera_switch_on() {
  sim_camera_start_stream || return 1
  [ -z "$FRONT_PORT" ] && return 0
  local port="$FRONT_PORT"
  _sim_front_start "$_SIM_WORK" "$port" || return 1
  [ "$FRONT_PORT" = "$port" ] || { echo "sim_camera: the front came back on $FRONT_PORT, not $port" >&2; return 1; }
}

sim_camera_stop() {
  sim_camera_stop_stream
  if [ -n "${_TALK_PID:-}" ]; then
    kill "$_TALK_PID" 2>/dev/null || true
    wait "$_TALK_PID" 2>/dev/null || true
    _TALK_PID=""
  fi
  if [ -n "${_TALK_KEEP_FD:-}" ]; then exec {_TALK_KEEP_FD}>&-; _TALK_KEEP_FD=""; fi
  _sim_front_stop
  if [ -n "$_SIM_PID" ]; then
    kill "$_SIM_PID" 2>/dev/null || true
    wait "$_SIM_PID" 2>/dev/null || true
    _SIM_PID=""
  fi
}

# sim_camera_start_on CPUS DIR: sim_camera_start with the camera (its
# encoder) on the cores CPUS, or where the script runs when CPUS is empty;
# the script itself stays on its own cores.
sim_camera_start_on() {
  local cpus="$1" own
  if [ -n "$cpus" ]; then
    own="$(taskset -pc $$ | sed 's/.*: //')"
    taskset -pc "$cpus" $$ >/dev/null
  fi
  sim_camera_start "$2"
  [ -z "$cpus" ] || taskset -pc "$own" $$ >/dev/null
}
