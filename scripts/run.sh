#!/usr/bin/env bash
# Installs what is missing, builds (release) and runs the app on a simulated
# camera, or, with --cli, the live-view program.
#
#   scripts/run.sh
#       The app (talvex_app) in a fresh home of its own (a temporary folder)
#       with a camera on 127.0.0.1: the simulated ZEZE device
#       (tools/zeze_sim.py) as a recorder of 4 channels, each a GStreamer
#       RTSP test stream at 25 fps (tools/liveview/sim_app_camera.sh). The
#       app agrees to the privacy consent, enters without a cloud account,
#       adds the camera as a LAN device and opens live view on its channels.
#       With a display (DISPLAY or WAYLAND_DISPLAY, reachable) its window
#       stays until it is closed. Without one it runs beside an X server of
#       its own (testsupport/with_xvfb.sh): once
#       every pane has a picture, 10 s of live view, then in $TALVEX_APP_OUT
#       (default ./app-out):
#         live-portrait.png   the window
#         live-landscape.png  the window turned to 844x390
#         live.mp4            4 s of the selected pane, recorded by the app
#         live.json           each pane's channel, place, first picture, fps
#       and a line per pane with the time to the first picture; the run
#       fails when a pane has no picture within 30 s. Either way the app's
#       whole output is left in $TALVEX_APP_OUT/app.log, its own lines
#       shown. TALVEX_PASSWORD overrides the camera's password (try a
#       wrong one).
#   scripts/run.sh --cli [--camera-off] [liveview options]
#       The live-view program (tools/liveview) on the same kind of camera,
#       one channel at 15 fps H.264 (Digest with the stream password
#       pa:ss@w0rd). --camera-off stops the stream before live view starts
#       (what a dead camera looks like). TALVEX_PASSWORD overrides the
#       device's password (try a wrong one). Any argument but --help runs
#       the live-view program: --camera-off, --onvif and an address imply
#       --cli.
#   scripts/run.sh --onvif [liveview options]
#       The same stream behind the simulated ONVIF device (tools/onvif_sim.py),
#       logged in over ONVIF; the device's account (admin, pa:ss@w0rd) is the
#       stream's too. TALVEX_SIM_ARGS holds further options for the simulated
#       ONVIF device, split at spaces (tools/onvif_sim.py --help lists them):
#       TALVEX_SIM_ARGS=--media2-only scripts/run.sh --onvif is a camera
#       that has only the Media2 service.
#   scripts/run.sh [liveview options] ADDRESS USER CHANNEL
#       A real device: ZEZE over HTTP (--port N if not 80), or with --onvif
#       its ONVIF port. The password comes from TALVEX_PASSWORD or is asked
#       for, never from the command line.
#   scripts/run.sh -h | --help
#       This text and the live-view program's options; installs and builds
#       nothing.
#
# The live-view program's runs first remove the files they write, then
# leave in $TALVEX_OUT (default ./liveview-out):
#   first.ppm   the first picture
#   live.mp4    the recording (--record-seconds, default 4)
#   sdk.log     the SDK's log
# Nothing else in that folder is touched. (run.sh names these files with
# --picture, --mp4 and --log; the defaults the program lists below are for
# running it by hand.) The app likewise removes only its four files and
# app.log.
#
# TALVEX_BUILD is the build folder (default build-release), TALVEX_JOBS the
# number of build jobs (default: every core).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALVEX_BUILD:-$ROOT/build-release}"
OUT="${TALVEX_OUT:-$PWD/liveview-out}"
APP_OUT="${TALVEX_APP_OUT:-$PWD/app-out}"
LIVEVIEW="$BUILD/tools/liveview/liveview"
APP="$BUILD/app/main/talvex_app"

# The help is the comment at the top of this file, then the program's own
# options; nothing is built for it.
usage() {
  awk 'NR > 1 { if (!/^#/) exit; sub(/^# ?/, ""); print }' "$0"
  echo
  if [ -x "$LIVEVIEW" ]; then
    echo "The live-view program's options ($LIVEVIEW):"
    "$LIVEVIEW" --help
  else
    echo "The live-view program's own options (--seconds, --record-seconds, --stream,"
    echo "--udp, ...) are listed here once it is built: run scripts/run.sh once, then"
    echo "scripts/run.sh --help (or $LIVEVIEW --help)."
  fi
}
for a in "$@"; do
  case "$a" in
    -h | --help) usage; exit 0 ;;
  esac
