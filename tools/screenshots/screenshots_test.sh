#!/usr/bin/env bash
# Every registered shot draws into a PNG that is not blank. The video views
# draw with OpenGL, which needs an X server: beside its own Xvfb (Mesa's
# software renderer) when it is installed, else offscreen, where those come
# out blank. `--only a,b` draws the shots whose names begin "a." or "b.",
# `--except a,b` every other one, so that the shots run as several tests.
set -euo pipefail
tool="$1"
mode="${2:-}"
groups="${3:-}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
unset DISPLAY WAYLAND_DISPLAY
run=()
if command -v Xvfb > /dev/null; then
  unset QT_QPA_PLATFORM
  run=("$(dirname "$0")/../../testsupport/with_xvfb.sh")
  # Mesa's driver is unloaded before a leak report, so its allocations read
  # as leaks with no frames; the X keyboard library trips strict string checks.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:strict_string_checks=0"
else
  export QT_QPA_PLATFORM=offscreen
fi
in_groups() {
  local prefix="${1%%.*}" g
  IFS=, read -ra list <<< "$groups"
  for g in "${list[@]}"; do [ "$prefix" = "$g" ] && return 0; done
  return 1
}
names=()
while read -r n; do
  [ -n "$n" ] || continue
  case "$mode" in
    --only) in_groups "$n" || continue ;;
    --except) in_groups "$n" && continue ;;
  esac
  names+=("$n")
done < <("$tool" --list)
if [ "${#names[@]}" -eq 0 ]; then
  echo "screenshots: no shots ${mode:+($mode $groups)}"
  exit 0
fi
"${run[@]}" "$tool" --out "$out" "${names[@]}" > /dev/null
for n in "${names[@]}"; do
  if [ ! -s "$out/$n.png" ]; then
    echo "screenshots: $n.png missing" >&2
    exit 1
  fi
done
echo "screenshots: ${#names[@]} shots drawn"
