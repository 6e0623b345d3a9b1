#!/usr/bin/python3
"""Time to the first stream address of a device far away: the SDK's ONVIF
login (onvif_login_bench --mode stream) against the npm `onvif` client
(tools/onvif_npm_login.js: connect, GetProfiles, GetStreamUri), both on
tools/onvif_sim.py behind tools/latency_proxy.py on 127.0.0.1.

  onvif_login_latency.py --bench PATH [--rounds 5] [--delay-ms 50] [--trace]
                         [--scenario JSON]

Rounds alternate the two clients; each client runs once with no delay (the
simulator's and the client's own time: base_ms) and once with it. After
each, the proxy's counts give the connections and HTTP requests it carried;
"rtts" is the time over the round trip (twice the delay), "net_rtts" the
time less base_ms over the round trip: the sequential round trips it
amounts to. Prints one line per client and round, the medians, and the
ratio last:
  round=<i> sdk ms=<t> base_ms=<t0> rtts=<r> net_rtts=<r> requests=<n> connections=<n>
  round=<i> npm ms=<t> base_ms=<t0> rtts=<r> net_rtts=<r> requests=<n> connections=<n>
  sdk median ms=<t> base_ms=<t0> rtts=<r> net_rtts=<r> requests=<n> connections=<n>
  npm median ms=<t> base_ms=<t0> rtts=<r> net_rtts=<r> requests=<n> connections=<n>
  ratio npm/sdk=<x>
--trace adds, after each client's first round with the delay, its requests
by step: those sent within half a round trip of the step's first.
--scenario merges a JSON object into the simulator's scenario, for another
kind of device: '{"maker_paths": true, "scope_set": "maker_nvr"}' is one of
the maker's recorders, a "pages" member gives it the version and port
mapping pages.
  sdk step=<k> at_ms=<t> <connection>:<operation or request line> ...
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


def describe(row, rtt_ms):
    ms, base_ms, requests, connections = row
    return ("ms=%.0f base_ms=%.0f rtts=%.1f net_rtts=%.2f requests=%d connections=%d"
            % (ms, base_ms, ms / rtt_ms, (ms - base_ms) / rtt_ms, requests, connections))


def steps(name, trace, rtt_ms):
    """The requests of one login grouped by step: a step holds those sent
    within half a round trip of its first."""
    lines = []
    start = None
    group = []

    def flush():
        if group:
            lines.append("%s step=%d at_ms=%.0f %s" % (name, len(lines) + 1, start,
                                                       " ".join(group)))

    for e in sorted(trace, key=lambda e: e["ms"]):
        if start is None or e["ms"] - start > rtt_ms / 2:
            flush()
            start = e["ms"]
            group = []
        # A plain request by its method and path.
        what = e["op"] or ":".join(e["line"].split(" ")[:2])
        group.append("c%d:%s" % (e["conn"], what))
    flush()
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bench", required=True)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--delay-ms", type=float, default=50.0)
    ap.add_argument("--trace", action="store_true")
    ap.add_argument("--scenario", type=json.loads, default={})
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
            scenario = dict(args.scenario)
            scenario.update({"nonce_replay": False, "report_host": "127.0.0.1"})
            json.dump(scenario, f)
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

        def run(name, cmd, delay_ms):
            """One login through the proxy at delay_ms: its milliseconds and
            the proxy's counts, or None when it failed."""
            http("http://127.0.0.1:%d/delay" % control, str(delay_ms).encode(), "PUT")
            http("http://127.0.0.1:%d/reset" % control, b"", "POST")
            out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 text=True, env=env, timeout=120).stdout
            stats = json.loads(http("http://127.0.0.1:%d/stats" % control))
            # The SDK's log lines go to standard output too.
            line = next((l for l in out.splitlines()
                         if l.startswith("login calls=") or l.startswith("npm seconds=")), "")
            seconds = field(line, "seconds")
            if seconds is None or field(line, "failures") not in (None, "0"):
                print("round=%d %s failed: %s" % (i, name, out.strip()[-300:]), flush=True)
                return None
            return 1000.0 * float(seconds), stats

        for i in range(1, args.rounds + 1):
            for name, cmd in clients.items():
                base = run(name, cmd, 0)
                far = run(name, cmd, args.delay_ms) if base is not None else None
                if far is None:
                    failed = True
                    continue
                base_ms, (ms, stats) = base[0], far
                row = (ms, base_ms, stats["requests"], stats["connections"])
                seen[name].append(row)
                print("round=%d %s %s" % (i, name, describe(row, rtt_ms)), flush=True)
                if args.trace and i == 1:
                    trace = json.loads(http("http://127.0.0.1:%d/trace" % control))
                    for line in steps(name, trace, rtt_ms):
                        print(line, flush=True)
        medians = {}
        for name, rows in seen.items():
            if not rows:
                continue
            row = tuple(statistics.median(r[k] for r in rows) for k in range(4))
            medians[name] = row[0]
            print("%s median %s" % (name, describe(row, rtt_ms)))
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
