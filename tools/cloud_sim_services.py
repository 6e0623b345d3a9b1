"""The cloud device service for the tests (HTTPS, JSON in and out), Python
stdlib only; cloud_sim.py starts it with --services-tls CERT KEY.

It listens on --services-ports N ports of 127.0.0.1 (printed as
"SERVICES <p1> ... <pN>"), all with the same routes, so a test can give the
service area, the web hosts, the quick-add and the DDNS servers addresses of
their own. Every request is printed, before it is answered, as
"REQ <json>" with "port", "method", "path" (with its query), "auth" (the
Authorization header or "") and "body" (the JSON body or null).

Replies use the envelope {"result", "description", "data"}:
  commands (POST with "t" in the body) on v2/s, v4/s, v3/s and v2/nettest;
  POST v2/c and v3/m; GET v2/m, v4/m, v6/m, v2/q, v2/p, v4/p, v4/a,
  v2/netdelay, v2/nettest, ZEZE/V1.0/...; PUT ZEZE/V1.0/MobilePhone/...;
  GET of a file under --services-files DIR (the published files, sent as
  they are).
A request carrying a pair ("u"/"p" in the body or HTTP Basic) that is not
one of --services-user U:P answers result 2 (the two commands below check
theirs themselves). "UpdateNoAccount" checks "au"
(MD5 of "<--au-key>:u:mi:tm") and "GetDevInfo" checks "p" (MD5 of
"<--ddns-key>:n"; or, the device SDK's lookup, "u" its DDNS account and
"p" the MD5 of that account and n): result 3 when wrong.
Faults, chosen by a marker anywhere in the path or body: "fault-delay"
answers after 20 s, "fault-html" sends HTML with 200, "fault-noresult" an
envelope without "result", "fault-arrayresult" one whose "result" is an
array, "fault-500" status 500.

Scripted replies, by command on standard input (cloud_sim.py hands these
lines over), each answered "OK" (or "ERR"):
  script <op> once|always <result> [<data json>]
      the next (once) or every (always) request of <op> answers the envelope
      with that result and data instead (a new script ends an "always" one
      before it); <op> is one of Register, v2/m, ShareCancel,
      ShareCancelV2, Cancelbinding, Getdevpwd, AlarmSet, AlarmSetDetail,
      netdelay, nettest (the test slot, POST) and nettest-result (the result
      poll, GET v2/nettest/<tid>)
  unscript <op>      drops the op's scripts
  alarms ...         the per-serial alarm stores (tools/cloud_sim_alarms.py)
  media-config, media-add   the cloud pictures "URLInfo" signs (see
                     cloud_sim_media.py)
  ddns <name> <ip> <port>   "GetDevInfo" of that name answers that address
                     (any other name answers 10.0.0.5:8000)
  sizefile <path>    the result poll answers "sizeper" from the size of the
                     file (what arrived of the 1440 x 3600 byte burst, in
                     ten-thousandths, rounded) and "numper" for whole
                     packets (rounded down); "sizefile -" back to the fixed reply

The share store (accounts, devices, shares, share QR codes and the
"share-..." commands) is cloud_sim_share_store.py's.

The alarm switches and settings ("AlarmSet", "AlarmSetDetail", GET "v4/a")
are cloud_sim_alarm_settings.py's.
"""
import base64
import hashlib
import http.server
import json
import os
import ssl
import threading
import time

import cloud_sim_alarm_settings
import cloud_sim_alarms
import cloud_sim_media
import cloud_sim_share_store


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


BURST_BYTES = 1440 * 3600
# The device SDK's DDNS lookup account (cloud/sdk/cloud_settings.h).
SDK_DDNS_ACCOUNT = "skyhaven_ddns_lookup"
SCRIPTED_OPS = ("Register", "v2/m", "ShareCancel", "ShareCancelV2", "Cancelbinding",
                "Getdevpwd", "AlarmSet", "AlarmSetDetail", "netdelay", "nettest",
                "nettest-result")


class Config:
    users = set()
    scripts = {}  # op -> list of [mode, envelope]
    size_file = None
    lock = threading.Lock()
    au_key = ""
    ddns_key = ""
    ddns = {}  # name -> (ip, port)
    files = None
    say = print




def envelope(result=0, description="", data=None):
    out = {"result": result, "description": description}
    if data is not None:
        out["data"] = data
    return out


