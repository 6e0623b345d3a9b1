#!/usr/bin/env bash
# Runs a command beside its own X server (Xvfb, Mesa's software GL). The
# server picks a free display itself (-displayfd): `xvfb-run -a` guesses one
# from the lock files, and two tests starting at once can guess the same.
# TALVEX_XVFB_SCREEN sets the screen (WxHxDEPTH; 1920x1080x24 by default).
#
# The server picks its number as free among the abstract sockets of its own
# network namespace, but its socket file /tmp/.X11-unix/X<n> is a name that
# every namespace shares: a server started in another namespace can take the
# same number, put its own socket under that name and remove the name when it
# ends. A client in the same namespace reaches ours by the abstract socket
# anyway; one in a namespace of its own (the labs) has only the file, and
# would land on the other server and lose it when that one ends. So the
# command gets a name of our socket that only it uses: a hard link, checked
# to lead to our server, as X<n> in the folder TALVEX_XVFB_SOCKETS names
# (beside /tmp/.X11-unix, on its file system), which the labs mount over
# /tmp/.X11-unix inside their namespaces (tools/lab_display.py).
set -uo pipefail
work="$(mktemp -d "${TMPDIR:-/tmp}/with_xvfb.XXXXXX")"
sockets=""
xvfb_pid=""
stop_server() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
  xvfb_pid=""
}
cleanup() {
  stop_server
  rm -rf "$work"
  [ -n "$sockets" ] && rm -rf "$sockets"
}
trap cleanup EXIT

# Whether the socket at $1 is one that process $2 listens on.
listened_by() {
  command -v python3 > /dev/null || return 0
  python3 - "$1" "$2" << 'EOF'
import socket, struct, sys
s = socket.socket(socket.AF_UNIX)
try:
    s.connect(sys.argv[1])
    pid = struct.unpack("3i", s.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12))[0]
except OSError:
    sys.exit(1)
sys.exit(0 if pid == int(sys.argv[2]) else 1)
EOF
}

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
  if [ ! -s "$work/display" ]; then
    echo "with_xvfb: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  display="$(head -n1 "$work/display")"
  [ -n "$sockets" ] || sockets="$(mktemp -d /tmp/.X11-unix/.with_xvfb.XXXXXX 2> /dev/null)"
  # Without a folder or a link there (another file system) the command has
  # the shared name only, as before.
  [ -n "$sockets" ] && ln "/tmp/.X11-unix/X$display" "$sockets/X$display" 2> /dev/null || break
  listened_by "$sockets/X$display" "$xvfb_pid" && break
  # Another namespace's server took the name before the link: ours is out of
  # the labs' reach for good, so start another (the last one stays, for the
  # command's own namespace).
  rm -f "$sockets/X$display"
  if [ "$attempt" = 3 ]; then
    echo "with_xvfb: another X server took the socket's name each time" >&2
    break
  fi
  stop_server
done
export DISPLAY=":$display"
[ -n "$sockets" ] && [ -S "$sockets/X$display" ] && export TALVEX_XVFB_SOCKETS="$sockets"
"$@"
rc=$?
exit "$rc"
