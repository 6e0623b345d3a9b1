#!/usr/bin/python3
"""Cloud alarm pictures for the tests: the device service's "URLInfo" and a
private nginx that serves the pictures behind secure_link.

In the device service (cloud_sim_services.py hands these over):
  GET ZEZE/V1.0/COSMedia/<MediaID>/URLInfo
      answers {"MediaID", "MediaType": 1, "URL", "Expire"} for a known id:
      the URL signed for nginx's secure_link_md5 "$secure_link_expires$uri
      <secret>" with expires = now + the lifetime; an unknown id answers
      result 404 without data. Until media-config the fixed reply
      {"URL": "https://127.0.0.1/pic.jpg"} answers every id.
  Commands (standard input of cloud_sim.py --services-only):
    media-config <base URL> <secret> <lifetime s>   where nginx listens
    media-add <MediaID> <path under the base>       e.g. /media/1.jpg

As a program, the nginx (TLS, secure_link; 403 for a wrong signature, 410
once expired):
  nginx-start --dir DIR --cert CERT --key KEY --root ROOT --secret S
      starts nginx in the background on a free port of 127.0.0.1 and prints
      "MEDIA_PORT <port>" once it accepts connections; ROOT/media/... is
      served under /media/.
  nginx-stop --dir DIR
"""
import argparse
import base64
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

from nginx_rtmp import drop_privileges, free_port, wait_port

NGINX = "/usr/sbin/nginx"


class Media:
    lock = threading.Lock()
    base = ""
    secret = ""
    lifetime = 3600
    paths = {}  # MediaID -> path under the base


def sign(uri, expires, secret):
    """secure_link_md5 "$secure_link_expires$uri <secret>", base64url."""
    digest = hashlib.md5(("%d%s %s" % (expires, uri, secret)).encode()).digest()
    return base64.urlsafe_b64encode(digest).decode().rstrip("=")


def signed_url(base, uri, secret, expires):
    return "%s%s?md5=%s&expires=%d" % (base, uri, sign(uri, expires, secret), expires)


def command(cmd, rest):
    """One scripting line; True when it was one of this module's."""
    parts = rest.split()
    with Media.lock:
        if cmd == "media-config" and len(parts) == 3:
            try:
                Media.lifetime = int(parts[2])
            except ValueError:
                return False
            Media.base, Media.secret = parts[0].rstrip("/"), parts[1]
            return True
        if cmd == "media-add" and len(parts) == 2 and parts[1].startswith("/"):
            Media.paths[parts[0]] = parts[1]
            return True
    return False


def url_info(path, envelope):
    """The reply to ZEZE/V1.0/COSMedia/<id>/URLInfo (path without query)."""
    segments = path.split("?", 1)[0].split("/")
    media_id = segments[-2] if len(segments) >= 2 else ""
    with Media.lock:
        if not Media.base:
            return envelope(data={"URL": "https://127.0.0.1/pic.jpg"})
        uri = Media.paths.get(media_id)
        if uri is None:
            return envelope(result=404, description="no such media")
        expires = int(time.time()) + Media.lifetime
        return envelope(data={"MediaID": media_id, "MediaType": 1, "Expire": expires,
                              "URL": signed_url(Media.base, uri, Media.secret, expires)})


CONF = """daemon on;
master_process on;
worker_processes 1;
pid {dir}/nginx.pid;
error_log {dir}/error.log warn;
events {{ worker_connections 64; }}
http {{
  access_log off;
  client_body_temp_path {dir}/tmp/body;
  proxy_temp_path {dir}/tmp/proxy;
  fastcgi_temp_path {dir}/tmp/fastcgi;
  uwsgi_temp_path {dir}/tmp/uwsgi;
  scgi_temp_path {dir}/tmp/scgi;
  types {{ image/jpeg jpg; }}
  server {{
    listen 127.0.0.1:{port} ssl;
    ssl_certificate {dir}/server.pem;
    ssl_certificate_key {dir}/server.key;
    location /media/ {{
      root {root};
      secure_link $arg_md5,$arg_expires;
      secure_link_md5 "$secure_link_expires$uri {secret}";
      if ($secure_link = "") {{ return 403; }}
      if ($secure_link = "0") {{ return 410; }}
    }}
  }}
}}
"""


def nginx_start(args):
    folder = os.path.abspath(args.dir)
    root = os.path.abspath(args.root)
    os.makedirs(os.path.join(folder, "tmp"), exist_ok=True)
    shutil.copyfile(args.cert, os.path.join(folder, "server.pem"))
    shutil.copyfile(args.key, os.path.join(folder, "server.key"))
    preexec, user = drop_privileges() or (None, None)
    for attempt in range(5):
        port = free_port()
        conf = os.path.join(folder, "nginx.conf")
        with open(conf, "w") as f:
            f.write(CONF.format(dir=folder, port=port, root=root, secret=args.secret))
        if user is not None:
            for base, dirs, files in os.walk(folder):
                for name in dirs + files:
                    os.chown(os.path.join(base, name), user.pw_uid, user.pw_gid)
            os.chown(folder, user.pw_uid, user.pw_gid)
            for base, dirs, files in os.walk(root):
                os.chmod(base, 0o755)
                for name in files:
                    os.chmod(os.path.join(base, name), 0o644)
        proc = subprocess.run([NGINX, "-p", folder, "-c", conf, "-e",
                               os.path.join(folder, "error.log")],
                              preexec_fn=preexec, capture_output=True, text=True)
        if proc.returncode == 0:
            break
        if "in use" not in proc.stderr or attempt == 4:
            sys.stderr.write(proc.stderr)
            return 1
    if not wait_port(port, 10):
        nginx_stop(args)
        sys.stderr.write("nginx did not open its port\n")
        return 1
    print("MEDIA_PORT %d" % port, flush=True)
    return 0


def nginx_stop(args):
    try:
        with open(os.path.join(os.path.abspath(args.dir), "nginx.pid")) as f:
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
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="cmd", required=True)
    p = sub.add_parser("nginx-start")
    for name in ("--dir", "--cert", "--key", "--root", "--secret"):
        p.add_argument(name, required=True)
    p = sub.add_parser("nginx-stop")
    p.add_argument("--dir", required=True)
    args = parser.parse_args()
    return {"nginx-start": nginx_start, "nginx-stop": nginx_stop}[args.cmd](args)


if __name__ == "__main__":
    sys.exit(main())
