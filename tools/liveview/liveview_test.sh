#!/usr/bin/env bash
# End-to-end check of the live-view program against the simulated device and
# a GStreamer RTSP camera: a good run reports the frame rate for every second
# it plays and leaves a picture of the stream's size and an MP4 as long as
# asked for, every picture of it played; a wrong password and a stopped
# camera end with a non-zero exit and a message naming the SDK's code. A
# sanitizer report in any run's log fails the check.
#
#   liveview_test.sh PATH/TO/liveview
set -uo pipefail
LIVEVIEW="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d /tmp/liveview_test_XXXXXX)"
source "$HERE/sim_camera.sh"
trap 'sim_camera_stop; rm -rf "$WORK"' EXIT

failures=0
check() {  # check NAME CONDITION-EXIT-STATUS [details...]
  local name="$1" status="$2"
  shift 2
  if [ "$status" -eq 0 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name $*"
    failures=$((failures + 1))
  fi
}

# run NAME [liveview args...]: output in $WORK/NAME.{out,err,log}, exit in RC.
run() {
  local name="$1"
  shift
  "$LIVEVIEW" --port "$SIM_PORT" --log "$WORK/$name.log" "$@" \
    >"$WORK/$name.out" 2>"$WORK/$name.err"
  RC=$?
  if grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" \
      "$WORK/$name.log" "$WORK/$name.err"; then
    check "$name: no sanitizer report" 1
    grep -A30 "ERROR: \|runtime error:" "$WORK/$name.log" "$WORK/$name.err" | head -60
  fi
}

show() {
  echo "--- $1 stdout"; cat "$WORK/$1.out"
  echo "--- $1 stderr"; cat "$WORK/$1.err"
  echo "--- $1 log (tail)"; tail -40 "$WORK/$1.log"
}

sim_camera_start "$WORK/peers" || exit 1
export TALVEX_PASSWORD="$SIM_PASSWORD"

# A good run.
run good --seconds 5 --record-seconds 4 --picture "$WORK/first.ppm" --mp4 "$WORK/rec.mp4" \
  127.0.0.1 "$SIM_USER" 1
check "good run exits 0" "$RC" "(exit $RC)"
[ "$RC" -eq 0 ] || show good
grep -q "^first picture after [0-9]* ms (320x240)" "$WORK/good.out"
check "time to first picture printed" $?
# One line a second, the last at the end of the 5 s asked for.
marks="$(grep -o '^ *[0-9.]* s .*fps' "$WORK/good.out" | awk '{printf "%s ", $1}')"
[ "$marks" = "1.0 2.0 3.0 4.0 5.0 " ]
check "frames per second printed for each of the 5 s" $? "(at: $marks)"
# The camera cuts every picture into slices: the view runs at the camera's
# frame rate, not a multiple of it (the first second holds the start-up).
rates="$(grep -o '[0-9.]* fps' "$WORK/good.out" | tail -n +2 | cut -d' ' -f1 | tr '\n' ' ')"
/usr/bin/python3 -c '
import sys
r = [float(x) for x in sys.argv[2].split()]
fps = float(sys.argv[1])
sys.exit(0 if r and max(r) <= fps * 1.3 and sum(r) / len(r) >= fps * 0.6 else 1)' \
  "$SIM_STREAM_FPS" "$rates"
check "pictures at the camera's $SIM_STREAM_FPS fps though each is 4 slices" $? "(fps: $rates)"
grep -q "^  channel 1  Test pattern camera" "$WORK/good.out"
check "channel listed" $?
size="$(ffprobe -v error -show_entries stream=width,height -of csv=p=0 "$WORK/first.ppm" 2>&1)"
[ "$size" = "320,240" ]
check "picture file is a 320x240 image" $? "(ffprobe: $size)"
codecs="$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$WORK/rec.mp4" 2>&1)"
echo "$codecs" | grep -qx h264
check "MP4 accepted by ffprobe with H.264 video" $? "(ffprobe: $codecs)"
# The recording holds what was asked for, to within a frame interval, and
# every picture in it is played: none is marked to be skipped.
duration="$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$WORK/rec.mp4" 2>&1)"
/usr/bin/python3 -c 'import sys; sys.exit(0 if abs(float(sys.argv[1]) - 4) <= 1 / 15 + 0.002 else 1)' \
  "$duration" 2>/dev/null
check "MP4 lasts the 4 s asked for" $? "(duration: $duration)"
packets="$(ffprobe -v error -count_packets -select_streams v:0 \
  -show_entries stream=nb_read_packets -of csv=p=0 "$WORK/rec.mp4" 2>&1)"
