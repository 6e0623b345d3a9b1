#!/usr/bin/python3
"""A ZEZE device on 127.0.0.1, for the SDK's tests, benchmarks and the demo.

Usage: zeze_sim.py --port 0 [--addr 127.0.0.1] [--config FILE.json]

Prints "PORT <n>" as its first line once bound, then serves (HTTP/1.1, one
thread per connection) until SIGTERM or SIGINT.

Control endpoints (never authenticated, never logged):
  PUT  /__sim/config   JSON object merged into the settings ("routes" is merged
                       route by route; a route set to null is removed)
  POST /__sim/reset    settings back to their start values, log and nonces cleared
  GET  /__sim/log      JSON array of every other request:
                       {"method","path","query","headers","body","peer_port"}
  POST /__sim/decrypt  {"cipher": base64} -> {"plain": text} or 400, with the
                       device key
  POST /__sim/key      the device key from a PEM private key (an openssl
                       genrsa key), in place of the one made at start-up
  POST /__sim/rekey    a new device key (secrets sent with the old one then fail)
  GET  /__sim/lock     {"refused": n, "remain": m, "locked": s}: requests whose
                       credentials were refused (a Basic pair or a Digest
                       answer that did not match; each costs one of the
                       account's tries), the tries left before the lock and
                       the seconds the account stays locked (0: not locked)
  POST /__sim/push     posts one alarm notification as a LAN device does (see
                       "Alarm push" below) and answers {"sent", "result"}
  GET  /__sim/conns    {"served": n, "reset": m}: connections taken and
                       connections turned away (see "connections"), control
                       connections included
  POST /__sim/reboot   {"seconds": s, "device_status": code}: the device
                       reboots: its open connections are cut and its
                       listener closes for s seconds (default 1;
                       connections are refused) and opens again on the same
                       port, its keep-alive then answering with the new
                       "DeviceStatusCode" when one is given

Settings (defaults in DEFAULTS below):
  auth         "digest" | "basic" (a Basic-only device) | "both" (Basic and
               Digest challenges, either answer accepted) | "none" | "unknown"
               (a challenge of a scheme no client knows)
  user, password, realm
  dynamic      {"et", "ek", "sn"}: the account's password is the dynamic
               password of tag "A" computed from these (cloud server time,
               device key, serial number) in place of "password"
  qop          "auth", "" (no qop: the RFC 2069 answer) or a list "auth,auth-int"
  opaque       text sent in the challenge and required back, or null
  stale_every  n > 0: every n-th authenticated request is refused with
               stale=true and a new nonce (the old one is dropped)
  rotate_nonce true: a nonce is dropped after its first success
  nonce_len    length of the hexadecimal nonces handed out (any length: 80 and
               more for devices with long nonces, beyond 1024 for one the SDK
               must refuse)
  routes       {"METHOD /path" or "METHOD /path?query": {"status", "body" | "json", "delay", "drop",
                                 "headers", "noauth", "hold_for_reset", "drop_once"}}
               drop_once: true closes the connection of the first such request
               before any answer (a challenge included), and the route is gone
               hold_for_reset: s > 0 holds the reply until a connection has
               been reset (see "connections"), at most s seconds
  unauth_body  body of a 401 reply
  login        the session login PUT /ZEZE/V1.0/System/Security/Login:
               {"session": n, "fail_status": 11211 (3 and 11201 as well),
                "remain_lock_times": n, "remain_unlock_time": s}; a Digest
               answer with a wrong password is refused with "fail_status" and
               the lock counters in "Data"; remain_lock_times counts down with
               every refused request (any path), back to the start value on a
               successful login. With "lock_seconds": s > 0 the account locks
               for s seconds when the count reaches 0: every login, the right
               password's too, is then refused with "fail_status",
               "RemainLockTimes" 0 and the seconds left as "RemainUnlockTime";
               when the lock ends the count starts again
  device_status "DeviceStatusCode" of the keep-alive reply (null: left out)
  connections  "many" (one thread per connection) | "one": a device that
               serves one connection at a time; while a client's connection
               is open, every other connection is accepted and reset at once
  close_each   true: every reply says "Connection: close" and the device
               closes the connection after it
  keepalive    the keep-alive script (see "Keep-alive" below)
  rsa_v11      false: the V1.1 key path answers 404 (an older device)
  nat_ip       "IPAddress" of GET /ZEZE/V1.0/Network/NATOutAddress (null: left out)
  rsa_fields   {"METHOD /path": ["Field", ...]}: body fields that must carry a
               secret encrypted with the device key (PKCS#1 v1.5, Base64); an
               empty or undecryptable one is refused with status 60068, and
               the decrypted texts go into the log entry as "decrypted"

Media endpoints (built in; routes override them):
  live_rsa     "ok": POST .../Streams/<s>/LiveStreamURL answers "URL", an
               "RSAPublicKey", "LoginName" as the SDK's scrambled Base64 and
               "PIN" encrypted (PKCS#1 v1.5, Base64) under the key of the
               request's "RSAPublicKeyE"/"RSAPublicKeyN" (an empty or unusable
               key is refused with status 12821); "refuse": 404 (a
               device without the RSA form); "drop": the connection closes.
               GET of the same path answers the plain "LoginName" and "PIN".
  live_user, live_pin   the stream credentials handed out
  live_plain_scrambled  true: the GET form hands "LoginName" and "PIN" out
               as the scrambled Base64 too (false: in clear, as devices do)
  stream_base  "rtsp://host:port" the stream URLs point at (RecordURL,
               SmartRecordURL, the download path and LiveStreamURL)
  records      "RecordInfos" of .../Records and .../SmartRecords ("Nums" is
               their count)
  records_at   {"<stream>:<Position>": [...]}: when set, .../Streams/<s>/Records
               answers the list of its stream and "Position" query value (none
               for a pair it lacks), as a platform keeps recordings in places
  records_window  true: the record searches answer only the records that
               overlap the query's Begin-End (Begin before its End, End after
               its Begin; a record or query without the two always matches)
               and, for a query "Types" other than 0, whose "RecordType"
               shares a bit with it
  fail_search  n > 0: the n-th record search (.../Records, .../SmartRecords)
               counted from when the setting was given, or from a reset,
               answers StatusCode 1 and no records
  event_records  "RecordInfos" of PUT .../EventRecords ("Total", "Nums")
  daily        "DailyStatuses" of the day distribution (GET and PUT)
  daily_at     {"<channel>:<Position>": days}: when set, the day distribution
               answers the entry of its channel (GET: the path's; PUT: the
               first of "ChannelIDs") and "Position" (GET: the query value;
               PUT: the body's), and no days for a pair it lacks. An entry is
               a list of statuses ("Nums" its length) or an object answered
               as it stands ("Nums" may then count other than its list)
  labels_total labels the RecordTag list holds: POST .../Channels/Media/RecordTag
               pages by "Limit" with "Offset" as the page number and answers
               "Total", "Offset", "Num", "TagInfos"
  deleted_tags TagIDs a label DELETE reports deleted (null: every one sent)
  locks        "RecordlockInfoList" entries, paged like the labels
  lock_ids     "LockIDList" of a lock PUT
  layouts      the custom layouts (GET answers them, PUT replaces them and
               answers a "Result" per layout)
  scramble     {"<channel>": 0 | 1}, read and written by .../Scramble
  manual_record_status  "Status" of .../ManualRecord/Status

The device's RSA key (1024 bits, exponent 65537) is made at start-up; GET
/ZEZE/V1.1/System/Security/RSA hands it out with a hexadecimal exponent,
/ZEZE/V1.0/System/Security/RSA with a decimal one. Routes override all of
these endpoints.

The families' own endpoints, with their state and knobs, are the route
tables of tools/zeze_sim_routes/ (see its __init__.py).

Alarm push (POST /__sim/push, a JSON object):
  target       "host:port" of the SDK's alarm listener (required, unless
               "subscription" names a live event subscription: then its
               address and port; "smart_subscription" likewise names a
               live smart subscription)
  notification the JSON object to post (or "text": a body sent as it stands)
  path         request path, default /ZEZE/V1.0/System/Event/Notification/Alarm
  content_type the request's Content-Type, default application/json (an ONVIF
               device posts its SOAP Notify as "text" with
               application/soap+xml to the SDK's notification server)
  split        byte offsets at which the request is cut into segments, each
               sent after a 50 ms stall (default: one segment)
The request is "POST <path> HTTP/1.1" with Host, Content-Type and
Content-Length; the device sends from 127.0.0.1, keeps its side open and
waits (at most 10 s) for the listener to close. "result" is "closed" (closed
without an answer, as the SDK does), "answered" (bytes came back), "open" or
"reset".

Keep-alive (PUT /ZEZE/V1.0/System/Security/KeepAlive):
  "keepalive" is a list of replies, one taken off its front per keep-alive;
  each is an object with any of "device_status" (the "DeviceStatusCode" of
  that reply), "response_code" and "status_code" (the envelope's codes).
  Once the list is empty the replies follow "device_status". A device gone
  silent is the simulator stopped.

Unrouted paths under /ZEZE/ answer 200 with a success envelope whose "Data" is
an empty object; anything else is 404.
"""

