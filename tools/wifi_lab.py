#!/usr/bin/env python3
"""A Wi-Fi set-up lab in network namespaces: a phone, the air, a camera's
set-up access point and the user's home network.

Namespaces (prefix wifilab<pid>-):
  phone  "wl0", the Wi-Fi interface (a veth whose far end "wl0p" lies in
         air), and "eth0" 10.79.0.2/24, a wired link that goes nowhere but
         holds the multicast route: a datagram that does not name the Wi-Fi
         interface leaves there, not on the air.
  air    bridges "ap" and "home" (no multicast snooping); "wl0p" joins one
         of them, or none.
  cam    10.77.0.1/24 on "ap": the camera's access point and gateway, where
         zeze_sim.py answers on port 80 ("zeze-ap").
  home   10.78.0.1/24 on "home": the home network's gateway and the cloud
         (cloud_sim.py, "cloud", on 10.78.0.1 and 10.78.0.2: its HTTPS side
         with the caller's "--tls CERT KEY --https-addr 10.78.0.1
         --https-port 443"), and 10.78.0.10, the camera once it has
         joined: discovery_sim.py on port 3702 ("discovery") and zeze_sim.py
         on port 80 ("zeze-home").

`join ap [SSID]` moves wl0 onto the access point (10.77.0.100, gateway
10.77.0.1, SSID "IPCWiFi" + a 25-character code unless given), `join home
[SSID]` onto the home network (10.78.0.100, gateway 10.78.0.1, SSID
"TalvexHome" unless given), `join none` off both (no address). The joined
network is written to $WIFILAB_DIR/wifi as "key=value" lines (ssid,
interface, ip, netmask, gateway) for the programs in the phone namespace.

Lab commands, one a line, each answered by lines ending in "OK ..." or
"ERR ...":
  join ap|home|none [SSID]
  status                      the joined network's key=value fields
  start NAME [ARGS...]        a simulator by its name, with its defaults
                              before ARGS: zeze-ap, zeze-home, discovery,
                              cloud, receiver (tools/ulink_receiver.py on
                              wl0p); a second start of a running one fails
  run TAG ROLE ARGV...        any program in a namespace, as tag TAG
  tell TAG LINE...            writes LINE to the program's standard input
  stop TAG                    SIGTERM, then SIGKILL after 2 s
  log TAG                     the program's output so far
  wait TAG TEXT...            until TEXT is in its output (20 s)

Usage:
  wifi_lab.py [--join ap|home|none] [--do LINE]... -- CMD...
      builds the lab, runs each --do, then CMD in the phone namespace with
      WIFILAB (the prefix), WIFILAB_DIR and WIFILAB_CTL (the control
      socket) in its environment; then stops the programs and prints their
      output, each line prefixed by its tag in capitals ("ZEZE-AP ",
      "ULINK ", ...). Exit status: CMD's; 77 when network namespaces cannot
      be made here.
  wifi_lab.py ctl COMMAND...    one lab command to the running lab
                                (WIFILAB_CTL); exit 0 on OK, 1 on ERR
  wifi_lab.py serve [--join J]  builds the lab and takes commands on
                                standard input until it closes
  wifi_lab.py exec ROLE CMD...  runs CMD in a namespace of the running lab
Namespaces are removed on exit, also on errors and signals. Requires root
(ip netns) or runs itself again rootless inside `unshare -rmn`.
"""
import argparse
import os
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROLES = ("phone", "air", "cam", "home")
AP_CODE = "ABCDEFGHJKLMNPQRSTUVWXYZ2"
NETWORKS = {
    "ap": {"ip": "10.77.0.100", "gateway": "10.77.0.1", "ssid": "IPCWiFi" + AP_CODE},
    "home": {"ip": "10.78.0.100", "gateway": "10.78.0.1", "ssid": "TalvexHome"},
}
CAMERA_HOME_IP = "10.78.0.10"


def sh(*argv, ns=None, check=True, **kw):
    if ns:
        argv = ("ip", "netns", "exec", ns) + argv
    return subprocess.run(argv, check=check, **kw)


class Program:
    def __init__(self, tag, proc, log):
        self.tag, self.proc, self.log = tag, proc, log

    def output(self):
        with open(self.log, errors="replace") as f:
            return f.read()


