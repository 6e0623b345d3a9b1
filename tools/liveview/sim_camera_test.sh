#!/usr/bin/env bash
# Checks of the simulated camera sim_camera.sh starts, against the real
# peers: unset, SIM_CHANNELS leaves the one-channel camera the demo and its
# tests play as it was; SIM_CHANNELS=4 makes a camera whose device lists four
# channels of three streams and hands out each one's own mount, which ffprobe
# plays over Digest at its size and rate with PCMU audio, each channel with a
# picture and a tone of its own; the RTSP server says when sessions open and
# close; and our SDK (the live-view program) sees the four channels and plays
# channel 2's sub stream. The addresses handed out are the FASTPLAY front's:
# ffprobe reads a stream through it as from the server, it answers FASTPLAY
# for the stream's account (and refuses a wrong password), and our SDK plays
# channel 2's sub stream through it with FASTPLAY, under the server's session
# lines, and records it from the play's start and from a later key frame.
#
#   sim_camera_test.sh PATH/TO/liveview
set -uo pipefail
LIVEVIEW="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d /tmp/sim_camera_test_XXXXXX)"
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

# device PATH: the "Data" of the device's answer to GET PATH.
device() {
  curl -sf --digest -u "$SIM_USER:$SIM_PASSWORD" "http://127.0.0.1:$SIM_PORT$1" |
    /usr/bin/python3 -c 'import json, sys
print(json.dumps(json.load(sys.stdin)["Response"]["Data"], sort_keys=True))'
}
DETAILS="/ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=0"
live_path() { echo "/ZEZE/V1.0/Channels/$1/Media/Video/Streams/$2/LiveStreamURL"; }
# The live-address reply that hands out MOUNT with the stream's credentials,
# at the front when there is one.
live_reply() {
  printf '{"LoginName": "admin", "PIN": "pa:ss@w0rd", "URL": "rtsp://127.0.0.1:%s%s"}' \
    "${FRONT_PORT:-$RTSP_PORT}" "$1"
}

# The RTSP address with the stream's credentials in it (percent-encoded), at
# the server or at PORT.
stream_url() {  # stream_url MOUNT [PASSWORD [PORT]]
  /usr/bin/python3 -c 'import sys, urllib.parse as u
q = lambda text: u.quote(text, safe="")
print("rtsp://%s:%s@127.0.0.1:%s%s" % (q(sys.argv[1]), q(sys.argv[2]), sys.argv[3], sys.argv[4]))' \
    "$SIM_USER" "${2:-$SIM_STREAM_PASSWORD}" "${3:-$RTSP_PORT}" "$1"
}

# probe URL: each stream's codec, size, rate and sample rate, on one line.
probe() {
  ffprobe -v error -rtsp_transport tcp \
    -show_entries stream=codec_name,width,height,r_frame_rate,sample_rate -of compact=p=0 \
    "$1" 2>&1 | sort | tr '\n' ' '
}

