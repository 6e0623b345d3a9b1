#!/bin/bash
# onvif-util, an ONVIF client that finds cameras only by a multicast Probe,
# against tools/onvif_sim.py in the network lab of tools/onvif_lab.sh: what
# it prints must be the scenario's values, with the camera's clock right and
# an hour ahead (onvif-util dates its tokens on the camera's clock). Exit 77
# (skipped) where the lab cannot be made (no onvif-util, no unprivileged
# namespaces). The client sends one token with several requests, so the
# simulator's replay check is off here. onvif-util does not speak HTTP
# Digest: curl, an independent Digest client, checks the camera's Digest
# mode (a challenge, the answer taken, a wrong password refused).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
command -v onvif-util >/dev/null || { echo "onvif-util missing"; exit 77; }
unshare -rmn true 2>/dev/null || { echo "no unprivileged namespaces"; exit 77; }

config="$(mktemp)"
trap 'rm -f "$config"' EXIT
status=0
for clock in 0 3600; do
  cat >"$config" <<JSON
{"nonce_replay": false, "clock_offset": $clock, "created_window": 60,
 "stream_uri": "rtsp://10.77.0.2:554/lab/main",
 "imaging": {"Brightness": 61, "ColorSaturation": 42, "Contrast": 73, "Sharpness": 18},
 "resolutions": 3}
JSON
  out="$(printf 'get profiles\nget rtsp\nget video options\nget imaging\nget time\nset framerate 12\nquit\n' |
    timeout 120 "$here/onvif_lab.sh" --config "$config" \
      onvif-util -u admin -p Sim-Pass-2024 10.77.0.2 2>&1)"
  echo "$out"
  for want in "found host: 10.77.0.2" "serial: SN0001" "Token 0: Profile_1" "Token 1: Profile_2" \
    "rtsp://10.77.0.2:554/lab/main" "192 x 108" "Max Bit Rate: 16384" "Brightness: 61" \
    "Contrast:   73" "Saturation: 42" "Sharpness:  18" "Timezone:    CST-8" \
    "NTP Server:  pool.ntp.example" "Frame Rate was set to 12"; do
    if ! grep -qF -- "$want" <<<"$out"; then
      echo "MISSING (clock $clock): $want"
      status=1
    fi
  done
done

echo '{"auth": "digest"}' >"$config"
out="$(timeout 60 "$here/onvif_lab.sh" --config "$config" /bin/bash -c '
  body="<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><GetScopes xmlns=\"http://www.onvif.org/ver10/device/wsdl\"/></s:Body></s:Envelope>"
  url=http://10.77.0.2/onvif/device_service
  post() { curl -sS -H "Content-Type: application/soap+xml" --data "$body" "$@" "$url"; }
  echo "bare: $(post -o /dev/null -w "%{http_code}")"
  echo "answered: $(post --digest -u admin:Sim-Pass-2024 -w " %{http_code}" | grep -o "ScopeItem>[^<]*\| [0-9]*$" | tr "\n" " ")"
  echo "wrong: $(post --digest -u admin:wrong -o /dev/null -w "%{http_code}")"' 2>&1)"
echo "$out"
for want in "bare: 401" "answered: ScopeItem>onvif://www.onvif.org/type/video_encoder" " 200" \
  "wrong: 401"; do
  if ! grep -qF -- "$want" <<<"$out"; then
    echo "MISSING (digest): $want"
    status=1
  fi
done
exit $status
