"""Keeps the caller's X server within reach of a command run in a lab's
network namespace.

A client reaches an X server by its abstract socket, which belongs to the
server's network namespace, or else by its file /tmp/.X11-unix/X<n>, a name
that servers of other namespaces can take over (testsupport/with_xvfb.sh
says how). The command is run with the folder TALVEX_XVFB_SOCKETS names,
which holds the caller's server's own socket as X<n>, mounted over
/tmp/.X11-unix: it reaches that server whichever server holds the shared
name. `ip netns exec` gives the command a mount namespace of its own, so the
mount goes no further.
"""
import os

X11_SOCKETS = "/tmp/.X11-unix"


def keep_x_server(cmd):
    """cmd, run so that it sees only the caller's X server's socket."""
    folder = os.environ.get("TALVEX_XVFB_SOCKETS", "")
    if not folder or not os.path.isdir(folder) or not os.path.isdir(X11_SOCKETS):
        return list(cmd)
    script = ('mount --bind "$0" %s || echo "lab: the X server\'s own socket is not mounted; '
              'the shared name stays" >&2; exec "$@"' % X11_SOCKETS)
    return ["/bin/sh", "-c", script, folder] + list(cmd)
