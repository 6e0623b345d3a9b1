#!/usr/bin/env python3
"""A program in the discovery lab's namespace reaches the X server that
testsupport/with_xvfb.sh started beside the lab, though a server of another
namespace has put its own socket under the shared name /tmp/.X11-unix/X<n>.

It all runs in a mount namespace of its own over a fresh /tmp/.X11-unix, so
its server and its stand-in for the other one never meet the machine's.
Exit status 77 where namespaces cannot be made (not root) or a tool is
missing.
"""
import os
import shutil
import socket
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
WITH_XVFB = os.path.join(HERE, "..", "testsupport", "with_xvfb.sh")
SCREEN = "320x200"


def private():
    """In the private mount namespace: a fresh socket folder, then the server."""
    subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=1777", "lab_display_test",
                    "/tmp/.X11-unix"], check=True)
    env = dict(os.environ, TALVEX_XVFB_SCREEN=SCREEN + "x24")
    return subprocess.run(["/bin/bash", WITH_XVFB, sys.executable, __file__, "--beside"],
                          env=env).returncode


def beside():
    """Beside the server: the shared name taken over, then a client in the lab."""
    name = "/tmp/.X11-unix/X" + os.environ["DISPLAY"].lstrip(":")
    if not os.environ.get("TALVEX_XVFB_SOCKETS"):
        print("FAIL: with_xvfb.sh named no socket of its own server")
        return 1
    # The other server: it takes the name and drops whoever connects.
    os.unlink(name)
    other = socket.socket(socket.AF_UNIX)
    other.bind(name)
    other.listen(8)

    def drop():
        while True:
            conn, _ = other.accept()
            conn.close()

    threading.Thread(target=drop, daemon=True).start()
    lab = subprocess.run([sys.executable, os.path.join(HERE, "discovery_lab.py"), "--",
                          "xdpyinfo"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, timeout=120)
    dimensions = [l for l in lab.stdout.splitlines() if "dimensions:" in l]
    if lab.returncode != 0 or not dimensions or (SCREEN + " pixels") not in dimensions[0]:
        print("FAIL: the lab's client did not reach its own server:\n" + lab.stdout)
        return 1
    print("OK " + dimensions[0].strip())
    return 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--private":
        return private()
    if len(sys.argv) > 1 and sys.argv[1] == "--beside":
        return beside()
    missing = [t for t in ("unshare", "mount", "ip", "Xvfb", "xdpyinfo") if not shutil.which(t)]
    if os.geteuid() != 0 or missing:
        print("lab_display_test: needs root and %s" % " ".join(missing or ["namespaces"]))
        return 77
    return subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable,
                           __file__, "--private"]).returncode


if __name__ == "__main__":
    sys.exit(main())
