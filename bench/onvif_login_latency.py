#!/usr/bin/python3
"""Time to the first stream address of a device far away: the SDK's ONVIF
login (onvif_login_bench --mode stream) against the npm `onvif` client
(tools/onvif_npm_login.js: connect, GetProfiles, GetStreamUri), both on
tools/onvif_sim.py behind tools/latency_proxy.py on 127.0.0.1.

  onvif_login_latency.py --bench PATH [--rounds 5] [--delay-ms 50]

Rounds alternate the two clients. After each, the proxy's counts give the
connections and HTTP requests it carried; "rtts" is the time over the
round trip (twice the delay), the sequential round trips it amounts to.
Prints one line per client and round, the medians, and the ratio last:
  round=<i> sdk ms=<t> rtts=<r> requests=<n> connections=<n>
  round=<i> npm ms=<t> rtts=<r> requests=<n> connections=<n>
  sdk median ms=<t> rtts=<r> requests=<n> connections=<n>
  npm median ms=<t> rtts=<r> requests=<n> connections=<n>
  ratio npm/sdk=<x>
Exit 1 when a login fails; 77 when node or the npm module is missing.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TOOLS = os.path.join(ROOT, "tools")
MODULES = os.path.join(TOOLS, "npm", "node_modules")


def start(cmd, want):
    """Starts cmd; returns it and the numbers of its first lines, by word."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    found = {}
    while len(found) < len(want):
        line = proc.stdout.readline()
        if not line:
            raise RuntimeError("%s ended before it told its port" % cmd[1])
        word, _, value = line.strip().partition(" ")
        if word in want:
            found[word] = int(value)
    return proc, found


def http(url, body=None, method=None):
    req = urllib.request.Request(url, data=body, method=method)
    with urllib.request.urlopen(req, timeout=10) as rsp:
        return rsp.read()


def field(line, name):
    for part in line.split():
        key, _, value = part.partition("=")
        if key == name:
            return value
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bench", required=True)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--delay-ms", type=float, default=50.0)
    args = ap.parse_args()
    node = shutil.which("node")
    if node is None or not os.path.isfile(os.path.join(MODULES, "onvif", "package.json")):
        print("node or the npm onvif module missing (scripts/install-deps.sh)")
        return 77

    work = tempfile.mkdtemp(prefix="onvif_latency_")
    procs = []
    try:
        config = os.path.join(work, "sim.json")
        with open(config, "w") as f:
            # Both clients sign several requests with one token (the npm
            # client takes the addresses as the device gives them).
            json.dump({"nonce_replay": False, "report_host": "127.0.0.1"}, f)
        sim, ports = start(["/usr/bin/python3", os.path.join(TOOLS, "onvif_sim.py"), "--port",
                            "0", "--config", config], ["PORT"])
        procs.append(sim)
        sim_port = ports["PORT"]
        proxy, ports = start(["/usr/bin/python3", os.path.join(TOOLS, "latency_proxy.py"),
                              "--target", str(sim_port), "--delay-ms", str(args.delay_ms)],
                             ["PORT", "CONTROL"])
        procs.append(proxy)
        port, control = ports["PORT"], ports["CONTROL"]
        # The addresses the device gives name the proxy, so that the npm
        # client's later requests go through it as well.
        http("http://127.0.0.1:%d/__sim/config" % sim_port,
             json.dumps({"report_port": port}).encode(), "PUT")
        rtt_ms = 2 * args.delay_ms
        print("== %d rounds each, %.0f ms round trip, device 127.0.0.1:%d behind 127.0.0.1:%d"
              % (args.rounds, rtt_ms, sim_port, port), flush=True)

        clients = {
            "sdk": [args.bench, "--port", str(port), "--count", "1", "--mode", "stream"],
            "npm": [node, os.path.join(TOOLS, "onvif_npm_login.js"), "127.0.0.1", str(port),
                    "admin", "Sim-Pass-2024"],
        }
        env = dict(os.environ, NODE_PATH=MODULES)
        seen = {name: [] for name in clients}
        failed = False
        for i in range(1, args.rounds + 1):
            for name, cmd in clients.items():
                http("http://127.0.0.1:%d/reset" % control, b"", "POST")
                out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, env=env, timeout=120).stdout
                stats = json.loads(http("http://127.0.0.1:%d/stats" % control))
                # The SDK's log lines go to standard output too.
                line = next((l for l in out.splitlines()
                             if l.startswith("login calls=") or l.startswith("npm seconds=")),
                            "")
                seconds = field(line, "seconds")
                ok = seconds is not None and field(line, "failures") in (None, "0")
                if not ok:
                    failed = True
                    print("round=%d %s failed: %s" % (i, name, out.strip()[-300:]), flush=True)
                    continue
                ms = 1000.0 * float(seconds)
                seen[name].append((ms, stats["requests"], stats["connections"]))
                print("round=%d %s ms=%.0f rtts=%.1f requests=%d connections=%d"
                      % (i, name, ms, ms / rtt_ms, stats["requests"], stats["connections"]),
                      flush=True)
        medians = {}
        for name, rows in seen.items():
            if not rows:
                continue
            ms = statistics.median(r[0] for r in rows)
            medians[name] = ms
            print("%s median ms=%.0f rtts=%.1f requests=%d connections=%d"
                  % (name, ms, ms / rtt_ms, statistics.median(r[1] for r in rows),
                     statistics.median(r[2] for r in rows)))
        if "sdk" in medians and "npm" in medians and medians["sdk"] > 0:
            print("ratio npm/sdk=%.2f" % (medians["npm"] / medians["sdk"]))
        return 1 if failed else 0
    finally:
        for p in procs:
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
