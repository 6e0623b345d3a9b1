"""The cloud's REST services for tools/cloud_sim.py (Python stdlib only).

Served over the simulator's HTTPS port next to the tunnel server:
  POST /v2/s          "t": "Register" (u, p: the password or its MD5 hex),
                      "UpdateNoAccount" (mi, tm as text, au = MD5 of the
                      current no-account user, mi and tm),
                      "UpdateNoAccountDevInfo" (u, p as Register, or p whose
                      MD5 is the password; sn and n: the device's new name)
  POST <any>/v3/s     "t": "GetDevInfo": DDNS (u, p = MD5 of u and n)
  GET  /notice.json   the service's published notice, to anyone (the program
                      asks for it before and after a login): state "notice"
  GET  /v2/m          the account's devices (Basic)
  GET  /v2|v4|v6/m/N  NAT entries of device N (Basic)
  GET  /ZEZE/V1.0/Device/SN/LiveID, /ZEZE/V1.0/Live/ID/Pull/Addr,
       /ZEZE/V1.0/Live/ID/Push/Status, /ZEZE/V1.0/device/SN/ObjectTimeInfo,
       /ZEZE/V1.0/Device/SN/StreamObjectInfo
  POST /ZEZE/V1.0/Live/ID/Pull/Status   start a pull ("RequestID")
  PUT  /ZEZE/V1.0/Live/ID/Pull/Status   stop it (RequestID, Status 3)
  PUT  /ZEZE/V1.0/Live/CID/Pull/Keepalive  RIL renews pulls; "ND" back
A pull not renewed within "pull_expire" seconds expires ("EXPIRED <id>").
Authenticated requests without the account's Basic credential get 401
with a Basic challenge.

State comes from commands on standard input (handled by cloud_sim.py):
  rest <json>       merges the object into the state: "accounts"
                    {user: {"password", "devices": [entries of /v2/m],
                    "nat": {name: [entries]}}}, "sa", "noaccount"
                    {"u", "p"}, "ddns" {name: {"ip", "np"}}, "rtmp"
                    (pull address; "{id}" is replaced), "times", "m3u8",
                    "nd", "pull_expire", "push_status", "lms", "notice"
                    (the "data" of /notice.json; by default no notice up)
  next <text>       the next REST request is answered 200 with this text
  next-status <n>   the next REST request is answered with HTTP status n
  pulls             "PULLS <id>..." of the live pulls
Every REST request is logged as "REST <method> <path> <user> <body>".
"""
import base64
import hashlib
import json
import re
import threading
import time

LOCK = threading.Lock()
STATE = {
    "accounts": {},
    "sa": None,
    "noaccount": {"u": "renewed_user", "p": "renewed_pw"},
    "ddns": {},
    "ddns_account": "skyhaven_ddns_lookup",
    "rtmp": "rtmp://127.0.0.1:1935/live/{id}",
    "times": [],
    "m3u8": {},
    "nd": 2,
    "pull_expire": 6,
    "push_status": 1,
    "lms": 4,
    "notice": {"Noticeflag": "false", "Distributedflag": "false"},
}
SCRIPT = []
PULLS = {}  # request id -> [live id, expiry time]
COUNTER = [0]


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def command(cmd, rest, say):
    """Handles one REST command line; False when it is not one."""
    if cmd == "rest":
        with LOCK:
            for k, v in json.loads(rest).items():
                if k == "accounts":
                    STATE["accounts"].update(v)
                else:
                    STATE[k] = v
        say("OK")
    elif cmd == "next":
        with LOCK:
            SCRIPT.append(("text", rest))
        say("OK")
    elif cmd == "next-status":
        with LOCK:
            SCRIPT.append(("status", int(rest)))
        say("OK")
    elif cmd == "pulls":
        expire(say)
        with LOCK:
            say("PULLS " + " ".join(sorted(PULLS)))
    else:
        return False
    return True


def expire(say):
    now = time.time()
    with LOCK:
        for rid in [r for r, (_, t) in PULLS.items() if t < now]:
            del PULLS[rid]
            say("EXPIRED %s" % rid)


def basic_user(handler):
    """The account whose Basic credential the request carries, or None."""
    auth = handler.headers.get("Authorization", "")
    if not auth.startswith("Basic "):
        return None
    try:
        user, _, password = base64.b64decode(auth[6:]).decode().partition(":")
    except Exception:
        return None
    acc = STATE["accounts"].get(user)
    if acc is None:
        return None
    pw = acc.get("password", "")
    return user if password in (pw, md5(pw[:63])) else None


def reply(handler, status, text, challenge=False):
    data = text.encode()
    handler.send_response(status)
    if challenge:
        handler.send_header("WWW-Authenticate", 'Basic realm="cloud"')
    handler.send_header("Content-Type", "application/json")
    handler.send_header("Content-Length", str(len(data)))
    handler.send_header("Connection", "close")
    handler.end_headers()
    handler.wfile.write(data)
    handler.close_connection = True


def ok(handler, data):
    out = {"result": 0}
    if data is not None:
        out["data"] = data
    reply(handler, 200, json.dumps(out))


def fail(handler, result):
    reply(handler, 200, json.dumps({"result": result}))


