# Sourced by scripts/run.sh and the app's end-to-end test: the simulated
# camera of sim_camera.sh (sourced here too) as the app meets a device on
# the LAN: a recorder of SIM_CHANNELS channels (default 4) at 25 fps that,
# as devices of the newer SDK do, names "SDK3" among its integration SDKs,
# so that the app's probe takes the direct ZEZE login, and lists its
# channels in its system channel details.
#
#   sim_app_camera_start WORKDIR   sim_camera_start, then the device's
#                                  settings above; sets what it sets
#   sim_camera_stop                stops everything (as in sim_camera.sh)

# shellcheck source=sim_camera.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sim_camera.sh"

sim_app_camera_start() {
  export SIM_CHANNELS="${SIM_CHANNELS:-4}"
  SIM_STREAM_ARGS="--fps 25${SIM_STREAM_ARGS:+ $SIM_STREAM_ARGS}" sim_camera_start "$1" || return 1
  SIM_STREAM_FPS=25
  # The settings are read back and written whole: what sim_camera_start set
  # in the device's state stays.
  /usr/bin/python3 - "$SIM_PORT" "$SIM_CHANNELS" <<'PY' || { echo "sim_app_camera: the device's settings were refused" >&2; return 1; }
import json, sys, urllib.request
port, channels = sys.argv[1], int(sys.argv[2])
url = "http://127.0.0.1:%s/__sim/config" % port
# An empty patch changes nothing and answers the settings.
req = urllib.request.Request(url, data=b"{}", method="PUT")
settings = json.load(urllib.request.urlopen(req, timeout=10))
states = settings.get("family_state") or {}
system = states.setdefault("system", {})
system["sdk_infos"] = [{"Type": "SDK3", "Version": "2.0.0"}]
system.setdefault("channels", channels)
body = json.dumps({"family_state": states}).encode()
urllib.request.urlopen(urllib.request.Request(url, data=body, method="PUT"), timeout=10)
PY
}
