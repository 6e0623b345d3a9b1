#!/usr/bin/python3
"""A VexTal SOAP camera on 127.0.0.1, for the VexTal SDK's tests.

Usage: vextal_soap_cam.py

Prints "PORT <n>" once bound, then serves HTTP until SIGTERM or SIGINT.
Every POST carries one SOAP envelope; the body's first element names the
operation.

Private schema (elements without namespace):
  SDK-LoginEx        first request (empty szResponse): replies with the
                     nonce; second: szResponse must be MD5(nonce:password)
                     in lower-case hex, szPassword all zero
  SDK-Login          szPassword must be the scramble of the password
  SDK-Logout, SDK-UserKeepAlive, SDK-PtzCommand, SDK-StopVoiceTalk,
  SDK-StopMediaStream, SDK-GetCapability
  Each CHAR[n] field must come as n "item" children with
  SOAP-ENC:arrayType "CHAR[n]"; a field out of order, a short array or an
  unknown user ID is answered with a fault "SOAP-ENC:InputParamInvalid".
ONVIF (namespace-qualified): GetProfiles, GetStreamUri, SetPreset,
  RemovePreset, GotoPreset, SetSynchronizationPoint, Subscribe,
  Unsubscribe. Each must carry a UsernameToken whose PasswordDigest is
  Base64(SHA-1(nonce + created + password)), else a fault
  "ter:NotAuthorized".

Web pages (never logged), as the SDK's login probes them:
  GET  /Version.html   {"DeviceType": "IPC", "URL": "ports.json"}
  GET  /ports.json     the port list: SOAP (APPPort, or the setting
                       app_port) and web on this port, RTSP on the setting
                       rtsp_port
Control endpoints (never logged):
  PUT  /__sim/config   JSON object merged into the settings
  GET  /__sim/log      JSON array, one object per request: {"op", "fields"
                       (name -> text or list of item values), "order"
                       (child names), "path", "action", "digest_ok"}
Settings (DEFAULTS below):
  user, password, nonce ("" = no digest login), user_id, client_addr
  fault            {op: [version 11|12, text]} forces a fault
  silent_ops       ops whose request is read and never answered
  profiles         [[name, token, fixed], ...]
  stream_uri       the URI GetStreamUri returns
  sub_ref          the SubscriptionReference address Subscribe returns
  cap_text         the capability text
  rtsp_port        RTSPPort of the port list
  app_port         APPPort of the port list (0: this port), to send the
                   SOAP login to another peer
  scramble_key, scramble_alphabet, empty_marker: the old login's scramble
"""
import base64
import hashlib
import http.server
import json
import socketserver
import sys
import threading
import xml.etree.ElementTree as ET

DEFAULTS = {
    "user": "admin",
    "password": "secret",
    "nonce": "4e6f6e6365",
    "user_id": "U-77",
    "client_addr": "127.0.0.1",
    "fault": {},
    "silent_ops": [],
    "profiles": [["media_profile1", "tok1", 1], ["media_profile2", "tok2", 1],
                 ["media_profile3", "tok3", 1]],
    "stream_uri": "rtsp://10.0.0.5:554/media/video1",
    "sub_ref": "",
    "cap_text": "<cap>ptz</cap>",
    "rtsp_port": 554,
    "app_port": 0,
    "scramble_key": 0x5A,
    "scramble_alphabet": "KQWERTYUIOPASDFG",
    "empty_marker": "emptypasswdx",
}

ENV11 = "http://schemas.xmlsoap.org/soap/envelope/"
ENV12 = "http://www.w3.org/2003/05/soap-envelope"
ENC = "http://schemas.xmlsoap.org/soap/encoding/"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
WSU = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"

# Children of each private request, in order, with the array sizes.
LOGIN = [("szUserName", 64), ("szPassword", 64), ("szUserID", 48), ("szServerIP", 64),
         ("usServerPort", 0)]
LOGIN_EX = [("szUserName", 64), ("szPassword", 64), ("szNonce", 64), ("szResponse", 64),
            ("szUserID", 48), ("szServerIP", 64), ("usServerPort", 0)]
