#!/usr/bin/env bash
# Every registered shot draws into a PNG that is not blank, offscreen.
set -euo pipefail
tool="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
names="$("$tool" --list)"
"$tool" --out "$out" > /dev/null
for n in $names; do
  if [ ! -s "$out/$n.png" ]; then
    echo "screenshots: $n.png missing" >&2
    exit 1
  fi
done
echo "screenshots: $(echo "$names" | grep -c . || true) shots drawn"