def handle(handler, method, say):
    path, _, query = handler.path.partition("?")
    length = int(handler.headers.get("Content-Length", "0") or 0)
    body = handler.rfile.read(length).decode("utf-8", "replace") if length else ""
    expire(say)
    user = basic_user(handler)
    say("REST %s %s %s %s" % (method, handler.path, user or "-", body or "-"))
    with LOCK:
        scripted = SCRIPT.pop(0) if SCRIPT else None
    if scripted:
        if scripted[0] == "text":
            reply(handler, 200, scripted[1])
        else:
            reply(handler, scripted[1], "{}", challenge=scripted[1] == 401)
        return
    try:
        doc = json.loads(body) if body else {}
    except ValueError:
        doc = {}
    params = dict(p.partition("=")[::2] for p in query.split("&") if p)

    if method == "POST" and (path == "/v2/s" or path.endswith("/v3/s")):
        kind = doc.get("t")
        if kind == "Register":
            acc = STATE["accounts"].get(doc.get("u", ""))
            if acc is None or doc.get("p") not in (acc["password"], md5(acc["password"][:63])):
                return fail(handler, 16)
            data = {"u": doc["u"]}
            if STATE["sa"]:
                data["sa"] = STATE["sa"]
            return ok(handler, data)
        if kind == "UpdateNoAccountDevInfo":
            acc = STATE["accounts"].get(doc.get("u", ""))
            if acc is None or acc["password"] not in (doc.get("p"), md5(doc.get("p", ""))):
                return fail(handler, 16)
            if not doc.get("sn") or not doc.get("n"):
                return fail(handler, 15)
            return ok(handler, None)
        if kind == "UpdateNoAccount":
            if not isinstance(doc.get("tm"), str) or not re.fullmatch("[0-9a-f]{32}",
                                                                      doc.get("au", "")):
                return fail(handler, 15)
            na = STATE["noaccount"]
            return ok(handler, {"u": na["u"], "p": na["p"]})
        if kind == "GetDevInfo":
            name = doc.get("n", "")
            if doc.get("u") != STATE["ddns_account"] or doc.get("p") != md5(
                    (doc.get("u", "") + name)[:63]):
                return fail(handler, 15)
            entry = STATE["ddns"].get(name)
            return ok(handler, entry) if entry else fail(handler, 22)
        return fail(handler, 1)

    # A published file, as the service's own web server hands it out.
    if method == "GET" and path == "/notice.json":
        with LOCK:
            notice = STATE["notice"]
        return ok(handler, notice)

    if user is None:
        return reply(handler, 401, "{}", challenge=True)
    acc = STATE["accounts"][user]

    if method == "GET" and path == "/v2/m":
        return ok(handler, acc.get("devices", []))
    m = re.fullmatch(r"/v[246]/m/([^/]+)", path)
    if method == "GET" and m:
        name = unquote(m.group(1))
        return ok(handler, acc.get("nat", {}).get(name, []))
    m = re.fullmatch(r"/ZEZE/V1\.0/Device/([^/]+)/LiveID", path)
    if method == "GET" and m:
        return ok(handler, {"LiveID": "live-%s-%s" % (unquote(m.group(1)), params.get("CID", "0")),
                            "LMS": STATE["lms"]})
    m = re.fullmatch(r"/ZEZE/V1\.0/Live/([^/]+)/Pull/Addr", path)
    if method == "GET" and m:
        return ok(handler, {"Addr": STATE["rtmp"].replace("{id}", unquote(m.group(1)))})
    m = re.fullmatch(r"/ZEZE/V1\.0/Live/([^/]+)/Push/Status", path)
    if method == "GET" and m:
        return ok(handler, {"Status": STATE["push_status"]})
    m = re.fullmatch(r"/ZEZE/V1\.0/Live/([^/]+)/Pull/Status", path)
    if m and method == "POST":
        with LOCK:
            COUNTER[0] += 1
            rid = "req-%d" % COUNTER[0]
            PULLS[rid] = [unquote(m.group(1)), time.time() + STATE["pull_expire"]]
        say("PULL %s %s" % (rid, unquote(m.group(1))))
        return ok(handler, {"RequestID": rid})
    if m and method == "PUT":
        with LOCK:
            gone = PULLS.pop(doc.get("RequestID", ""), None)
        if gone is None or doc.get("Status") != 3:
            return fail(handler, 47)
        say("STOPPED %s" % doc["RequestID"])
        return ok(handler, None)
    m = re.fullmatch(r"/ZEZE/V1\.0/Live/([^/]+)/Pull/Keepalive", path)
    if m and method == "PUT":
        now = time.time()
        with LOCK:
            for rid in doc.get("RIL", []):
                if rid in PULLS:
                    PULLS[rid][1] = now + STATE["pull_expire"]
        say("KEEPALIVE %s" % " ".join(doc.get("RIL", [])))
        return ok(handler, {"ND": STATE["nd"]})
    if method == "GET" and re.fullmatch(r"/ZEZE/V1\.0/device/([^/]+)/ObjectTimeInfo", path):
        return ok(handler, STATE["times"])
    if method == "GET" and re.fullmatch(r"/ZEZE/V1\.0/Device/([^/]+)/StreamObjectInfo", path):
        return ok(handler, STATE["m3u8"])
    return reply(handler, 404, "{}")


def unquote(text):
    from urllib.parse import unquote as u
    return u(text)
