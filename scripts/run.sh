#!/usr/bin/env bash
# Installs what is missing, builds live view (release) and runs it.
#
#   scripts/run.sh [--camera-off] [liveview options]
#       The demo: a camera on 127.0.0.1 made of the simulated ZEZE device
#       (tools/zeze_sim.py) with a GStreamer RTSP test stream
#       (tools/rtsp_server.py: 15 fps H.264, Digest with the stream password
#       pa:ss@w0rd) behind it. --camera-off stops the stream before live view
#       starts (what a dead camera looks like). TALVEX_PASSWORD overrides the
#       device's password (try a wrong one).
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
# Each run first removes the files it writes, then leaves in $TALVEX_OUT
# (default ./liveview-out):
#   first.ppm   the first picture
#   live.mp4    the recording (--record-seconds, default 4)
#   sdk.log     the SDK's log
# Nothing else in that folder is touched. (run.sh names these files with
# --picture, --mp4 and --log; the defaults the program lists below are for
# running it by hand.)
#
# TALVEX_BUILD is the build folder (default build-release), TALVEX_JOBS the
# number of build jobs (default: every core).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALVEX_BUILD:-$ROOT/build-release}"
OUT="${TALVEX_OUT:-$PWD/liveview-out}"
LIVEVIEW="$BUILD/tools/liveview/liveview"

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
      gir1.2-gst-rtsp-server-1.0 python3-cryptography 2>/dev/null |
    grep -c "install ok installed" | grep -qx 7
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
echo "run.sh: building liveview (release) in $BUILD"
if ! cmake --build "$BUILD" --target liveview -j "${TALVEX_JOBS:-$(nproc)}" >"$BUILD/liveview.build.log" 2>&1; then
  tail -40 "$BUILD/liveview.build.log" >&2
  echo "$(basename "$0"): the build failed (log: $BUILD/liveview.build.log)" >&2
  exit 1
fi
[ -x "$LIVEVIEW" ] || { echo "run.sh: the build did not produce $LIVEVIEW" >&2; exit 1; }

camera_off=0
onvif=0
args=()
positional=0
for a in "$@"; do
  case "$a" in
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
