"""What a simulated recorder or platform manages: its devices, the channels it
takes in, typed channel details, time templates, the operation and alarm logs
and the diagnosis packs.

Every "PIN" a request carries is decrypted with the device key (PKCS#1 v1.5,
Base64); a PIN that does not decrypt (a stale key after /__sim/rekey, or no
PIN at all) is answered with 60068 and changes nothing. The plain texts are
kept, in request order, under the state key "passwords" for tests to read.

State keys:
  devices          managed devices, as the device lists answer them ("ID" first)
  next_device_id   ID of the next added device
  chn_basic        {"<id>": access settings of an added channel}
  next_channel_id  ID of the next added channel
  channels         video channel details by ID ({"<id>": {...}})
  xw_channels      "DetailInfos" of the video-wall inputs
  templates        {"<id>": a whole time template}
  log_types        main-type names the log query accepts
  log_sub_types    sub-type names the log query accepts
  logs             the log entries answered (names may be unknown ones)
  alarm_logs       the alarm log entries; alarm_total their "Total"
  diagnosis        "DiagnosisInfoList"; pack_status the "Status" answers in
                   turn (the last one repeats); pack the pack's bytes (text)
  passwords        decrypted PINs (written by the simulator)
  file_stream      the bytes (text) GET /System/FileDownload/FileStream answers
                   as they stand (application/octet-stream), whatever the query
  audio_cap        "Data" of GET /Channels/<n>/System/Capabilities
  audio_files      {"<channel>": [{"FileName", "Size", "Part", "Type"}]}: each
                   POST /Channels/<n>/System/AudioFile (multipart/form-data)
                   adds its file part's name, byte count, part name and part
                   type; GET .../AudioFile/Info answers their "Num". A POST
                   without a file part answers StatusCode MISSING_MEMBER
"""

import base64
import copy
import email.parser
import email.policy

from cryptography.hazmat.primitives.asymmetric import padding

from . import KEY_REFUSED, MISSING_MEMBER, Envelope, Raw, Route
import zeze_sim_alarms

