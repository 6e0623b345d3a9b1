#!/usr/bin/env python3
"""A NAT lab in network namespaces for the cloud NAT tests and benchmarks.

Three namespaces joined by veth pairs: "phone" (198.19.0.2, default route
through the router), "router" (LAN 198.19.0.1, WAN 198.18.0.10) and
"server" (198.18.0.1 and 198.18.0.2, route to the LAN through the router).
The router's nftables rules make the NAT kind:
  open            no NAT (the phone's address is routed)
  symfw           no NAT; the router lets in only established traffic
  full-cone       masquerade, plus a dnat of every UDP port to the phone
  restricted      as full-cone, but the dnat only for 198.18.0.1
  port-restricted masquerade
  symmetric       masquerade fully-random
  blocked         UDP to the server dropped
--loss N drops N percent of the forwarded packets (numgen random).
--device-kind K puts the device behind a NAT of its own: namespaces
"router2" (LAN 198.20.0.1, WAN 198.18.0.11, bridged with the server's
addresses) and "device" (198.20.0.2), with a management link to the server
(10.99.0.1 server, 10.99.0.2 device) that bypasses the NATs. With --tunnel
the device's programs then run in the device namespace (control port on
10.99.0.2).
--device-on-lan puts the device namespace "device" (198.19.0.3) on the
phone's LAN instead (a bridge in the router joins both), with the same
management link; the device then shares the phone's public address.
--tunnel CERT KEY adds the tunnel's far side to the server namespace: the
tunnel server of cloud_sim.py on https://198.18.0.1:8443 with that
certificate, and a device without NAT on 198.18.0.2 (cloud_device_sim.py,
control port 4100) whose services are zeze_sim.py (port 18080) and
rtsp_server.py (port 18554) on the server's loopback. In a device
namespace the simulators listen on every address there, cloud_device_sim.py
is started (and listening) before the services it fronts, and router2
forwards TCP ports 28080 and 28554 of its WAN address to the device's 18080
and 18554 (the device's port mapping). --device-config FILE is the ZEZE
simulator's --config; each --sim-command LINE is written to cloud_sim.py's
standard input once it is up (its "rest {...}" state, for instance).

The server namespace runs coturn (RFC 3489 on 3478/3479 of both addresses)
and tools/cloud_sim.py (private dialect on 4000/4001); --no-servers leaves
them out. Then CMD runs in the phone namespace with SERVER1, SERVER2 and
NATLAB (the name prefix) in its environment; after it, every line of the
router's UDP conntrack table is printed as "CONNTRACK <line>". Exit status:
CMD's. `natlab.py exec <ns> CMD...` runs a command in a namespace of a lab
that is running (names from NATLAB).

Usage: natlab.py [--kind K] [--loss N] [--no-servers] -- CMD...
Namespaces are named natlab<pid>-<role> and removed on exit (also on
errors and signals). Requires root (ip netns) or runs itself again rootless
inside `unshare -rmn` with a private /run when ip netns is not allowed.
"""
import argparse
import os
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
KINDS = ("open", "symfw", "full-cone", "restricted", "port-restricted", "symmetric", "blocked")


def sh(*argv, check=True, ns=None, **kw):
    if ns:
        argv = ("ip", "netns", "exec", ns) + argv
    return subprocess.run(argv, check=check, **kw)


