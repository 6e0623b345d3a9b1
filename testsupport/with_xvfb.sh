#!/usr/bin/env bash
# Runs a command beside its own X server (Xvfb, Mesa's software GL). The
# server picks a free display itself (-displayfd): `xvfb-run -a` guesses one
# from the lock files, and two tests starting at once can guess the same.
# TALVEX_XVFB_SCREEN sets the screen (WxHxDEPTH; 1920x1080x24 by default).
set -uo pipefail
work="$(mktemp -d "${TMPDIR:-/tmp}/with_xvfb.XXXXXX")"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A server that dies while it starts is started again: with many tests
# starting at once its keymap's compiler has failed now and then ("Failed to
# compile keymap").
for attempt in 1 2 3; do
  : > "$work/display"
  Xvfb -displayfd 3 -screen 0 "${TALVEX_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  # A loaded machine can take a while to start a server.
  for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2> /dev/null || break
    sleep 0.1
  done
  [ -s "$work/display" ] && break
  kill "$xvfb_pid" 2> /dev/null
  wait "$xvfb_pid" 2> /dev/null
  xvfb_pid=""
  echo "with_xvfb: Xvfb did not start (attempt $attempt of 3)" >&2
  cat "$work/xvfb.log" >&2
done
if [ ! -s "$work/display" ]; then
  echo "with_xvfb: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
"$@"
rc=$?
exit "$rc"