done

# Installing is skipped while install-deps.sh is unchanged since it last
# succeeded and a few key packages are still there.
STAMP="$BUILD/.deps-installed"
deps_ok() {
  [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$(md5sum <"$ROOT/scripts/install-deps.sh")" ] &&
    dpkg-query -W -f='${Status}\n' cmake ninja-build g++ libavcodec-dev ffmpeg \
      gir1.2-gst-rtsp-server-1.0 python3-cryptography qt6-base-dev xvfb 2>/dev/null |
    grep -c "install ok installed" | grep -qx 9
}
if ! deps_ok; then
  bash "$ROOT/scripts/install-deps.sh"
  mkdir -p "$BUILD"
  md5sum <"$ROOT/scripts/install-deps.sh" >"$STAMP"
fi

export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_TESTS=OFF >/dev/null
fi
# Builds one target of the release tree; its log goes beside the tree.
build() {
  local target="$1"
  echo "run.sh: building $target (release) in $BUILD"
  if ! cmake --build "$BUILD" --target "$target" -j "${TALVEX_JOBS:-$(nproc)}" \
    >"$BUILD/$target.build.log" 2>&1; then
    tail -40 "$BUILD/$target.build.log" >&2
    echo "$(basename "$0"): the build failed (log: $BUILD/$target.build.log)" >&2
    exit 1
  fi
}

# Whether a window can be shown: a Wayland socket, or an X server that
# takes a connection.
display_usable() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket="$WAYLAND_DISPLAY"
    [ "${socket#/}" != "$socket" ] || socket="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket"
    [ -S "$socket" ] && return 0
  fi
  [ -n "${DISPLAY:-}" ] || return 1
  /usr/bin/python3 -c '
import ctypes, sys
xcb = ctypes.CDLL("libxcb.so.1")
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
c = xcb.xcb_connect(None, None)
bad = not c or xcb.xcb_connection_has_error(c)
if c:
    xcb.xcb_disconnect(c)
sys.exit(1 if bad else 0)' 2>/dev/null
}

# Runs the app: everything it writes goes to $APP_OUT/app.log; the terminal
# gets the program's own lines only (its steps, a line per pane, the time to
# the first picture and its errors), none of the logs' records, whose texts
# may run over several lines. Answers the app's exit status.
run_logged() {
  local rc
  local own='^(privacy consent: |entered without |adding device |device added: |live view: |pane [0-9]+: |time to first picture: |talvex_app: )'
  set +e
  "$@" 2>&1 | tee "$APP_OUT/app.log" | grep --line-buffered -E "$own"
  rc=${PIPESTATUS[0]}
  set -e
  return "$rc"
}