skipped="$(ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 \
  "$WORK/rec.mp4" 2>&1 | grep -c D)"
[ "$skipped" -eq 0 ] && [ "$packets" -ge $((4 * SIM_STREAM_FPS)) ]
check "MP4 plays every picture it holds" $? "($packets pictures, $skipped marked to skip)"

# A wrong password: refused at the first request that carries it.
TALVEX_PASSWORD=not-the-password run wrong_password 127.0.0.1 "$SIM_USER" 1
[ "$RC" -ne 0 ] && grep -q "login to 127.0.0.1:$SIM_PORT failed (4 tries left before the account is locked): SDK code 11211 (login refused" \
  "$WORK/wrong_password.err"
check "wrong password: non-zero exit, the SDK's code and the tries left" $? "(exit $RC)"
[ "$RC" -ne 0 ] && [ "$RC" -lt 128 ]
check "wrong password: no crash" $? "(exit $RC)"

# The device's lock counter: every wrong password costs a try and the
# program says how many are left, none included; the last one locks the
# account, and then the right password is refused as well.
sim_lock() {  # sim_lock TRIES LOCK_SECONDS: the count starts again at TRIES
  curl -sf -X POST "http://127.0.0.1:$SIM_PORT/__sim/reset" >/dev/null
  curl -sf -X PUT --data-binary "{\"login\": {\"session\": 1001, \"fail_status\": 11211,
    \"remain_lock_times\": $1, \"remain_unlock_time\": 0, \"lock_seconds\": $2}}" \
    "http://127.0.0.1:$SIM_PORT/__sim/config" >/dev/null
}
lock_line() {  # lock_line NAME TEXT: the refusal of run NAME says TEXT
  [ "$RC" -ne 0 ] && [ "$RC" -lt 128 ] &&
    grep -q "login to 127.0.0.1:$SIM_PORT failed ($2): SDK code 11211 (" "$WORK/$1.err"
}
sim_lock 2 600
TALVEX_PASSWORD=not-the-password run lock_one_left 127.0.0.1 "$SIM_USER" 1
lock_line lock_one_left "1 try left before the account is locked"
check "lock counter: one try left said" $? "($(cat "$WORK/lock_one_left.err"))"
TALVEX_PASSWORD=not-the-password run lock_last 127.0.0.1 "$SIM_USER" 1
lock_line lock_last "the account is locked: [0-9]* s before it can log in again"
check "lock counter: the last try locks, and the program says so" $? \
  "($(cat "$WORK/lock_last.err"))"
run lock_right 127.0.0.1 "$SIM_USER" 1
lock_line lock_right "the account is locked: [0-9]* s before it can log in again"
check "lock counter: a locked account refuses the right password, said as locked" $? \
  "($(cat "$WORK/lock_right.err"))"
sim_lock 1 0
TALVEX_PASSWORD=not-the-password run lock_none_left 127.0.0.1 "$SIM_USER" 1
lock_line lock_none_left "0 tries left before the account is locked"
check "lock counter: no tries left said" $? "($(cat "$WORK/lock_none_left.err"))"
curl -sf -X POST "http://127.0.0.1:$SIM_PORT/__sim/reset" >/dev/null

# No password at all, and one on the command line.
env -u TALVEX_PASSWORD setsid "$LIVEVIEW" --port "$SIM_PORT" 127.0.0.1 admin 1 \
  </dev/null >"$WORK/nopw.out" 2>&1
[ $? -eq 2 ] && grep -q "TALVEX_PASSWORD" "$WORK/nopw.out"
check "no password: usage exit naming TALVEX_PASSWORD" $?
"$LIVEVIEW" --password x 127.0.0.1 admin 1 >"$WORK/cmdpw.out" 2>&1
[ $? -eq 2 ]
check "password on the command line refused" $?

# Nothing listening at the address.
run bad_address --port 1 127.0.0.1 "$SIM_USER" 1
[ "$RC" -ne 0 ] && [ "$RC" -lt 128 ] && grep -q "failed: SDK code" "$WORK/bad_address.err"
check "bad address: non-zero exit and the SDK's code" $? "(exit $RC)"

# The RTSP server refuses the stream credentials the device hands out.
stream_pin() {  # stream_pin PASSWORD [URL]: the device hands out PASSWORD (and URL,
               # else the camera's /h264) for the stream
  /usr/bin/python3 - "$RTSP_PORT" "$SIM_USER" "$1" "${2:-}" <<'PY' |
import json, sys
port, user, password, url = sys.argv[1:5]
url = url or "rtsp://127.0.0.1:%s/h264" % port
live = {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK",
                              "Data": {"URL": url,
                                       "LoginName": user, "PIN": password}}}}