PRIVATE = {
    "SDK-Login": [("pstUserLoginInfo", LOGIN)],
    "SDK-LoginEx": [("pstUserLoginInfo", LOGIN_EX)],
    "SDK-Logout": [("pcUserID", 0)],
    "SDK-UserKeepAlive": [("pcUserID", 0)],
    "SDK-GetCapability": [("pcUserID", 0), ("ulCapType", 0), ("ulLen", 0)],
    "SDK-PtzCommand": [("pcUserID", 0), ("ulChannel", 0),
                       ("pstPtzCommand", [("ulPTZCmdID", 0), ("lPTZCmdPara1", 0),
                                          ("lPTZCmdPara2", 0), ("lPTZCmdPara3", 0)])],
    "SDK-StopVoiceTalk": [("pcUserID", 0)],
    "SDK-StopMediaStream": [("pcUserID", 0), ("pcDevStream", 0)],
}


class BadRequest(Exception):
    pass


def local(tag):
    return tag.split("}", 1)[-1]


def read_fields(elem, layout, out, order):
    children = list(elem)
    if [local(c.tag) for c in children] != [name for name, _ in layout]:
        raise BadRequest("order")
    for child, (name, kind) in zip(children, layout):
        order.append(name)
        if isinstance(kind, list):
            read_fields(child, kind, out, order)
        elif kind:
            if child.get("{%s}arrayType" % ENC) != "CHAR[%d]" % kind:
                raise BadRequest("arrayType")
            if child.get("{%s}type" % XSI) != "SOAP-ENC:Array":
                raise BadRequest("xsi:type")
            items = list(child)
            if len(items) != kind or any(local(i.tag) != "item" for i in items):
                raise BadRequest("items")
            out[name] = [int(i.text) for i in items]
        else:
            out[name] = child.text or ""


def array_text(values):
    raw = bytes(v & 0xFF for v in values) + b"\0"
    return raw.split(b"\0", 1)[0].decode("latin-1")


def char_array(name, text, size):
    raw = text.encode("latin-1")[: size - 1]
    raw = raw + b"\0" * (size - len(raw))
    items = "".join("<item>%d</item>" % (b - 256 if b > 127 else b) for b in raw)
    return ('<%s xsi:type="SOAP-ENC:Array" SOAP-ENC:arrayType="CHAR[%d]">%s</%s>'
            % (name, size, items, name))


def scramble(cfg, password):
    if not password:
        return cfg["empty_marker"]
    key = cfg["scramble_key"]
    alpha = cfg["scramble_alphabet"]
    out = []
    for b in password.encode("latin-1"):
        x = b ^ key
        key = (~key) & 0xFF
        out.append(alpha[x >> 4] + alpha[x & 15])
    return "".join(out)


def envelope(body, version=11):
    env = ENV11 if version == 11 else ENV12
    enc = ENC if version == 11 else "http://www.w3.org/2003/05/soap-encoding"
    return ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" '
            'xmlns:SOAP-ENC="%s" xmlns:xsi="%s" '
            'xmlns:tt="http://www.onvif.org/ver10/schema" '
            'xmlns:trt="http://www.onvif.org/ver10/media/wsdl" '
            'xmlns:tptz="http://www.onvif.org/ver20/ptz/wsdl" '
            'xmlns:wsnt="http://docs.oasis-open.org/wsn/b-2" '
            'xmlns:wsa5="http://www.w3.org/2005/08/addressing">'
            '<SOAP-ENV:Body>%s</SOAP-ENV:Body></SOAP-ENV:Envelope>' % (env, enc, XSI, body))


def fault(version, text):
    if version == 12:
        return envelope('<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver'
                        '</SOAP-ENV:Value><SOAP-ENV:Subcode><SOAP-ENV:Value>%s</SOAP-ENV:Value>'
                        '</SOAP-ENV:Subcode></SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text '
                        'xml:lang="en">failed</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>'
                        % text, 12)
    return envelope('<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>'
                    '<faultstring>%s</faultstring></SOAP-ENV:Fault>' % text, 11)