import argparse
import base64
import copy
import hashlib
import hmac
import http.server
import json
import math
import re
import secrets
import select
import signal
import socket
import socketserver
import struct
import sys
import threading
import time
import urllib.parse

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa

import zeze_sim_alarms
import zeze_sim_routes

DEFAULTS = {
    "auth": "digest",
    "user": "admin",
    "password": "admin123",
    "realm": "ZEZE Device",
    "qop": "auth",
    "opaque": None,
    "stale_every": 0,
    "rotate_nonce": False,
    "nonce_len": 32,
    "routes": {},
    "unauth_body": "401 Unauthorized\n",
    "login": {"session": 1001, "fail_status": 11211, "remain_lock_times": 5,
              "remain_unlock_time": 0, "lock_seconds": 0},
    "device_status": "0",
    "rsa_v11": True,
    "nat_ip": "203.0.113.7",
    "rsa_fields": {},
    "live_rsa": "ok",
    "live_user": "viewer",
    "live_pin": "v1ew-Pass",
    "live_plain_scrambled": False,
    "stream_base": "rtsp://127.0.0.1:554",
    "records": [],
    "records_at": None,
    "records_window": False,
    "fail_search": 0,
    "event_records": [],
    "daily": [],
    "daily_at": None,
    "labels_total": 0,
    "deleted_tags": None,
    "locks": [],
    "lock_ids": [],
    "layouts": [],
    "scramble": {},
    "manual_record_status": 0,
}

# Position shifts of the credential scramble (the SDK's, same on both sides).
SCRAMBLE_SHIFT = [(1, 0x17), (-1, 0x2B), (1, 0x05), (-1, 0x3D), (1, 0x11),
                  (-1, 0x47), (1, 0x0B), (-1, 0x29), (1, 0x33)]


def scramble_b64(text):
    """The SDK's credential scramble followed by Base64."""
    buf = bytearray(text.encode("utf-8")[:259])
    for i in range(0, len(buf) - 1, 2):
        buf[i], buf[i + 1] = buf[i + 1], buf[i]
    for j in range(len(buf)):
        sign, const = SCRAMBLE_SHIFT[j % 9]
        buf[j] = (buf[j] + sign * j + const) & 0xFF
    return base64.b64encode(bytes(buf)).decode("ascii")


def rsa_encrypt_b64(e_hex, n_hex, plain):
    """PKCS#1 v1.5 block of `plain` under the key (hex texts), Base64; None
    when the key is not usable."""
    try:
        key = rsa.RSAPublicNumbers(int(e_hex, 16), int(n_hex, 16)).public_key()
        return base64.b64encode(key.encrypt(plain.encode("utf-8"), padding.PKCS1v15())).decode()
    except (ValueError, TypeError):
        return None


