"""The simulated device's clock, upgrade and configuration resources.

State lives in the simulator's settings (so /__sim/config can set it and
/__sim/reset puts it back):

  sys_time      {"<path>": {"TimeZone", "DeviceTime", "DateFormat", "HourFormat"}}
                per time path (device-wide or a channel's)
  sys_syncmode  {"<path>": {"Mode"}}
  sys_ntp       {"<path>": {"Num", "NTPServerInfos"}}
  sys_dst       {"Enabled", "BeginTime", "EndTime", "DSTBias"}
  sys_store     {"<path>": "Data" object}: GET answers it, PUT replaces it
                (photo server, custom protocols, enhanced features, audio
                output, capabilities ...); a path not held answers {}
  upgrade       {"task": text handed out by the next start, "step": Percent
                added by each status read, "reply": "envelope" |
                "non_json_200" | "html_500" (how an upload is answered)}
  upgrade_state {"task", "channels", "percent", "uploads": [{"path",
                "query", "md5", "size"}]} (the simulator's own record)
  config_file   text GET /ZEZE/V1.0/System/Configuration hands out

A PUT whose body lacks a member the resource needs is refused with status
60001 and changes nothing. Uploads are multipart forms; the MD5 of the part
named "file" is recorded (a custom file whose MD5 does not match the
"Md5Data" query is refused with 60002).
"""

import copy
import hashlib
import json
import re
import urllib.parse

DEFAULTS = {
    "sys_time": {},
    "sys_syncmode": {},
    "sys_ntp": {},
    "sys_dst": {"Enabled": 0,
                "BeginTime": {"Month": 3, "WeekNum": 5, "WeekDay": 7, "Hour": 2},
                "EndTime": {"Month": 10, "WeekNum": 5, "WeekDay": 7, "Hour": 3},
                "DSTBias": 60},
    "sys_store": {},
    "upgrade": {"task": "task 7/a&b=c", "step": 25, "reply": "envelope"},
    "upgrade_state": {"task": "", "channels": [], "percent": -1, "uploads": []},
    "config_file": "[device]\nname=sim\n",
}

TIME_DEFAULT = {"TimeZone": "GMT+08:00", "DeviceTime": 1700000000, "DateFormat": 0,
                "HourFormat": 1}
NTP_DEFAULT = {"Num": 1, "NTPServerInfos": [
    {"Enabled": 1, "AddressType": 0, "IPAddress": "192.0.2.1", "DomainName": "",
     "Port": 123, "SynchronizeInterval": 60}]}

V10 = "/ZEZE/V1.0"
TIME_RE = re.compile(r"^/ZEZE/V1\.0(/Channels/\d+)?/System/Time(/SyncMode|/NTP)?$")
STORE_RE = re.compile(
    r"^/ZEZE/V1\.0/(Channels/\d+/System/PhotoServer|System/CustomProtocols(/\d+)?"
    r"|System/EnhancedFeatures/Config|System/Capabilities|Channels/\d+/Media/Audio/Output"
    r"|System/UpgradeInfo|Smart/FaceRecognition/Capabilities"
    r"|Channels/-?\d+/Media/Video/Records/DayNum)$")
UPLOAD_PATHS = ("/ZEZE/V1.0/System/UploadFirmware", "/ZEZE/V1.0/Channels/System/UploadFirmware")
# A Status-2 channel sits in every channel status list (a channel the
# upgrade does not reach).
IDLE_CHANNEL = {"ID": 9, "Status": 2, "Percent": 0}

REQUIRED = {
    "time": ("TimeZone", "DeviceTime", "DateFormat", "HourFormat"),
    "syncmode": ("Mode",),
    "ntp": ("Num", "NTPServerInfos"),
    "dst": ("Enabled", "BeginTime", "EndTime", "DSTBias"),
}


def envelope(status=0, data=None):
    return {"Response": {"ResponseCode": 0, "StatusCode": status,
                         "StatusString": "OK" if status == 0 else "Failed",
                         "Data": {} if data is None else data}}


def json_body(body):
    try:
        doc = json.loads(body.decode("utf-8") or "{}")
    except (ValueError, UnicodeDecodeError):
        return None
    return doc if isinstance(doc, dict) else None


def form_file(headers, body):
    """The bytes of the multipart part named "file" (or "filename"), or None."""
    ctype = headers.get("Content-Type") or headers.get("content-type") or ""
    m = re.search(r'boundary="?([^";]+)"?', ctype)
    if not m:
        return None
    marker = b"--" + m.group(1).encode()
    for part in body.split(marker):
        head, sep, content = part.partition(b"\r\n\r\n")
        if not sep:
            continue
        if re.search(rb'name="(file|filename)"', head):
            return content[:-2] if content.endswith(b"\r\n") else content
    return None


