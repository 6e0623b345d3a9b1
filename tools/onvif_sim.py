#!/usr/bin/python3
"""A simulated ONVIF device for the SDK's tests: SOAP 1.2 over HTTP.

Usage: onvif_sim.py [--host 127.0.0.1|::1] [--port 0] [--config FILE.json]
                   [--probe ADDRESS] [--media2-only]
                   [--clock-offset SECONDS] [--auth wsse|digest|both] [--latency SECONDS]

--probe ADDRESS answers WS-Discovery Probes sent to 239.255.255.250:3702 on
the interface holding ADDRESS with a ProbeMatch whose XAddrs is this server's
device service at ADDRESS (for clients that find cameras only by probing).

--media2-only (scenario "media2_only": true) makes a camera that has only the
Media2 service: GetCapabilities names no Media, GetServices lists Media2 and
no Media, and every Media request is refused with ActionNotSupported.

Prints "PORT <n>" once bound, then serves until SIGTERM or SIGINT. Requests
are dispatched on the local name of the first element of the SOAP Body.

Every operation but GetSystemDateAndTime needs a WS-Security UsernameToken
with a password digest: the Created time must lie within "created_window"
seconds of the device's clock (this host's plus "clock_offset") and a nonce
is accepted once with a given Created text. A refused token
gets a SOAP 1.2 fault with subcode ter:NotAuthorized. "auth" chooses what is
asked: "wsse" (the token), "digest" (HTTP Digest only, an HTTP 401 with a
challenge, see tools/onvif_sim_digest.py) or "both". "latency" (seconds)
delays every SOAP answer and every page of "pages". The journal's "conn"
numbers the TCP connection a request came on, "digest" says whether it
carried an Authorization header.

--clock-offset, --auth and --latency set those keys at start.

The scenario (SCENARIO below) is a JSON object; --config and
PUT /__sim/config merge into it (a top-level key replaces its value).
"replies" maps an operation to the XML of its response element's content,
used in place of the one built from the scenario. "faults" maps an operation
to one of:
  NotAuthorized, InvalidArgVal, NoProfile (InvalidArgVal with a second-level
  subcode), ActionNotSupported, OperationProhibited (a subcode no table
  knows), weak (reason text "Remote user with weak password"), soap11 (a
  SOAP 1.1 fault), 401body, 401empty, stall (no answer for 8 s), trickle (a
  reply a byte every 0.2 s), oversized (a 5 MiB reply), bomb (a reply with
  nested entity declarations), drop_once (the connection is closed with no
  answer, the first time only; the fault is then cleared).

"pages" maps a path to a JSON value (or a text) served to a plain GET, for
the version page and the port mapping page it names. Every plain GET is
journaled as op "GET" with its "status" (404 when no page is set).

"chunked" n sends every reply to a device request in chunks of n bytes
(Transfer-Encoding: chunked) instead of with its length.

"one_connection" true makes a device that serves one connection at a time:
a device request (not "/__sim/") on another connection while the one that
carried the last is still open gets no answer, its connection is closed.

"maker_paths" true makes the device one of the maker's: it serves its
services only at the maker's fixed paths (MAKER_PATHS; any other path is 404)
and its capabilities name those. "scope_set" replaces "scopes" with one of
the maker's scope sets (SCOPE_SETS) when the scenario starts or is merged.

Control endpoints (never authenticated, never journaled):
  PUT  /__sim/config    merge a JSON object into the scenario
  POST /__sim/reset     scenario back to its start, journal and nonces cleared
  GET  /__sim/log       JSON array of requests: {"op", "path", "secured", "body"},
                        "refused": true on one whose credentials were refused
  GET  /__sim/state     the scenario as the requests left it (JSON)
  GET  /__sim/backup    the bytes GetSystemBackup sends
  GET  /__sim/restored  the bytes of the last RestoreSystem attachment
  POST /__sim/notify    a Notify to the subscribed consumers (onvif_sim_events)

The maker's devices also speak ZEZE on the same port: "/ZEZE/" requests are
served by tools/zeze_sim.py's handler on a ZEZE device state of their own
(the scenario's user and password) unless "pages" holds the path or "zeze" is
false (another maker's camera: "/ZEZE/" is a plain 404 GET then), and
"/__zeze/..." reaches that handler's
control endpoints ("/__sim/..." there: config, log, push, ...). Reset
resets both.

The PTZ, imaging, device I/O, replay, receiver and display operations and
their scenario keys are in tools/onvif_sim_services2.py; the maker's extension
service is in tools/onvif_sim_plus.py; stateful configuration operations that
scenarios switch on are in tools/onvif_sim_config.py.

Addresses the device reports (capabilities, services, stream addresses) name
the host "report_host" (127.0.0.3) and this server's port ("report_port"
when set: a proxy in front of the server), so that a client that does not
rewrite them to its login address is caught.
"""

import argparse
import base64
import copy
import datetime
import hashlib
import json
import random
import re
import socket
import sys
import threading
import time
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import onvif_sim_services2 as services2
import onvif_sim_events
import onvif_sim_plus as plus
import onvif_sim_system as system
import zeze_sim
import onvif_sim_config
import onvif_sim_digest

NS = {
    "env": "http://www.w3.org/2003/05/soap-envelope",
    "wsse": "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd",
    "wsu": "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd",
    "tt": "http://www.onvif.org/ver10/schema",
    "tds": "http://www.onvif.org/ver10/device/wsdl",
    "tse": "http://www.onvif.org/ver10/search/wsdl",
    "trt": "http://www.onvif.org/ver10/media/wsdl",
    "tr2": "http://www.onvif.org/ver20/media/wsdl",
    "ter": "http://www.onvif.org/ver10/error",
    "timg": "http://www.onvif.org/ver20/imaging/wsdl",
    "xop": "http://www.w3.org/2004/08/xop/include",
}
NS.update(services2.NS2)
NS.update(onvif_sim_events.NS)
NS.update(plus.NS)

# The maker's devices serve each service at a fixed path under /onvif/.
MAKER_PATHS = {
    "device": "/onvif/device_service", "media": "/onvif/media", "event": "/onvif/event",
    "imaging": "/onvif/imaging", "ptz": "/onvif/ptz", "analytics": "/onvif/analytics",
    "search": "/onvif/search", "replay": "/onvif/replay", "deviceio": "/onvif/deviceio",
    "plus": "/onvif/plus", "receiver": "/onvif/receiver", "media2": "/onvif/media2",
}

# The scopes the maker's devices announce, by kind.
_MAKER = "onvif://www.onvif.org/"
SCOPE_SETS = {
    "maker_ipc": [
        ["Fixed", _MAKER + "type/IPC"], ["Fixed", _MAKER + "hardware/TV-IPC-4"],
        ["Fixed", _MAKER + "manufacturer/Talvex"], ["Fixed", _MAKER + "serial/TX0001IPC"],
        ["Fixed", _MAKER + "macaddr/00:1a:2b:3c:4d:5e"], ["Fixed", _MAKER + "version/V5.1.0"],
        ["Configurable", _MAKER + "name/Front Door"], ["Configurable", _MAKER + "location/porch"],
    ],
    "maker_nvr": [
        ["Fixed", _MAKER + "type/Net_Video_Recorder"], ["Fixed", _MAKER + "hardware/TV-NVR-16"],
        ["Fixed", _MAKER + "manufacturer/Talvex"], ["Fixed", _MAKER + "serial/TX0001NVR"],
        ["Fixed", _MAKER + "macaddr/00:1a:2b:3c:4d:5f"], ["Fixed", _MAKER + "version/V4.2.7"],
        ["Fixed", _MAKER + "ActiveCode/AC-7788"], ["Configurable", _MAKER + "name/Recorder"],
    ],
}