class Lab:
    def __init__(self, prefix):
        self.prefix = prefix
        self.ns = {r: "%s-%s" % (prefix, r) for r in ROLES}
        self.made = []
        self.programs = {}
        self.order = []
        self.dir = tempfile.mkdtemp(prefix="wifilab")
        self.lock = threading.Lock()
        self.joined = "none"
        self.fields = {}

    # --- the links -------------------------------------------------------
    def veth(self, port, bridge, ns, dev, addresses):
        air = self.ns["air"]
        sh("ip", "link", "add", port, "type", "veth", "peer", "name", dev, "netns", ns, ns=air)
        if bridge:
            sh("ip", "link", "set", port, "master", bridge, ns=air)
        sh("ip", "link", "set", port, "up", ns=air)
        for a in addresses:
            sh("ip", "addr", "add", a, "dev", dev, ns=ns)
        sh("ip", "link", "set", dev, "up", ns=ns)

    def up(self):
        for ns in self.ns.values():
            sh("ip", "netns", "add", ns)
            self.made.append(ns)
            sh("ip", "link", "set", "lo", "up", ns=ns)
        air = self.ns["air"]
        for br in ("ap", "home"):
            sh("ip", "link", "add", br, "type", "bridge", ns=air)
            sh("ip", "link", "set", br, "type", "bridge", "mcast_snooping", "0", ns=air)
            sh("ip", "link", "set", br, "up", ns=air)
        self.veth("wl0p", None, self.ns["phone"], "wl0", [])
        self.veth("eth0p", None, self.ns["phone"], "eth0", ["10.79.0.2/24"])
        self.veth("cam0", "ap", self.ns["cam"], "eth0", ["10.77.0.1/24"])
        self.veth("home0", "home", self.ns["home"], "eth0",
                  ["10.78.0.1/24", "10.78.0.2/24", CAMERA_HOME_IP + "/24"])
        # Multicast without a named interface leaves by these routes.
        sh("ip", "route", "add", "224.0.0.0/4", "dev", "eth0", ns=self.ns["phone"])
        for role in ("cam", "home"):
            sh("ip", "route", "add", "224.0.0.0/4", "dev", "eth0", ns=self.ns[role])
        self.join("none")

    def join(self, net, ssid=None):
        if net not in ("ap", "home", "none"):
            raise ValueError("join ap|home|none")
        air, phone = self.ns["air"], self.ns["phone"]
        sh("ip", "addr", "flush", "dev", "wl0", ns=phone)
        if net == "none":
            sh("ip", "link", "set", "wl0p", "nomaster", ns=air)
            self.fields = {"ssid": "", "interface": "", "ip": "", "netmask": "",
                           "gateway": "0.0.0.0"}
        else:
            n = NETWORKS[net]
            sh("ip", "link", "set", "wl0p", "master", net, ns=air)
            sh("ip", "addr", "add", n["ip"] + "/24", "dev", "wl0", ns=phone)
            sh("ip", "route", "replace", "default", "via", n["gateway"], "dev", "wl0", ns=phone)
            self.fields = {"ssid": ssid or n["ssid"], "interface": "wl0", "ip": n["ip"],
                           "netmask": "255.255.255.0", "gateway": n["gateway"]}
        self.joined = net
        path = os.path.join(self.dir, "wifi")
        with open(path + ".new", "w") as f:
            f.write("network=%s\n" % net)
            for k, v in self.fields.items():
                f.write("%s=%s\n" % (k, v))
        os.replace(path + ".new", path)

    # --- the programs ----------------------------------------------------
    def sim_argv(self, name):
        py = [sys.executable, "-u"]
        if name == "zeze-ap":
            return "cam", py + [os.path.join(HERE, "zeze_sim.py"), "--addr", "10.77.0.1",
                                "--port", "80"], "PORT "
        if name == "zeze-home":
            return "home", py + [os.path.join(HERE, "zeze_sim.py"), "--addr", CAMERA_HOME_IP,
                                 "--port", "80"], "PORT "
        if name == "discovery":
            return "home", py + [os.path.join(HERE, "discovery_sim.py"), "--host",
                                 CAMERA_HOME_IP, "--port", "3702", "--group"], "PORT "
        if name == "cloud":
            return "home", py + [os.path.join(HERE, "cloud_sim.py"), "--addr", "10.78.0.1",
                                 "--addr2", "10.78.0.2"], "PORT "
        if name == "receiver":
            return "air", py + [os.path.join(HERE, "ulink_receiver.py"), "--dev",
                                "wl0p"], "LISTENING"
        raise ValueError("no simulator named " + name)

    def run(self, tag, role, argv, ready=None):
        if tag in self.programs and self.programs[tag].proc.poll() is None:
            raise ValueError(tag + " runs already")
        if role not in self.ns:
            raise ValueError("no namespace " + role)
        log = os.path.join(self.dir, tag + ".log")
        with open(log, "wb") as out:
            env = dict(os.environ, WIFILAB=self.prefix, WIFILAB_DIR=self.dir)
            p = subprocess.Popen(["ip", "netns", "exec", self.ns[role]] + argv,
                                 stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT,
                                 start_new_session=True, env=env)
        if tag not in self.order:
            self.order.append(tag)
        self.programs[tag] = Program(tag, p, log)
        if ready:
            self.wait(tag, ready)

    def wait(self, tag, text, timeout=20.0):
        prog = self.program(tag)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if text in prog.output():
                return
            if prog.proc.poll() is not None:
                raise ValueError("%s ended (%d) before %r" % (tag, prog.proc.returncode, text))
            time.sleep(0.05)
        raise ValueError("%s: no %r in %.0f s" % (tag, text, timeout))

    def program(self, tag):
        if tag not in self.programs:
            raise ValueError("no program " + tag)
        return self.programs[tag]

    def stop(self, tag):
        p = self.program(tag).proc
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGTERM)
                p.wait(timeout=2)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
            except OSError:
                p.wait()
        return p.returncode

    # --- commands ----------------------------------------------------------
    def command(self, line):
        """One lab command: the answer's lines, the last "OK ..." or "ERR ..."."""
        try:
            words = shlex.split(line)
        except ValueError as e:
            return ["ERR " + str(e)]
        if not words:
            return ["ERR empty command"]
        verb, args = words[0], words[1:]
        try:
            with self.lock:
                return self.do(verb, args)
        except (ValueError, subprocess.CalledProcessError, OSError) as e:
            return ["ERR %s: %s" % (verb, e)]

    def do(self, verb, args):
        if verb == "join" and 1 <= len(args) <= 2:
            self.join(args[0], args[1] if len(args) > 1 else None)
            return ["OK joined " + self.joined]
        if verb == "status":
            return ["OK network=%s " % self.joined +
                    " ".join("%s=%s" % kv for kv in self.fields.items())]
        if verb == "start" and args:
            role, argv, ready = self.sim_argv(args[0])
            self.run(args[0], role, argv + args[1:], ready)
            return ["OK started " + args[0]]
        if verb == "run" and len(args) >= 3:
            self.run(args[0], args[1], args[2:])
            return ["OK started " + args[0]]
        if verb == "tell" and len(args) >= 2:
            stdin = self.program(args[0]).proc.stdin
            stdin.write((" ".join(args[1:]) + "\n").encode())
            stdin.flush()
            return ["OK told " + args[0]]
        if verb == "stop" and len(args) == 1:
            return ["OK stopped %s status=%d" % (args[0], self.stop(args[0]))]
        if verb == "log" and len(args) == 1:
            return self.program(args[0]).output().splitlines() + ["OK log " + args[0]]
        if verb == "wait" and len(args) >= 2:
            self.wait(args[0], " ".join(args[1:]))
            return ["OK seen in " + args[0]]
        raise ValueError("unknown or incomplete command: " + " ".join([verb] + args))

    def serve_socket(self):
        path = os.path.join(self.dir, "ctl")
        srv = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        srv.bind(path)
        srv.listen(8)

        def client(conn):
            with conn, conn.makefile("rwb") as f:
                for raw in f:
                    for out in self.command(raw.decode(errors="replace").strip()):
                        f.write((out + "\n").encode())
                    f.flush()

        def accept():
            while True:
                try:
                    conn, _ = srv.accept()
                except OSError:
                    return
                threading.Thread(target=client, args=(conn,), daemon=True).start()

        threading.Thread(target=accept, daemon=True).start()
        self.ctl = srv
        return path

    def down(self):
        for tag in list(self.programs):
            try:
                self.stop(tag)
            except OSError:
                pass
        for ns in reversed(self.made):
            sh("ip", "netns", "del", ns, check=False, stderr=subprocess.DEVNULL)
        self.made = []

    def dump(self):
        for tag in self.order:
            for line in self.programs[tag].output().splitlines():
                print("%s %s" % (tag.upper(), line))
        shutil.rmtree(self.dir, ignore_errors=True)