def nft_rules(kind, loss, lan_host="198.19.0.2"):
    lines = ["table ip lab {"]
    if kind in ("full-cone", "restricted", "port-restricted", "symmetric"):
        rand = " fully-random" if kind == "symmetric" else ""
        lines.append("  chain postnat { type nat hook postrouting priority 100; "
                     "oifname \"wan\" masquerade%s; }" % rand)
        if kind in ("full-cone", "restricted"):
            peers = " ip saddr 198.18.0.1" if kind == "restricted" else ""
            lines.append("  chain prenat { type nat hook prerouting priority -100; "
                         "iifname \"wan\"%s udp dport 1024-65535 dnat to %s; }" % (peers, lan_host))
        # Unsolicited datagrams to the router itself are dropped, so that
        # they leave no connection entry behind that would make the next
        # outgoing flow to that peer take another public port.
        lines.append("  chain input { type filter hook input priority 0; "
                     "iifname \"wan\" meta l4proto udp ct state new drop; }")
    # A ct expression in every kind keeps connection tracking on, so the
    # flows (and their mappings) show in conntrack -L.
    fwd = ["type filter hook forward priority 0; policy accept;", "ct state new counter;"]
    if loss > 0:
        fwd.append("numgen random mod 100 < %d drop;" % loss)
    if kind == "blocked":
        fwd.append("ip daddr { 198.18.0.1, 198.18.0.2 } meta l4proto udp drop;")
    if kind == "symfw":
        fwd.append("iifname \"wan\" ct state established,related accept;")
        fwd.append("iifname \"wan\" drop;")
    lines.append("  chain forwarding { %s }" % " ".join(fwd))
    lines.append("}")
    return "\n".join(lines) + "\n"


