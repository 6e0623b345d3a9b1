"""The system family's clock, upgrade and configuration resources.

STATE (PUT /__sim/config {"family_state": {"system_config": {...}}}):
  time          {"<path>": {"TimeZone", "DeviceTime", "DateFormat", "HourFormat"}}
                per time path (device-wide or a channel's); TIME_DEFAULT until set
  syncmode      {"<path>": {"Mode"}}
  ntp           {"<path>": {"Num", "NTPServerInfos"}}
  dst           {"Enabled", "BeginTime", "EndTime", "DSTBias"}
  store         {"<path>": "Data"}: GET answers it ({} when not held), PUT
                replaces it (photo server, custom protocols, enhanced features,
                capabilities, audio output, upgrade availability, face
                capability, recording days)
  upgrade       {"task": text the next start hands out, "step": Percent added
                by each status read, "reply": "envelope" | "non_json_200" |
                "html_500" (how a firmware upload is answered)}
  upgrade_state {"task", "channels", "percent", "uploads": [{"path", "query",
                "task", "md5", "size"}]}: what the device saw
  config_file   the text GET /ZEZE/V1.0/System/Configuration hands out

Uploads are multipart forms; the MD5 of the file part is recorded. A firmware
upload that names another task than the started one is refused (60003); a
custom file whose MD5 is not its "Md5Data" is refused (60002). While an
upgrade runs, every status read adds "step" to its percent up to 100 (Status
1 while it runs, 3 at the end); the channel list always holds a channel the
upgrade does not reach, with Status 2.
"""

import hashlib

from . import Envelope, Raw, Route

TIME_DEFAULT = {"TimeZone": "GMT+08:00", "DeviceTime": 1700000000, "DateFormat": 0,
                "HourFormat": 1}
NTP_DEFAULT = {"Num": 1, "NTPServerInfos": [
    {"Enabled": 1, "AddressType": 0, "IPAddress": "192.0.2.1", "DomainName": "",
     "Port": 123, "SynchronizeInterval": 60}]}
IDLE_CHANNEL = {"ID": 9, "Status": 2, "Percent": 0}

STATE = {
    "time": {},
    "syncmode": {},
    "ntp": {},
    "dst": {"Enabled": 0,
            "BeginTime": {"Month": 3, "WeekNum": 5, "WeekDay": 7, "Hour": 2},
            "EndTime": {"Month": 10, "WeekNum": 5, "WeekDay": 7, "Hour": 3},
            "DSTBias": 60},
    "store": {},
    "upgrade": {"task": "task 7/a&b=c", "step": 25, "reply": "envelope"},
    "upgrade_state": {"task": "", "channels": [], "percent": -1, "uploads": []},
    "config_file": "[device]\nname=sim\n",
}


def form_file(raw):
    """The bytes of the first multipart part named "file" or "filename"; the
    boundary is the body's first line. None when there is none."""
    first, sep, _ = raw.partition(b"\r\n")
    if not sep or not first.startswith(b"--"):
        return None
    for part in raw.split(first):
        head, sep, content = part.partition(b"\r\n\r\n")
        if sep and (b'name="file"' in head or b'name="filename"' in head):
            return content[:-2] if content.endswith(b"\r\n") else content
    return None


def _kept(table, default):
    def get(req):
        return req.state[table].get(req.path, default)

    def put(req):
        req.state[table][req.path] = req.json()
        return {}
    return get, put


get_time, put_time = _kept("time", TIME_DEFAULT)
get_syncmode, put_syncmode = _kept("syncmode", {"Mode": 0})
get_ntp, put_ntp = _kept("ntp", NTP_DEFAULT)
get_store, put_store = _kept("store", {})


def get_dst(req):
    return req.state["dst"]


def put_dst(req):
    req.state["dst"] = req.json()
    return {}


def start_upgrade(req):
    doc = req.json()
    channels = doc.get("Channels", []) if "/Channels/" in req.path else []
    if not isinstance(channels, list):
        return Envelope(40001)
    task = req.state["upgrade"].get("task", "")
    req.state["upgrade_state"].update({"task": task, "channels": channels,
                                       "percent": -1 if doc["UpgradeType"] == 3 else 0})
    return {"UpgradeTaskID": task}


