"""The system family of the simulated device: identity, integration SDKs,
running state, the devices behind the channels, the video channel details, a
channel's visible range and the channels of an organisation.

State keys (see __init__.py for how tests set them):
  device_info       "Data" of GET /System/DeviceInfo
  sdk_infos         "SDKInfoList"
  run_info          "Data" of GET /System/RunInfo
  channel_devices   "DeviceInfos": one object per channel ("ID" first)
  channels          "DetailInfos" of the channel details; an int n makes n
                    channels (make_channels)
  visible_ranges    {"<channel>": the seven members}, written by PUT
  org_channels      "ChlInfos" before the OrgID/ChlType filter
  tomographies      the network diagnoses asked for (PUT /System/NetworkTomography,
                    body "Json=" and {"size", "num", "duration", "url"}), each
                    {"size", "num", "duration", "url", "sent"}: the device
                    really sends num UDP packets of size bytes to the url's host
                    and port ("udp://host:port" or "host:port"), spread over
                    the duration, and counts them in "sent" as it goes
"""

import json
import socket
import threading
import time
import urllib.parse

from . import Route, Raw, Envelope, MISSING_MEMBER  # noqa: F401  (Raw: non-envelope replies)



def make_channels(n):
    """n video channels of a recorder; every fifth one offline (Status 2)."""
    out = []
    for i in range(1, n + 1):
        out.append({
            "ID": i, "Status": 2 if i % 5 == 0 else 1, "ChannelType": 0,
            "AllowDistribution": 1, "VideoFormat": 1, "Name": "Camera %03d" % i,
            "Manufacturer": "Acme", "DeviceModel": "IPC-%d" % (i % 7), "AccessProtocol": 1,
            "OffReason": 3 if i % 5 == 0 else 0, "PtzSupport": i % 2, "StreamNums": 3,
            "DeviceType": 0,
            "AddressInfo": {"AddressType": 0, "Address": "192.0.2.%d" % (i % 250 + 1),
                            "Port": 80, "AccessAddress": "198.51.100.%d" % (i % 250 + 1),
                            "MAC": "00:11:22:33:%02X:%02X" % (i >> 8, i & 0xFF)},
            "DDNSAddress": "cam%d.example.net" % i, "RemoteIndex": i, "GBID": "3402%016d" % i,
            "AddType": 1, "OrgID": 2, "DevID": 100 + i, "ChlIndex": i - 1, "AudioResID": 0,
            "IsPoEPort": 1 if i <= 8 else 0, "PoEStatus": 1 if i <= 8 else 0,
        })
    return out


RANGE_MEMBERS = ("AzimuthHorizontal", "AzimuthVertical", "InclinationHorizontal",
                 "AngelHorizontal", "AngelVertical", "Distance", "InstallationHeight")

STATE = {
    "tomographies": [],
    "device_info": {
        "ID": 1, "DeviceName": "Sim NVR", "DeviceType": 1, "DeviceCode": 7,
        "DeviceModel": "NVR-16", "SerialNumber": "SN0123456789", "VIIDVersion": "1.0",
        "CurrentLang": 1, "SoftwareVersion": "V2.1.0", "FirmwareVersion": "F2.1.0 build 1",
        "HardewareID": "HW-9", "Manufacturer": "Acme", "UbootVersion": "U1.1",
        "BuildDate": {"Year": 2026, "Month": 11, "Day": 30, "Hour": 8, "Minute": 15},
        "ClientVersionsInfo": {"Num": 2, "ClientVersionList": [
            {"Type": 1, "Version": "3.0.1"}, {"Type": 2, "Version": "4.2"}]},
    },
    "sdk_infos": [{"Type": "ONVIF", "Version": "2.6"}, {"Type": "GB28181", "Version": "2016"}],
    "run_info": {
        "Runtime": 3600, "CPUUsage": 12, "MemUsage": 40, "NetInterfaceNum": 2,
        "NetInterfaceInfoList": [{"Name": "eth0", "InboundRate": 1000, "OutboundRate": 2000},
                                 {"Name": "eth1", "InboundRate": 0, "OutboundRate": 5}],
    },
    "channel_devices": [
        {"ID": 1, "DeviceModel": "IPC-1", "SerialNumber": "C1", "FirmwareVersion": "1.0",
         "HardewareID": "H1", "UbootVersion": "U1"},
        {"ID": 2, "DeviceModel": "IPC-2", "SerialNumber": "C2", "FirmwareVersion": "1.1",
         "HardewareID": "H2", "UbootVersion": "U2"},
        {"ID": 3, "DeviceModel": "IPC-3", "SerialNumber": "C3", "FirmwareVersion": "1.2",
         "HardewareID": "H3", "UbootVersion": "U3"},
    ],
    "channels": [],
    "visible_ranges": {},
    "org_channels": [
        {"OrgID": 3, "ChlID": 11, "ChlName": "Gate", "ChlIndex": 0, "ChlType": 1, "DevID": 5,
         "DevName": "Door box", "Status": 1},
        {"OrgID": 3, "ChlID": 12, "ChlName": "Lobby", "ChlIndex": 1, "ChlType": 0, "DevID": 5,
         "DevName": "Door box", "Status": 0},
        {"OrgID": 4, "ChlID": 13, "ChlName": "Yard", "ChlIndex": 0, "ChlType": 1, "DevID": 6,
         "DevName": "Pole", "Status": 1},
    ],
}


