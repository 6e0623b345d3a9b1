#!/usr/bin/env python3
"""A LAN in network namespaces for the discovery tests.

Namespaces (prefix disclab<pid>-): "sw" holds two bridges, one per LAN;
"app" has one veth on each, eth1 10.61.1.2/24 and eth2 10.61.2.2/24; "cam1"
(10.61.1.10 on LAN 1, plus the --aliases addresses 10.61.1.100 and up and
each --extra-alias address) and
"cam2" (10.61.2.10 on LAN 2) run tools/discovery_sim.py on port 3702 with
the multicast group joined, answering from the tables --cam1 and --cam2
(JSON, see discovery_sim.py); "wsdd" (10.61.1.20 on LAN 1) runs the Debian
wsdd daemon, `wsdd -4 -i eth0 -v -v`, an independent reader of every Probe.

CMD runs in the app namespace. After it ends, the peers' output follows,
each line prefixed: "CAM1 ", "CAM2 ", "WSDD ". Exit status: CMD's; 77 when
network namespaces cannot be made here (not root). Namespaces are removed on
exit, also on errors and signals.

--onvif-sim also runs tools/onvif_sim.py in "cam2" on 10.61.2.10 port 8000
(its lines prefixed "ONVIF "), the device behind cam2's discovery answers.
--onvif-stream also runs tools/rtsp_server.py in "cam2" on 10.61.2.10 port
8554 (Digest, "admin" / "pa:ss@w0rd", one channel: /live/1/0; its lines
prefixed "RTSP "), and gives the ONVIF simulator that account and
rtsp://10.61.2.10:8554/live/1/0 as its stream (implies --onvif-sim).
--zeze-sim runs tools/zeze_sim.py in "cam1" on 10.61.1.10 port 8080 (its
lines prefixed "ZEZE "), so that a camera cam1 announces can be added.
--default-route gives the app namespace a default route through LAN 1
(via 10.61.1.1, which no host holds), as a desktop on a cable has one.

Usage: discovery_lab.py [--cam1 JSON] [--cam2 JSON] [--aliases N] [--onvif-sim]
                        [--onvif-stream] [--extra-alias ADDR]... [--zeze-sim] [--default-route] -- CMD...
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The ONVIF camera's account with --onvif-stream, its stream's as well.
STREAM_USER = "admin"
STREAM_PASSWORD = "pa:ss@w0rd"


def sh(*argv, ns=None, check=True, **kw):
    if ns:
        argv = ("ip", "netns", "exec", ns) + argv
    return subprocess.run(argv, check=check, **kw)


class Lab:
    def __init__(self, prefix):
        self.prefix = prefix
        self.ns = {r: "%s-%s" % (prefix, r) for r in ("sw", "app", "cam1", "cam2", "wsdd")}
        self.made = []
        self.procs = []  # (tag, Popen, log path)
        self.dir = tempfile.mkdtemp(prefix="disclab")

    def link(self, ns, dev, bridge, address):
        """A veth from bridge `bridge` of the switch to `dev` in `ns`."""
        sw = self.ns["sw"]
        port = "%s-%s" % (ns.rsplit("-", 1)[1], dev)
        sh("ip", "link", "add", port, "type", "veth", "peer", "name", dev, "netns", ns, ns=sw)
        sh("ip", "link", "set", port, "master", bridge, ns=sw)
        sh("ip", "link", "set", port, "up", ns=sw)
        sh("ip", "addr", "add", address, "dev", dev, ns=ns)
        sh("ip", "link", "set", dev, "up", ns=ns)

    def up(self, aliases, extra=(), default_route=False):
        for ns in self.ns.values():
            sh("ip", "netns", "add", ns)
            self.made.append(ns)
            sh("ip", "link", "set", "lo", "up", ns=ns)
        sw = self.ns["sw"]
        for br in ("br1", "br2"):
            sh("ip", "link", "add", br, "type", "bridge", ns=sw)
            # No snooping: every multicast datagram reaches every port.
            sh("ip", "link", "set", br, "type", "bridge", "mcast_snooping", "0", ns=sw)
            sh("ip", "link", "set", br, "up", ns=sw)
        self.link(self.ns["app"], "eth1", "br1", "10.61.1.2/24")
        self.link(self.ns["app"], "eth2", "br2", "10.61.2.2/24")
        self.link(self.ns["cam1"], "eth0", "br1", "10.61.1.10/24")
        self.link(self.ns["cam2"], "eth0", "br2", "10.61.2.10/24")
        self.link(self.ns["wsdd"], "eth0", "br1", "10.61.1.20/24")
        for address in ["10.61.1.%d" % (100 + i) for i in range(aliases)] + list(extra):
            sh("ip", "addr", "add", address + "/24", "dev", "eth0", ns=self.ns["cam1"])
        if default_route:
            sh("ip", "route", "add", "default", "via", "10.61.1.1", "dev", "eth1",
               ns=self.ns["app"])
        # Multicast leaves through the LAN when no interface is named.
        for role, dev in (("cam1", "eth0"), ("cam2", "eth0"), ("wsdd", "eth0")):
            sh("ip", "route", "add", "224.0.0.0/4", "dev", dev, ns=self.ns[role])

    def start(self, tag, ns, argv):
        log = os.path.join(self.dir, tag + ".log")
        with open(log, "wb") as out:
            p = subprocess.Popen(["ip", "netns", "exec", ns] + argv, stdin=subprocess.PIPE,
                                 stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        self.procs.append((tag, p, log))
        return log

    def peers(self, cam1, cam2, onvif_sim=False, zeze_sim=False, onvif_stream=False):
        sim = os.path.join(HERE, "discovery_sim.py")
        logs = []
        onvif_args = []
        if onvif_stream:
            onvif_sim = True
            logs.append(self.start("RTSP", self.ns["cam2"],
                                   ["/usr/bin/python3", "-u", os.path.join(HERE, "rtsp_server.py"),
                                    "--addr", "10.61.2.10", "--port", "8554", "--auth", "digest",
                                    "--user", STREAM_USER, "--password", STREAM_PASSWORD,
                                    "--channels", "1"]))
            config = os.path.join(self.dir, "onvif.json")
            with open(config, "w") as f:
                json.dump({"stream_uri": "rtsp://10.61.2.10:8554/live/1/0",
                           "user": STREAM_USER, "password": STREAM_PASSWORD}, f)
            onvif_args = ["--config", config]
        if zeze_sim:
            logs.append(self.start("ZEZE", self.ns["cam1"],
                                   [sys.executable, "-u", os.path.join(HERE, "zeze_sim.py"),
                                    "--addr", "10.61.1.10", "--port", "8080"]))
        if onvif_sim:
            logs.append(self.start("ONVIF", self.ns["cam2"],
                                   [sys.executable, "-u", os.path.join(HERE, "onvif_sim.py"),
                                    "--host", "10.61.2.10", "--port", "8000"] + onvif_args))
        logs += [self.start("CAM1", self.ns["cam1"],
                           [sys.executable, "-u", sim, "--host", "10.61.1.10", "--port", "3702",
                            "--group", "--table", cam1]),
                self.start("CAM2", self.ns["cam2"],
                           [sys.executable, "-u", sim, "--host", "10.61.2.10", "--port", "3702",
                            "--group", "--table", cam2])]
        wsdd = self.start("WSDD", self.ns["wsdd"], ["wsdd", "-4", "-i", "eth0", "-v", "-v", "-t",
                                                    "-n", "labhost"])
        for _ in range(400):
            ready = all("PORT " in open(l).read() for l in logs) and \
                "joined multicast group" in open(wsdd).read()
            if ready:
                return
            time.sleep(0.05)
        raise RuntimeError("the lab's peers did not come up")

    def down(self):
        for _tag, p, _log in self.procs:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except OSError:
                pass
            p.wait()
        for ns in reversed(self.made):
            sh("ip", "netns", "del", ns, check=False, stderr=subprocess.DEVNULL)
        self.made = []

    def dump(self):
        for tag, _p, log in self.procs:
            with open(log, errors="replace") as f:
                for line in f:
                    print("%s %s" % (tag, line.rstrip("\n")))
            os.unlink(log)
        shutil.rmtree(self.dir, ignore_errors=True)


def netns_allowed():
    probe = "disclabprobe%d" % os.getpid()
    ok = subprocess.run(["ip", "netns", "add", probe], stderr=subprocess.DEVNULL).returncode == 0
    if ok:
        subprocess.run(["ip", "netns", "del", probe])
    return ok


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cam1", default="{}")
    ap.add_argument("--cam2", default="{}")
    ap.add_argument("--aliases", type=int, default=0)
    ap.add_argument("--onvif-sim", action="store_true")
    ap.add_argument("--onvif-stream", action="store_true")
    ap.add_argument("--zeze-sim", action="store_true")
    ap.add_argument("--extra-alias", action="append", default=[])
    ap.add_argument("--default-route", action="store_true")
    ap.add_argument("cmd", nargs=argparse.REMAINDER)
    args = ap.parse_args()
    cmd = args.cmd[1:] if args.cmd[:1] == ["--"] else args.cmd
    if not cmd:
        ap.error("no command")
    if not netns_allowed():
        print("discovery_lab: network namespaces are not available", file=sys.stderr)
        return 77
    lab = Lab("disclab%d" % os.getpid())

    def stop(signum, _frame):
        lab.down()
        sys.exit(128 + signum)

    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, stop)
    status = 1
    try:
        lab.up(args.aliases, args.extra_alias, args.default_route)
        lab.peers(args.cam1, args.cam2, args.onvif_sim, args.zeze_sim, args.onvif_stream)
        status = sh(*cmd, ns=lab.ns["app"], check=False).returncode
        sys.stdout.flush()
        time.sleep(0.2)  # the peers' last lines
    finally:
        lab.down()
        lab.dump()
    return status


if __name__ == "__main__":
    sys.exit(main())