SCENARIO = {
    "user": "admin",
    "password": "Sim-Pass-2024",
    "created_window": 300,
    # Seconds the device's clock runs ahead of this host's (negative: behind):
    # its GetSystemDateAndTime and the window a token's Created must lie in.
    "clock_offset": 0,
    # "wsse", "digest" or "both"; see the module's text.
    "auth": "wsse",
    "digest_algorithm": "MD5",
    "digest_nonce_uses": 0,
    "latency": 0,
    # false accepts a token seen before (clients that reuse one token for the
    # requests of one command).
    "nonce_replay": True,
    "report_host": "127.0.0.3",
    "device_info": {
        "Manufacturer": "SimVendor",
        "Model": "SIM-CAM-1",
        "FirmwareVersion": "1.2.3",
        "SerialNumber": "SN0001",
        "HardwareId": "HW-9",
    },
    "scopes": [
        ["Fixed", "onvif://www.onvif.org/type/video_encoder"],
        ["Configurable", "onvif://www.onvif.org/name/Front Door"],
        ["Configurable", "onvif://www.onvif.org/location/porch"],
    ],
    "protocols": [["HTTP", True, [80]], ["RTSP", True, [554]]],
    "media2": True,
    "chunked": 0,
    # Only Media2: no Media in the capabilities or the services list.
    "media2_only": False,
    # false: no ZEZE on this port (another maker's camera).
    "zeze": True,
    # true: a PTZ camera, whose Media2 profiles carry the PTZ configuration
    # of "ptz_node" (a fixed camera's carry none).
    "ptz": False,
    "backup": {"size": 1024, "seed": 1, "attachments": 1, "inline": False},
    # Media profiles; "fixed" null leaves the attribute out, "source" (absent:
    # VideoSource_1) names the video source. Media2 lists the same profiles
    # with "encoding2" (any text) and the float "fps2".
    "profiles": [
        {"token": "Profile_1", "name": "main", "fixed": True, "encoding": "H264",
         "encoding2": "H265", "width": 1920, "height": 1080, "fps": 25, "fps2": 25.9,
         "bitrate": 4096, "gov": 50, "encoder": "VideoEncoder_1"},
        {"token": "Profile_2", "name": "sub", "fixed": False, "encoding": "H264",
         "encoding2": "H264", "width": 640, "height": 360, "fps": -1, "fps2": -3.0,
         "bitrate": 512, "gov": 25, "encoder": "VideoEncoder_2"},
    ],
    # Where GetStreamUri and GetSnapshotUri point (the host is not rewritten).
    "stream_uri": "rtsp://127.0.0.3:554/h264",
    "snapshot_uri": "http://127.0.0.3/snapshot.jpg",
    "video_sources": ["VideoSource_1"],
    "audio_sources": ["AudioSource_1"],
    "audio_outputs": ["AudioOutput_1"],
    # Encoder configurations by token; "extra" is XML kept inside the
    # configuration (a vendor extension) that a write must send back.
    "encoders": {
        "VideoEncoder_1": {"name": "enc1", "encoding": "H264", "width": 1920, "height": 1080,
                           "quality": 4.0, "fps": 25, "interval": 1, "bitrate": 4096,
                           "gov": 50, "profile": "High",
                           "extra": "<tt:Extension><tt:Vendor>x</tt:Vendor></tt:Extension>"},
    },
    "resolutions": 40,
    # OSDs: {"token", "type" ("Text" | "Image"), "text_type", "plain", "date",
    # "time", "pos" [x, y] or null, "pos_type", "font" (a font colour)}.
    "osds": [],
    "faults": {},
    "replies": {},
}
SCENARIO.update(services2.SCENARIO2)

SCENARIO.update(onvif_sim_events.SCENARIO)
SCENARIO.update(plus.SCENARIO)
SCENARIO.update(onvif_sim_config.SCENARIO)
SCENARIO.update(system.SCENARIO)

BOMB = (
    '<?xml version="1.0"?>\n<!DOCTYPE lolz [\n<!ENTITY lol "lol">\n'
    + "".join(
        '<!ENTITY lol%d "%s">\n' % (i, ("&lol%d;" % (i - 1) if i > 1 else "&lol;") * 10)
        for i in range(1, 10))
    + ']>\n<env:Envelope xmlns:env="%s"><env:Body><x>&lol9;</x></env:Body></env:Envelope>'
    % NS["env"])


def local(tag):
    return tag.rsplit("}", 1)[-1]


def esc(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def envelope(body):
    ns = " ".join('xmlns:%s="%s"' % (p, u) for p, u in NS.items() if p != "env")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<env:Envelope xmlns:env="%s" %s><env:Body>%s</env:Body></env:Envelope>'
            % (NS["env"], ns, body))


def fault12(subcodes, reason):
    code = "<env:Value>env:Sender</env:Value>"
    inner = ""
    for sub in reversed(subcodes):
        inner = "<env:Subcode><env:Value>%s</env:Value>%s</env:Subcode>" % (sub, inner)
    return envelope('<env:Fault><env:Code>%s%s</env:Code><env:Reason>'
                    '<env:Text xml:lang="en">%s</env:Text></env:Reason></env:Fault>'
                    % (code, inner, esc(reason)))


def fault11(text):
    return ('<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">'
            '<s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>%s</faultstring>'
            '</s:Fault></s:Body></s:Envelope>' % esc(text))


def backup_bytes(cfg):
    """"size" bytes from "seed", behind the text "prefix" when given."""
    rnd = random.Random(cfg.get("seed", 1))
    data = bytes(rnd.getrandbits(8) for _ in range(int(cfg.get("size", 0))))
    return cfg.get("prefix", "").encode() + data


def apply_scope_set(scn):
    if scn.get("scope_set") in SCOPE_SETS:
        scn["scopes"] = copy.deepcopy(SCOPE_SETS[scn["scope_set"]])


class Device:
    def __init__(self, start):
        self.start = copy.deepcopy(start)
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        with self.lock:
            self.scn = copy.deepcopy(self.start)
            apply_scope_set(self.scn)
            self.journal = []
            self.nonces = set()
            self.digest = onvif_sim_digest.DigestGate()
            self.restored = b""
            self.backup_cache = None

    def merge(self, obj):
        with self.lock:
            for key, value in obj.items():
                # Per-operation tables merge operation by operation.
                if key in ("replies", "faults") and isinstance(value, dict):
                    self.scn.setdefault(key, {}).update(value)
                else:
                    self.scn[key] = value
            if "scope_set" in obj:
                apply_scope_set(self.scn)
            self.backup_cache = None


class ZezeView:
    """The server as the ZEZE handler sees it: the ZEZE device state in place
    of the ONVIF one."""

    def __init__(self, server):
        self._server = server
        self.device = server.zeze_device

    def __getattr__(self, name):
        return getattr(self._server, name)