# wait_line PATTERN FILE: up to 10 s for a line matching PATTERN in FILE.
wait_line() {
  for _ in $(seq 100); do
    grep -q "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}

# --- Unset: the one-channel camera, as it was.
sim_camera_start "$WORK/one" || exit 1
got="$(device "$DETAILS")"
want='{"Num": 1, "Total": 1, "VideoDetailInfos": [{"ID": 1, "Name": "Test pattern camera",'
want+=' "Status": 1, "StreamNum": 2}]}'
[ "$got" = "$want" ]
check "unset: one channel of two streams" $? "($got)"
for s in 0 1; do
  got="$(device "$(live_path 1 $s)")"
  [ "$got" = "$(live_reply /h264)" ]
  check "unset: stream $s is /h264" $? "($got)"
done
[ "$SIM_STREAM_FPS" = 15 ] && ! ffprobe -v error "$(stream_url /live/1/0)" 2>/dev/null &&
  [ -z "$FRONT_PORT" ] && [ ! -e "$WORK/one/front.out" ]
check "unset: 15 fps, no channel mounts, no front" $?
sim_camera_stop

# --- Four channels.
SIM_CHANNELS=4 sim_camera_start "$WORK/four" || exit 1
device "$DETAILS" | /usr/bin/python3 -c '
import json, sys
chans = json.load(sys.stdin)["VideoDetailInfos"]
assert [c["ID"] for c in chans] == [1, 2, 3, 4], chans
for c in chans:
    assert c["StreamNum"] == 3 and [s["StreamIndex"] for s in c["StreamInfoList"]] == [0, 1, 2], c'
check "4 channels: listed with StreamNum 3, streams 0-2" $?
wrong=""
for n in 1 2 3 4; do
  for s in 0 1 2; do
    got="$(device "$(live_path $n $s)")"
    [ "$got" = "$(live_reply /live/$n/$s)" ] || wrong+=" $n/$s: $got"
  done
done
[ -z "$wrong" ]
check "4 channels: each channel's stream s is its mount /live/<n>/<s> at the front" $? "($wrong)"
[ "$SIM_STREAM_FPS" = 25 ]
check "4 channels: SIM_STREAM_FPS is 25" $?

# ffprobe plays channel 2's sub stream with the credentials handed out; a
# wrong password is refused.
probe="$(probe "$(stream_url /live/2/1)")"
want="codec_name=h264|width=640|height=360|r_frame_rate=25/1"
want+=" codec_name=pcm_mulaw|sample_rate=8000|r_frame_rate=0/0 "
[ "$probe" = "$want" ]
check "channel 2 sub: H.264 640x360 25 fps with PCMU over Digest" $? "($probe)"
ffprobe -v error -rtsp_transport tcp "$(stream_url /live/2/1 not-the-password)" \
  2>"$WORK/refused.err"
[ $? -ne 0 ] && grep -q 401 "$WORK/refused.err"
check "channel 2 sub: a wrong password is refused" $? "($(head -c 200 "$WORK/refused.err"))"

# One line when the session opens and one when it closes, by TEARDOWN and
# by the client dropping its connection.
out="$WORK/four/rtsp.out"
grep -q "^SESSION OPEN /live/2/1 127\.0\.0\.1:[0-9]*$" "$out" &&
  client="$(grep "^SESSION OPEN /live/2/1 " "$out" | head -1 | cut -d' ' -f4)" &&
  wait_line "^SESSION CLOSE /live/2/1 $client$" "$out"
check "session lines for an open and a TEARDOWN" $? "($(cat "$out" | tr '\n' '|'))"
ffmpeg -v quiet -rtsp_transport tcp -i "$(stream_url /live/3/2)" -f null - &
dropper=$!
wait_line "^SESSION OPEN /live/3/2 " "$out"
kill -9 "$dropper"
wait "$dropper" 2>/dev/null
wait_line "^SESSION CLOSE /live/3/2 " "$out"
check "session line for a client that drops its connection" $? "($(cat "$out" | tr '\n' '|'))"

# Channels 1 and 2 side by side: pictures far apart, neither uniform, and
# their tones of 500 and 600 Hz (counted by zero crossings over 2 s).
for n in 1 2; do
  ffmpeg -v error -rtsp_transport tcp -i "$(stream_url /live/$n/2)" \
    -map 0:v -vf "select=gte(n\,30)" -frames:v 1 -f rawvideo -pix_fmt gray "$WORK/pic$n.raw" \
    -map 0:a -ss 1 -t 2 -f s16le -ac 1 -ar 8000 "$WORK/tone$n.raw" 2>"$WORK/grab$n.err"
done
/usr/bin/python3 - "$WORK" <<'PY'
import array, statistics, sys
work = sys.argv[1]
pics = [open(f"{work}/pic{n}.raw", "rb").read() for n in (1, 2)]
assert all(len(p) == 352 * 288 for p in pics), [len(p) for p in pics]
spread = [statistics.pstdev(p) for p in pics]
apart = sum(abs(a - b) for a, b in zip(*pics)) / len(pics[0])
assert min(spread) > 20 and apart > 20, (spread, apart)
for n in (1, 2):
    tone = array.array("h", open(f"{work}/tone{n}.raw", "rb").read())
    crossings = sum(1 for a, b in zip(tone, tone[1:]) if (a < 0) != (b < 0))
    hz = crossings / 2 / (len(tone) / 8000)
    assert abs(hz - (400 + 100 * n)) < 15, (n, hz)
PY
check "channels 1 and 2: pictures and tones of their own" $? \
  "($(cat "$WORK"/grab*.err | head -c 300))"

# Our SDK sees four channels of three streams and plays channel 2's sub
# stream at its size.
TALVEX_PASSWORD="$SIM_PASSWORD" "$LIVEVIEW" --port "$SIM_PORT" --log "$WORK/liveview.log" \
  --seconds 2 --stream 1 127.0.0.1 "$SIM_USER" 2 >"$WORK/liveview.out" 2>"$WORK/liveview.err"
rc=$?
[ "$rc" -eq 0 ] && grep -qx "channels: 4" "$WORK/liveview.out" &&
  [ "$(grep -c "^  channel [1-4]  Demo camera [1-4] .* streams 3$" "$WORK/liveview.out")" -eq 4 ] &&
  grep -q "^first picture after [0-9]* ms (640x360)" "$WORK/liveview.out"
check "SDK: 4 channels of 3 streams, channel 2 sub plays at 640x360" $? \
  "(exit $rc: $(cat "$WORK/liveview.out" "$WORK/liveview.err" | head -20))"
! grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" \
  "$WORK/liveview.log" "$WORK/liveview.err"
check "SDK: no sanitizer report" $?

# --- The FASTPLAY front.
got="$(probe "$(stream_url /live/2/1 "" "$FRONT_PORT")")"
[ "$got" = "$want" ]
check "front: ffprobe reads channel 2 sub through it as from the server" $? "($got)"

# FASTPLAY with the stream's account: first the front's challenge, then 200
# with the request's CSeq, a Session and the SDP, then RTP on the
# interleaved channels the request named, video on channel 0; the
# same with a wrong password is refused.
/usr/bin/python3 - "$FRONT_PORT" "$SIM_USER" "$SIM_STREAM_PASSWORD" <<'PY'
import hashlib, re, socket, sys
port, user, password = sys.argv[1:4]
url = "rtsp://127.0.0.1:%s/live/2/1/videoaudio" % port
md5 = lambda text: hashlib.md5(text.encode()).hexdigest()

def fastplay(conn, cseq, challenge=None, password=None):
    auth = ""
    if challenge:
        realm, nonce = challenge
        ha1, ha2 = md5(f"{user}:{realm}:{password}"), md5("FASTPLAY:" + url)
        answer = md5(f"{ha1}:{nonce}:{ha2}")
        auth = (f'Authorization: Digest username="{user}", realm="{realm}", nonce="{nonce}", '
                f'uri="{url}", response="{answer}"\r\n')
    conn.sendall(f"FASTPLAY {url} RTSP/1.0\r\nCSeq: {cseq}\r\nTransport: RTP/AVP/TCP;unicast;"
                 f"interleaved_video=0-1;interleaved_audio=2-3\r\n{auth}\r\n".encode())
    head = b""
    while not head.endswith(b"\r\n\r\n"):
        head += conn.recv(1)
    head = head.decode()
    length = re.search(r"Content-Length: (\d+)", head)
    body = b""
    while length and len(body) < int(length.group(1)):
        body += conn.recv(int(length.group(1)) - len(body))
    return head, body.decode()

def challenged(head):
    m = re.search(r'WWW-Authenticate: Digest realm="([^"]*)", nonce="([^"]*)"', head)
    assert head.startswith("RTSP/1.0 401 ") and m, head
    return m.groups()

with socket.create_connection(("127.0.0.1", int(port)), timeout=10) as conn:
    head, _ = fastplay(conn, 3)
    head, sdp = fastplay(conn, 4, challenged(head), password)
    assert head.startswith("RTSP/1.0 200 ") and "\r\nCSeq: 4\r\n" in head, head
    assert re.search(r"\r\nSession: \S+", head) and "Content-Type: application/sdp" in head, head
    assert "m=video" in sdp and "H264/90000" in sdp and "PCMU/8000" in sdp, sdp
    # Interleaved frames follow; audio may come before the first video one.
    channels = set()
    while 0 not in channels and len(channels) < 8:
        frame = conn.recv(4, socket.MSG_WAITALL)
        assert len(frame) == 4 and frame[:1] == b"$", frame
        channels.add(frame[1])
        conn.recv(int.from_bytes(frame[2:4], "big"), socket.MSG_WAITALL)
    assert 0 in channels and channels <= {0, 1, 2, 3}, channels
with socket.create_connection(("127.0.0.1", int(port)), timeout=10) as conn:
    head, _ = fastplay(conn, 1)
    head, _ = fastplay(conn, 2, challenged(head), "not-the-password")
    challenged(head)
PY
check "front: FASTPLAY plays for the stream's account, a wrong password is refused" $?

# Our SDK plays channel 2's sub stream with FASTPLAY, under the device's own
# account; the server's session lines name the front's connection for it.
TALVEX_PASSWORD="$SIM_PASSWORD" "$LIVEVIEW" --port "$SIM_PORT" --log "$WORK/fast.log" \
  --picture "$WORK/fast.ppm" --mp4 "$WORK/fast.mp4" --seconds 2 --stream 1 --fastplay \
  127.0.0.1 "$SIM_USER" 2 >"$WORK/fast.out" 2>"$WORK/fast.err"
rc=$?
[ "$rc" -eq 0 ] && grep -q "^first picture after [0-9]* ms (640x360)" "$WORK/fast.out" &&
  grep -q "MsgFastplay OK" "$WORK/fast.log" && ! grep -q "FASTPLAY Failed" "$WORK/fast.log"
check "SDK: FASTPLAY through the front, channel 2 sub plays at 640x360" $? \
  "(exit $rc: $(cat "$WORK/fast.out" "$WORK/fast.err" | head -20))"
via="$(tail -1 "$WORK/four/front.out" | cut -d' ' -f3)"
grep -q "^SESSION OPEN /live/2/1 $via$" "$out" && wait_line "^SESSION CLOSE /live/2/1 $via$" "$out"
check "SDK: the server's session lines for the FASTPLAY session" $? \
  "($via: $(tail -4 "$out" | tr '\n' '|'))"
! grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" \
  "$WORK/fast.log" "$WORK/fast.err"
check "SDK: no sanitizer report with FASTPLAY" $?

# A recording started while the stream plays, as a person presses record
# while watching, begins at the camera's next key frame; the program counts
# the recording's length from that key frame (not from one before the
# recording was asked for, nor from an ordinary picture whose H.264 header
# reads as H.265), so the file lasts what was asked for.
TALVEX_PASSWORD="$SIM_PASSWORD" "$LIVEVIEW" --port "$SIM_PORT" --log "$WORK/later.log" \
  --picture "$WORK/later.ppm" --mp4 "$WORK/later.mp4" --seconds 2 --stream 1 --fastplay \
  --record-later 127.0.0.1 "$SIM_USER" 2 >"$WORK/later.out" 2>"$WORK/later.err"
rc=$?
[ "$rc" -eq 0 ] && grep -q "^recording written to $WORK/later.mp4" "$WORK/later.out"
check "SDK: a recording started while watching lasts what was asked for" $? \
  "(exit $rc: $(cat "$WORK/later.out" "$WORK/later.err" | tail -8))"
! grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" \
  "$WORK/later.log" "$WORK/later.err"
check "SDK: no sanitizer report with a recording started while watching" $?

[ "$failures" -eq 0 ]