class Camera:
    def __init__(self):
        self.lock = threading.Lock()
        self.cfg = json.loads(json.dumps(DEFAULTS))
        self.log = []
        self.sessions = set()
        self.port = 0

    def digest_ok(self, root):
        token = root.find(".//{%s}UsernameToken" % WSSE)
        if token is None:
            return False
        user = token.findtext("{%s}Username" % WSSE)
        pw = token.findtext("{%s}Password" % WSSE) or ""
        nonce = token.findtext("{%s}Nonce" % WSSE) or ""
        created = token.findtext("{%s}Created" % WSU) or ""
        try:
            raw = base64.b64decode(nonce)
        except ValueError:
            return False
        want = base64.b64encode(hashlib.sha1(raw + created.encode() +
                                             self.cfg["password"].encode()).digest()).decode()
        return user == self.cfg["user"] and pw == want and len(raw) == 20

    def private(self, op, elem, entry):
        fields = {}
        order = []
        read_fields(elem, PRIVATE[op], fields, order)
        entry["fields"] = fields
        entry["order"] = order
        cfg = self.cfg
        if op in ("SDK-Login", "SDK-LoginEx"):
            name = array_text(fields["szUserName"])
            if op == "SDK-Login":
                ok = (name == cfg["user"] and
                      array_text(fields["szPassword"]) == scramble(cfg, cfg["password"])[:64])
                if not ok:
                    return fault(12, "SOAP-ENC:user password invalid")
                self.sessions.add(cfg["user_id"])
                return envelope('<MW-SDK-USER-LOGIN-INFO-S>%s%s%s%s<usServerPort>%s'
                                '</usServerPort></MW-SDK-USER-LOGIN-INFO-S>' % (
                                    char_array("szUserName", name, 64),
                                    char_array("szPassword", "", 64),
                                    char_array("szUserID", cfg["user_id"], 48),
                                    char_array("szServerIP", cfg["client_addr"], 64),
                                    fields["usServerPort"]))
            if any(fields["szPassword"]):
                return fault(12, "SOAP-ENC:InputParamInvalid")
            response = array_text(fields["szResponse"])
            nonce = ""
            user_id = ""
            if not response:
                if not cfg["nonce"]:
                    return fault(12, "SOAP-ENC:CommonFail")
                nonce = cfg["nonce"]
            else:
                want = hashlib.md5(("%s:%s" % (cfg["nonce"], cfg["password"])).encode()
                                   ).hexdigest()
                if (name != cfg["user"] or response != want or
                        array_text(fields["szNonce"]) != cfg["nonce"]):
                    return fault(12, "SOAP-ENC:user password invalid")
                user_id = cfg["user_id"]
                self.sessions.add(user_id)
            return envelope('<MW-SDK-USER-LOGIN-INFO-EX-S>%s%s%s%s%s%s<usServerPort>%s'
                            '</usServerPort></MW-SDK-USER-LOGIN-INFO-EX-S>' % (
                                char_array("szUserName", name, 64),
                                char_array("szPassword", "", 64),
                                char_array("szNonce", nonce, 64),
                                char_array("szResponse", "", 64),
                                char_array("szUserID", user_id, 48),
                                char_array("szServerIP", cfg["client_addr"], 64),
                                fields["usServerPort"]))
        if fields["pcUserID"] not in self.sessions:
            return fault(12, "SOAP-ENC:sdk user invalid")
        if op == "SDK-Logout":
            self.sessions.discard(fields["pcUserID"])
        if op == "SDK-GetCapability":
            text = cfg["cap_text"]
            return envelope("<MW-SDK-GET-DATA-S><ulDataLen>%d</ulDataLen><pcData>%s</pcData>"
                            "</MW-SDK-GET-DATA-S>" % (len(text), text.replace("<", "&lt;")))
        if op == "SDK-StopMediaStream":
            return envelope("<SDK-StopMediaStreamResponse><pulResult>0</pulResult>"
                            "</SDK-StopMediaStreamResponse>")
        name = op + "Response"
        return envelope("<%s><plResult>0</plResult></%s>" % (name, name))

    def onvif(self, op, elem, entry):
        # ONVIF messages are namespace-qualified throughout.
        for child in elem.iter():
            if not child.tag.startswith("{"):
                raise BadRequest("unqualified %s" % child.tag)
        entry["fields"] = {local(c.tag): (c.text or "") for c in elem.iter() if c is not elem}
        for c in elem.iter():
            for k, v in c.attrib.items():
                entry["fields"]["@" + local(c.tag) + "." + local(k)] = v
        if not entry["digest_ok"]:
            return fault(12, "ter:NotAuthorized")
        cfg = self.cfg
        if op == "GetProfiles":
            body = "".join('<trt:Profiles token="%s" fixed="%s"><tt:Name>%s</tt:Name>'
                           '</trt:Profiles>' % (t, "true" if f else "false", n)
                           for n, t, f in cfg["profiles"])
            return envelope("<trt:GetProfilesResponse>%s</trt:GetProfilesResponse>" % body)
        if op == "GetStreamUri":
            return envelope("<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>%s</tt:Uri>"
                            "</trt:MediaUri></trt:GetStreamUriResponse>" % cfg["stream_uri"])
        if op == "SetPreset":
            return envelope("<tptz:SetPresetResponse><tptz:PresetToken>%s</tptz:PresetToken>"
                            "</tptz:SetPresetResponse>" % entry["fields"].get("PresetToken", ""))
        if op == "Subscribe":
            ref = cfg["sub_ref"] or "http://127.0.0.1:%d/onvif/sub?Idx=42" % self.port
            return envelope("<wsnt:SubscribeResponse><wsnt:SubscriptionReference>"
                            "<wsa5:Address>%s</wsa5:Address></wsnt:SubscriptionReference>"
                            "<wsnt:CurrentTime>2026-01-01T00:00:00Z</wsnt:CurrentTime>"
                            "</wsnt:SubscribeResponse>" % ref)
        prefix = "wsnt" if op == "Unsubscribe" else ("trt" if op == "SetSynchronizationPoint"
                                                      else "tptz")
        return envelope("<%s:%sResponse/>" % (prefix, op))

    def handle(self, path, action, body):
        try:
            root = ET.fromstring(body)
        except ET.ParseError:
            return 400, "", None
        bodies = [e for e in root if local(e.tag) == "Body"]
        if not bodies or not list(bodies[0]):
            return 400, "", None
        elem = list(bodies[0])[0]
        op = local(elem.tag)
        entry = {"op": op, "path": path, "action": action, "ns": elem.tag.startswith("{")}
        with self.lock:
            cfg = self.cfg
            try:
                if op in PRIVATE:
                    if entry["ns"]:
                        raise BadRequest("namespace")
                    entry["digest_ok"] = None
                    forced = cfg["fault"].get(op)
                    reply = self.private(op, elem, entry)
                else:
                    entry["digest_ok"] = self.digest_ok(root)
                    forced = cfg["fault"].get(op)
                    reply = self.onvif(op, elem, entry)
            except (BadRequest, KeyError, ValueError) as err:
                entry["error"] = str(err)
                forced = None
                reply = fault(12, "SOAP-ENC:InputParamInvalid")
            self.log.append(entry)
            if forced:
                reply = fault(forced[0], forced[1])
            silent = op in cfg["silent_ops"]
        if silent:
            return None, "", None
        return (500 if "Fault>" in reply else 200), reply, None


