#!/bin/bash
# onvif-util, an ONVIF client that finds cameras only by a multicast Probe,
# against tools/onvif_sim.py in the network lab of tools/onvif_lab.sh: what
# it prints must be the scenario's values. Exit 77 (skipped) where the lab
# cannot be made (no onvif-util, no unprivileged namespaces). The client
# sends one token with several requests, so the simulator's replay check is
# off here.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
command -v onvif-util >/dev/null || { echo "onvif-util missing"; exit 77; }
unshare -rmn true 2>/dev/null || { echo "no unprivileged namespaces"; exit 77; }

config="$(mktemp)"
trap 'rm -f "$config"' EXIT
cat >"$config" <<'JSON'
{"nonce_replay": false,
 "stream_uri": "rtsp://10.77.0.2:554/lab/main",
 "imaging": {"Brightness": 61, "ColorSaturation": 42, "Contrast": 73, "Sharpness": 18},
 "resolutions": 3}
JSON
out="$(printf 'get profiles\nget rtsp\nget video options\nget imaging\nget time\nset framerate 12\nquit\n' |
  timeout 120 "$here/onvif_lab.sh" --config "$config" \
    onvif-util -u admin -p Sim-Pass-2024 10.77.0.2 2>&1)"
echo "$out"
status=0
for want in "found host: 10.77.0.2" "serial: SN0001" "Token 0: Profile_1" "Token 1: Profile_2" \
  "rtsp://10.77.0.2:554/lab/main" "192 x 108" "Max Bit Rate: 16384" "Brightness: 61" \
  "Contrast:   73" "Saturation: 42" "Sharpness:  18" "Timezone:    CST-8" \
  "NTP Server:  pool.ntp.example" "Frame Rate was set to 12"; do
  if ! grep -qF -- "$want" <<<"$out"; then
    echo "MISSING: $want"
    status=1
  fi
done
exit $status