STATE = {
    "file_stream": "\x00\x01sim-file-stream\xff",
    "audio_cap": {"AudioFile": {"FormatList": ["wav"], "MaxSize": 524288, "MaxNum": 8}},
    "audio_files": {},
    "devices": [
        {"ID": 1, "OrgID": 2, "Type": 0, "SubType": 1, "Name": "Gate camera",
         "IPAddress": {"Type": 0, "IP": "192.0.2.10", "Port": 80}, "LoginName": "admin",
         "ImageProtocol": 1, "AccessProtocol": 1, "AccessMode": 0, "ServerID": 3, "Status": 1,
         "Model": "IPC-1", "Manufacture": "Acme", "DeviceCode": "DC1", "Description": "gate",
         "AudioResID": 4, "IsPTZNeeded": 1, "VIIDCode": "V1", "VIIDStatus": 0,
         "SerialNum": "SN1", "SoftVersion": "1.0", "MacAddr": "00:11:22:33:44:55",
         "StoreStatus": 1, "OnvifInfo": {"TransportMode": 2},
         "CustomProtocolID": 0, "ChannelMaxNum": 4, "ChannelIndexNum": 2,
         "ChannelIndexList": [1, 2]},
        {"ID": 2, "OrgID": 2, "Type": 6, "SubType": 0, "Name": "Door lock",
         "IPAddress": {"Type": 0, "IP": "192.0.2.11", "Port": 80}, "AccessProtocol": 0,
         "Status": 1, "SmartLockInfo": {"Type": 1, "Signal": 80, "Status": 0,
                                        "BatteryPercent": 55, "SN": "LOCK-7", "IMEI": "IMEI-7",
                                        "Version": "L2", "RoomName": "Room 101"}},
        {"ID": 3, "OrgID": 5, "Type": 8, "SubType": 0, "Name": "Lobby player",
         "IPAddress": {"Type": 0, "IP": "192.0.2.12", "Port": 8080}, "AccessProtocol": 3,
         "Status": 0, "GBInfo": {"GBID": "34020000001320000001", "TransportMode": 1},
         "PlayerInfo": {"PlayerID": 9, "PlayerName": "Lobby", "OrgID": 5, "OrgName": "Hall",
                        "PlayerManagementServerName": "PMS",
                        "PlayerManagementServerIP": "192.0.2.99",
                        "Resolution": {"Width": 1920, "Height": 1080}}},
    ],
    "next_device_id": 100,
    "chn_basic": {},
    "next_channel_id": 200,
    "channels": {
        "7": {"ID": 7, "Name": "Entrance", "Status": 1, "OfflineReason": 0,
              "GBID": "34020000001310000007", "PtzSupport": 1, "ScrambleEnable": 0,
              "StreamNum": 2, "StreamInfoList": [{"StreamIndex": 0, "EncodeFormat": 1},
                                                  {"StreamIndex": 1, "EncodeFormat": 2}],
              "AudioResID": 3, "VMSCommon": {"OrgID": 2, "DevID": 1, "DevName": "Gate camera",
                                             "ChlIndex": 0, "Permission": 15}},
        "8": {"ID": 8, "Name": "Yard", "Status": 2, "OfflineReason": 4, "StreamNum": 1,
              "StreamInfoList": [{"StreamIndex": 0, "EncodeFormat": 1}], "AudioResID": 0,
              "VMSCommon": {"OrgID": 2, "DevID": 1, "DevName": "Gate camera", "ChlIndex": 1,
                            "Permission": 1}},
    },
    "xw_channels": [
        {"ID": 31, "Name": "Wall in 1", "Status": 1, "OfflineReason": 0, "VideoInPortType": 2,
         "VMSCommon": {"DevID": 9, "OrgID": 2, "ChlIndex": 0, "Permission": 3}},
        {"ID": 32, "Name": "Wall in 2", "Status": 1, "VideoInPortType": 1},
    ],
    "audio_channels": {"5": {"ID": 5, "Name": "Mic", "Status": 1, "AssociatedResID": 7,
                             "VMSCommon": {"DevID": 1, "OrgID": 2, "ChlIndex": 4,
                                           "Permission": 1}}},
    "decode_channels": {"6": {"ID": 6, "Name": "Decoder", "Status": 1, "ResolutionDefault": 3,
                              "ScreenSet": list(range(100, 170)),
                              "ResulotionSet": [1, 2, 3]}},
    "related": {"7": [8, 9]},
    "chn_types": {"7": 0, "5": 4},
    "templates": {},
    "log_types": ["AllTypes", "Alarm", "Alert", "Operation", "Notification", "Login"],
    "log_sub_types": ["Login", "Logout", "AddUser", "DeleteUser", "ModifyUser"],
    "logs": [
        {"Time": 1700000000, "MainType": "Operation", "SubType": "Login", "ID": 1,
         "LoginName": "admin", "IP": "192.0.2.50", "DetailInfo": "web", "OperObject": "dev",
         "Result": 0, "DevName": "NVR", "OrgName": "Root"},
        {"Time": 1700000100, "MainType": "Operation", "SubType": "NoSuchSubType", "ID": 2,
         "LoginName": "op", "IP": "192.0.2.51", "Result": 1},
        {"Time": 1700000200, "MainType": "Alarm", "SubType": "Logout", "ID": 3,
         "LoginName": "op", "IP": "192.0.2.51", "DetailInfo": "bye", "Result": 7},
    ],
    "alarm_logs": [
        {"AlarmID": 11, "AlarmType": "DiskOffline", "AlarmSubType": "NoSuchSubType",
         "AlarmLevel": 2, "ServerID": 1, "DevID": 1, "ChlID": 7, "AlarmSrc": "Entrance",
         "AlarmTime": 1700000300, "AlarmChecked": 1, "AlarmCheckUser": "admin",
         "AlarmCheckTime": 1700000400, "AlarmCheckDesc": "seen", "IsAlarmSnapExisted": 1,
         "AlarmSrcBelong": 3, "AlarmDetail": "person"},
        {"AlarmID": 12, "AlarmType": "NoSuchAlarm", "AlarmLevel": 1, "DevID": 1, "ChlID": 8,
         "AlarmSrc": "Yard", "AlarmTime": 1700000500},
    ],
    "alarm_total": 120,
    "checked": [],
    "diagnosis": [{"Time": 1700000000, "FileName": "diag_1.tgz", "Size": 2048},
                  {"Time": 1700000600, "FileName": "diag_2.tgz", "Size": 4096}],
    "pack_status": [1, 1, 2],
    "pack_polls": 0,
    "pack": "0123456789",
    "passwords": [],
}