def _record_upload(req, data, task=None):
    entry = {"path": req.path, "query": req.raw_query, "md5": hashlib.md5(data).hexdigest(),
             "size": len(data)}
    if task is not None:
        entry["task"] = task
    req.state["upgrade_state"]["uploads"].append(entry)


def upload_firmware(req):
    data = form_file(req.raw)
    if data is None:
        return Envelope(40001)
    state = req.state["upgrade_state"]
    task = req.query.get("UpgradeTaskID", req.query.get("UpdateTaskID", ""))
    if state.get("task") and task != state["task"]:
        return Envelope(60003)
    _record_upload(req, data, task)
    state["percent"] = 0
    reply = req.state["upgrade"].get("reply", "envelope")
    if reply == "non_json_200":
        return Raw(200, "upload done\n")
    if reply == "html_500":
        return Raw(500, "<html><body>Internal Server Error</body></html>\n")
    return {}


def upgrade_status(req):
    state = req.state["upgrade_state"]
    percent = state.get("percent", -1)
    if percent >= 0:
        percent = min(100, percent + int(req.state["upgrade"].get("step", 25)))
        state["percent"] = percent
    status = 0 if percent < 0 else (1 if percent < 100 else 3)
    shown = max(percent, 0)
    if req.path.endswith("/UpgradeStatus"):
        return {"Status": status, "Percent": shown}
    items = [{"ID": c, "Status": status, "Percent": shown} for c in state.get("channels", [])]
    return {"UpgradeStatuses": items + [dict(IDLE_CHANNEL)]}


def custom_file(req):
    data = form_file(req.raw)
    if data is None:
        return Envelope(40001)
    _record_upload(req, data)
    ok = req.query.get("Md5Data", "") == hashlib.md5(data).hexdigest()
    return {} if ok else Envelope(60002)


def import_configuration(req):
    data = form_file(req.raw)
    if data is None:
        return Envelope(40001)
    _record_upload(req, data)
    return {}


def export_configuration(req):
    return Raw(200, req.state["config_file"])


V = "/ZEZE/V1\\.0"
TIME = V + "(?:/Channels/\\d+)?/System/Time"
STORED = (V + "/(?:Channels/\\d+/System/PhotoServer|System/CustomProtocols(?:/\\d+)?"
          "|System/EnhancedFeatures/Config|System/Capabilities|Channels/\\d+/Media/Audio/Output"
          "|System/UpgradeInfo|Smart/FaceRecognition/Capabilities"
          "|Channels/-?\\d+/Media/Video/Records/DayNum)")

ROUTES = [
    Route("GET", TIME, get_time),
    Route("PUT", TIME, put_time, required=("TimeZone", "DeviceTime", "DateFormat", "HourFormat")),
    Route("GET", TIME + "/SyncMode", get_syncmode),
    Route("PUT", TIME + "/SyncMode", put_syncmode, required=("Mode",)),
    Route("GET", TIME + "/NTP", get_ntp, counts=("Num",), flags=("Enabled",)),
    Route("PUT", TIME + "/NTP", put_ntp, required=("Num", "NTPServerInfos")),
    Route("GET", V + "/System/Time/DST", get_dst, flags=("Enabled",)),
    Route("PUT", V + "/System/Time/DST", put_dst,
          required=("Enabled", "BeginTime", "EndTime", "DSTBias")),
    Route("GET", STORED, get_store, counts=("Num",), flags=("StorageEnable",)),
    Route("PUT", STORED, put_store),
    Route("PUT", V + "/(?:Channels/)?System/Upgrade", start_upgrade, required=("UpgradeType",)),
    Route("POST", V + "/(?:Channels/)?System/UploadFirmware", upload_firmware),
    Route("GET", V + "/System/UpgradeStatus", upgrade_status),
    Route("GET", V + "/Channels/System/UpgradeStatuses", upgrade_status),
    Route("POST", V + "/System/Private/CustomizeCfg", custom_file),
    Route("POST", V + "/System/Configuration", import_configuration),
    Route("GET", V + "/System/Configuration", export_configuration),
]