MEDIA = "/ZEZE/V1.0/Channels"
LIVE_RE = re.compile(r"^/ZEZE/V1\.0/Channels/(-?\d+)/Media/Video/Streams/(-?\d+)/LiveStreamURL$")
RECORD_URL_RE = re.compile(r"^/ZEZE/V1\.0/Channels/(-?\d+)/Media/Video/Streams/(RecordURL|SmartRecordURL)$")
DOWNLOAD_RE = re.compile(r"^/ZEZE/V1\.0/Channel/(-?\d+)/Media/DownloadStream/")
RECORDS_RE = re.compile(r"^/ZEZE/V1\.0/Channels/(-?\d+)/Media/Video/Streams/(-?\d+/Records|SmartRecords)$")
DAILY_RE = re.compile(r"^/ZEZE/V1\.0/Channels(/\d+)?/Media/Video/Streams/Records/DailyDistribution$")
TAG_ONE_RE = re.compile(r"^/ZEZE/V1\.0/Channels/(-?\d+)/Media/RecordTag$")
LOCK_ONE_RE = re.compile(r"^/ZEZE/V1\.0/Channels/(-?\d+)/Media/Video/Records/(Lock|Unlock)$")
SCRAMBLE_RE = re.compile(r"^/ZEZE/V1\.0/Channels/(\d+)/Media/Video/Streams/Scramble$")
MANUAL_RE = re.compile(r"^/ZEZE/V1\.0/Channels/(-?\d+)/Media/Streams/ManualRecord(/Status)?$")

LOGIN_PATH = "/ZEZE/V1.0/System/Security/Login"
KEEPALIVE_PATH = "/ZEZE/V1.0/System/Security/KeepAlive"
RSA_V10_PATH = "/ZEZE/V1.0/System/Security/RSA"
RSA_V11_PATH = "/ZEZE/V1.1/System/Security/RSA"
NAT_PATH = "/ZEZE/V1.0/Network/NATOutAddress"
ALARM_PICTURE_LIST = "/ZEZE/V1.0/Media/Picture/Alarm/SnapshotURL"
ALARM_PICTURE_FILES = "/ZEZE/V1.0/Media/Picture/Alarm/Files/"
KEY_REFUSED = 60068

DEFAULT_ENVELOPE = {
    "Response": {
        "ResponseCode": 0,
        "StatusCode": 0,
        "StatusString": "OK",
        "Data": {},
    }
}

CONTROL_PREFIX = "/__sim/"