def _pin_plain(req, coded):
    """The plain text of a PIN under the device key, or None."""
    try:
        block = base64.b64decode(coded, validate=True)
        return req.key.decrypt(block, padding.PKCS1v15()).decode("utf-8")
    except (ValueError, TypeError, UnicodeDecodeError, AttributeError):
        return None


def _decrypt_all(req, objects):
    """Decrypts the "PIN" of every object; None when one does not decrypt."""
    plains = []
    for obj in objects:
        coded = obj.get("PIN") if isinstance(obj, dict) else None
        plain = _pin_plain(req, coded) if isinstance(coded, str) and coded else None
        if plain is None:
            return None
        plains.append(plain)
    return plains


def _public(device):
    return {k: v for k, v in device.items() if k not in ("PIN", "RSAPublicKey", "ReqSeq")}


# ---- managed devices ----

def list_devices(req):
    devices = [_public(d) for d in req.state["devices"]]
    kind = req.query.get("Type")
    if kind is not None and kind != "255":
        devices = [d for d in devices if str(d.get("Type")) == kind]
    total = len(devices)
    if "Limit" in req.query:
        offset = int(req.query.get("Offset") or 0)
        devices = devices[offset:offset + int(req.query["Limit"])]
        return {"Total": total, "Offset": offset, "Num": len(devices), "BasicInfos": devices}
    return {"Num": len(devices), "BasicInfos": devices}


def add_devices(req):
    doc = req.json()
    infos = doc.get("BasicInfos") or []
    plains = _decrypt_all(req, infos)
    if plains is None:
        return Envelope(KEY_REFUSED)
    req.state["passwords"].extend(plains)
    results = []
    for info in infos:
        dev = copy.deepcopy(info)
        dev["ID"] = req.state["next_device_id"]
        req.state["next_device_id"] += 1
        req.state["devices"].append(dev)
        results.append({"ReqSeq": info.get("ReqSeq"), "ID": dev["ID"], "ResultCode": 0})
    return {"Num": len(results), "Result": results}


def delete_devices(req):
    doc = req.json() or {}
    ids = doc.get("Devices") or []
    results = []
    for dev_id in ids:
        before = len(req.state["devices"])
        req.state["devices"] = [d for d in req.state["devices"] if d.get("ID") != dev_id]
        results.append({"ID": dev_id, "ResultCode": 0 if len(req.state["devices"]) < before
                        else 60001})
    return {"Num": len(results), "Result": results}


def query_devices(req):
    doc = req.json() or {}
    devices = [_public(d) for d in req.state["devices"]]
    offset = int(req.query.get("Offset") or 0)
    limit = int(req.query.get("Limit") or 100)
    page = devices[offset:offset + limit]
    return {"Total": len(devices), "Offset": offset, "Num": len(page), "DeviceList": page,
            "Conditions": doc.get("Num", 0)}


def _device(req):
    dev_id = int(req.group(1))
    for dev in req.state["devices"]:
        if dev.get("ID") == dev_id:
            return dev
    return None


def get_device(req):
    dev = _device(req)
    if dev is None:
        return Envelope(60001)
    # The stored form of the password, as a device answers it.
    return dict(_public(dev), PIN="(stored)", Manufacture=dev.get("Manufacture", "Acme"))


def modify_device(req):
    dev = _device(req)
    if dev is None:
        return Envelope(60001)
    doc = req.json()
    if "PIN" in doc:
        plains = _decrypt_all(req, [doc])
        if plains is None:
            return Envelope(KEY_REFUSED)
        req.state["passwords"].extend(plains)
    dev.update(copy.deepcopy(doc))
    return {}