streams = "GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/%d/LiveStreamURL"
print(json.dumps({"routes": {streams % 0: live, streams % 1: live}}))
PY
    curl -sf -X PUT --data-binary @- "http://127.0.0.1:$SIM_PORT/__sim/config" >/dev/null
}
stream_pin not-the-stream-password
run stream_auth --timeout 5 127.0.0.1 "$SIM_USER" 1
[ "$RC" -ne 0 ] && [ "$RC" -lt 128 ] &&
  grep -q "RTSP server did not accept the credentials: SDK code 11201" "$WORK/stream_auth.err"
check "stream credentials refused: named as such, with the SDK's code" $? "(exit $RC)"
[ "$RC" -ne 0 ] || show stream_auth
stream_pin "$SIM_STREAM_PASSWORD"

# An H.265 camera whose encoder was given no picture format: x265 then sends
# 4:4:4 12-bit pictures, which the decoder refuses. The start ends at once
# with the SDK's code for it, from one exception report, not after the wait
# for a first picture. Fed 8-bit 4:2:0, the same camera plays.
rm -f "$WORK/any.keep" && mkfifo "$WORK/any.keep" && exec {any_keep}<>"$WORK/any.keep"
/usr/bin/python3 "$HERE/../rtsp_server.py" --auth digest --user "$SIM_USER" \
  --password "$SIM_STREAM_PASSWORD" --format any <"$WORK/any.keep" >"$WORK/any.out" \
  2>"$WORK/any.err" &
any_pid=$!
any_port="$(_sim_wait_port "$WORK/any.out" "$any_pid")"
stream_pin "$SIM_STREAM_PASSWORD" "rtsp://127.0.0.1:$any_port/h265"
run undecodable --timeout 60 --picture "$WORK/undecodable.ppm" --mp4 "$WORK/undecodable.mp4" \
  127.0.0.1 "$SIM_USER" 1
[ "$RC" -ne 0 ] && [ "$RC" -lt 128 ] &&
  grep -q "the stream cannot be shown: the SDK reported exception 1545 for it (SDK code 1545 (the decoder cannot take the stream's pictures" \
    "$WORK/undecodable.err"
check "4:4:4 12-bit H.265: the start ends with the SDK's code and its exception" $? \
  "(exit $RC: $(cat "$WORK/undecodable.err"))"
[ "$(grep -c "Pictures not decodable, exception reported" "$WORK/undecodable.log")" -eq 1 ]
check "4:4:4 12-bit H.265: one exception report" $?
[ ! -e "$WORK/undecodable.ppm" ] && [ ! -e "$WORK/undecodable.mp4" ]
check "4:4:4 12-bit H.265: no picture and no recording left" $?
exec {any_keep}>&-
kill "$any_pid" 2>/dev/null
wait "$any_pid" 2>/dev/null
stream_pin "$SIM_STREAM_PASSWORD" "rtsp://127.0.0.1:$RTSP_PORT/h265"
run h265_420 --seconds 2 --record-seconds 1 --picture "$WORK/h265.ppm" --mp4 "$WORK/h265.mp4" \
  127.0.0.1 "$SIM_USER" 1
[ "$RC" -eq 0 ] && grep -q "^first picture after [0-9]* ms (320x240)" "$WORK/h265_420.out"
check "8-bit 4:2:0 H.265 from the same camera plays" $? "(exit $RC)"
[ "$RC" -eq 0 ] || show h265_420
stream_pin "$SIM_STREAM_PASSWORD"

# A camera whose encoders make B-frames, as x264's and x265's defaults do:
# the stream's time stamps go back and forth. The recording still lasts the
# 4 s asked for, every picture at the stream's rate, its decode times rising.
rm -f "$WORK/bf.keep" && mkfifo "$WORK/bf.keep" && exec {bf_keep}<>"$WORK/bf.keep"
/usr/bin/python3 "$HERE/../rtsp_server.py" --auth digest --user "$SIM_USER" \
  --password "$SIM_STREAM_PASSWORD" --bframes <"$WORK/bf.keep" >"$WORK/bf.out" \
  2>"$WORK/bf.err" &