class Lab:
    def __init__(self, prefix):
        self.prefix = prefix
        self.names = {r: "%s-%s" % (prefix, r) for r in ("phone", "router", "server")}
        self.device_kind = None
        self.device_on_lan = False
        self.device_config = None
        self.sim_commands = []
        self.made = []
        self.procs = []

    def up(self, kind, loss, servers, tunnel=None):
        n = self.names
        for ns in n.values():
            sh("ip", "netns", "add", ns)
            self.made.append(ns)
            sh("ip", "link", "set", "lo", "up", ns=ns)
        # veth pairs, created in the router and moved to their far ends.
        sh("ip", "link", "add", "lan", "type", "veth", "peer", "name", "eth0", ns=n["router"])
        sh("ip", "link", "set", "eth0", "netns", n["phone"], ns=n["router"])
        sh("ip", "link", "add", "wan", "type", "veth", "peer", "name", "eth1", ns=n["router"])
        sh("ip", "link", "set", "eth1", "netns", n["server"], ns=n["router"])
        lan_dev = "lan"
        if self.device_on_lan:
            # The phone's LAN becomes a bridge the device joins as well.
            sh("ip", "link", "add", "brlan", "type", "bridge", ns=n["router"])
            sh("ip", "link", "set", "lan", "master", "brlan", ns=n["router"])
            sh("ip", "link", "set", "brlan", "up", ns=n["router"])
            lan_dev = "brlan"
        sh("ip", "addr", "add", "198.19.0.1/24", "dev", lan_dev, ns=n["router"])
        sh("ip", "addr", "add", "198.18.0.10/24", "dev", "wan", ns=n["router"])
        for dev in ("lan", "wan"):
            sh("ip", "link", "set", dev, "up", ns=n["router"])
        sh("sysctl", "-qw", "net.ipv4.ip_forward=1", ns=n["router"])
        sh("ip", "addr", "add", "198.19.0.2/24", "dev", "eth0", ns=n["phone"])
        sh("ip", "link", "set", "eth0", "up", ns=n["phone"])
        sh("ip", "route", "add", "default", "via", "198.19.0.1", ns=n["phone"])
        for a in ("198.18.0.1/24", "198.18.0.2/24"):
            sh("ip", "addr", "add", a, "dev", "eth1", ns=n["server"])
        sh("ip", "link", "set", "eth1", "up", ns=n["server"])
        sh("ip", "route", "add", "198.19.0.0/24", "via", "198.18.0.10", ns=n["server"])
        sh("nft", "-f", "-", ns=n["router"], input=nft_rules(kind, loss).encode())
        if self.device_kind:
            self.device_side(loss)
        elif self.device_on_lan:
            self.device_lan()
        if servers:
            self.start_servers(tunnel, self.device_config, self.sim_commands)

    def management_link(self):
        """A link for the simulators' control traffic that bypasses the NATs."""
        srv, dev_ns = self.names["server"], self.names["device"]
        sh("ip", "link", "add", "mgmt", "type", "veth", "peer", "name", "mgmt", "netns", dev_ns,
           ns=srv)
        sh("ip", "addr", "add", "10.99.0.1/24", "dev", "mgmt", ns=srv)
        sh("ip", "link", "set", "mgmt", "up", ns=srv)
        sh("ip", "addr", "add", "10.99.0.2/24", "dev", "mgmt", ns=dev_ns)
        sh("ip", "link", "set", "mgmt", "up", ns=dev_ns)

    def device_lan(self):
        n = self.names
        n["device"] = "%s-device" % self.prefix
        sh("ip", "netns", "add", n["device"])
        self.made.append(n["device"])
        sh("ip", "link", "set", "lo", "up", ns=n["device"])
        sh("ip", "link", "add", "lan2", "type", "veth", "peer", "name", "eth0", ns=n["router"])
        sh("ip", "link", "set", "eth0", "netns", n["device"], ns=n["router"])
        sh("ip", "link", "set", "lan2", "master", "brlan", ns=n["router"])
        sh("ip", "link", "set", "lan2", "up", ns=n["router"])
        sh("ip", "addr", "add", "198.19.0.3/24", "dev", "eth0", ns=n["device"])
        sh("ip", "link", "set", "eth0", "up", ns=n["device"])
        sh("ip", "route", "add", "default", "via", "198.19.0.1", ns=n["device"])
        self.management_link()

    def device_side(self, loss):
        n = self.names
        for r in ("router2", "device"):
            n[r] = "%s-%s" % (self.prefix, r)
            sh("ip", "netns", "add", n[r])
            self.made.append(n[r])
            sh("ip", "link", "set", "lo", "up", ns=n[r])
        srv = n["server"]
        # The server's addresses move to a bridge both routers' WANs join.
        sh("ip", "link", "add", "br0", "type", "bridge", ns=srv)
        sh("ip", "addr", "flush", "dev", "eth1", ns=srv)
        for a in ("198.18.0.1/24", "198.18.0.2/24"):
            sh("ip", "addr", "add", a, "dev", "br0", ns=srv)
        sh("ip", "link", "set", "eth1", "master", "br0", ns=srv)
        sh("ip", "link", "set", "br0", "up", ns=srv)
        sh("ip", "route", "replace", "198.19.0.0/24", "via", "198.18.0.10", ns=srv)
        r2 = n["router2"]
        sh("ip", "link", "add", "lan", "type", "veth", "peer", "name", "eth0", ns=r2)
        sh("ip", "link", "set", "eth0", "netns", n["device"], ns=r2)
        sh("ip", "link", "add", "wan", "type", "veth", "peer", "name", "eth2", ns=r2)
        sh("ip", "link", "set", "eth2", "netns", srv, ns=r2)
        sh("ip", "link", "set", "eth2", "master", "br0", ns=srv)
        sh("ip", "link", "set", "eth2", "up", ns=srv)
        sh("ip", "addr", "add", "198.20.0.1/24", "dev", "lan", ns=r2)
        sh("ip", "addr", "add", "198.18.0.11/24", "dev", "wan", ns=r2)
        for dev in ("lan", "wan"):
            sh("ip", "link", "set", dev, "up", ns=r2)
        sh("sysctl", "-qw", "net.ipv4.ip_forward=1", ns=r2)
        dev_ns = n["device"]
        sh("ip", "addr", "add", "198.20.0.2/24", "dev", "eth0", ns=dev_ns)
        sh("ip", "link", "set", "eth0", "up", ns=dev_ns)
        sh("ip", "route", "add", "default", "via", "198.20.0.1", ns=dev_ns)
        sh("nft", "-f", "-", ns=r2,
           input=nft_rules(self.device_kind, loss, "198.20.0.2").encode())
        # The device's port mapping of its web and RTSP services.
        sh("nft", "-f", "-", ns=r2, input=(
            "table ip mapping {\n  chain forward { type nat hook prerouting priority -110; "
            "iifname \"wan\" tcp dport 28080 dnat to 198.20.0.2:18080; "
            "iifname \"wan\" tcp dport 28554 dnat to 198.20.0.2:18554; }\n}\n").encode())
        self.management_link()

    def start_servers(self, tunnel=None, device_config=None, sim_commands=()):
        ns = self.names["server"]
        coturn = ["turnserver", "--stun-only", "--listening-ip", "198.18.0.1",
                  "--listening-ip", "198.18.0.2", "--listening-port", "3478",
                  "--alt-listening-port", "3479", "--no-tls", "--no-dtls", "-n", "--no-cli",
                  "--log-file", "stdout", "--pidfile", "/dev/null"]
        sim = [sys.executable, os.path.join(HERE, "cloud_sim.py"), "--addr", "198.18.0.1",
               "--addr2", "198.18.0.2", "--port", "4000", "--port2", "4001"]
        extra = []
        dev_ns = self.names.get("device", ns)
        behind = "device" in self.names
        if tunnel:
            ctl = "10.99.0.2" if behind else "127.0.0.1"
            svc = "0.0.0.0" if behind else "127.0.0.1"
            dev_addr = "198.18.0.2"
            if self.device_kind:
                dev_addr = "198.20.0.2"
            elif self.device_on_lan:
                dev_addr = "198.19.0.3"
            sim += ["--tls", tunnel[0], tunnel[1], "--https-addr", "198.18.0.1", "--https-port",
                    "8443", "--device", ctl + ":4100"]
            zeze = [sys.executable, os.path.join(HERE, "zeze_sim.py"), "--addr", svc, "--port",
                    "18080"]
            if device_config:
                zeze += ["--config", device_config]
            extra = [[sys.executable, os.path.join(HERE, "cloud_device_sim.py"), "--addr",
                      dev_addr, "--stun", "198.18.0.1:4000", "--http", "127.0.0.1:18080",
                      "--rtsp", "127.0.0.1:18554", "--ctl-addr", ctl, "--ctl-port", "4100"],
                     zeze,
                     [sys.executable, os.path.join(HERE, "rtsp_server.py"), "--addr", svc,
                      "--port", "18554"]]
        answered = threading.Semaphore(0)

        def drain(stream):
            # The simulator's answers: one "OK" per state command.
            for line in stream:
                if line.strip() == b"OK":
                    answered.release()

        for argv in [coturn, sim] + extra:
            where = dev_ns if argv in extra else ns
            out = subprocess.PIPE if argv is sim else subprocess.DEVNULL
            self.procs.append(subprocess.Popen(["ip", "netns", "exec", where] + argv,
                                               stdin=subprocess.PIPE, stdout=out,
                                               stderr=subprocess.DEVNULL, start_new_session=True))
            if argv is sim:
                threading.Thread(target=drain, args=(self.procs[-1].stdout,),
                                 daemon=True).start()
            if extra and argv is extra[0]:
                # The device's tunnel side is up before the services behind it.
                wait_listening(where, ("10.99.0.2" if behind else "127.0.0.1") + ":4100")
        want = ["198.18.0.%d:%d" % (a, p) for a in (1, 2) for p in (3478, 3479, 4000, 4001)]
        dev_want = []
        if tunnel:
            want += ["198.18.0.1:8443"]
            svc = "0.0.0.0" if behind else "127.0.0.1"
            dev_want = [svc + ":18080", svc + ":18554",
                        ("10.99.0.2" if behind else "127.0.0.1") + ":4100"]
            if not behind:
                want, dev_want = want + dev_want, []
        for _ in range(400):
            out = sh("ss", "-ulnt", ns=ns, capture_output=True, text=True).stdout
            dev_out = sh("ss", "-ulnt", ns=dev_ns, capture_output=True, text=True).stdout
            if all(w in out for w in want) and all(w in dev_out for w in dev_want):
                sim_in = self.procs[1].stdin
                for line in sim_commands:
                    sim_in.write((line + "\n").encode())
                    sim_in.flush()
                    if not answered.acquire(timeout=20):
                        raise RuntimeError("cloud_sim.py did not take: " + line)
                return
            time.sleep(0.05)
        missing = [w for w in want if w not in out] + [w for w in dev_want if w not in dev_out]
        raise RuntimeError("the lab's servers did not come up: " + " ".join(missing))

    def conntrack(self):
        r = sh("conntrack", "-L", "-p", "udp", ns=self.names["router"], check=False,
               capture_output=True, text=True)
        return [l for l in r.stdout.splitlines() if l.strip()]

    def down(self):
        for p in self.procs:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except OSError:
                pass
            p.wait()
        for ns in reversed(self.made):
            sh("ip", "netns", "del", ns, check=False, stderr=subprocess.DEVNULL)
        self.made = []


