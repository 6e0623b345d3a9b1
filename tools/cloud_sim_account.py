#!/usr/bin/env python3
"""The cloud account service for the tests, Python stdlib only.

HTTPS with JSON bodies under "API/v1/" on a port of 127.0.0.1 (0: a free
one, printed as "PORT <n>"). Replies are {"Result", "Description", "Data"}.
Every request is printed, before it is answered, as one line
"REQ <json>" with the keys method, host, path, query (the query text),
body (the JSON body or null), authorization (the header or null) and
token ("ok", "refused: <why>" or "none").

Requests that act on the account (PUT Users, the device count and the
device pages) need the signed token in "Authorization": four parts joined
by "."; part 2 names the user by "uGuid", whose token key must give the
HMAC-SHA256 of parts 1 to 3 (compared in constant time); part 3 is the
expiry in seconds since 1970 and must not lie in the past. A refused token
is answered with Result 401.

The open interface ("openapi/..." and "private/...") answers
{"code", "Description"}: 200 when "Authorization" is the "UcsToken" of a
known account, else 401.

Routes: POST Login (user name, phone or e-mail, and the password digest),
POST Users (sign-up), POST and GET VerificationCode, GET
VerificationCode/country ("SupportFlag" and "E164" of the region), PUT
Users (password, contact or user name), PUT Users/Password (reset),
GET 0/DevicesCount (page limit 50), GET 0/Devices (PageSize, CurrentPage;
devices "SN<i>" named "camera <i>", cloud name "jq<i>", type "IPC", with
what the devices command adds to each).
What each answers, and its result codes, is in cloud_sim_account_flows.py;
the IP-geolocation service on its own port in cloud_sim_account_geo.py.

Options: --login-limit N (wrong passwords in a row that lock an account,
0: never; default 0), --login-lock S (seconds locked, 900), --code-pace S
(seconds before a second code to the same contact, 30), --code-life S
(seconds a code stays good, 300), --geo-dir DIR (where the geolocation
certificate is written; default a temporary folder removed at the end).

Commands on standard input, one a line:
  user <json>     adds or replaces an account: the record the login returns
                  ("UserGuid", "UserName", "SecretTokenKey", ...) plus
                  "Password", the digest the login must bring
  next <json>     the next request is answered with this text as it stands
                  (any JSON, or "html" for an HTML page with status 200)
  check <token>   prints "CHECK ok" or "CHECK refused: <why>"
  devices <n> [<roles>|<json>]   the account's device count (default 0)
                  and what each device lists besides: the ";"-joined roles
                  as "DeviceUser", or the members of a JSON object (its
                  "OnlineStatus", "KeepAliveServerAddress", ...); "DEVICES"
  config <json>   merges into the rules: "login_limit", "login_lock",
                  "code_pace", "code_life" (seconds), "code_send" (false:
                  code requests fail), "server_address" (the services
                  host a new account's record names, "127.0.0.1"); prints
                  "CONFIG <json>"
  clock <s>       moves the simulator's clock on by s seconds (codes,
                  proofs and locks; not the token expiry); "CLOCK <offset>"
  codes           "CODES <json>": every code sent, oldest first, each
                  {"MobileNum", "Email", "Code", "time"}; each send is also
                  printed when it happens as "CODE <json>"
  plant <json>    makes {"MobileNum", "Email", "Code"} the pair's live code,
                  as if sent now but without a log entry; "PLANTED"
  country <region> <true|false> [<calling code>]   the phone-support
                  answer of a region; "COUNTRY <region>"
  users           "USERS <json>": the accounts as the login returns them
  geo <address|*> <region|->   see cloud_sim_account_geo.py
Any other line is answered "ERR <word>".
At start "PORT <n>", then "GEOPORT <n>" and "GEOCERT <path>" are printed.
Ends when standard input closes.
"""

import argparse
import base64
import hashlib
import hmac
import http.server
import json
import shutil
import ssl
import sys
import tempfile
import threading
import time
import urllib.parse

import cloud_sim_account_flows as flows
import cloud_sim_account_geo as geo

LOCK = threading.Lock()
OUT_LOCK = threading.Lock()
USERS = {}  # UserGuid -> record with "Password"
STATE = {"next": None, "devices": 0, "device_extra": {}}

SIGNED = {("PUT", "Users"), ("GET", "0/DevicesCount"), ("GET", "0/Devices")}