bf_pid=$!
bf_port="$(_sim_wait_port "$WORK/bf.out" "$bf_pid")"
for codec in h264 h265; do
  stream_pin "$SIM_STREAM_PASSWORD" "rtsp://127.0.0.1:$bf_port/$codec"
  run "bframes_$codec" --seconds 5 --record-seconds 4 --picture "$WORK/bf_$codec.ppm" \
    --mp4 "$WORK/bf_$codec.mp4" 127.0.0.1 "$SIM_USER" 1
  [ "$RC" -eq 0 ] && grep -q "^recording written to" "$WORK/bframes_$codec.out"
  check "$codec with B-frames: the recording is written" $? "(exit $RC)"
  [ "$RC" -eq 0 ] || show "bframes_$codec"
  /usr/bin/python3 - "$WORK/bf_$codec.mp4" <<'PY'
import subprocess, sys
out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                      "packet=pts_time,dts_time", "-of", "csv=p=0", sys.argv[1]],
                     capture_output=True, text=True).stdout
rows = [tuple(float(v) for v in line.split(",")[:2]) for line in out.split() if "," in line]
dur = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                      "csv=p=0", sys.argv[1]], capture_output=True, text=True).stdout
dts = [d for _, d in rows]
rising = all(b > a for a, b in zip(dts, dts[1:]))
reordered = any(b[0] < a[0] for a, b in zip(rows, rows[1:]))
ok = rising and reordered and abs(float(dur) - 4) <= 2 / 15 + 0.05 and len(rows) >= 4 * 15 - 4
print(f"{len(rows)} pictures, {float(dur or 0):.3f} s, decode times rising: {rising}, "
      f"reordered: {reordered}")
sys.exit(0 if ok else 1)
PY
  check "$codec with B-frames: 4 s of pictures at 15 fps, decode times rising" $?
done
exec {bf_keep}>&-
kill "$bf_pid" 2>/dev/null
wait "$bf_pid" 2>/dev/null
stream_pin "$SIM_STREAM_PASSWORD"

# The camera stops while it is being watched.
(
  for _ in $(seq 300); do
    grep -q "^first picture after" "$WORK/stall.out" 2>/dev/null && break
    sleep 0.1
  done
  sleep 1
  sim_camera_stop_stream
) &
stopper=$!
run stall --seconds 60 --picture "$WORK/stall.ppm" --mp4 "$WORK/stall.mp4" \
  127.0.0.1 "$SIM_USER" 1
wait "$stopper"
# The SDK sees the server go and reports it; the program ends with that
# report and its code, not later at its own wait for a picture.
[ "$RC" -ne 0 ] && [ "$RC" -lt 128 ] &&
  grep -q "the stream stopped: the SDK reported exception 1539 for it (SDK code 1539 (the stream stopped" \
    "$WORK/stall.err"
check "stream dying midway: non-zero exit with the SDK's exception and code" $? \
  "(exit $RC: $(cat "$WORK/stall.err"))"
[ "$RC" -ne 0 ] || show stall

# The camera behind the device is stopped.
sim_camera_stop_stream
run stopped --timeout 5 127.0.0.1 "$SIM_USER" 1
[ "$RC" -ne 0 ] && [ "$RC" -lt 128 ] && grep -q "SDK code" "$WORK/stopped.err"
check "stopped camera: non-zero exit and the SDK's code" $? "(exit $RC)"
[ "$RC" -ne 0 ] || show stopped

# The same stream behind the simulated ONVIF device, logged in over ONVIF.
sim_camera_stop
sim_onvif_camera_start "$WORK/onvif_peers" || exit 1
TALVEX_PASSWORD="$SIM_PASSWORD" run onvif --onvif --seconds 3 --record-seconds 2 \
  --picture "$WORK/onvif.ppm" --mp4 "$WORK/onvif.mp4" 127.0.0.1 "$SIM_USER" 1
check "ONVIF login: good run exits 0" "$RC" "(exit $RC)"
[ "$RC" -eq 0 ] || show onvif
size="$(ffprobe -v error -show_entries stream=width,height -of csv=p=0 "$WORK/onvif.ppm" 2>&1)"
[ "$size" = "320,240" ]
check "ONVIF login: picture file is a 320x240 image" $? "(ffprobe: $size)"

echo "--- messages seen"
cat "$WORK/wrong_password.err" "$WORK/lock_one_left.err" "$WORK/lock_last.err" \
  "$WORK/lock_none_left.err" "$WORK/undecodable.err" "$WORK/bad_address.err" "$WORK/stream_auth.err" \
  "$WORK/stall.err" "$WORK/stopped.err"
# Every code printed comes with its hint.
! grep -h "SDK code" "$WORK"/*.err | grep -v "SDK code -\?[0-9]* (" >/dev/null
check "every SDK code printed has a hint" $?
[ "$failures" -eq 0 ]