CAM = Camera()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, code, text, ctype="text/xml; charset=utf-8"):
        data = text.encode()
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def read_body(self):
        n = int(self.headers.get("Content-Length") or 0)
        if n:
            return self.rfile.read(n)
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            out = b""
            while True:
                size = int(self.rfile.readline().strip() or b"0", 16)
                if size == 0:
                    self.rfile.readline()
                    return out
                out += self.rfile.read(size)
                self.rfile.readline()
        return b""

    def do_GET(self):
        if self.path == "/__sim/log":
            with CAM.lock:
                self.send(200, json.dumps(CAM.log), "application/json")
        elif self.path == "/Version.html":
            self.send(200, json.dumps({"DeviceType": "IPC", "URL": "ports.json"}),
                      "application/json")
        elif self.path == "/ports.json":
            with CAM.lock:
                rtsp = CAM.cfg["rtsp_port"]
                app = CAM.cfg["app_port"] or CAM.port
            self.send(200, json.dumps({
                "IPAddr": ["127.0.0.1"], "HTTPPort": CAM.port, "APPPort": app,
                "LivePort": CAM.port, "RTSPPort": rtsp, "NATHTTPPort": CAM.port,
                "NATAPPPort": app, "NATLivePort": CAM.port, "NATRTSPPort": rtsp}),
                "application/json")
        else:
            self.send(404, "")

    def do_PUT(self):
        body = self.read_body()
        if self.path == "/__sim/config":
            with CAM.lock:
                CAM.cfg.update(json.loads(body or b"{}"))
            self.send(200, "{}", "application/json")
        else:
            self.send(404, "")

    def do_POST(self):
        body = self.read_body()
        code, reply, _ = CAM.handle(self.path, self.headers.get("SOAPAction"), body)
        if code is None:
            threading.Event().wait(30)
            self.close_connection = True
            return
        self.send(code, reply)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    CAM.port = server.server_address[1]
    print("PORT %d" % CAM.port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