def wait_listening(ns, what):
    for _ in range(400):
        if what in sh("ss", "-ulnt", ns=ns, capture_output=True, text=True).stdout:
            return
        time.sleep(0.05)
    raise RuntimeError("not listening: " + what)


def netns_allowed():
    probe = "natlabprobe%d" % os.getpid()
    ok = subprocess.run(["ip", "netns", "add", probe], stderr=subprocess.DEVNULL).returncode == 0
    if ok:
        subprocess.run(["ip", "netns", "del", probe])
    return ok


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "exec":
        prefix = os.environ["NATLAB"]
        os.execvp("ip", ["ip", "netns", "exec", "%s-%s" % (prefix, sys.argv[2])] + sys.argv[3:])
    ap = argparse.ArgumentParser()
    ap.add_argument("--kind", choices=KINDS, default="port-restricted")
    ap.add_argument("--loss", type=int, default=0)
    ap.add_argument("--no-servers", action="store_true")
    ap.add_argument("--tunnel", nargs=2)
    ap.add_argument("--device-kind", choices=KINDS)
    ap.add_argument("--device-on-lan", action="store_true")
    ap.add_argument("--device-config")
    ap.add_argument("--sim-command", action="append", default=[])
    ap.add_argument("cmd", nargs=argparse.REMAINDER)
    args = ap.parse_args()
    cmd = args.cmd[1:] if args.cmd[:1] == ["--"] else args.cmd
    if not cmd:
        ap.error("no command")
    if not netns_allowed():
        if os.environ.get("NATLAB_UNSHARED"):
            print("natlab: network namespaces are not available", file=sys.stderr)
            return 77
        # Rootless: a private user, mount and network namespace, with a /run
        # of its own for ip netns.
        inner = ("mount -t tmpfs tmpfs /run && NATLAB_UNSHARED=1 exec \"$0\" \"$@\"")
        os.execvp("unshare", ["unshare", "-rmn", "sh", "-c", inner, sys.executable,
                              os.path.abspath(__file__)] + sys.argv[1:])
    lab = Lab("natlab%d" % os.getpid())
    lab.device_kind = args.device_kind
    lab.device_on_lan = args.device_on_lan and not args.device_kind
    lab.device_config = args.device_config
    lab.sim_commands = args.sim_command

    def stop(signum, _frame):
        lab.down()
        sys.exit(128 + signum)

    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, stop)
    status = 1
    try:
        lab.up(args.kind, args.loss, not args.no_servers, args.tunnel)
        env = dict(os.environ, SERVER1="198.18.0.1", SERVER2="198.18.0.2", NATLAB=lab.prefix)
        status = sh(*cmd, ns=lab.names["phone"], check=False, env=env).returncode
        sys.stdout.flush()
        for line in lab.conntrack():
            print("CONNTRACK " + line)
    finally:
        lab.down()
    return status


if __name__ == "__main__":
    sys.exit(main())