def delete_device(req):
    before = len(req.state["devices"])
    dev_id = int(req.group(1))
    req.state["devices"] = [d for d in req.state["devices"] if d.get("ID") != dev_id]
    return {} if len(req.state["devices"]) < before else Envelope(60001)


# ---- channel details ----

def channel_detail(req):
    chn = req.state["channels"].get(req.group(1))
    return chn if chn is not None else Envelope(60001)


def query_channels(req):
    chans = list(req.state["channels"].values())
    offset = int(req.query.get("Offset") or 0)
    limit = int(req.query.get("Limit") or 100)
    page = chans[offset:offset + limit]
    return {"Total": len(chans), "Offset": offset, "Num": len(page), "VideoDetailInfoList": page}


# ---- channels taken in ----

def add_channel(req):
    doc = req.json()
    plains = _decrypt_all(req, [doc])
    if plains is None:
        return Envelope(KEY_REFUSED)
    req.state["passwords"].extend(plains)
    count = max(1, int(doc.get("Num") or 0))
    ids = []
    for _ in range(count):
        chn_id = req.state["next_channel_id"]
        req.state["next_channel_id"] += 1
        stored = {k: v for k, v in doc.items() if k not in ("RSAPublicKey", "Num",
                                                            "RemoteIndexList")}
        stored["PIN"] = "(stored)"
        req.state["chn_basic"][str(chn_id)] = stored
        ids.append(chn_id)
    return {"Num": len(ids), "ChannelList": ids}


def delete_channels(req):
    doc = req.json() or {}
    for chn_id in doc.get("ChannelList") or []:
        req.state["chn_basic"].pop(str(chn_id), None)
    return {}


def get_channel(req):
    chn = req.state["chn_basic"].get(req.group(1))
    return chn if chn is not None else Envelope(60001)


def modify_channel(req):
    chn = req.state["chn_basic"].get(req.group(1))
    if chn is None:
        return Envelope(60001)
    doc = req.json()
    plains = _decrypt_all(req, [doc])
    if plains is None:
        return Envelope(KEY_REFUSED)
    req.state["passwords"].extend(plains)
    chn.update({k: v for k, v in doc.items() if k != "RSAPublicKey"})
    chn["PIN"] = "(stored)"
    return {}


def xw_channels(req):
    chans = req.state["xw_channels"]
    dev = req.query.get("DevID")
    if dev is not None:
        chans = [c for c in chans if str((c.get("VMSCommon") or {}).get("DevID")) == dev]
    return {"Num": len(chans), "DetailInfos": chans}


def xw_channel(req):
    for chn in req.state["xw_channels"]:
        if str(chn.get("ID")) == req.group(1):
            return chn
    return Envelope(60001)


def audio_channel(req):
    chn = req.state["audio_channels"].get(req.group(1))
    return chn if chn is not None else Envelope(60001)


def decode_channel(req):
    chn = req.state["decode_channels"].get(req.group(1))
    return chn if chn is not None else Envelope(60001)


def related(req):
    ids = req.state["related"].get(req.group(1), [])
    return {"Num": len(ids), "IDs": ids}


def chn_type(req):
    kind = req.state["chn_types"].get(req.group(1))
    return {"ChlType": kind} if kind is not None else Envelope(60001)


# ---- time templates ----

def template_list(req):
    tpls = list(req.state["templates"].values())
    kind = req.query.get("Type")
    if kind is not None:
        tpls = [t for t in tpls if str(t.get("Type")) == kind]
    return {"Num": len(tpls), "List": [{"ID": t["ID"], "Name": t.get("Name"),
                                        "LastChange": t.get("LastChange", 0)} for t in tpls]}


def add_template(req):
    doc = req.json()
    req.state["templates"][req.group(1)] = doc
    return {"ID": int(req.group(1))}


def modify_template(req):
    if req.group(1) not in req.state["templates"]:
        return Envelope(60001)
    req.state["templates"][req.group(1)] = req.json()
    return {}