def command(cmd, rest):
    """One scripting line; True when it was one of the scripting commands."""
    if cloud_sim_alarms.command(cmd, rest) or cloud_sim_media.command(cmd, rest) or \
            cloud_sim_share_store.command(cmd, rest, Config.say):
        return True
    parts = rest.split(" ", 3)
    with Config.lock:
        if cmd == "script" and len(parts) >= 3 and parts[0] in SCRIPTED_OPS and \
                parts[1] in ("once", "always"):
            try:
                data = json.loads(parts[3]) if len(parts) > 3 else None
                result = int(parts[2])
            except ValueError:
                return False
            # A new script ends an "always" one before it.
            queue = [q for q in Config.scripts.get(parts[0], []) if q[0] == "once"]
            queue.append([parts[1], envelope(result, "scripted", data)])
            Config.scripts[parts[0]] = queue
            return True
        if cmd == "unscript" and rest in SCRIPTED_OPS:
            Config.scripts.pop(rest, None)
            return True
        if cmd == "ddns" and len(parts) == 3 and parts[2].isdigit():
            # As text, as the service sends a port list ("a;b").
            Config.ddns[parts[0]] = (parts[1], parts[2])
            return True
        if cmd == "sizefile" and rest:
            Config.size_file = None if rest == "-" else rest
            return True
    return False


def scripted(op):
    """The scripted envelope for a request of `op`, or None."""
    with Config.lock:
        queue = Config.scripts.get(op)
        if not queue:
            return None
        mode, reply = queue[0]
        if mode == "once":
            queue.pop(0)
        return reply


def op_of(method, path, body):
    if isinstance(body, dict) and "t" in body:
        t = body["t"]
        if t in ("Register", "ShareCancel", "ShareCancelV2", "Cancelbinding", "Getdevpwd",
                 "AlarmSet", "AlarmSetDetail"):
            return t
        return "nettest" if t == "nettest" else None
    bare = path.split("?")[0]
    if method == "GET" and (bare == "v2/m" or bare.startswith("v2/m/")):
        return "v2/m"
    if method == "GET" and bare.startswith("v2/netdelay"):
        return "netdelay"
    if method == "GET" and bare.startswith("v2/nettest/"):
        return "nettest-result"
    return None