class Handler(onvif_sim_config.Ops, services2.Services2, onvif_sim_events.Ops, plus.Ops, zeze_sim.Handler,
              BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "OnvifSim/1"

    def zeze_delegated(self):
        """Serves "/ZEZE/" and "/__zeze/" with the ZEZE handler; False for any
        other path."""
        if self.path.startswith("/__zeze/"):
            self.path = zeze_sim.CONTROL_PREFIX + self.path[len("/__zeze/"):]
        elif not self.path.startswith("/ZEZE/"):
            return False
        else:
            with self.dev.lock:
                if not self.dev.scn.get("zeze", True):
                    return False
                # A page set for the path wins (a plain GET of a fixed text).
                if self.command == "GET" and self.path in self.dev.scn.get("pages", {}):
                    return False
        real = self.server
        self.server = ZezeView(real)
        try:
            zeze_sim.Handler._handle(self)
        finally:
            self.server = real
        return True

    def turned_away(self):
        """True, with the connection closed unanswered, for a device request
        on a second connection of a device serving one at a time."""
        if self.path.startswith(("/__sim/", "/__zeze/")):
            return False
        with self.server.conn_lock:
            with self.dev.lock:
                one = self.dev.scn.get("one_connection")
            owner = self.server.owner
            if not one or owner is None or owner == self.conn_id:
                self.server.owner = self.conn_id
                return False
        self.close_connection = True
        return True

    def finish(self):
        with self.server.conn_lock:
            if self.server.owner == self.conn_id:
                self.server.owner = None
        super().finish()

    def do_DELETE(self):
        if not self.zeze_delegated():
            self.send(404, "", "text/plain")

    do_HEAD = do_PATCH = do_OPTIONS = do_DELETE

    def log_message(self, *args):
        pass

    def send_response(self, code, message=None):
        super().send_response(code, message)
        # As camera web servers do: a client that asks to keep the
        # connection is told it is kept (without it gSOAP closes).
        if self.headers.get("Connection", "").lower() == "keep-alive" and \
                self.request_version != "HTTP/1.0" and \
                not self.path.startswith(("/ZEZE/", "/__zeze/")):
            self.send_header("Connection", "keep-alive")

    def setup(self):
        super().setup()
        # Headers and body go out in two writes: without this the body of
        # an answer on a kept connection waits for the client's delayed ACK.
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        # One handler per TCP connection: number them in arrival order.
        with self.server.conn_lock:
            self.server.conn_count += 1
            self.conn_id = self.server.conn_count

    def digest_verdict(self):
        """True when the scenario asks no Digest or the request answers it."""
        with self.dev.lock:
            if self.dev.scn.get("auth", "wsse") not in ("digest", "both"):
                return True
            return self.dev.digest.check(self.headers.get("Authorization"), self.command,
                                         self.path, self.dev.scn)

    def send_challenge(self, stale):
        with self.dev.lock:
            value = self.dev.digest.challenge(self.dev.scn.get("digest_algorithm", "MD5"), stale)
        body = b"<html>Unauthorized</html>"
        self.send_response(401)
        self.send_header("WWW-Authenticate", value)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    @property
    def dev(self):
        return self.server.device

    # ---- plumbing -----------------------------------------------------
    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            out = b""
            while True:
                size = int(self.rfile.readline().strip().split(b";")[0], 16)
                if size == 0:
                    self.rfile.readline()
                    return out
                out += self.rfile.read(size)
                self.rfile.readline()
        n = int(self.headers.get("Content-Length", "0"))
        return self.rfile.read(n) if n > 0 else b""

    def send(self, status, body, ctype='application/soap+xml; charset=utf-8'):
        if isinstance(body, str):
            body = body.encode()
        # Answer an HTTP/1.0 client in its own version.
        if self.request_version == "HTTP/1.0":
            self.protocol_version = "HTTP/1.0"
        # Read without the lock, which some callers hold while they answer.
        piece = self.dev.scn.get("chunked", 0)
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        if piece and self.protocol_version != "HTTP/1.0" and not self.path.startswith("/__"):
            # The reply in chunks of that many bytes, as some devices send
            # every reply.
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for at in range(0, len(body), piece):
                part = body[at:at + piece]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.write(b"0\r\n\r\n")
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.turned_away() or self.zeze_delegated():
            return
        if self.path == "/__sim/log":
            with self.dev.lock:
                return self.send(200, json.dumps(self.dev.journal), "application/json")
        if self.path == "/__sim/state":
            with self.dev.lock:
                return self.send(200, json.dumps(self.dev.scn), "application/json")
        if self.path == "/__sim/backup":
            return self.send(200, self.backup_data(), "application/octet-stream")
        if self.path == "/__sim/restored":
            return self.send(200, self.dev.restored, "application/octet-stream")
        # Plain web pages ("pages": path -> JSON value or text), such as the
        # version page and the port mapping page it names.
        with self.dev.lock:
            page = self.dev.scn.get("pages", {}).get(self.path)
            self.dev.journal.append({"op": "GET", "path": self.path, "secured": False,
                                     "body": "", "status": 404 if page is None else 200,
                                     "conn": self.conn_id, "digest": False})
            latency = self.dev.scn.get("latency", 0)
        if page is not None:
            if latency:
                time.sleep(latency)
            text = page if isinstance(page, str) else json.dumps(page)
            return self.send(200, text, "text/html")
        self.send(404, "", "text/plain")

    def do_PUT(self):
        if self.zeze_delegated():
            return
        if self.path == "/__sim/config":
            self.dev.merge(json.loads(self.read_body() or b"{}"))
            return self.send(200, "{}", "application/json")
        self.send(404, "", "text/plain")

    def do_POST(self):
        if self.turned_away() or self.zeze_delegated():
            return
        if self.path == "/__sim/notify":
            return self.sim_notify(self.read_body())
        if self.path == "/__sim/reset":
            self.read_body()
            self.dev.reset()
            self.server.zeze_device.reset()
            return self.send(200, "{}", "application/json")
        if system.handle_upload(self):
            return
        raw = self.read_body()
        with self.dev.lock:
            maker = self.dev.scn.get("maker_paths")
        # Subscriptions live at the addresses the device hands out.
        if maker and self.path not in MAKER_PATHS.values() and \
                not self.path.startswith(("/onvif/Subscription", "/onvif/PullPoint")):
            return self.send(404, "")
        ctype = self.headers.get("Content-Type", "")
        attachments = {}
        xml = raw
        if "multipart/related" in ctype:
            xml, attachments = split_multipart(raw, ctype)
        try:
            root = ET.fromstring(xml)
            body = root.find("{%s}Body" % NS["env"])
            req = list(body)[0]
        except Exception:
            # An empty or broken body is refused at the HTTP layer first (a
            # Digest client may send its first request without a body).
            if self.digest_verdict() is not True:
                return self.send_challenge(False)
            return self.send(400, fault12(["ter:WellFormed"], "Malformed request"))
        op = local(req.tag)
        if req.tag.startswith("{%s}" % MEDIA2_NS):
            op = "Media2" + op
        op = services2.op_name(req.tag, op)
        op = plus.op_name(req.tag, op)
        header = root.find("{%s}Header" % NS["env"])
        secured = header is not None and header.find("wsse:Security", NS) is not None
        with self.dev.lock:
            # The request as the client wrote it, prefixes included.
            entry = {"op": op, "path": self.path, "secured": secured,
                     "body": xml.decode("utf-8", "replace"),
                     "conn": self.conn_id,
                     "digest": "Authorization" in self.headers}
            self.dev.journal.append(entry)
            scn = self.dev.scn
            fault = scn.get("faults", {}).get(op)
            if fault == "drop_once":
                del scn["faults"][op]
            if scn.get("media2_only") and op in MEDIA_OPS and \
                    req.tag.startswith("{%s}" % NS["trt"]):
                fault = fault or "ActionNotSupported"
            auth = scn.get("auth", "wsse")
            latency = scn.get("latency", 0)
        if latency:
            time.sleep(latency)
        if fault:
            return self.send_fault(fault)
        if op != "GetSystemDateAndTime" and auth in ("digest", "both"):
            verdict = self.digest_verdict()
            if verdict is not True:
                # An answer to a challenge with the wrong password is a
                # refused try; a request without one only learns the nonce.
                if verdict != "stale" and "Authorization" in self.headers:
                    with self.dev.lock:
                        entry["refused"] = True
                return self.send_challenge(verdict == "stale")
        if op != "GetSystemDateAndTime" and auth != "digest" and not self.check_token(header):
            if secured:
                with self.dev.lock:
                    entry["refused"] = True
            return self.send(400, fault12(["ter:NotAuthorized"], "Sender not authorized"))
        handler = getattr(self, "op_" + op, None)
        if handler is None:
            return self.send(400, fault12(["ter:ActionNotSupported"], "Unknown action"))
        with self.dev.lock:
            override = self.dev.scn.get("replies", {}).get(op)
        if override is not None:
            return self.reply(op, override)
        handler(req, attachments)

    def reply(self, op, content, prefix=None):
        mapped = services2.reply_name(op) or plus.reply_name(op)
        if prefix is None and mapped is not None:
            prefix, op = mapped
        if prefix is None:
            prefix = "tds"
            if op in MEDIA_OPS:
                prefix = "trt"
            if op == "GetRecordingSummary":
                prefix = "tse"
            if op.startswith("Media2"):
                prefix, op = "tr2", op[len("Media2"):]
            prefix = onvif_sim_events.PREFIXES.get(op, prefix)
        self.send(200, envelope("<%s:%sResponse>%s</%s:%sResponse>"
                                % (prefix, op, content, prefix, op)))

    def send_fault(self, kind):
        if kind == "NotAuthorized":
            return self.send(400, fault12(["ter:NotAuthorized"], "Sender not authorized"))
        if kind == "InvalidArgVal":
            return self.send(400, fault12(["ter:InvalidArgVal"], "Argument value invalid"))
        if kind == "NoProfile":
            return self.send(400, fault12(["ter:InvalidArgVal", "ter:NoProfile"], "No such profile"))
        if kind == "ActionNotSupported":
            return self.send(400, fault12(["ter:ActionNotSupported"], "Action not supported"))
        if kind == "OperationProhibited":
            return self.send(400, fault12(["ter:OperationProhibited"], "Prohibited"))
        if kind == "weak":
            return self.send(400, fault12(["ter:OperationProhibited"],
                                          "Remote user with weak password"))
        if kind == "soap11":
            return self.send(500, fault11("Something went wrong"), "text/xml")
        if kind == "401body":
            return self.send(401, "<html>Unauthorized</html>", "text/html")
        if kind == "401empty":
            return self.send(401, "", "text/html")
        if kind == "drop_once":
            self.close_connection = True
            return None
        if kind == "stall":
            time.sleep(8)
            self.close_connection = True
            return None
        if kind == "trickle":
            self.send_response(200)
            self.send_header("Content-Type", "application/soap+xml")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            try:
                for _ in range(200):
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                pass
            self.close_connection = True
            return None
        if kind == "oversized":
            pad = "<tt:Pad>%s</tt:Pad>" % ("x" * (5 * 1024 * 1024))
            return self.send(200, envelope("<tds:GetDeviceInformationResponse>%s"
                                           "</tds:GetDeviceInformationResponse>" % pad))
        if kind == "bomb":
            return self.send(200, BOMB)
        return self.send(400, fault12(["ter:" + kind], kind))

    def check_token(self, header):
        if header is None:
            return False
        tok = header.find("wsse:Security/wsse:UsernameToken", NS)
        if tok is None:
            return False
        user = tok.findtext("wsse:Username", "", NS)
        digest = tok.findtext("wsse:Password", "", NS)
        nonce_b64 = tok.findtext("wsse:Nonce", "", NS)
        created = tok.findtext("wsu:Created", "", NS)
        with self.dev.lock:
            scn = self.dev.scn
            # Whole seconds or with a fraction; the digest covers the text as sent.
            m = re.fullmatch(r"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)(\.\d+)?Z", created)
            if not m:
                return False
            when = datetime.datetime.strptime(m.group(1), "%Y-%m-%dT%H:%M:%S").replace(
                tzinfo=datetime.timezone.utc).timestamp()
            if abs(time.time() + scn.get("clock_offset", 0) - when) > scn["created_window"]:
                return False
            # A nonce is accepted once with a given creation time.
            if scn.get("nonce_replay", True) and (nonce_b64, created) in self.dev.nonces:
                return False
            try:
                nonce = base64.b64decode(nonce_b64)
            except Exception:
                return False
            want = base64.b64encode(hashlib.sha1(
                nonce + created.encode() + scn["password"].encode()).digest()).decode()
            if user != scn["user"] or digest != want:
                return False
            self.dev.nonces.add((nonce_b64, created))
            return True

    def addr(self, path):
        if self.dev.scn.get("maker_paths"):
            word = path.rsplit("/", 1)[-1].replace("_service", "")
            path = MAKER_PATHS.get(word, path)
        host = self.dev.scn["report_host"]
        if ":" in host:
            host = "[%s]" % host
        port = self.dev.scn.get("report_port") or self.server.server_address[1]
        return "http://%s:%d%s" % (host, port, path)

    def backup_data(self):
        with self.dev.lock:
            if self.dev.backup_cache is None:
                self.dev.backup_cache = backup_bytes(self.dev.scn["backup"])
            return self.dev.backup_cache

    # ---- device service ------------------------------------------------
    def op_GetCapabilities(self, req, _):
        a = self.addr
        ext = ("<tt:Extension><tt:DeviceIO><tt:XAddr>%s</tt:XAddr></tt:DeviceIO>"
               "<tt:Search><tt:XAddr>%s</tt:XAddr></tt:Search>"
               "<tt:Replay><tt:XAddr>%s</tt:XAddr></tt:Replay></tt:Extension>"
               % (a("/onvif/deviceio_service"), a("/onvif/search_service"),
                  a("/onvif/replay_service")))
        self.reply("GetCapabilities",
                   "<tds:Capabilities>"
                   "<tt:Analytics><tt:XAddr>%s</tt:XAddr></tt:Analytics>"
                   "<tt:Device><tt:XAddr>%s</tt:XAddr></tt:Device>"
                   "<tt:Events><tt:XAddr>%s</tt:XAddr>%s</tt:Events>"
                   "<tt:Imaging><tt:XAddr>%s</tt:XAddr></tt:Imaging>"
                   "%s"
                   "<tt:PTZ><tt:XAddr>%s</tt:XAddr></tt:PTZ>%s</tds:Capabilities>"
                   % (a("/onvif/analytics_service"), a("/onvif/device_service"),
                      a("/onvif/event_service"),
                      "<tt:WSSubscriptionPolicySupport>false</tt:WSSubscriptionPolicySupport>"
                      "<tt:WSPullPointSupport>true</tt:WSPullPointSupport>"
                      if self.dev.scn.get("pull_only") else "",
                      a("/onvif/imaging_service"),
                      "" if self.dev.scn.get("media2_only") else
                      "<tt:Media><tt:XAddr>%s</tt:XAddr></tt:Media>" % a("/onvif/media_service"),
                      a("/onvif/ptz_service"), ext))

    def op_GetServices(self, req, _):
        only2 = self.dev.scn.get("media2_only")
        items = [("http://www.onvif.org/ver10/device/wsdl", "/onvif/device_service")]
        if not only2:
            items.append(("http://www.onvif.org/ver10/media/wsdl", "/onvif/media_service"))
        if self.dev.scn.get("media2") or only2:
            items.append(("http://www.onvif.org/ver20/media/wsdl", "/onvif/media2_service"))
        self.reply("GetServices", "".join(
            "<tds:Service><tds:Namespace>%s</tds:Namespace><tds:XAddr>%s</tds:XAddr>"
            "<tds:Version><tt:Major>2</tt:Major><tt:Minor>0</tt:Minor></tds:Version></tds:Service>"
            % (ns, self.addr(p)) for ns, p in items))

    def op_GetDeviceInformation(self, req, _):
        info = self.dev.scn["device_info"]
        self.reply("GetDeviceInformation", "".join(
            "<tds:%s>%s</tds:%s>" % (k, esc(info[k]), k)
            for k in ("Manufacturer", "Model", "FirmwareVersion", "SerialNumber", "HardwareId")
            if k in info))

    def op_GetScopes(self, req, _):
        self.reply("GetScopes", "".join(
            "<tds:Scopes><tt:ScopeDef>%s</tt:ScopeDef><tt:ScopeItem>%s</tt:ScopeItem></tds:Scopes>"
            % (d, esc(i)) for d, i in self.dev.scn["scopes"]))

    def op_SetScopes(self, req, _):
        items = [e.text or "" for e in req if local(e.tag) == "Scopes"]
        with self.dev.lock:
            fixed = [s for s in self.dev.scn["scopes"] if s[0] == "Fixed"]
            self.dev.scn["scopes"] = fixed + [["Configurable", i] for i in items]
        self.reply("SetScopes", "")

    def op_GetNetworkProtocols(self, req, _):
        out = ""
        for name, enabled, ports in self.dev.scn["protocols"]:
            out += ("<tds:NetworkProtocols><tt:Name>%s</tt:Name><tt:Enabled>%s</tt:Enabled>%s"
                    "</tds:NetworkProtocols>" % (name, "true" if enabled else "false",
                                                 "".join("<tt:Port>%d</tt:Port>" % p for p in ports)))
        self.reply("GetNetworkProtocols", out)

    def op_SetNetworkProtocols(self, req, _):
        protos = []
        for p in req:
            protos.append([p.findtext("tt:Name", "", NS), p.findtext("tt:Enabled", "", NS) == "true",
                           [int(x.text) for x in p.findall("tt:Port", NS)]])
        with self.dev.lock:
            self.dev.scn["protocols"] = protos
        self.reply("SetNetworkProtocols", "")

    def op_SystemReboot(self, req, _):
        self.reply("SystemReboot", "<tds:Message>Rebooting in 30 seconds</tds:Message>")

    def op_StartFirmwareUpgrade(self, req, _):
        self.reply("StartFirmwareUpgrade",
                   "<tds:UploadUri>%s</tds:UploadUri><tds:UploadDelay>PT5S</tds:UploadDelay>"
                   "<tds:ExpectedDownTime>PT1M30S</tds:ExpectedDownTime>"
                   % self.addr("/onvif/upload"))

    def op_GetRecordingSummary(self, req, _):
        self.reply("GetRecordingSummary",
                   "<tse:Summary><tt:DataFrom>2024-01-01T00:00:00Z</tt:DataFrom>"
                   "<tt:DataUntil>2024-02-01T00:00:00Z</tt:DataUntil>"
                   "<tt:NumberRecordings>4</tt:NumberRecordings></tse:Summary>")

    def op_GetNetworkInterfaces(self, req, _):
        self.reply("GetNetworkInterfaces",
                   '<tds:NetworkInterfaces token="eth0"><tt:Enabled>true</tt:Enabled>'
                   "<tt:Info><tt:Name>eth0</tt:Name><tt:HwAddress>00:11:22:33:44:55</tt:HwAddress>"
                   "<tt:MTU>1500</tt:MTU></tt:Info><tt:IPv4><tt:Enabled>true</tt:Enabled><tt:Config>"
                   "<tt:Manual><tt:Address>192.168.1.64</tt:Address><tt:PrefixLength>24"
                   "</tt:PrefixLength></tt:Manual><tt:DHCP>false</tt:DHCP></tt:Config></tt:IPv4>"
                   "</tds:NetworkInterfaces>")

    def op_GetNetworkDefaultGateway(self, req, _):
        self.reply("GetNetworkDefaultGateway",
                   "<tds:NetworkGateway><tt:IPv4Address>192.168.1.1</tt:IPv4Address>"
                   "</tds:NetworkGateway>")

    def op_SetNetworkInterfaces(self, req, _):
        self.reply("SetNetworkInterfaces", "<tds:RebootNeeded>true</tds:RebootNeeded>")

    def op_GetSystemDateAndTime(self, req, _):
        if system.get_time(self):
            return
        now = datetime.datetime.fromtimestamp(
            time.time() + self.dev.scn.get("clock_offset", 0), datetime.timezone.utc)
        dt = ("<tt:Time><tt:Hour>%d</tt:Hour><tt:Minute>%d</tt:Minute><tt:Second>%d</tt:Second>"
              "</tt:Time><tt:Date><tt:Year>%d</tt:Year><tt:Month>%d</tt:Month><tt:Day>%d</tt:Day>"
              "</tt:Date>" % (now.hour, now.minute, now.second, now.year, now.month, now.day))
        self.reply("GetSystemDateAndTime",
                   "<tds:SystemDateAndTime><tt:DateTimeType>NTP</tt:DateTimeType>"
                   "<tt:DaylightSavings>false</tt:DaylightSavings><tt:TimeZone><tt:TZ>CST-8"
                   "</tt:TZ></tt:TimeZone><tt:UTCDateTime>%s</tt:UTCDateTime></tds:SystemDateAndTime>"
                   % dt)

    def op_SetSystemDateAndTime(self, req, _):
        system.set_time(self, req, NS)
        self.reply("SetSystemDateAndTime", "")

    def op_GetNTP(self, req, _):
        self.reply("GetNTP",
                   "<tds:NTPInformation><tt:FromDHCP>false</tt:FromDHCP><tt:NTPManual>"
                   "<tt:Type>DNS</tt:Type><tt:DNSname>pool.ntp.example</tt:DNSname></tt:NTPManual>"
                   "</tds:NTPInformation>")

    def op_SetNTP(self, req, _):
        self.reply("SetNTP", "")

    def op_SetSystemFactoryDefault(self, req, _):
        self.reply("SetSystemFactoryDefault", "")

    def op_GetRelayOutputs(self, req, _):
        self.reply("GetRelayOutputs",
                   '<tds:RelayOutputs token="relay1"><tt:Properties><tt:Mode>Bistable</tt:Mode>'
                   "<tt:DelayTime>PT1.5S</tt:DelayTime><tt:IdleState>open</tt:IdleState>"
                   "</tt:Properties></tds:RelayOutputs>")

    def op_SetRelayOutputSettings(self, req, _):
        self.reply("SetRelayOutputSettings", "")

    def op_SetRelayOutputState(self, req, _):
        self.reply("SetRelayOutputState", "")

    def op_GetSystemBackup(self, req, _):
        cfg = self.dev.scn["backup"]
        data = self.backup_data()
        if cfg.get("inline"):
            return self.reply("GetSystemBackup",
                              "<tds:BackupFiles><tt:Name>backup.bin</tt:Name><tt:Data><xop:Include>%s"
                              "</xop:Include></tt:Data></tds:BackupFiles>" % base64.b64encode(data).decode())
        count = int(cfg.get("attachments", 1))
        files = "".join("<tds:BackupFiles><tt:Name>part%d.bin</tt:Name><tt:Data>"
                        '<xop:Include href="cid:part%d@sim"/></tt:Data></tds:BackupFiles>' % (i, i)
                        for i in range(count))
        root = envelope("<tds:GetSystemBackupResponse>%s</tds:GetSystemBackupResponse>" % files)
        parts = [(b"<root@sim>", 'application/xop+xml; charset=UTF-8; type="application/soap+xml"',
                  root.encode())]
        for i in range(count):
            # Every attachment but the last carries other bytes.
            blob = data if i == count - 1 else bytes(reversed(data))
            parts.append(((b"<part%d@sim>" % i), "application/octet-stream", blob))
        boundary = "==sim-boundary-%d==" % random.randint(0, 1 << 30)
        out = b""
        for cid, ctype, blob in parts:
            out += (b"--" + boundary.encode() + b"\r\nContent-Type: " + ctype.encode() +
                    b"\r\nContent-Transfer-Encoding: binary\r\nContent-ID: " + cid + b"\r\n\r\n" +
                    blob + b"\r\n")
        out += b"--" + boundary.encode() + b"--\r\n"
        self.send(200, out, 'multipart/related; type="application/xop+xml"; start="<root@sim>"; '
                  'start-info="application/soap+xml"; boundary="%s"' % boundary)

    def op_RestoreSystem(self, req, attachments):
        inc = req.find("tds:BackupFiles/tt:Data/xop:Include", NS)
        href = inc.get("href", "") if inc is not None else ""
        cid = href[4:] if href.startswith("cid:") else href
        data = attachments.get(cid)
        if data is None:
            return self.send(400, fault12(["ter:InvalidArgVal"], "No backup attachment"))
        with self.dev.lock:
            self.dev.restored = data
            self.dev.journal[-1]["name"] = req.findtext("tds:BackupFiles/tt:Name", "", NS)
            self.dev.journal[-1]["cid"] = cid
        self.reply("RestoreSystem", "")

    # ---- media service ---------------------------------------------------------
    def profile_xml(self, p, elem):
        fixed = "" if p.get("fixed") is None else ' fixed="%s"' % str(p["fixed"]).lower()
        return ('<%s token="%s"%s><tt:Name>%s</tt:Name>'
                '<tt:VideoSourceConfiguration token="VSC_1"><tt:Name>vsc</tt:Name>'
                "<tt:UseCount>2</tt:UseCount><tt:SourceToken>%s</tt:SourceToken>"
                '<tt:Bounds x="0" y="0" width="%d" height="%d"/>'
                "</tt:VideoSourceConfiguration>"
                '<tt:VideoEncoderConfiguration token="%s"><tt:Name>e</tt:Name>'
                "<tt:UseCount>1</tt:UseCount><tt:Encoding>%s</tt:Encoding><tt:Resolution>"
                "<tt:Width>%d</tt:Width><tt:Height>%d</tt:Height></tt:Resolution>"
                "<tt:Quality>4</tt:Quality><tt:RateControl><tt:FrameRateLimit>%d"
                "</tt:FrameRateLimit><tt:EncodingInterval>1</tt:EncodingInterval>"
                "<tt:BitrateLimit>%d</tt:BitrateLimit></tt:RateControl>"
                "<tt:H264><tt:GovLength>%d</tt:GovLength><tt:H264Profile>High</tt:H264Profile>"
                "</tt:H264><tt:Multicast><tt:Address><tt:Type>IPv4</tt:Type><tt:IPv4Address>"
                "239.0.0.9</tt:IPv4Address></tt:Address><tt:Port>5004</tt:Port><tt:TTL>3"
                "</tt:TTL><tt:AutoStart>false</tt:AutoStart></tt:Multicast>"
                "<tt:SessionTimeout>PT1M</tt:SessionTimeout>"
                "</tt:VideoEncoderConfiguration>"
                '<tt:PTZConfiguration token="PTZ_1"><tt:Name>ptz</tt:Name>'
                "<tt:UseCount>1</tt:UseCount><tt:NodeToken>Node_1</tt:NodeToken>"
                "</tt:PTZConfiguration></%s>"
                % (elem, p["token"], fixed, esc(p["name"]), p.get("source", "VideoSource_1"),
                   p["width"], p["height"],
                   p["encoder"], p["encoding"], p["width"], p["height"], p["fps"],
                   p["bitrate"], p["gov"], elem))

    def op_GetProfiles(self, req, _):
        self.reply("GetProfiles", "".join(self.profile_xml(p, "trt:Profiles")
                                          for p in self.dev.scn["profiles"]))

    def op_GetProfile(self, req, _):
        token = req.findtext("trt:ProfileToken", "", NS)
        for p in self.dev.scn["profiles"]:
            if p["token"] == token:
                return self.reply("GetProfile", self.profile_xml(p, "trt:Profile"))
        self.send(400, fault12(["ter:InvalidArgVal", "ter:NoProfile"], "No such profile"))

    def op_GetHostname(self, req, _):
        self.reply("GetHostname", "<tds:HostnameInformation><tt:FromDHCP>false</tt:FromDHCP>"
                                  "<tt:Name>sim-camera</tt:Name></tds:HostnameInformation>")

    def op_Media2GetProfiles(self, req, _):
        out = ""
        ptz = ""
        if self.dev.scn.get("ptz"):
            ptz = ('<tr2:PTZ token="PTZ_1"><tt:Name>ptz</tt:Name><tt:UseCount>%d</tt:UseCount>'
                   "<tt:NodeToken>%s</tt:NodeToken></tr2:PTZ>"
                   % (len(self.dev.scn["profiles"]), esc(self.dev.scn["ptz_node"]["token"])))
        for p in self.dev.scn["profiles"]:
            fixed = "" if p.get("fixed") is None else ' fixed="%s"' % str(p["fixed"]).lower()
            out += ('<tr2:Profiles token="%s"%s><tr2:Name>%s</tr2:Name><tr2:Configurations>'
                    '<tr2:VideoSource token="VSC_1"><tt:Name>vsc</tt:Name><tt:UseCount>2'
                    "</tt:UseCount><tt:SourceToken>%s</tt:SourceToken>"
                    "</tr2:VideoSource>"
                    '<tr2:VideoEncoder token="%s" GovLength="%d"><tt:Name>e</tt:Name>'
                    "<tt:UseCount>1</tt:UseCount><tt:Encoding>%s</tt:Encoding><tt:Resolution>"
                    "<tt:Width>%d</tt:Width><tt:Height>%d</tt:Height></tt:Resolution>"
                    '<tt:RateControl ConstantBitRate="true"><tt:FrameRateLimit>%s'
                    "</tt:FrameRateLimit><tt:BitrateLimit>%d</tt:BitrateLimit></tt:RateControl>"
                    "<tt:Quality>4</tt:Quality></tr2:VideoEncoder>"
                    '<tr2:AudioEncoder token="AE_1"><tt:Name>a</tt:Name><tt:UseCount>1'
                    "</tt:UseCount><tt:Encoding>MP4A-LATM</tt:Encoding></tr2:AudioEncoder>"
                    "%s</tr2:Configurations></tr2:Profiles>"
                    % (p["token"], fixed, esc(p["name"]), p.get("source", "VideoSource_1"),
                       p["encoder"], p["gov"],
                       p["encoding2"], p["width"], p["height"], p["fps2"], p["bitrate"], ptz))
        self.reply("Media2GetProfiles", out)

    def op_Media2GetVideoEncoderConfigurations(self, req, _):
        want = req.findtext("tr2:ConfigurationToken", None, {"tr2": MEDIA2_NS})
        out = ""
        for p in self.dev.scn["profiles"]:
            if want and p["encoder"] != want:
                continue
            out += ('<tr2:Configurations token="%s" GovLength="%d"><tt:Name>e</tt:Name>'
                    "<tt:UseCount>1</tt:UseCount><tt:Encoding>%s</tt:Encoding><tt:Resolution>"
                    "<tt:Width>%d</tt:Width><tt:Height>%d</tt:Height></tt:Resolution>"
                    "<tt:RateControl><tt:FrameRateLimit>%s</tt:FrameRateLimit><tt:BitrateLimit>"
                    "%d</tt:BitrateLimit></tt:RateControl><tt:Quality>3.5</tt:Quality>"
                    "</tr2:Configurations>"
                    % (p["encoder"], p["gov"], p["encoding2"], p["width"], p["height"],
                       p["fps2"], p["bitrate"]))
        self.reply("Media2GetVideoEncoderConfigurations", out)

    def op_Media2GetStreamUri(self, req, _):
        self.reply("Media2GetStreamUri", "<tr2:Uri>%s</tr2:Uri>" % esc(self.dev.scn["stream_uri"]))

    def op_GetStreamUri(self, req, _):
        self.reply("GetStreamUri",
                   "<trt:MediaUri><tt:Uri>%s</tt:Uri><tt:InvalidAfterConnect>false"
                   "</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false</tt:InvalidAfterReboot>"
                   "<tt:Timeout>PT0S</tt:Timeout></trt:MediaUri>" % esc(self.dev.scn["stream_uri"]))

    def op_GetSnapshotUri(self, req, _):
        self.reply("GetSnapshotUri",
                   "<trt:MediaUri><tt:Uri>%s</tt:Uri><tt:InvalidAfterConnect>false"
                   "</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false</tt:InvalidAfterReboot>"
                   "<tt:Timeout>PT0S</tt:Timeout></trt:MediaUri>"
                   % esc(self.dev.scn["snapshot_uri"]))

    def op_SetSynchronizationPoint(self, req, _):
        self.reply("SetSynchronizationPoint", "")

    def token_list(self, op, key, elem):
        self.reply(op, "".join('<trt:%s token="%s"/>' % (elem, esc(t))
                               for t in self.dev.scn[key]))

    def op_GetVideoSources(self, req, _):
        self.token_list("GetVideoSources", "video_sources", "VideoSources")

    def op_GetAudioSources(self, req, _):
        self.token_list("GetAudioSources", "audio_sources", "AudioSources")

    def op_GetAudioOutputs(self, req, _):
        self.token_list("GetAudioOutputs", "audio_outputs", "AudioOutputs")

    def op_GetVideoSourceConfigurations(self, req, _):
        self.reply("GetVideoSourceConfigurations",
                   '<trt:Configurations token="VSC_1" ViewMode="tt:Fisheye"><tt:Name>v</tt:Name>'
                   "<tt:UseCount>1</tt:UseCount><tt:SourceToken>VideoSource_1</tt:SourceToken>"
                   "</trt:Configurations>")

    def encoder_xml(self, token, e, elem):
        codec = ""
        if e["encoding"] == "H264":
            codec = ("<tt:H264><tt:GovLength>%d</tt:GovLength><tt:H264Profile>%s</tt:H264Profile>"
                     "</tt:H264>" % (e["gov"], e["profile"]))
        elif e["encoding"] == "MPEG4":
            codec = ("<tt:MPEG4><tt:GovLength>%d</tt:GovLength><tt:Mpeg4Profile>%s"
                     "</tt:Mpeg4Profile></tt:MPEG4>" % (e["gov"], e["profile"]))
        return ('<%s token="%s"><tt:Name>%s</tt:Name><tt:UseCount>1</tt:UseCount>'
                "<tt:Encoding>%s</tt:Encoding><tt:Resolution><tt:Width>%d</tt:Width><tt:Height>%d"
                "</tt:Height></tt:Resolution><tt:Quality>%s</tt:Quality><tt:RateControl>"
                "<tt:FrameRateLimit>%d</tt:FrameRateLimit><tt:EncodingInterval>%d"
                "</tt:EncodingInterval><tt:BitrateLimit>%d</tt:BitrateLimit></tt:RateControl>%s"
                "<tt:Multicast><tt:Address><tt:Type>IPv4</tt:Type><tt:IPv4Address>239.0.0.9"
                "</tt:IPv4Address></tt:Address><tt:Port>5004</tt:Port><tt:TTL>3</tt:TTL>"
                "<tt:AutoStart>false</tt:AutoStart></tt:Multicast>"
                "<tt:SessionTimeout>PT1M</tt:SessionTimeout>%s</%s>"
                % (elem, esc(token), esc(e["name"]), e["encoding"], e["width"], e["height"],
                   e["quality"], e["fps"], e["interval"], e["bitrate"], codec, e.get("extra", ""),
                   elem))

    def op_GetVideoEncoderConfiguration(self, req, _):
        token = req.findtext("trt:ConfigurationToken", "", NS)
        e = self.dev.scn["encoders"].get(token)
        if e is None:
            return self.send(400, fault12(["ter:InvalidArgVal", "ter:NoConfig"], "No such config"))
        self.reply("GetVideoEncoderConfiguration",
                   self.encoder_xml(token, e, "trt:Configuration"))

    def op_SetVideoEncoderConfiguration(self, req, _):
        cfg = req.find("trt:Configuration", NS)
        token = cfg.get("token") if cfg is not None else None
        with self.dev.lock:
            e = self.dev.scn["encoders"].get(token)
            fps = cfg.findtext("tt:RateControl/tt:FrameRateLimit", None, NS) if e else None
            if fps is not None:
                e["fps"] = int(fps)
        self.reply("SetVideoEncoderConfiguration", "")

    def op_GetVideoEncoderConfigurationOptions(self, req, _):
        n = int(self.dev.scn["resolutions"])
        res = "".join("<tt:ResolutionsAvailable><tt:Width>%d</tt:Width><tt:Height>%d</tt:Height>"
                      "</tt:ResolutionsAvailable>" % (160 + 16 * i, 90 + 9 * i) for i in range(n))
        rng = lambda name, lo, hi: "<tt:%s><tt:Min>%d</tt:Min><tt:Max>%d</tt:Max></tt:%s>" % (
            name, lo, hi, name)
        self.reply("GetVideoEncoderConfigurationOptions",
                   "<trt:Options>%s<tt:JPEG>%s%s%s</tt:JPEG><tt:H264>%s%s%s%s"
                   "<tt:H264ProfilesSupported>Main</tt:H264ProfilesSupported></tt:H264>"
                   "<tt:Extension><tt:H264>%s</tt:H264></tt:Extension></trt:Options>"
                   % (rng("QualityRange", 1, 6), res, rng("FrameRateRange", 1, 30),
                      rng("EncodingIntervalRange", 1, 1), res, rng("GovLengthRange", 1, 300),
                      rng("FrameRateRange", 1, 25), rng("EncodingIntervalRange", 1, 2),
                      rng("BitrateRange", 64, 16384)))


    # ---- on-screen display ------------------------------------------------------
    def osd_xml(self, o, elem):
        pos = o.get("pos")
        pos_xml = ('<tt:Pos x="%s" y="%s"/>' % (pos[0], pos[1])) if pos else ""
        text = ""
        if o.get("type", "Text") == "Text" and o.get("text_type") is not None:
            text = "<tt:TextString><tt:Type>%s</tt:Type>" % o["text_type"]
            for key, name in (("date", "DateFormat"), ("time", "TimeFormat")):
                if o.get(key) is not None:
                    text += "<tt:%s>%s</tt:%s>" % (name, esc(o[key]), name)
            if o.get("font"):
                text += '<tt:FontColor Transparent="0"><tt:Color X="1" Y="2" Z="3"/></tt:FontColor>'
            if o.get("plain") is not None:
                text += "<tt:PlainText>%s</tt:PlainText>" % esc(o["plain"])
            text += "</tt:TextString>"
        image = ("<tt:Image><tt:ImgPath>/logo.png</tt:ImgPath></tt:Image>"
                 if o.get("type") == "Image" else "")
        token = "" if o.get("token") is None else ' token="%s"' % esc(o["token"])
        return ("<%s%s><tt:VideoSourceConfigurationToken>VSC_1</tt:VideoSourceConfigurationToken>"
                "<tt:Type>%s</tt:Type><tt:Position><tt:Type>%s</tt:Type>%s</tt:Position>%s%s</%s>"
                % (elem, token, o.get("type", "Text"), o.get("pos_type", "Custom"), pos_xml, text,
                   image, elem))

    def op_GetOSDs(self, req, _):
        self.reply("GetOSDs", "".join(self.osd_xml(o, "trt:OSDs") for o in self.dev.scn["osds"]))

    def op_GetOSD(self, req, _):
        token = req.findtext("trt:OSDToken", "", NS)
        for o in self.dev.scn["osds"]:
            if o.get("token") == token:
                return self.reply("GetOSD", self.osd_xml(o, "trt:OSD"))
        self.send(400, fault12(["ter:InvalidArgVal", "ter:NoConfig"], "No such OSD"))

    def op_CreateOSD(self, req, _):
        with self.dev.lock:
            token = "OSD_%d" % (len(self.dev.scn["osds"]) + 100)
            self.dev.scn["osds"] = self.dev.scn["osds"] + [{"token": token, "text_type": "Plain"}]
        self.reply("CreateOSD", "<trt:OSDToken>%s</trt:OSDToken>" % token)

    def op_SetOSD(self, req, _):
        token = req.find("trt:OSD", NS).get("token")
        refuse = self.dev.scn.get("refuse_osd")
        if refuse and token == refuse:
            return self.send(400, fault12(["ter:InvalidArgVal", "ter:NoConfig"], "No such OSD"))
        self.reply("SetOSD", "")

    def op_DeleteOSD(self, req, _):
        token = req.findtext("trt:OSDToken", "", NS)
        with self.dev.lock:
            self.dev.scn["osds"] = [o for o in self.dev.scn["osds"] if o.get("token") != token]
        self.reply("DeleteOSD", "")



MEDIA_OPS = {"GetProfiles", "GetProfile", "GetStreamUri", "GetSnapshotUri", "SetSynchronizationPoint",
             "GetVideoSources", "GetAudioSources", "GetAudioOutputs",
             "GetVideoSourceConfigurations", "GetVideoEncoderConfiguration",
             "GetVideoEncoderConfigurationOptions", "SetVideoEncoderConfiguration",
             "GetVideoEncoderConfigurations", "GetOSDs", "GetOSD", "CreateOSD", "SetOSD",
             "DeleteOSD"}
MEDIA2_NS = "http://www.onvif.org/ver20/media/wsdl"


def split_multipart(raw, ctype):
    m = re.search(r'boundary="?([^";]+)"?', ctype)
    boundary = b"--" + m.group(1).encode()
    root = None
    attachments = {}
    for chunk in raw.split(boundary)[1:]:
        if chunk.startswith(b"--"):
            break
        head, _, data = chunk.lstrip(b"\r\n").partition(b"\r\n\r\n")
        if data.endswith(b"\r\n"):
            data = data[:-2]
        cid = None
        for line in head.split(b"\r\n"):
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-id":
                cid = value.strip().strip(b"<>").decode()
        if root is None:
            root = data
        else:
            attachments[cid] = data
    return root or b"", attachments


PROBE_GROUP = "239.255.255.250"
WSA = "http://schemas.xmlsoap.org/ws/2004/08/addressing"
WSD = "http://schemas.xmlsoap.org/ws/2005/04/discovery"


def probe_socket(address):
    """The Probe socket, in the group before "PORT" is printed: a client that
    probes as soon as it sees the port is answered."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("", 3702))
    mreq = socket.inet_aton(PROBE_GROUP) + socket.inet_aton(address)
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, mreq)
    return sock


def probe_responder(sock, address, port, scopes):
    """Answers multicast Probes with one ProbeMatch, from a thread."""
    xaddr = "http://%s:%d/onvif/device_service" % (address, port)
    while True:
        data, peer = sock.recvfrom(65536)
        try:
            root = ET.fromstring(data)
        except ET.ParseError:
            continue
        if root.find(".//{%s}Probe" % WSD) is None:
            continue
        relates = root.findtext(".//{%s}MessageID" % WSA, "")
        reply = ('<?xml version="1.0" encoding="UTF-8"?>'
                 '<env:Envelope xmlns:env="%s" xmlns:wsa="%s" xmlns:d="%s" '
                 'xmlns:dn="http://www.onvif.org/ver10/network/wsdl"><env:Header>'
                 "<wsa:MessageID>urn:uuid:%08x-0000-4000-8000-000000000001</wsa:MessageID>"
                 "<wsa:RelatesTo>%s</wsa:RelatesTo>"
                 "<wsa:To>%s/role/anonymous</wsa:To>"
                 "<wsa:Action>%s/ProbeMatches</wsa:Action></env:Header><env:Body>"
                 "<d:ProbeMatches><d:ProbeMatch><wsa:EndpointReference><wsa:Address>"
                 "urn:uuid:5a1e0000-0000-4000-8000-000000000002</wsa:Address>"
                 "</wsa:EndpointReference><d:Types>dn:NetworkVideoTransmitter</d:Types>"
                 "<d:Scopes>%s</d:Scopes><d:XAddrs>%s</d:XAddrs>"
                 "<d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch></d:ProbeMatches>"
                 "</env:Body></env:Envelope>"
                 % (NS["env"], WSA, WSD, random.getrandbits(32), esc(relates), WSA, WSD,
                    esc(" ".join(item for _, item in scopes)), xaddr))
        sock.sendto(reply.encode(), peer)


class Server(ThreadingHTTPServer):
    daemon_threads = True
    conn_lock = threading.Lock()
    conn_count = 0
    # The connection a device serving one at a time serves ("one_connection").
    owner = None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--config")
    ap.add_argument("--probe")
    ap.add_argument("--media2-only", action="store_true",
                    help="a camera with only the Media2 service")
    # The device's clock, its authentication and its answer delay.
    ap.add_argument("--clock-offset", dest="clock_offset", type=int)
    ap.add_argument("--auth", choices=["wsse", "digest", "both"])
    ap.add_argument("--latency", type=float)
    args = ap.parse_args()
    start = copy.deepcopy(SCENARIO)
    if args.config:
        with open(args.config) as f:
            start.update(json.load(f))
    if args.media2_only:
        start["media2_only"] = True
    for key in ("clock_offset", "auth", "latency"):
        if getattr(args, key) is not None:
            start[key] = getattr(args, key)
    if ":" in args.host:
        Server.address_family = socket.AF_INET6
    server = Server((args.host, args.port), Handler)
    server.device = Device(start)
    zeze_start = copy.deepcopy(zeze_sim.DEFAULTS)
    zeze_start.update(user=start["user"], password=start["password"])
    server.zeze_device = zeze_sim.Device(zeze_start)
    if args.probe:
        threading.Thread(target=probe_responder, daemon=True,
                         args=(probe_socket(args.probe), args.probe, server.server_address[1],
                               start["scopes"])).start()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