def get_template(req):
    tpl = req.state["templates"].get(req.group(1))
    return tpl if tpl is not None else Envelope(60001)


def delete_templates(req):
    doc = req.json() or {}
    results = []
    for tpl_id in doc.get("IDList") or []:
        gone = req.state["templates"].pop(str(tpl_id), None)
        results.append({"ID": tpl_id, "ResultCode": 0 if gone is not None else 60001})
    return {"Num": len(results), "Result": results}


# ---- logs ----

def logs(req):
    doc = req.json() or {}
    for cond in doc.get("QueryInfos") or []:
        kind, data = cond.get("QryType"), cond.get("QryData")
        if kind == 5 and data not in req.state["log_types"]:
            return Envelope(40002)
        if kind == 6 and any(n not in req.state["log_sub_types"] for n in data.split(",")):
            return Envelope(40002)
    entries = zeze_sim_alarms.filter_logs(req.state, doc, req.state["logs"])
    return {"Total": len(entries), "Offset": doc.get("Offset", 0), "Num": len(entries),
            "Logs": entries}


def alarm_logs(req):
    entries = req.state["alarm_logs"]
    return {"Num": len(entries), "Total": req.state["alarm_total"], "AlarmLogs": entries}


def alarm_logs_ex(req):
    entries = req.state["alarm_logs"]
    return {"Num": len(entries), "AlarmLogs": entries}


def check_alarm_logs(req):
    req.state["checked"].append(req.json())
    return {}


# ---- diagnosis ----

def diagnosis_infos(req):
    infos = req.state["diagnosis"]
    return {"Num": len(infos), "DiagnosisInfoList": infos}


def diagnosis_url(req):
    name = req.query.get("FileName", "")
    return {"Url": "/ZEZE/V1.0/System/Diagnosis/Files/" + name}


def pack_status(req):
    answers = req.state["pack_status"]
    polls = req.state["pack_polls"]
    req.state["pack_polls"] = polls + 1
    return {"Status": answers[min(polls, len(answers) - 1)], "FilePath": req.query.get("FilePath")}


def diagnosis_file(req):
    return Raw(200, req.state["pack"])


def file_stream(req):
    return Raw(200, req.state["file_stream"].encode("latin-1"),
               content_type="application/octet-stream")


# ---- audio files of channels ----

def _file_parts(req):
    """(part name, file name, type, bytes) of each file part of a
    multipart/form-data body; the boundary is read from its first line."""
    first = req.raw.split(b"\r\n", 1)[0]
    if not first.startswith(b"--") or len(first) < 3:
        return []
    ctype = b"multipart/form-data; boundary=\"" + first[2:] + b"\""
    msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + ctype + b"\r\n\r\n" + req.raw)
    out = []
    for part in msg.iter_parts() if msg.is_multipart() else []:
        if part.get_filename() is None:
            continue
        out.append((part.get_param("name", header="content-disposition"), part.get_filename(),
                    part.get_content_type(), part.get_payload(decode=True) or b""))
    return out


def add_audio_file(req):
    parts = _file_parts(req)
    if not parts:
        return Envelope(MISSING_MEMBER)
    files = req.state["audio_files"].setdefault(req.group(1), [])
    for name, filename, ctype, data in parts:
        files.append({"FileName": filename, "Size": len(data), "Part": name, "Type": ctype})
    return {}


def audio_file_info(req):
    return {"Num": len(req.state["audio_files"].get(req.group(1), []))}