def unb64url(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def check_token(token):
    """Returns (None, user) when the token is good, else (why, None)."""
    if not token:
        return "missing", None
    parts = token.split(".")
    if len(parts) != 4:
        return "not four parts", None
    try:
        header = json.loads(unb64url(parts[0]))
        payload = json.loads(unb64url(parts[1]))
        expiry = int(parts[2])
        mac = unb64url(parts[3])
    except (ValueError, TypeError):
        return "unreadable", None
    if header.get("alg") != "HS256":
        return "algorithm", None
    with LOCK:
        user = USERS.get(payload.get("uGuid"))
    if user is None:
        return "unknown user", None
    key = user.get("SecretTokenKey", "").encode()
    want = hmac.new(key, ".".join(parts[:3]).encode(), hashlib.sha256).digest()
    if not hmac.compare_digest(want, mac):
        return "signature", None
    if expiry < int(time.time()):
        return "expired", None
    return None, user


def say(line):
    """One whole line to standard output: threads never interleave."""
    with OUT_LOCK:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, obj, status=200, raw=None):
        data = raw if raw is not None else json.dumps(obj).encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/html" if raw is not None else "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        text = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        try:
            body = json.loads(text) if text else None
        except ValueError:
            body = text
        name = url.path[len("/API/v1/"):] if url.path.startswith("/API/v1/") else None
        auth = self.headers.get("Authorization")
        why, user = check_token(auth) if auth else ("none", None)
        token = "none" if auth is None else ("ok" if why is None else "refused: " + why)
        line = {"method": self.command, "host": self.headers.get("Host"), "path": url.path,
                "query": url.query, "body": body, "authorization": auth, "token": token}
        say("REQ " + json.dumps(line, sort_keys=True, ensure_ascii=False))
        with LOCK:
            canned, STATE["next"] = STATE["next"], None
        if canned is not None:
            if canned == "html":
                return self.reply(None, raw=b"<html><body>gateway</body></html>")
            return self.reply(None, raw=canned.encode())
        if url.path.startswith(("/openapi/", "/private/")):
            with LOCK:
                known = any(u.get("UcsToken") == auth for u in USERS.values())
            if not auth or not known:
                return self.reply({"code": 401, "Description": "no such token"})
            return self.reply({"code": 200, "Description": "ok"})
        if name is None:
            return self.reply({"Result": 404, "Description": "no such path"}, 404)
        if (self.command, name) in SIGNED:
            if why is not None:
                return self.reply({"Result": 401, "Description": "token refused"})
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        ok = {"Result": 0, "Description": "ok"}
        flow = {("POST", "Login"): lambda: flows.login(USERS, body),
                ("POST", "VerificationCode"): lambda: flows.send_code(USERS, body, say),
                ("GET", "VerificationCode"): lambda: flows.check_code(query),
                ("GET", "VerificationCode/country"): lambda: flows.country(query),
                ("POST", "Users"): lambda: flows.sign_up(USERS, body),
                ("PUT", "Users/Password"): lambda: flows.reset_password(USERS, body),
                ("PUT", "Users"): lambda: flows.change(USERS, user, body)}.get(
                    (self.command, name))
        if flow:
            with LOCK:
                answer = flow()
            return self.reply(answer)
        if name == "0/DevicesCount":
            return self.reply(dict(ok, Data={"CountResult": {"TotalCount": STATE["devices"],
                                                             "PageLimit": 50}}))
        if name == "0/Devices":
            size = int(query.get("PageSize", "0") or 0)
            page = int(query.get("CurrentPage", "1") or 1)
            first = (page - 1) * size
            infos = [{"DeviceSN": "SN%d" % i, "DeviceName": "camera %d" % i,
                      "DeviceIndex": "jq%d" % i, "DeviceType": "IPC"}
                     for i in range(first, min(first + size, STATE["devices"]))]
            for info in infos:
                info.update(STATE["device_extra"])
            return self.reply(dict(ok, Data={"TotalCount": STATE["devices"],
                                             "ResultCount": len(infos), "DeviceInfos": infos}))
        return self.reply({"Result": 404, "Description": "unknown operation"})

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


def commands():
    for line in sys.stdin:
        word, _, rest = line.strip().partition(" ")
        if word == "user":
            record = json.loads(rest)
            with LOCK:
                USERS[record["UserGuid"]] = record
            say("USER " + record["UserGuid"])
        elif word == "next":
            with LOCK:
                STATE["next"] = rest
            say("NEXT")
        elif word == "check":
            why, _ = check_token(rest)
            say("CHECK " + ("ok" if why is None else "refused: " + why))
        elif word == "devices":
            count, _, extra = rest.partition(" ")
            extra = extra.strip()
            STATE["devices"] = int(count)
            STATE["device_extra"] = (json.loads(extra) if extra.startswith("{") else
                                     {"DeviceUser": extra} if extra else {})
            say("DEVICES")
        elif geo.command(word, rest, say):
            pass
        else:
            with LOCK:
                known = flows.command(word, rest, USERS, say)
            if not known:
                say("ERR " + word)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"), required=True)
    parser.add_argument("--login-limit", type=int, default=0)
    parser.add_argument("--login-lock", type=float, default=900)
    parser.add_argument("--code-pace", type=float, default=30)
    parser.add_argument("--code-life", type=float, default=300)
    parser.add_argument("--geo-dir")
    args = parser.parse_args()
    flows.CONFIG.update(login_limit=args.login_limit, login_lock=args.login_lock,
                        code_pace=args.code_pace, code_life=args.code_life)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.tls[0], args.tls[1])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    say("PORT %d" % server.server_address[1])
    folder = args.geo_dir or tempfile.mkdtemp(prefix="cloud-sim-geo-")
    try:
        geo_port, geo_cert = geo.start(say, folder)
        say("GEOPORT %d" % geo_port)
        say("GEOCERT " + geo_cert)
        commands()
    finally:
        if not args.geo_dir:
            shutil.rmtree(folder, ignore_errors=True)
    server.shutdown()


if __name__ == "__main__":
    main()
