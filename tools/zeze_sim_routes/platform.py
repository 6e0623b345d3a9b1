"""The platform side of the simulated device: device discovery, video channel
pages by find type, channel renaming, device capabilities (one and in pages),
a user's channel permissions, the face feature galleries of a channel
(uploaded as a multipart form whose part is named "filename"; the stored
gallery carries the file's length and MD5) and a server's capability text.

State keys:
  discovered       "DeviceInfos" of the found devices
  discover_starts  the search requests received
  video_channels   an int n (n channels, system.make_channels) or a list
  channel_names    {"<id>": new name}, written by the renaming
  devices          an int n: devices 1..n with their "SmartCapability"
  dev_caps_empty_from  offset from which capability pages answer Num 0
  permissions      {"<user name>": "ChannelPermissionList"}
  galleys          {"<channel>": "Galley" list}
  capability_text  {"<server id>": text}
  capability_size  a number: "Size" instead of the text's length + 1
"""

import hashlib
import re

from . import Route, Envelope
from .system import make_channels

V0 = "/ZEZE/V1.0"

STATE = {
    "discovered": [
        {"Type": 1, "SubType": 2, "Port": 80, "IsAdded": 0, "IP": "192.0.2.21",
         "DeviceModel": "IPC-9", "SerialNumber": "SN21", "FirmwareVersion": "F1",
         "Mac": "00:11:22:33:44:55", "Manufacturer": "Acme", "UniCode": "U21", "ProtocolType": 1},
    ],
    "discover_starts": [],
    "video_channels": 3,
    "channel_names": {},
    "devices": 3,
    "dev_caps_empty_from": None,
    "permissions": {"guard one": [{"ID": 1, "Permission": 7}, {"ID": 2, "Permission": 1}]},
    "galleys": {},
    "capability_text": {"1": '{"MaxChannels":256,"Smart":true}'},
    "capability_size": None,
}


def _channels(req):
    chans = req.state["video_channels"]
    chans = make_channels(chans) if isinstance(chans, int) else chans
    out = []
    for c in chans:
        item = dict(c)
        if "VMSCommon" not in item and "DevID" in item:
            item["VMSCommon"] = {"DevID": c["DevID"], "OrgID": c["OrgID"],
                                 "ChlIndex": c["ChlIndex"], "DevName": "Dev %d" % c["DevID"],
                                 "Permission": 15}
        name = req.state["channel_names"].get(str(item.get("ID")))
        if name is not None:
            item["Name"] = name
        out.append(item)
    return out


def discover(req):
    req.state["discover_starts"].append(req.json())
    return {}


def discovered(req):
    found = req.state["discovered"]
    return {"Num": len(found), "DeviceInfos": found}


def video_page(req):
    chans = _channels(req)
    q = req.query
    if "DevID" in q:
        chans = [c for c in chans if c.get("VMSCommon", {}).get("DevID") == int(q["DevID"])]
    if "OrgID" in q:
        chans = [c for c in chans if c.get("VMSCommon", {}).get("OrgID") == int(q["OrgID"])]
    limit = int(q.get("Limit", "500"))
    offset = int(q.get("Offset", "0"))
    page = chans[offset:offset + limit]
    for c in page:
        c["GBID"] = c.get("GBID", "")[:31]
        c["StreamNum"] = c.get("StreamNums", 3)
    return {"Total": len(chans), "Num": len(page), "VideoDetailInfos": page}


def rename(req):
    doc = req.json()
    req.state["channel_names"][str(doc["ID"])] = doc["Name"]
    return {}


def _dev_caps(n):
    return [{"ID": i, "SmartCapability": {"IsFaceRecognitionSupported": i % 2,
                                          "IsFaceDetectionSupported": 1,
                                          "IsVehicleRecognitionSupported": 0}}
            for i in range(1, n + 1)]


def dev_cap(req):
    did = int(req.group(1))
    for c in _dev_caps(req.state["devices"]):
        if c["ID"] == did:
            return {"SmartCapability": c["SmartCapability"]}
    return Envelope(60002)


def dev_caps_page(req):
    caps = _dev_caps(req.state["devices"])
    limit = int(req.query.get("Limit", "500"))
    offset = int(req.query.get("Offset", "0"))
    empty_from = req.state["dev_caps_empty_from"]
    page = [] if empty_from is not None and offset >= empty_from else caps[offset:offset + limit]
    return {"Total": len(caps), "Num": len(page), "DeviceCapabilityInfoList": page}


def permissions(req):
    found = req.state["permissions"].get(req.query.get("UserName"), [])
    return {"Num": len(found), "ChannelPermissionList": found}


def galleys(req):
    found = req.state["galleys"].get(req.group(1), [])
    return {"GalleyNum": len(found), "Galley": found}


def _form_part(req, name):
    match = re.search(rb"--([^\r\n]+)\r\n", req.raw)
    if not match:
        return None
    boundary = match.group(1)
    for part in req.raw.split(b"--" + boundary):
        head, _, body = part.partition(b"\r\n\r\n")
        if ('name="%s"' % name).encode() in head:
            return body[:-2] if body.endswith(b"\r\n") else body
    return None


def upload_galley(req):
    data = _form_part(req, "filename")
    if data is None:
        return Envelope(40001)
    lst = req.state["galleys"].setdefault(req.group(1), [])
    lst.append({"GalleyID": "G%d" % (len(lst) + 1), "GalleyType": 1,
                "FeatureFileDataLength": len(data), "FeatureVersion": "1.0",
                "FeatureFileDataMD5": hashlib.md5(data).hexdigest()})
    return {}


def delete_galleys(req):
    if req.raw:
        return Envelope(40002)  # the delete names the channel only
    req.state["galleys"].pop(req.group(1), None)
    return {}


def capability(req):
    text = req.state["capability_text"].get(req.query.get("ServerID", ""), "")
    size = req.state["capability_size"]
    return {"Size": len(text) + 1 if size is None else size, "Data": text}


ROUTES = [
    Route("PUT", V0 + "/System/DiscoverDevice", discover,
          required=("BeginIP", "EndIP", "ServiceID", "AccessMode")),
    Route("GET", V0 + "/System/DiscoverDevice", discovered, counts=("Num",), flags=("IsAdded",)),
    Route("GET", V0 + "/Channels/System/VideoDetailInfos", video_page, counts=("Num",),
          flags=("PtzSupport",)),
    Route("PUT", V0 + "/System/DevChannel", rename, required=("Name", "ID")),
    Route("GET", V0 + "/Device/(\\d+)/System/CapabilityInfo", dev_cap,
          flags=("IsFaceRecognitionSupported", "IsFaceDetectionSupported",
                 "IsVehicleRecognitionSupported")),
    Route("GET", V0 + "/Devices/System/CapabilityInfo", dev_caps_page, counts=("Num",)),
    Route("GET", V0 + "/System/Security/User/ChannelPermission", permissions, counts=("Num",)),
    Route("GET", V0 + "/Channels/(\\d+)/Smart/FaceRecognition/FeatureInfo", galleys,
          counts=("GalleyNum",)),
    Route("POST", V0 + "/Channels/(\\d+)/Smart/FaceRecognition/FeatureGalleyFile", upload_galley),
    Route("DELETE", V0 + "/Channels/(\\d+)/Smart/FaceRecognition/FeatureGalleyFile",
          delete_galleys),
    Route("GET", V0 + "/System/CapabilityInfo", capability),
]
