#!/usr/bin/env bash
# The routing table's screens that still come as stand-ins, with every
# screens library registered, are exactly those of stubs.txt. The list only
# shrinks: a screen that becomes real leaves it, and a new stand-in may not
# join it unnoticed.
set -euo pipefail
tool="$1"
listed="$2"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
got="$(mktemp)"
trap 'rm -f "$got"' EXIT
"$tool" --stubs | sort > "$got"
if ! diff <(grep -v '^#' "$listed" | grep . | sort) "$got"; then
  echo "stubs: '<' is real now (take it off $listed), '>' is a new stand-in (register it)" >&2
  exit 1
fi
echo "stubs: $(wc -l < "$got") screens still stand-ins"