def handle(device, settings, method, path, query, body, headers):
    """(status, JSON object or text) for the resources above, None for the
    rest."""
    m = TIME_RE.match(path)
    if m:
        kind = {"/SyncMode": "syncmode", "/NTP": "ntp"}.get(m.group(2) or "", "time")
        key = "sys_" + kind
        table = dict(settings.get(key) or {})
        default = {"time": TIME_DEFAULT, "syncmode": {"Mode": 0}, "ntp": NTP_DEFAULT}[kind]
        if method == "GET":
            return 200, envelope(0, table.get(path, default))
        if method == "PUT":
            doc = json_body(body)
            if doc is None or any(r not in doc for r in REQUIRED[kind]):
                return 200, envelope(60001)
            table[path] = doc
            device.merge({key: table})
            return 200, envelope(0)
    if path == V10 + "/System/Time/DST":
        if method == "GET":
            return 200, envelope(0, settings.get("sys_dst"))
        if method == "PUT":
            doc = json_body(body)
            if doc is None or any(r not in doc for r in REQUIRED["dst"]):
                return 200, envelope(60001)
            device.merge({"sys_dst": doc})
            return 200, envelope(0)
    if STORE_RE.match(path):
        store = dict(settings.get("sys_store") or {})
        if method == "GET":
            return 200, envelope(0, store.get(path, {}))
        if method == "PUT":
            doc = json_body(body)
            if doc is None:
                return 200, envelope(60001)
            store[path] = doc
            device.merge({"sys_store": store})
            return 200, envelope(0)
    return _upgrade(device, settings, method, path, query, body, headers)


def _upgrade(device, settings, method, path, query, body, headers):
    conf = settings.get("upgrade") or {}
    state = copy.deepcopy(settings.get("upgrade_state") or {})
    state.setdefault("uploads", [])
    if method == "PUT" and path in (V10 + "/System/Upgrade", V10 + "/Channels/System/Upgrade"):
        doc = json_body(body)
        if doc is None or "UpgradeType" not in doc:
            return 200, envelope(60001)
        channels = doc.get("Channels") if path.startswith(V10 + "/Channels") else []
        if channels is None or not isinstance(channels, list):
            return 200, envelope(60001)
        state.update({"task": conf.get("task", ""), "channels": channels,
                      "type": doc["UpgradeType"],
                      "percent": -1 if doc["UpgradeType"] == 3 else 0})
        device.merge({"upgrade_state": state})
        return 200, envelope(0, {"UpgradeTaskID": conf.get("task", "")})
    if method == "POST" and path in UPLOAD_PATHS:
        data = form_file(headers, body)
        if data is None:
            return 200, envelope(60001)
        params = urllib.parse.parse_qs(query, keep_blank_values=True)
        task = (params.get("UpgradeTaskID") or params.get("UpdateTaskID") or [""])[0]
        if state.get("task") and task != state["task"]:
            return 200, envelope(60003)
        state["uploads"].append({"path": path, "query": query, "task": task,
                                 "md5": hashlib.md5(data).hexdigest(), "size": len(data)})
        state["percent"] = 0
        device.merge({"upgrade_state": state})
        reply = conf.get("reply", "envelope")
        if reply == "non_json_200":
            return 200, "upload done\n"
        if reply == "html_500":
            return 500, "<html><body>Internal Server Error</body></html>\n"
        return 200, envelope(0)
    if method == "GET" and path in (V10 + "/System/UpgradeStatus",
                                    V10 + "/Channels/System/UpgradeStatuses"):
        percent = state.get("percent", -1)
        if percent >= 0:
            percent = min(100, percent + int(conf.get("step", 25)))
            state["percent"] = percent
            device.merge({"upgrade_state": state})
        status = 0 if percent < 0 else (1 if percent < 100 else 3)
        shown = max(percent, 0)
        if path.endswith("/UpgradeStatus"):
            return 200, envelope(0, {"Status": status, "Percent": shown})
        items = [{"ID": c, "Status": status, "Percent": shown} for c in state.get("channels", [])]
        return 200, envelope(0, {"UpgradeStatuses": items + [IDLE_CHANNEL]})
    if path == V10 + "/System/Private/CustomizeCfg" and method == "POST":
        data = form_file(headers, body)
        if data is None:
            return 200, envelope(60001)
        md5 = (urllib.parse.parse_qs(query).get("Md5Data") or [""])[0]
        state["uploads"].append({"path": path, "query": query, "md5": hashlib.md5(data).hexdigest(),
                                 "size": len(data)})
        device.merge({"upgrade_state": state})
        return 200, envelope(0 if md5 == hashlib.md5(data).hexdigest() else 60002)
    if path == V10 + "/System/Configuration":
        if method == "GET":
            return 200, settings.get("config_file", "")
        if method == "POST":
            data = form_file(headers, body)
            if data is None:
                return 200, envelope(60001)
            state["uploads"].append({"path": path, "query": query,
                                     "md5": hashlib.md5(data).hexdigest(), "size": len(data)})
            device.merge({"upgrade_state": state})
            return 200, envelope(0)
    return None