def size_reply():
    """The result poll's answer from the received file, or None."""
    with Config.lock:
        path = Config.size_file
    if not path:
        return None
    try:
        size = os.path.getsize(path)
    except OSError:
        size = 0
    size = min(size, BURST_BYTES)
    return envelope(data={"sizeper": str((size * 10000 + BURST_BYTES // 2) // BURST_BYTES),
                          "numper": str((size // 1440) * 10000 // 3600)})


def command_reply(t, body):
    sn = body.get("sn", "")
    if t == "Register":
        return envelope(data={"sn": sn, "n": "jq-" + sn, "n2": body.get("n2", "")})
    if t in ("ShareSet", "ShareSetV2"):
        st = body.get("st")
        targets = st if isinstance(st, list) else [st]
        return envelope(data=[{"su": s, "fr": 0} for s in targets])
    if t == "CreateQRCode":
        return envelope(data={"exist": "false", "qrid": "qr-1"})
    if t == "DeleteQRCode":
        return envelope(data=[{"qrid": q, "fr": 0} for q in body.get("qrid", [])])
    if t == "Getdevpwd":
        return envelope(data={"devpwd": "dev-Secret-9", "m": "138****0000", "e": ""})
    if t == "MobileInfo":
        return envelope(data={"lim": {"tu": 2, "pn": 1, "rt": 60}})
    if t == "UpdateNoAccount":
        want = md5("%s:%s:%s:%s" % (Config.au_key, body.get("u", ""), body.get("mi", ""),
                                    body.get("tm", "")))
        if body.get("au") != want:
            return envelope(3, "authenticator refused")
        return envelope(data={"u": "na-issued", "p": "na-issued-pass"})
    if t == "GetDevInfo":
        name = body.get("n", "")
        # The device SDK's own lookup at login runs under its account.
        sdk = body.get("u") == SDK_DDNS_ACCOUNT and body.get("p") == md5(
            (SDK_DDNS_ACCOUNT + name)[:63])
        if not sdk and body.get("p") != md5("%s:%s" % (Config.ddns_key, name)):
            return envelope(3, "lookup refused")
        with Config.lock:
            ip, port = Config.ddns.get(body.get("n", ""), ("10.0.0.5", 8000))
        return envelope(0, "Ok", {"n": body.get("n"), "ip": ip, "np": port})
    if t == "nettest":
        return envelope(data={"sn": sn, "url": "udp://127.0.0.1:9", "tid": "tid-1"})
    if t == "AlarmSet":
        return cloud_sim_alarm_settings.alarm_set(body, Config.say)
    if t == "AlarmSetDetail":
        return cloud_sim_alarm_settings.alarm_set_detail(body)
    return envelope()


def query_reply(path):
    parts = path.split("?")[0].split("/")
    if path.startswith("v2/m") or path.startswith("v3/m"):
        return envelope(data=[{"sn": "SN1"}, {"sn": "SN2"}])
    if path.startswith("v4/m") or path.startswith("v6/m"):
        return envelope(data={"sn": parts[-1]})
    if path.startswith("v2/q"):
        return envelope(data=[{"n": "jq-1", "qrid": "qr-1"}])
    if path.startswith("v2/p"):
        return envelope(data=[{"n": parts[-1], "n2": "Gate", "stu": "bob", "dt": "3600"}])
    if path.startswith("v4/p"):
        return envelope(data=[{"n": parts[-1], "n2": "Gate", "sr": [
            {"sdt": "86400.5", "sp": "1;2", "ch": 2, "stu": "bob", "stm": "", "ste": "b@x",
             "sd": "note", "chn": "Yard", "ct": "1700000000"}, None]}, {"n": "jq-2", "sr": {}}])
    if path.startswith("v4/a"):
        return cloud_sim_alarm_settings.settings_reply(path)
    if path.startswith("v2/netdelay"):
        return envelope(data={"delay": "12"})
    if path.startswith("v2/nettest"):
        return envelope(data={"sizeper": "50", "numper": "40"})
    if path.startswith("v2/c"):
        return envelope(data={"CountResult": {"TotalCount": 3, "PageLimit": 50,
                                              "SatisfiedCount": 2}})
    if "/ChannelList" in path:
        return envelope(data=[{"CID": 1, "CN": "Door"}, {"CID": 2, "CN": "Yard"}])
    stored = cloud_sim_alarms.reply(path, envelope)
    if stored is not None:
        return stored
    if "/AlarmInfo" in path:
        return envelope(data=[{
            "AlarmID": "al-1", "AlarmType": 1, "AlarmSubtype": 601, "AlarmTime": 1700000000,
            "ChannelID": 2, "ChannelName": "Yard", "LinkageFlag": 1,
            "SmartAlarm": {"PersonNames": "Ann", "PersonAge": 30, "Similarity": 0.9},
            "MediaList": [None, {"MediaID": "m-1", "MediaType": 1, "URL": "https://x/1.jpg"}]}])
    if "/URLInfo" in path:
        return cloud_sim_media.url_info(path, envelope)
    return envelope()


def make_handler(port_index):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def send(self, status, body, ctype="application/json"):
            data = body if isinstance(body, bytes) else json.dumps(body).encode()
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def serve(self, method):
            length = int(self.headers.get("Content-Length") or 0)
            raw = self.rfile.read(length) if length > 0 else b""
            try:
                body = json.loads(raw) if raw else None
            except ValueError:
                body = raw.decode("latin-1")
            path = self.path.lstrip("/")
            auth = self.headers.get("Authorization", "")
            Config.say("REQ " + json.dumps({"port": port_index, "method": method, "path": path,
                                             "auth": auth, "body": body}, sort_keys=True))
            text = path + " " + (raw.decode("latin-1") if raw else "")
            if "fault-delay" in text:
                time.sleep(20)
                return self.send(200, envelope())
            if "fault-html" in text:
                return self.send(200, b"<html><body>maintenance</body></html>", "text/html")
            if "fault-noresult" in text:
                return self.send(200, {"description": "no result here"})
            if "fault-arrayresult" in text:
                return self.send(200, {"result": [0], "description": "array"})
            if "fault-500" in text:
                return self.send(500, b"server error", "text/plain")
            pairs = []
            own_check = isinstance(body, dict) and body.get("t") in ("GetDevInfo",
                                                                     "UpdateNoAccount")
            if isinstance(body, dict) and "u" in body and "p" in body and not own_check:
                pairs.append("%s:%s" % (body["u"], body["p"]))
            if auth.startswith("Basic "):
                try:
                    pairs.append(base64.b64decode(auth[6:]).decode())
                except ValueError:
                    pairs.append("?")
            if any(p not in Config.users for p in pairs):
                return self.send(200, envelope(2, "user or password wrong"))
            if Config.files and method == "GET" and path.endswith(".json"):
                name = os.path.normpath(path.split("?")[0])
                full = os.path.join(Config.files, name)
                if name.startswith("..") or not os.path.isfile(full):
                    return self.send(404, b"not found", "text/plain")
                with open(full, "rb") as f:
                    return self.send(200, f.read())
            op = op_of(method, path, body)
            reply = scripted(op) if op else None
            if reply is None:
                reply = cloud_sim_share_store.reply(method, path, body, auth)
            if reply is None and op == "nettest-result":
                reply = size_reply()
            if reply is not None:
                return self.send(200, reply)
            if isinstance(body, dict) and "t" in body:
                return self.send(200, command_reply(body["t"], body))
            return self.send(200, query_reply(path))

        def do_GET(self):
            self.serve("GET")

        def do_POST(self):
            self.serve("POST")

        def do_PUT(self):
            self.serve("PUT")

    return Handler


def start(cert, key, count, users, au_key, ddns_key, files, say):
    """Starts `count` HTTPS servers; returns their ports."""
    Config.users = set(users)
    Config.au_key = au_key
    Config.ddns_key = ddns_key
    Config.files = files
    Config.say = say
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    ports = []
    for i in range(count):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(i))
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
        ports.append(server.server_address[1])
    return ports