def _channels(state):
    chans = state["channels"]
    return make_channels(chans) if isinstance(chans, int) else chans


def device_info(req):
    return req.state["device_info"]


def sdk_infos(req):
    return {"SDKInfoList": req.state["sdk_infos"]}


def run_info(req):
    return req.state["run_info"]


def channel_devices(req):
    return {"DeviceInfos": req.state["channel_devices"]}


def channel_device(req):
    ch = int(req.group(1))
    for dev in req.state["channel_devices"]:
        if dev.get("ID") == ch:
            return {k: v for k, v in dev.items() if k != "ID"}
    return {}


def channel_details(req):
    return {"DetailInfos": _channels(req.state)}


def get_visible_range(req):
    return req.state["visible_ranges"].get(req.group(1), {m: 0 for m in RANGE_MEMBERS})


def set_visible_range(req):
    doc = req.json()
    req.state["visible_ranges"][req.group(1)] = {m: doc[m] for m in RANGE_MEMBERS}
    return {}


def _target(url):
    text = url if "://" in url else "udp://" + url
    parsed = urllib.parse.urlsplit(text)
    try:
        port = parsed.port
    except ValueError:
        return None
    if parsed.scheme not in ("udp", "http") or not parsed.hostname or not port:
        return None
    return parsed.hostname, port


def _send_burst(record, target, size, num, duration):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    payload = b"\x5a" * size
    start = time.monotonic()
    try:
        for i in range(num):
            # Paced in steps of 50 packets so the burst takes its duration.
            if i % 50 == 0:
                due = start + duration * i / num
                pause = due - time.monotonic()
                if pause > 0:
                    time.sleep(pause)
            try:
                sock.sendto(payload, target)
            except OSError:
                pass
            record["sent"] = i + 1
    finally:
        sock.close()


def network_tomography(req):
    text = req.raw.decode("utf-8", "replace").strip()
    if text.startswith("Json="):
        text = text[len("Json="):].strip()
    try:
        doc = json.loads(text or "null")
    except ValueError:
        doc = None
    # The app's client sends lower-case members, the SDK's capitalised ones.
    doc = {str(k).lower(): v for k, v in doc.items()} if isinstance(doc, dict) else None
    if doc is None or any(k not in doc for k in ("size", "num", "duration", "url")):
        return Envelope(MISSING_MEMBER)
    size, num, duration, url = doc["size"], doc["num"], doc["duration"], doc["url"]
    record = {"size": size, "num": num, "duration": duration, "url": url, "sent": 0}
    req.state["tomographies"].append(record)
    # The device takes any diagnosis; only one it can carry out sends a burst.
    target = _target(url) if isinstance(url, str) else None
    ints = all(isinstance(v, int) and not isinstance(v, bool) for v in (size, num, duration))
    if ints and 1 <= size <= 65507 and 1 <= num <= 100000 and 1 <= duration <= 60 and target:
        threading.Thread(target=_send_burst, args=(record, target, size, num, duration),
                         daemon=True).start()
    return {}


def org_channels(req):
    org, kind = req.query.get("OrgID"), req.query.get("ChlType")
    chosen = [c for c in req.state["org_channels"]
              if str(c.get("OrgID")) == org and str(c.get("ChlType")) == kind]
    return {"ChlInfos": chosen}


V = "/ZEZE/V1\\.0"
ROUTES = [
    Route("GET", V + "/System/DeviceInfo", device_info, counts=("Num",)),
    Route("GET", V + "/System/IntegrationInfo", sdk_infos),
    Route("GET", V + "/System/RunInfo", run_info, counts=("NetInterfaceNum",)),
    Route("GET", V + "/Channels/System/DeviceInfos", channel_devices),
    Route("GET", V + "/Channels/(-?\\d+)/System/DeviceInfo", channel_device),
    Route("GET", V + "/Channels/System/ChannelDetailInfos", channel_details,
          flags=("AllowDistribution", "PtzSupport")),
    Route("GET", V + "/Channels/(-?\\d+)/System/VisibleRangeInfo", get_visible_range),
    Route("PUT", V + "/Channels/(-?\\d+)/System/VisibleRangeInfo", set_visible_range,
          required=RANGE_MEMBERS),
    Route("GET", V + "/System/Qry/ChlInfos", org_channels),
    Route("PUT", V + "/System/NetworkTomography", network_tomography),
]