def md5_hex(data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    return hashlib.md5(data).hexdigest()


def dynamic_password(et, ek, sn):
    """The tag-"A" password: MD5 of "<time rounded down to 30 s>:<key>:<serial>"
    (at most 259 characters), the time read from its leading digits."""
    digits = re.match(r"[0-9]*", et or "").group(0)
    seconds = int(digits) if digits else 0
    text = "%d:%s:%s" % (seconds - seconds % 30, ek, sn)
    return md5_hex(text.encode("utf-8")[:259])


def device_password(settings):
    dyn = settings.get("dynamic")
    if dyn:
        return dynamic_password(str(dyn.get("et", "")), dyn.get("ek", ""), dyn.get("sn", ""))
    return settings.get("password", "")


# key=value pairs of an Authorization header. An unquoted value runs up to the
# next ", name=", so an unquoted list such as qop=auth,auth-int stays whole.
_PARAM_RE = re.compile(
    r'([A-Za-z0-9_-]+)\s*=\s*(?:"((?:[^"\\]|\\.)*)"|((?:[^,]|,(?!\s*[A-Za-z0-9_-]+\s*=))*))')


def parse_auth_params(text):
    params = {}
    for m in _PARAM_RE.finditer(text):
        name = m.group(1).lower()
        if m.group(2) is not None:
            value = re.sub(r"\\(.)", r"\1", m.group(2))
        else:
            value = (m.group(3) or "").strip()
        params.setdefault(name, value)
    return params


class Device:
    """Settings, nonces and the request log, shared by all handler threads."""

    def __init__(self, start_settings):
        self.lock = threading.Lock()
        self.start = start_settings
        self.settings = copy.deepcopy(start_settings)
        self.log = []
        self.nonces = set()
        self.auth_count = 0
        # Made when first asked for: most tests never send a secret, and
        # making it took a fifth of a start.
        self._key = None
        self._key_lock = threading.Lock()
        self.remain = None  # tries left before the lock (None: the start value)
        self.refused = 0  # requests whose credentials were refused
        self.locked_until = None  # monotonic time the account's lock ends
        self.conns = {"served": 0, "reset": 0}
        self.conns_changed = threading.Condition(self.lock)
        self.searches = 0  # record searches since "fail_search" was given

    def reset(self):
        with self.lock:
            self.settings = copy.deepcopy(self.start)
            self.log = []
            self.nonces = set()
            self.auth_count = 0
            self.remain = None
            self.refused = 0
            self.locked_until = None
            self.conns = {"served": 0, "reset": 0}
            self.searches = 0

    def count_search(self):
        """The ordinal of this record search since "fail_search" was given."""
        with self.lock:
            self.searches += 1
            return self.searches

    def setting(self, name, default=None):
        with self.lock:
            return copy.deepcopy(self.settings.get(name, default))

    def count_connection(self, kind):
        with self.lock:
            self.conns[kind] += 1
            self.conns_changed.notify_all()

    def conn_counts(self):
        with self.lock:
            return dict(self.conns)

    def wait_for_reset(self, seconds):
        with self.lock:
            self.conns_changed.wait_for(lambda: self.conns["reset"] > 0, timeout=seconds)

    @property
    def key(self):
        with self._key_lock:
            if self._key is None:
                self._key = rsa.generate_private_key(public_exponent=65537, key_size=1024)
            return self._key

    @key.setter
    def key(self, key):
        with self._key_lock:
            self._key = key

    def rekey(self):
        key = rsa.generate_private_key(public_exponent=65537, key_size=1024)
        with self.lock:
            self.key = key

    def public_numbers(self):
        with self.lock:
            return self.key.public_key().public_numbers()

    def decrypt(self, coded):
        """The plain text of a Base64 PKCS#1 v1.5 block, or None."""
        with self.lock:
            key = self.key
        try:
            block = base64.b64decode(coded, validate=True)
            return key.decrypt(block, padding.PKCS1v15()).decode("utf-8")
        except (ValueError, TypeError, UnicodeDecodeError):
            return None

    def refuse(self, settings):
        """Counts a request whose credentials were refused; the tries left
        after it. The last try locks the account when "lock_seconds" asks."""
        login = settings.get("login") or {}
        with self.lock:
            self._end_lock()
            self.refused += 1
            if self.remain is None:
                self.remain = int(login.get("remain_lock_times", 5))
            self.remain = max(0, self.remain - 1)
            seconds = float(login.get("lock_seconds") or 0)
            if self.remain == 0 and seconds > 0 and self.locked_until is None:
                self.locked_until = time.monotonic() + seconds
            return self.remain

    def _end_lock(self):
        """Under self.lock: a lock whose time is up ends, and the count
        starts again."""
        if self.locked_until is not None and time.monotonic() >= self.locked_until:
            self.locked_until = None
            self.remain = None

    def locked_for(self):
        """Whole seconds the account stays locked, rounded up; 0 when not."""
        with self.lock:
            self._end_lock()
            if self.locked_until is None:
                return 0
            return max(1, math.ceil(self.locked_until - time.monotonic()))

    def lock_state(self, settings):
        locked = self.locked_for()
        with self.lock:
            remain = self.remain
            if remain is None:
                remain = int((settings.get("login") or {}).get("remain_lock_times", 5))
            return {"refused": self.refused, "remain": remain, "locked": locked}

    def merge(self, patch):
        with self.lock:
            for key, value in patch.items():
                if key == "routes" and isinstance(value, dict):
                    routes = self.settings.setdefault("routes", {})
                    for rkey, rval in value.items():
                        if rval is None:
                            routes.pop(rkey, None)
                        else:
                            routes[rkey] = rval
                else:
                    self.settings[key] = value
                if key == "fail_search":
                    self.searches = 0

    def take_drop_once(self, key):
        """Whether route `key` says to drop its connection once; the route
        is gone after that, as a device that dropped one connection answers
        the next."""
        with self.lock:
            routes = self.settings.get("routes") or {}
            route = routes.get(key)
            if isinstance(route, dict) and route.get("drop_once"):
                del routes[key]
                return True
        return False

    def snapshot(self):
        with self.lock:
            return copy.deepcopy(self.settings)

    def record(self, entry):
        with self.lock:
            self.log.append(entry)

    def log_copy(self):
        with self.lock:
            return list(self.log)

    def new_nonce(self, settings):
        length = max(1, int(settings.get("nonce_len") or 32))
        with self.lock:
            while True:
                nonce = secrets.token_hex((length + 1) // 2)[:length]
                if nonce not in self.nonces:
                    self.nonces.add(nonce)
                    return nonce

    def nonce_known(self, nonce):
        with self.lock:
            return nonce in self.nonces

    def drop_nonce(self, nonce):
        with self.lock:
            self.nonces.discard(nonce)

    def count_authenticated(self):
        with self.lock:
            self.auth_count += 1
            return self.auth_count


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "ZEZE-Sim/1.0"
    # A reply goes out as two writes (the header block, then the body). With
    # Nagle's algorithm on, the body would wait for the client's delayed
    # acknowledgement of the header block: some 40 ms for every request over a
    # kept connection.
    disable_nagle_algorithm = True

    def version_string(self):
        return self.server_version

    def log_message(self, fmt, *args):  # quiet
        pass

    # -- plumbing -------------------------------------------------------------

    def _read_body(self):
        if "chunked" in (self.headers.get("Transfer-Encoding") or "").lower():
            chunks = []
            while True:
                line = self.rfile.readline(65537)
                if not line:
                    break
                size = int(line.split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline(65537) not in (b"\r\n", b"\n", b""):
                        pass
                    break
                chunks.append(self.rfile.read(size))
                self.rfile.readline(3)
            return b"".join(chunks)
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _send(self, status, body=b"", headers=None, content_type=None):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        names = set()
        for name, value in (headers or []):
            self.send_header(name, str(value))
            names.add(name.lower())
        if content_type and "content-type" not in names:
            self.send_header("Content-Type", content_type)
        if "content-length" not in names:
            self.send_header("Content-Length", str(len(body)))
        if self.close_connection:
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command == "HEAD":
            return
        if isinstance(body, (bytes, bytearray)):
            self.wfile.write(body)
            return
        # A body made as it is sent (its Content-Length among the headers):
        # the first bytes leave before the last ones exist.
        for piece in body:
            self.wfile.write(piece)

    def _handle(self):
        device = self.server.device
        body = self._read_body()
        target = self.path
        split = urllib.parse.urlsplit(target)
        path, query = split.path, split.query

        if path.startswith(CONTROL_PREFIX):
            self._control(device, path, body)
            return

        headers = {}
        for name, value in self.headers.items():
            headers[name] = headers[name] + ", " + value if name in headers else value
        entry = {
            "method": self.command,
            "path": path,
            "query": query,
            "headers": headers,
            "body": body.decode("utf-8", errors="replace"),
            # The client's port tells the requests of one connection apart.
            "peer_port": self.client_address[1],
        }
        device.record(entry)

        settings = device.snapshot()
        if settings.get("close_each"):
            self.close_connection = True
        routes = settings.get("routes", {})
        # A route keyed with the query ("GET /p?a=1") wins over the bare path.
        route = routes.get(self.command + " " + path + "?" + query) if query else None
        if route is None:
            route = routes.get(self.command + " " + path)
        if isinstance(route, dict) and route.get("drop_once") and \
                device.take_drop_once(self.command + " " + path):
            self.close_connection = True
            return
        if not (isinstance(route, dict) and route.get("noauth")):
            extra = self._authenticate(device, settings, target, body)
            if extra is None:
                return
        else:
            extra = []
        if route is None:
            answer = self._builtin(device, settings, path, body, entry)
            if answer is not None:
                status, payload = answer
                if status == "drop":
                    return
                if isinstance(payload, zeze_sim_routes.Raw):
                    if payload.close:
                        self.close_connection = True
                    self._send(status, payload.text, list(extra) + payload.headers,
                               payload.content_type or "text/plain")
                    return
                if isinstance(payload, str):
                    self._send(status, payload, extra, "text/plain")
                else:
                    self._send(status, json.dumps(payload), extra, "application/json")
                return
        self._reply(settings, route, path, extra)

    # -- built-in device endpoints ----------------------------------------------

    @staticmethod
    def _envelope(status=0, data=None):
        return {"Response": {"ResponseCode": 0, "StatusCode": status,
                             "StatusString": "OK" if status == 0 else "Failed",
                             "Data": {} if data is None else data}}

    def _builtin(self, device, settings, path, body, entry):
        """(status, JSON object or text) for the endpoints the device knows
        itself, None for the rest."""
        key = self.command + " " + path
        if key == "PUT " + LOGIN_PATH:
            with device.lock:
                device.remain = None
            return 200, self._envelope(0, {"Session": (settings.get("login") or {}).get("session", 0)})
        if key == "PUT " + KEEPALIVE_PATH:
            return 200, self._keepalive(device, settings)
        if key in ("GET " + RSA_V10_PATH, "GET " + RSA_V11_PATH):
            v11 = path == RSA_V11_PATH
            if v11 and not settings.get("rsa_v11", True):
                return 404, "not found\n"
            numbers = device.public_numbers()
            exponent = "%X" % numbers.e if v11 else "%d" % numbers.e
            return 200, self._envelope(0, {"RSAPublicKeyE": exponent,
                                           "RSAPublicKeyN": "%X" % numbers.n})
        if key == "GET " + NAT_PATH:
            data = {}
            if settings.get("nat_ip") is not None:
                data["IPAddress"] = settings["nat_ip"]
            return 200, self._envelope(0, data)
        family = zeze_sim_routes.dispatch(self, device, settings, path, body)
        if family is not None:
            return family
        media = self._media(device, settings, path, body)
        if media is not None:
            return media
        fields = (settings.get("rsa_fields") or {}).get(key)
        if fields:
            try:
                doc = json.loads(body.decode("utf-8") or "{}")
            except (ValueError, UnicodeDecodeError):
                doc = None
            decrypted = {}
            for name in fields:
                coded = doc.get(name) if isinstance(doc, dict) else None
                plain = device.decrypt(coded) if isinstance(coded, str) and coded else None
                if plain is None:
                    return 200, self._envelope(KEY_REFUSED)
                decrypted[name] = plain
            with device.lock:
                entry["decrypted"] = decrypted
            return 200, self._envelope(0)
        return None

    # -- keep-alive script -------------------------------------------------------

    def _keepalive(self, device, settings):
        step = {}
        with device.lock:
            script = device.settings.get("keepalive")
            if isinstance(script, list) and script:
                step = script.pop(0)
        status = step.get("device_status", settings.get("device_status"))
        reply = self._envelope(int(step.get("status_code", 0)),
                               {} if status is None else {"DeviceStatusCode": status})
        reply["Response"]["ResponseCode"] = int(step.get("response_code", 0))
        return reply

    @staticmethod
    def _json_body(body):
        try:
            doc = json.loads(body.decode("utf-8") or "{}")
        except (ValueError, UnicodeDecodeError):
            return {}
        return doc if isinstance(doc, dict) else {}

    @staticmethod
    def _page(items, doc, array_name, total):
        limit = max(1, int(doc.get("Limit") or 500))
        page = max(0, int(doc.get("Offset") or 0))
        chunk = items[page * limit:(page + 1) * limit]
        return {"Total": total, "Offset": page, "Num": len(chunk), array_name: chunk}

    def _daily_key(self, channel_part, body):
        """"<channel>:<Position>" of a day-distribution request."""
        if self.command == "GET":
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            return "%s:%s" % ((channel_part or "/").lstrip("/"),
                              (query.get("Position") or [""])[0])
        doc = self._json_body(body)
        channels = doc.get("ChannelIDs") or [""]
        return "%s:%s" % (channels[0], doc.get("Position", ""))

    @staticmethod
    def _in_window(record, query):
        """Whether a record answers a search under "records_window"."""
        def number(value):
            try:
                return int(value)
            except (TypeError, ValueError):
                return None
        first = lambda name: number((query.get(name) or [None])[0])
        begin, end, types = first("Begin"), first("End"), first("Types")
        r_begin, r_end = number(record.get("Begin")), number(record.get("End"))
        if None not in (begin, end, r_begin, r_end) and not (r_begin < end and r_end > begin):
            return False
        return not types or (number(record.get("RecordType")) or 0) & types != 0

    def _media(self, device, settings, path, body):
        """The media endpoints; None for a path that is not one."""
        method = self.command
        ok = self._envelope
        base = settings.get("stream_base", "rtsp://127.0.0.1:554")
        m = LIVE_RE.match(path)
        if m:
            url = "%s/live/%s/%s" % (base, m.group(1), m.group(2))
            if method == "GET":
                user, pin = settings.get("live_user", ""), settings.get("live_pin", "")
                if settings.get("live_plain_scrambled"):
                    user, pin = scramble_b64(user), scramble_b64(pin)
                return 200, ok(0, {"URL": url, "LoginName": user, "PIN": pin})
            if method == "POST":
                mode = settings.get("live_rsa", "ok")
                if mode == "refuse":
                    return 404, "not found\n"
                if mode == "drop":
                    self.close_connection = True
                    return "drop", None
                doc = self._json_body(body)
                pin = rsa_encrypt_b64(doc.get("RSAPublicKeyE") or "", doc.get("RSAPublicKeyN") or "",
                                      settings.get("live_pin", ""))
                if pin is None:
                    # No key to encrypt under: an invalid parameter.
                    return 200, ok(12821)
                return 200, ok(0, {"URL": url, "RSAPublicKey": doc.get("RSAPublicKeyN", ""),
                                   "LoginName": scramble_b64(settings.get("live_user", "")),
                                   "PIN": pin or ""})
        m = RECORD_URL_RE.match(path)
        if m and method == "GET":
            kind = "record" if m.group(2) == "RecordURL" else "smart"
            return 200, ok(0, {"URL": "%s/%s/%s" % (base, kind, m.group(1))})
        m = DOWNLOAD_RE.match(path)
        if m and method == "GET":
            return 200, ok(0, {"URL": "%s/download/%s" % (base, m.group(1))})
        m = RECORDS_RE.match(path)
        if m and method == "GET":
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            fail = int(settings.get("fail_search") or 0)
            if device.count_search() == fail > 0:
                return 200, ok(1)
            records = settings.get("records") or []
            places = settings.get("records_at")
            if places and m.group(2).endswith("/Records"):
                key = "%s:%s" % (m.group(2).split("/")[0], (query.get("Position") or [""])[0])
                records = places.get(key) or []
            if settings.get("records_window"):
                records = [r for r in records if self._in_window(r, query)]
            return 200, ok(0, {"Nums": len(records), "RecordInfos": records})
        if path == MEDIA + "/Media/Video/Streams/EventRecords" and method == "PUT":
            records = settings.get("event_records") or []
            return 200, ok(0, {"Total": len(records), "Nums": len(records),
                               "RecordInfos": records})
        m = DAILY_RE.match(path)
        if m and method in ("GET", "PUT"):
            daily = settings.get("daily") or []
            places = settings.get("daily_at")
            if places:
                daily = places.get(self._daily_key(m.group(1), body)) or []
            if isinstance(daily, dict):
                return 200, ok(0, daily)
            return 200, ok(0, {"Nums": len(daily), "DailyStatuses": daily})
        if path == MEDIA + "/Media/RecordTag":
            doc = self._json_body(body)
            if method == "POST":
                total = int(settings.get("labels_total") or 0)
                labels = [{"ChannelID": 1 + i % 4, "Desc": "label %d" % i, "Time": 1700000000 + i,
                           "TagID": "T%d" % i, "ServerID": 0} for i in range(total)]
                return 200, ok(0, self._page(labels, doc, "TagInfos", total))
            if method == "DELETE":
                sent = doc.get("TagInfos") or []
                keep = settings.get("deleted_tags")
                done = [t for t in sent if keep is None or t.get("TagID") in keep]
                return 200, ok(0, {"Num": len(done), "TagInfos": done})
        m = TAG_ONE_RE.match(path)
        if m and method == "POST":
            return 200, ok(0, {"TagID": "T-new-%s" % m.group(1), "ServerID": 7})
        if path == MEDIA + "/Media/Video/Records/Lock" and method == "POST":
            locks = settings.get("locks") or []
            return 200, ok(0, self._page(locks, self._json_body(body), "RecordlockInfoList",
                                         len(locks)))
        m = LOCK_ONE_RE.match(path)
        if m and method == "PUT" and m.group(2) == "Lock":
            ids = settings.get("lock_ids") or []
            return 200, ok(0, {"Num": len(ids), "LockIDList": ids})
        if path == "/ZEZE/V1.0/Media/CustomLayouts":
            if method == "GET":
                layouts = settings.get("layouts") or []
                return 200, ok(0, {"Num": len(layouts), "CustomLayoutList": layouts})
            if method == "PUT":
                layouts = self._json_body(body).get("CustomLayoutList") or []
                device.merge({"layouts": layouts})
                return 200, ok(0, {"Num": len(layouts),
                                   "Result": [{"ID": l.get("ID", 0), "ResultCode": 0}
                                              for l in layouts]})
        m = SCRAMBLE_RE.match(path)
        if m:
            table = dict(settings.get("scramble") or {})
            if method == "GET":
                return 200, ok(0, {"Enabled": int(table.get(m.group(1), 0))})
            if method == "PUT":
                table[m.group(1)] = self._json_body(body).get("Enabled", 0)
                device.merge({"scramble": table})
                return 200, ok(0)
        m = MANUAL_RE.match(path)
        if m and m.group(2) and method == "GET":
            return 200, ok(0, {"Status": settings.get("manual_record_status", 0)})
        return None

    def _control(self, device, path, body):
        if path == "/__sim/config" and self.command in ("PUT", "POST"):
            try:
                patch = json.loads(body.decode("utf-8") or "{}")
            except ValueError:
                patch = None
            if not isinstance(patch, dict):
                self._send(400, "config must be a JSON object\n", content_type="text/plain")
                return
            device.merge(patch)
            self._send(200, json.dumps(device.snapshot()), content_type="application/json")
        elif path == "/__sim/reset" and self.command in ("POST", "PUT"):
            device.reset()
            self._send(200, "{}", content_type="application/json")
        elif path == "/__sim/log" and self.command == "GET":
            self._send(200, json.dumps(device.log_copy()), content_type="application/json")
        elif path == "/__sim/decrypt" and self.command == "POST":
            try:
                cipher = json.loads(body.decode("utf-8") or "{}").get("cipher", "")
            except (ValueError, AttributeError):
                cipher = ""
            plain = device.decrypt(cipher) if cipher else None
            if plain is None:
                self._send(400, "cannot decrypt\n", content_type="text/plain")
            else:
                self._send(200, json.dumps({"plain": plain}), content_type="application/json")
        elif path == "/__sim/lock" and self.command == "GET":
            self._send(200, json.dumps(device.lock_state(device.snapshot())),
                       content_type="application/json")
        elif path == "/__sim/conns" and self.command == "GET":
            self._send(200, json.dumps(device.conn_counts()), content_type="application/json")
        elif path == "/__sim/push" and self.command == "POST":
            status, reply = alarm_push(body, device)
            self._send(status, json.dumps(reply), content_type="application/json")
        elif path == "/__sim/key" and self.command == "POST":
            try:
                key = serialization.load_pem_private_key(body, password=None)
            except (ValueError, TypeError):
                self._send(400, "not a PEM private key\n")
                return
            with device.lock:
                device.key = key
            self._send(200, "{}", content_type="application/json")
        elif path == "/__sim/rekey" and self.command == "POST":
            device.rekey()
            self._send(200, "{}", content_type="application/json")
        elif path == "/__sim/reboot" and self.command == "POST":
            self._reboot(device, body)
        else:
            self._send(404, "no such control endpoint\n", content_type="text/plain")

    def _reboot(self, device, body):
        try:
            doc = json.loads(body.decode("utf-8") or "{}")
            seconds = float(doc.get("seconds", 1))
        except (ValueError, TypeError, AttributeError):
            self._send(400, "reboot takes {\"seconds\": s, \"device_status\": code}\n",
                       content_type="text/plain")
            return
        status = doc.get("device_status")

        def back():
            if status is not None:
                device.merge({"device_status": status})

        self._send(200, "{}", content_type="application/json")
        close = getattr(device, "close_listener", None)
        if close is not None:
            close(seconds, back, drop_but=self.request)
        else:
            back()

    def _reply(self, settings, route, path, extra_headers):
        if route is None:
            if path.startswith("/ZEZE/"):
                self._send(200, json.dumps(DEFAULT_ENVELOPE), extra_headers,
                           "application/json")
            else:
                self._send(404, "not found\n", extra_headers, "text/plain")
            return
        delay = float(route.get("delay") or 0)
        if delay > 0:
            time.sleep(delay)
        hold = float(route.get("hold_for_reset") or 0)
        if hold > 0:
            self.server.device.wait_for_reset(hold)
        if route.get("drop"):
            self.close_connection = True
            return
        status = int(route.get("status", 200))
        headers = list(extra_headers) + list((route.get("headers") or {}).items())
        if "json" in route:
            self._send(status, json.dumps(route["json"]), headers, "application/json")
        elif "body" in route:
            self._send(status, route["body"], headers, "text/plain")
        else:
            self._send(status, json.dumps(DEFAULT_ENVELOPE), headers, "application/json")

    # -- authentication -------------------------------------------------------

    def _challenge(self, device, settings, stale=False):
        mode = settings.get("auth", "digest")
        realm = settings.get("realm", "")
        lines = []
        if mode in ("basic", "both"):
            lines.append(("WWW-Authenticate", 'Basic realm="%s"' % realm))
        if mode in ("digest", "both"):
            nonce = device.new_nonce(settings)
            parts = ['realm="%s"' % realm]
            qop = settings.get("qop") or ""
            if qop:
                parts.append('qop="%s"' % qop)
            parts.append('nonce="%s"' % nonce)
            if settings.get("opaque") is not None:
                parts.append('opaque="%s"' % settings["opaque"])
            if stale:
                parts.append("stale=true")
            parts.append("algorithm=MD5")
            lines.append(("WWW-Authenticate", "Digest " + ", ".join(parts)))
        if mode == "unknown":
            lines.append(("WWW-Authenticate", 'Negotiate realm="%s"' % realm))
        self._send(401, settings.get("unauth_body", ""), lines, "text/plain")

    def _authenticate(self, device, settings, target, body):
        """Returns extra reply headers when the request may pass, else None
        after having sent the refusal."""
        mode = settings.get("auth", "digest")
        if mode == "none":
            return []
        auth = self.headers.get("Authorization") or ""
        scheme, _, rest = auth.strip().partition(" ")
        scheme = scheme.lower()
        if mode in ("basic", "both") and scheme == "basic":
            expected = "%s:%s" % (settings.get("user", ""), device_password(settings))
            try:
                given = base64.b64decode(rest.strip(), validate=True).decode("utf-8")
            except (ValueError, UnicodeDecodeError):
                given = None
            if given is not None and hmac.compare_digest(given, expected):
                device.count_authenticated()
                return []
            device.refuse(settings)
        elif mode in ("digest", "both") and scheme == "digest":
            verdict = self._check_digest(device, settings, target, body, rest)
            answered = "response" in parse_auth_params(rest)
            is_login = (answered and self.command == "PUT"
                        and urllib.parse.urlsplit(target).path == LOGIN_PATH)
            locked = device.locked_for() if is_login and verdict == "ok" else 0
            if is_login and (verdict == "bad" or locked > 0):
                # A device refuses a wrong login with its lock counters
                # rather than another challenge; a locked account, any login.
                login = (settings.get("login") or {})
                remain = device.refuse(settings) if verdict == "bad" else 0
                locked = device.locked_for()
                data = {"RemainLockTimes": remain,
                        "RemainUnlockTime": locked or login.get("remain_unlock_time", 0)}
                status = int(login.get("fail_status", 11211))
                self._send(200, json.dumps(self._envelope(status, data)), None,
                           "application/json")
                return None
            if verdict == "ok":
                n = int(settings.get("stale_every") or 0)
                count = device.count_authenticated()
                nonce = parse_auth_params(rest).get("nonce", "")
                if n > 0 and count % n == 0:
                    device.drop_nonce(nonce)
                    self._challenge(device, settings, stale=True)
                    return None
                if settings.get("rotate_nonce"):
                    device.drop_nonce(nonce)
                return []
            if verdict == "stale":
                self._challenge(device, settings, stale=True)
                return None
            if answered:
                device.refuse(settings)
        self._challenge(device, settings)
        return None

    def _check_digest(self, device, settings, target, body, text):
        p = parse_auth_params(text)
        user = settings.get("user", "")
        realm = settings.get("realm", "")
        if p.get("username") != user or p.get("realm") != realm:
            return "bad"
        if "algorithm" in p and p["algorithm"].upper() != "MD5":
            return "bad"
        opaque = settings.get("opaque")
        if opaque is not None and p.get("opaque") != opaque:
            return "bad"
        if not self._uri_matches(p.get("uri"), target):
            return "bad"
        nonce = p.get("nonce")
        response = p.get("response", "")
        if not nonce or not re.fullmatch(r"[0-9a-fA-F]{32}", response):
            return "bad"

        offered = settings.get("qop") or ""
        qop = p.get("qop")
        method = self.command
        if offered:
            choices = [c.strip() for c in offered.split(",") if c.strip()]
            # Some clients echo the whole offered list; that is taken as "auth".
            if qop is None or (qop not in choices and qop != offered):
                return "bad"
            nc, cnonce = p.get("nc", ""), p.get("cnonce", "")
            if not re.fullmatch(r"[0-9a-fA-F]{8}", nc) or not cnonce:
                return "bad"
            if qop == "auth-int":
                ha2 = md5_hex("%s:%s:%s" % (method, p["uri"], md5_hex(body)))
            else:
                ha2 = md5_hex("%s:%s" % (method, p["uri"]))
            ha1 = md5_hex("%s:%s:%s" % (user, realm, device_password(settings)))
            expected = md5_hex("%s:%s:%s:%s:%s:%s" % (ha1, nonce, nc, cnonce, qop, ha2))
        else:
            if qop is not None:
                return "bad"
            ha1 = md5_hex("%s:%s:%s" % (user, realm, device_password(settings)))
            ha2 = md5_hex("%s:%s" % (method, p["uri"]))
            expected = md5_hex("%s:%s:%s" % (ha1, nonce, ha2))
        if not hmac.compare_digest(expected, response.lower()):
            return "bad"
        if not device.nonce_known(nonce):
            return "stale"
        return "ok"

    @staticmethod
    def _uri_matches(uri, target):
        if uri is None:
            return False
        if uri == target:
            return True
        # The alarm picture files take an answer made for the picture list's
        # path, as cameras do: their clients sign the list's path for every
        # picture it names.
        if (uri == ALARM_PICTURE_LIST
                and urllib.parse.urlsplit(target).path.startswith(ALARM_PICTURE_FILES)):
            return True
        if zeze_sim_alarms.digest_uri_matches(uri, target):
            return True
        # An absolute URI names the same resource when its path and query do.
        split = urllib.parse.urlsplit(uri)
        if split.scheme.lower() in ("http", "https") and split.netloc:
            rebuilt = split.path or "/"
            if split.query:
                rebuilt += "?" + split.query
            return rebuilt == target
        return False

    do_GET = do_PUT = do_POST = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = _handle


# ---- Alarm push: the device posting a notification to the SDK's listener ----

PUSH_PATH = "/ZEZE/V1.0/System/Event/Notification/Alarm"


def alarm_push(raw, device=None):
    """(status, reply) of one push described by the JSON text `raw`."""
    try:
        spec = json.loads(raw.decode("utf-8") or "{}")
        if "subscription" in spec and "target" not in spec and device is not None:
            target = zeze_sim_routes.event.subscriber_target(device, spec["subscription"])
            if target is None:
                return 404, {"error": "no live subscription %s" % spec["subscription"]}
            spec["target"] = target
        if "smart_subscription" in spec and "target" not in spec and device is not None:
            target = zeze_sim_routes.smart.subscriber_target(device, spec["smart_subscription"])
            if target is None:
                return 404, {"error": "no live smart subscription %s" % spec["smart_subscription"]}
            spec["target"] = target
        host, port = spec["target"].rsplit(":", 1)
        port = int(port)
    except (ValueError, KeyError, AttributeError, TypeError):
        return 400, {"error": "push needs a JSON object with \"target\": \"host:port\""}
    if "text" in spec:
        body = spec["text"].encode("utf-8")
    else:
        body = json.dumps(spec.get("notification", {})).encode("utf-8")
    request = ("POST %s HTTP/1.1\r\nHost: %s:%d\r\nContent-Type: %s\r\n"
               "Content-Length: %d\r\n\r\n" % (spec.get("path", PUSH_PATH), host, port,
                                                  spec.get("content_type", "application/json"),
                                                  len(body))).encode("ascii") + body
    cuts = sorted(c for c in spec.get("split", []) if 0 < c < len(request))
    pieces = [request[a:b] for a, b in zip([0] + cuts, cuts + [len(request)])]
    sent, result = 0, None
    try:
        sock = socket.create_connection((host, port), timeout=10)
    except OSError as e:
        return 502, {"error": "connect: %s" % e}
    with sock:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            for i, piece in enumerate(pieces):
                if i:
                    time.sleep(0.05)
                sock.sendall(piece)
                sent += len(piece)
            got = sock.recv(4096)
            result = "answered" if got else "closed"
        except socket.timeout:
            result = "open"
        except OSError:
            result = "reset"
    return 200, {"sent": sent, "result": result}


def peer_gone(sock):
    """True when the client has closed its side of `sock` (or it is gone)."""
    try:
        ready, _, _ = select.select([sock], [], [], 0)
        if not ready:
            return False
        return sock.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b""
    except BlockingIOError:
        return False
    except (OSError, ValueError):
        return True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.conn_lock = threading.Lock()
        self.current = None  # the connection served in "one" mode
        self.open_conns = set()  # every connection being served

    def process_request(self, request, client_address):
        if self.device.setting("connections") == "one":
            with self.conn_lock:
                # A client that closed its connection has left, even if the
                # thread serving it has not seen the end yet.
                if self.current is not None and not peer_gone(self.current):
                    request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
                    request.close()
                    self.device.count_connection("reset")
                    return
                self.current = request
        self.device.count_connection("served")
        with self.conn_lock:
            self.open_conns.add(request)
        super().process_request(request, client_address)

    def shutdown_request(self, request):
        with self.conn_lock:
            if self.current is request:
                self.current = None
            self.open_conns.discard(request)
        super().shutdown_request(request)

    # A reboot: the listener closed for `seconds` (connections are refused),
    # then open again on the same port; `then` runs when it is back.
    reopen = None
    stopping = False

    def close_listener(self, seconds, then=None, drop_but=None):
        """drop_but: the open connections are cut too, as a device that
        restarts cuts them, all but this one (a connection still answering)."""
        self.reopen = (seconds, then)
        if drop_but is not None:
            with self.conn_lock:
                cut = [c for c in self.open_conns if c is not drop_but]
            for conn in cut:
                try:
                    conn.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
        threading.Thread(target=self.shutdown, daemon=True).start()

    def serve_with_reboots(self):
        while True:
            self.serve_forever(poll_interval=0.2)
            pending, self.reopen = self.reopen, None
            if pending is None:
                return
            seconds, then = pending
            self.socket.close()
            time.sleep(seconds)
            if self.stopping:  # ended while it was down
                return
            self.socket = socket.socket(self.address_family, self.socket_type)
            self.server_bind()
            self.server_activate()
            if then is not None:
                then()


def main():
    parser = argparse.ArgumentParser(description="ZEZE device simulator")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--addr", default="127.0.0.1", help="address to listen on")
    parser.add_argument("--config", help="JSON file merged into the default settings")
    args = parser.parse_args()

    start = copy.deepcopy(DEFAULTS)
    if args.config:
        with open(args.config, encoding="utf-8") as f:
            extra = json.load(f)
        if not isinstance(extra, dict):
            sys.exit("zeze_sim: the config file must hold a JSON object")
        start.update(extra)

    server = Server((args.addr, args.port), Handler)
    server.device = Device(start)
    server.device.close_listener = server.close_listener

    def stop(signum, frame):
        server.stopping = True
        server.reopen = None
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_with_reboots()
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