V = "/ZEZE/V1\\.0"
ROUTES = [
    Route("GET", V + "/Devices/System/BasicInfos", list_devices,
          counts=("Num", "ChannelIndexNum")),
    Route("POST", V + "/Devices/System/BasicInfos", add_devices, required=("Num", "BasicInfos")),
    Route("DELETE", V + "/Devices/System/BasicInfos", delete_devices, required=("Num",),
          counts=("Num",)),
    Route("POST", V + "/Devices/System/BasicInfos/QueryByCondition", query_devices,
          required=("Num", "Recursion"), counts=("Num",)),
    Route("GET", V + "/Devices/(\\d+)/System/BasicInfos", get_device,
          counts=("ChannelIndexNum",)),
    Route("PUT", V + "/Devices/(\\d+)/System/BasicInfos", modify_device,
          required=("AccessProtocol", "Name", "IPAddress")),
    Route("DELETE", V + "/Devices/(\\d+)/System/BasicInfos", delete_device),
    Route("GET", V + "/Channels/(\\d+)/System/VideoDetailInfos", channel_detail,
          counts=("StreamNum",), flags=("PtzSupport",)),
    Route("POST", V + "/Channels/System/VideoDetailInfos/QueryByCondition", query_channels,
          required=("Num", "QueryInfoList", "Recursion"), counts=("Num",)),
    Route("POST", V + "/Channels/System/BasicInfos", add_channel,
          required=("AddType", "Address", "PIN", "RSAPublicKey", "Num", "RemoteIndexList"),
          counts=("Num",)),
    Route("DELETE", V + "/Channels/System/BasicInfos", delete_channels,
          required=("Num", "ChannelList")),
    Route("GET", V + "/Channels/(\\d+)/System/BasicInfo", get_channel,
          flags=("LongHaulEnabled",)),
    Route("PUT", V + "/Channels/(\\d+)/System/BasicInfo", modify_channel,
          required=("Address", "PIN", "RSAPublicKey", "LongHaulEnabled")),
    Route("GET", V + "/Channels/System/Displayer/LocalVideoInChannelDetailInfos", xw_channels,
          counts=("Num",)),
    Route("GET", V + "/Channels/(\\d+)/System/Displayer/LocalVideoInChannelDetailInfo",
          xw_channel),
    Route("GET", V + "/Channels/(\\d+)/System/AudioDetailInfos", audio_channel),
    Route("GET", V + "/Channels/(\\d+)/System/DecodeDetailInfos", decode_channel),
    Route("GET", V + "/Channels/(\\d+)/System/RelatedChannel", related, counts=("Num",)),
    Route("GET", V + "/Channels/(\\d+)/System/GeneralChannelInfo", chn_type),
    Route("GET", V + "/System/TimeTemplates/BasicInfo", template_list, counts=("Num",)),
    Route("POST", V + "/System/TimeTemplates/(\\d+)", add_template,
          required=("ID", "WeekPlan", "Exception")),
    Route("PUT", V + "/System/TimeTemplates/(\\d+)", modify_template,
          required=("ID", "WeekPlan", "Exception")),
    Route("GET", V + "/System/TimeTemplates/(\\d+)", get_template),
    Route("DELETE", V + "/System/TimeTemplates", delete_templates, required=("Num",)),
    Route("POST", V + "/System/Logs", logs, required=("Num", "Limit", "Offset"),
          counts=("Num",)),
    Route("POST", V + "/System/AlarmLogs", alarm_logs,
          required=("Limit", "Offset", "Num", "QueryInfos"), counts=("Num",)),
    Route("POST", V + "/System/AlarmLogsEx", alarm_logs_ex,
          required=("Limit", "SinceID", "Num", "Direction", "QueryInfos"), counts=("Num",)),
    Route("PUT", V + "/Alarm/Chk/AlarmLogs", check_alarm_logs, required=("ChkAlarmLogs",)),
    Route("GET", V + "/System/FileDownload/FileStream", file_stream),
    Route("GET", V + "/Channels/(\\d+)/System/Capabilities",
          lambda req: copy.deepcopy(req.state["audio_cap"])),
    Route("POST", V + "/Channels/(\\d+)/System/AudioFile", add_audio_file),
    Route("GET", V + "/Channels/(\\d+)/System/AudioFile/Info", audio_file_info, counts=("Num",)),
    Route("GET", V + "/System/Diagnosis/Infos", diagnosis_infos, counts=("Num",)),
    Route("GET", V + "/System/Diagnosis/FileURL", diagnosis_url),
    Route("GET", V + "/System/Diagnosis/PackStatus", pack_status),
    Route("GET", V + "/System/Diagnosis/Files/(.+)", diagnosis_file),
]