def ctl(words):
    path = os.environ.get("WIFILAB_CTL")
    if not path:
        print("wifi_lab: WIFILAB_CTL is not set (no lab running)", file=sys.stderr)
        return 2
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    f = s.makefile("rwb")
    f.write((" ".join(shlex.quote(w) for w in words) + "\n").encode())
    f.flush()
    for raw in f:
        line = raw.decode(errors="replace").rstrip("\n")
        print(line)
        if line.startswith("OK"):
            return 0
        if line.startswith("ERR"):
            return 1
    return 1


def netns_allowed():
    probe = "wifilabprobe%d" % os.getpid()
    ok = subprocess.run(["ip", "netns", "add", probe], stderr=subprocess.DEVNULL).returncode == 0
    if ok:
        subprocess.run(["ip", "netns", "del", probe])
    return ok


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "ctl":
        return ctl(sys.argv[2:])
    if len(sys.argv) > 3 and sys.argv[1] == "exec":
        prefix = os.environ["WIFILAB"]
        os.execvp("ip", ["ip", "netns", "exec", "%s-%s" % (prefix, sys.argv[2])] + sys.argv[3:])
    serve = len(sys.argv) > 1 and sys.argv[1] == "serve"
    ap = argparse.ArgumentParser()
    ap.add_argument("--join", choices=("ap", "home", "none"), default="none")
    ap.add_argument("--do", action="append", default=[])
    ap.add_argument("cmd", nargs=argparse.REMAINDER)
    args = ap.parse_args(sys.argv[2:] if serve else sys.argv[1:])
    cmd = args.cmd[1:] if args.cmd[:1] == ["--"] else args.cmd
    if not cmd and not serve:
        ap.error("no command")
    if not netns_allowed():
        if os.environ.get("WIFILAB_UNSHARED"):
            print("wifi_lab: network namespaces are not available", file=sys.stderr)
            return 77
        inner = "mount -t tmpfs tmpfs /run && WIFILAB_UNSHARED=1 exec \"$0\" \"$@\""
        try:
            os.execvp("unshare", ["unshare", "-rmn", "sh", "-c", inner, sys.executable,
                                  os.path.abspath(__file__)] + sys.argv[1:])
        except OSError:
            print("wifi_lab: network namespaces are not available", file=sys.stderr)
            return 77
    lab = Lab("wifilab%d" % os.getpid())

    def on_signal(signum, _frame):
        lab.down()
        sys.exit(128 + signum)

    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, on_signal)
    status = 1
    try:
        lab.up()
        lab.join(args.join)
        ctl_path = lab.serve_socket()
        for line in args.do:
            answer = lab.command(line)
            if not answer[-1].startswith("OK"):
                print("wifi_lab: --do %s: %s" % (line, answer[-1]), file=sys.stderr)
                return 1
        if serve:
            print("OK lab %s ctl=%s" % (lab.prefix, ctl_path), flush=True)
            for raw in sys.stdin:
                for out in lab.command(raw.strip()):
                    print(out, flush=True)
            status = 0
        else:
            env = dict(os.environ, WIFILAB=lab.prefix, WIFILAB_DIR=lab.dir, WIFILAB_CTL=ctl_path)
            status = sh(*cmd, ns=lab.ns["phone"], check=False, env=env).returncode
        sys.stdout.flush()
    finally:
        lab.down()
        lab.dump()
    return status


if __name__ == "__main__":
    sys.exit(main())