# The app on the simulated camera, in a home (and a keychain beside it) of
# its own that goes with the run.
run_app() {
  build talvex_app
  [ -x "$APP" ] || { echo "run.sh: the build did not produce $APP" >&2; exit 1; }
  source "$ROOT/tools/liveview/sim_app_camera.sh"
  APP_SCRATCH="$(mktemp -d /tmp/talvex_app_XXXXXX)"
  trap 'sim_camera_stop; rm -rf "$APP_SCRATCH"' EXIT
  echo "run.sh: starting the simulated camera on 127.0.0.1"
  sim_app_camera_start "$APP_SCRATCH/camera"
  echo "run.sh: device on 127.0.0.1:$SIM_PORT ($SIM_CHANNELS channels), RTSP streams on 127.0.0.1:$RTSP_PORT, FASTPLAY front on 127.0.0.1:$FRONT_PORT"
  mkdir -p "$APP_SCRATCH/home" "$APP_OUT"
  rm -f "$APP_OUT/app.log"
  export TALVEX_KEYCHAIN_DIR="$APP_SCRATCH/keychain"
  export TALVEX_PASSWORD="${TALVEX_PASSWORD-$SIM_PASSWORD}"
  local app=("$APP" --home "$APP_SCRATCH/home" --add-device "127.0.0.1:$SIM_PORT" --user "$SIM_USER")
  local rc=0
  if display_usable; then
    echo "run.sh: the app's window is up until it is closed"
    run_logged "${app[@]}" || rc=$?
  else
    echo "run.sh: no display: the app runs on an X server of its own, 10 s of live view into $APP_OUT"
    # The phone's upright window, which live-portrait.png shows: on xvfb's
    # wide screen the program would otherwise open landscape. Not xvfb-run:
    # its exit can answer 5 for a run that went well (its server signals it
    # while it cleans up).
    TALVEX_XVFB_SCREEN=1280x1024x24 run_logged bash "$ROOT/testsupport/with_xvfb.sh" "${app[@]}" --window 390x844 --run-seconds 10 --out "$APP_OUT" || rc=$?
    if [ "$rc" -eq 0 ]; then
      echo "run.sh: open $APP_OUT/live-portrait.png, live-landscape.png, live.mp4 and live.json"
    fi
  fi
  [ "$rc" -eq 0 ] || echo "run.sh: the app failed (exit $rc); its log is $APP_OUT/app.log" >&2
  exit "$rc"
}

if [ "$#" -eq 0 ]; then
  run_app
fi

build liveview
[ -x "$LIVEVIEW" ] || { echo "run.sh: the build did not produce $LIVEVIEW" >&2; exit 1; }

camera_off=0
onvif=0
args=()
positional=0
for a in "$@"; do
  case "$a" in
    --cli) ;;
    --camera-off) camera_off=1 ;;
    --onvif) onvif=1; args+=("$a") ;;
    *) args+=("$a") ;;
  esac
done
# Option values are positional-looking too; the program itself checks the
# count, this only tells the demo (no address) from a real device.
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[$i]}" in
    --udp | --onvif) ;;
    --*) i=$((i + 1)) ;;
    *) positional=$((positional + 1)) ;;
  esac
done

# Whatever this run leaves is this run's: a run that fails must not leave an
# earlier run's picture, recording or log behind to be taken for its own.
# Only those files go; the folder may be one the user keeps other things in.
mkdir -p "$OUT"
rm -f "$OUT/first.ppm" "$OUT/live.mp4" "$OUT/sdk.log"
common=(--picture "$OUT/first.ppm" --mp4 "$OUT/live.mp4" --log "$OUT/sdk.log")
if [ "$positional" -gt 0 ]; then
  rc=0
  "$LIVEVIEW" "${common[@]}" "${args[@]}" || rc=$?
else
  source "$ROOT/tools/liveview/sim_camera.sh"
  PEERS="$(mktemp -d /tmp/talvex_camera_XXXXXX)"
  trap 'sim_camera_stop; rm -rf "$PEERS"' EXIT
  echo "run.sh: starting the simulated camera on 127.0.0.1"
  if [ "$onvif" -eq 1 ]; then
    SIM_ONVIF_ARGS="${TALVEX_SIM_ARGS:-}" sim_onvif_camera_start "$PEERS"
  else
    sim_camera_start "$PEERS"
  fi
  echo "run.sh: device on 127.0.0.1:$SIM_PORT, RTSP stream on 127.0.0.1:$RTSP_PORT"
  if [ "$camera_off" -eq 1 ]; then
    sim_camera_stop_stream
    echo "run.sh: the camera's stream is stopped"
  fi
  rc=0
  TALVEX_PASSWORD="${TALVEX_PASSWORD-$SIM_PASSWORD}" \
    "$LIVEVIEW" "${common[@]}" --port "$SIM_PORT" "${args[@]}" 127.0.0.1 "$SIM_USER" 1 || rc=$?
fi
if [ "$rc" -eq 0 ]; then
  echo "run.sh: open $OUT/first.ppm (first picture) and $OUT/live.mp4 (recording)"
else
  echo "run.sh: live view failed (exit $rc); the SDK's log is $OUT/sdk.log" >&2
fi
exit "$rc"
