#!/usr/bin/env bash
# The scenes of the app as the program starts it on the simulated recorder
# of scripts/run.sh (tools/liveview/sim_app_camera.sh): live view with its
# channels playing, turned, on one pane, a snapshot taken, a channel's
# recordings, the side menu, the devices manager and the files manager,
# each drawn into a PNG that is not blank, beside an Xvfb of its
# own. `$2`, when given, keeps the pictures in that folder.
set -euo pipefail
tool="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
out="${2:-$work/scenes}"
# shellcheck source=../liveview/sim_app_camera.sh
source "$here/../liveview/sim_app_camera.sh"
trap 'sim_camera_stop; rm -rf "$work"' EXIT
sim_app_camera_start "$work/camera"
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
echo "scenes: $(grep -c '\.png$' "$work/scenes.out") scenes drawn"
