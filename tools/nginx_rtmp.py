#!/usr/bin/python3
"""Private nginx RTMP server for tests (nginx with libnginx-mod-rtmp).

Runs nginx with its own prefix, configuration, pid and logs in a folder, on
free ports of 127.0.0.1, as an unprivileged user (nobody when started as
root). Applications:
  live  live streams, idle streams off (playing an unpublished name is refused)
  idle  live streams, idle streams on (playing an unpublished name waits)
  vod   plays the FLV files of --vod (rtmp://127.0.0.1:PORT/vod/NAME.flv)
and the HTTP statistics page /stat.

Commands:
  start --dir DIR [--vod VODDIR]   starts nginx in the background and prints
                                   "RTMP_PORT HTTP_PORT" once it accepts
                                   connections; exit status 0 when it runs.
  stop --dir DIR                   stops the nginx started in DIR.
  run --dir DIR [--vod VODDIR] --rtmp-port N --http-port M
                                   becomes nginx in the foreground on those
                                   ports (for a launcher that picks them and
                                   stops the process itself); ends at once,
                                   status non-zero, when a port is taken.
"""
import argparse
import os
import pwd
import signal
import socket
import subprocess
import sys
import time

MODULE = "/usr/lib/nginx/modules/ngx_rtmp_module.so"
NGINX = "/usr/sbin/nginx"

CONF = """daemon {daemon};
master_process on;
worker_processes 1;
pid {dir}/nginx.pid;
error_log {dir}/error.log warn;
load_module {module};
events {{ worker_connections 2048; }}
rtmp {{
  access_log off;
  server {{
    listen 127.0.0.1:{rtmp};
    chunk_size 4096;
    application live {{ live on; idle_streams off; }}
    application idle {{ live on; idle_streams on; }}
    application vod {{ play {vod}; }}
  }}
}}
http {{
  access_log off;
  client_body_temp_path {dir}/tmp/body;
  proxy_temp_path {dir}/tmp/proxy;
  fastcgi_temp_path {dir}/tmp/fastcgi;
  uwsgi_temp_path {dir}/tmp/uwsgi;
  scgi_temp_path {dir}/tmp/scgi;
  server {{
    listen 127.0.0.1:{http};
    location /stat {{ rtmp_stat all; }}
  }}
}}
"""


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, timeout):
    end = time.time() + timeout
    while time.time() < end:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def drop_privileges():
    if os.geteuid() != 0:
        return None
    user = pwd.getpwnam("nobody")

    def demote():
        os.setgroups([])
        os.setgid(user.pw_gid)
        os.setuid(user.pw_uid)

    return demote, user


def prepare(args, rtmp_port, http_port, daemon):
    """Writes the folder and configuration; returns (command, preexec)."""
    folder = os.path.abspath(args.dir)
    vod = os.path.abspath(args.vod) if args.vod else os.path.join(folder, "vod")
    os.makedirs(os.path.join(folder, "tmp"), exist_ok=True)
    os.makedirs(vod, exist_ok=True)
    conf = os.path.join(folder, "nginx.conf")
    with open(conf, "w") as f:
        f.write(CONF.format(dir=folder, module=MODULE, rtmp=rtmp_port, http=http_port, vod=vod,
                            daemon="on" if daemon else "off"))
    demote = drop_privileges()
    preexec = None
    if demote is not None:
        preexec, user = demote
        for root, dirs, files in os.walk(folder):
            for name in dirs + files:
                os.chown(os.path.join(root, name), user.pw_uid, user.pw_gid)
        os.chown(folder, user.pw_uid, user.pw_gid)
        for root, dirs, files in os.walk(vod):
            for name in files:
                os.chmod(os.path.join(root, name), 0o644)
        os.chmod(vod, 0o755)
    return [NGINX, "-p", folder, "-c", conf, "-e", os.path.join(folder, "error.log")], preexec


def start(args):
    # The ports are free when picked but nginx binds them later: one taken in
    # between costs another round on new ports.
    for attempt in range(5):
        rtmp_port, http_port = free_port(), free_port()
        while http_port == rtmp_port:
            http_port = free_port()
        command, preexec = prepare(args, rtmp_port, http_port, True)
        proc = subprocess.run(command, preexec_fn=preexec, capture_output=True, text=True)
        if proc.returncode == 0:
            break
        if "in use" not in proc.stderr or attempt == 4:
            sys.stderr.write(proc.stderr)
            return 1
    if not (wait_port(rtmp_port, 10) and wait_port(http_port, 10)):
        stop(args)
        sys.stderr.write("nginx did not open its ports\n")
        return 1
    print(rtmp_port, http_port, flush=True)
    return 0


def run(args):
    command, preexec = prepare(args, args.rtmp_port, args.http_port, False)
    sys.stdout.flush()
    if preexec is not None:
        preexec()
    os.execv(command[0], command)


def stop(args):
    pid_file = os.path.join(os.path.abspath(args.dir), "nginx.pid")
    try:
        with open(pid_file) as f:
            pid = int(f.read().strip())
    except (OSError, ValueError):
        return 0
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return 0
    end = time.time() + 10
    while time.time() < end:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return 0
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="cmd", required=True)
    p = sub.add_parser("start")
    p.add_argument("--dir", required=True)
    p.add_argument("--vod")
    p = sub.add_parser("stop")
    p.add_argument("--dir", required=True)
    p = sub.add_parser("run")
    p.add_argument("--dir", required=True)
    p.add_argument("--vod")
    p.add_argument("--rtmp-port", type=int, required=True)
    p.add_argument("--http-port", type=int, required=True)
    args = parser.parse_args()
    return {"start": start, "stop": stop, "run": run}[args.cmd](args)


if __name__ == "__main__":
    sys.exit(main())
