"""The storage family's resources: disks, storage containers, disk health,
RAID, quotas and storage strategies.

STATE (PUT /__sim/config {"family_state": {"storage": {...}}}):
  store   {"<path>": "Data"}: GET answers it (the path's default from
          DEFAULTS, else {}), PUT replaces it, so a later GET answers what
          was set
  checks  [{"container": n, "Type": t}]: the health checks started

A quota PUT to several channels ("CopyTo") updates the quota list's entries
of those channels (adding the ones it lacks).

A disk-health PUT starts a check on the container in its path; the next read
of that disk's health reports it (CheckType, CheckStatus 1).
"""

import copy

from . import Route


def _disk(i, raid=""):
    return {"ID": i, "Type": 1, "WorkMode": 0, "TotalCapacity": 2000 + i, "RAIDName": raid,
            "Status": 0, "Manufacturer": "SIM-%d" % i}


def _container(i):
    return {"ID": i, "RemainCapacity": 500, "TotalCapacity": 1000, "Manufacturer": "SIM",
            "Status": 0, "Property": 0, "FormatProgress": 100, "GroupID": 1, "Temperature": 35}


def _addr_container(i):
    return {"ID": i, "RemainCapacity": 500, "TotalCapacity": 1000, "AddressType": 0,
            "IPAddress": "192.0.2.%d" % i, "Path": "/share/%d" % i, "UsageType": 0,
            "Status": 0, "Property": 0, "FormatProgress": 100, "GroupID": 1}


V = "/ZEZE/V1\\.0"
DEFAULTS = {
    "/ZEZE/V1.0/Storage/Containers/HDD": {"Num": 2, "LocalHDDList": [_disk(1), _disk(2)]},
    "/ZEZE/V1.0/Storage/Containers/RAID/HDD": {"Num": 1, "RAIDHDDList": [_disk(3, "raid0")]},
    "/ZEZE/V1.0/Storage/Containers/DetailInfos": {
        "LocalHDDNum": 1, "LocalHDDList": [_container(1)],
        "SDNum": 0, "SDList": [],
        "NASNum": 1, "NASList": [_addr_container(5)],
        "IPSANNum": 1, "IPSANList": [_addr_container(9)]},
    "/ZEZE/V1.0/Storage/Containers/RAID/Status": {"Enabled": 0},
    "/ZEZE/V1.0/Storage/RAID": {"Enabled": 0},
    "/ZEZE/V1.0/Storage/StoreStrategy": {"StoreStrategy": 0},
    "/ZEZE/V1.0/Channels/Storage/Quota": {"Nums": 1, "Quotas": [
        {"ChannelID": 1, "ChannelName": "ch1", "DeviceName": "sim", "RecordQuota": 10,
         "PictureQuota": 2, "GroupID": 1, "OrgID": 1}]},
}

STATE = {"store": {}, "checks": []}


def get_store(req):
    return copy.deepcopy(req.state["store"].get(req.path, DEFAULTS.get(req.path, {})))


def put_store(req):
    req.state["store"][req.path] = req.json()
    return {}


def put_quota(req):
    """The quota goes to every channel of "CopyTo"; the list read back holds
    one entry per channel."""
    body = req.json()
    path = req.path
    held = copy.deepcopy(req.state["store"].get(path, DEFAULTS[path]))
    by_id = {q["ChannelID"]: q for q in held["Quotas"]}
    for ch in body["CopyTo"].get("Channels", []):
        entry = by_id.setdefault(ch, {"ChannelID": ch, "ChannelName": "ch%d" % ch,
                                      "DeviceName": "sim", "OrgID": 1})
        entry.update(RecordQuota=body["RecordQuota"], PictureQuota=body["PictureQuota"],
                     GroupID=body["GroupID"])
    quotas = sorted(by_id.values(), key=lambda q: q["ChannelID"])
    req.state["store"][path] = {"Nums": len(quotas), "Quotas": quotas}
    return {}


def get_smart(req):
    data = {"Manufacturer": "SIM", "DeviceModel": "SIM-HDD", "Firmware": "1.0",
            "Temperature": 35, "UsedDays": 100, "HealthAssessment": 0, "CheckResult": 1,
            "CheckPrograss": 0, "CheckStatus": 0, "CheckType": 0, "Num": 2,
            "SmartDetailsInfoList": [
                {"AttributeID": 1, "AttributeName": "Raw_Read_Error_Rate", "Status": 0,
                 "Hex": 0, "Thresh": 6, "CurrentValue": 100, "WorstValue": 99,
                 "ActualValue": 0},
                {"AttributeID": 194, "AttributeName": "Temperature_Celsius", "Status": 0,
                 "Hex": 35, "Thresh": 0, "CurrentValue": 35, "WorstValue": 45,
                 "ActualValue": 35}]}
    container = int(req.group(1))
    for check in req.state["checks"]:
        if check["container"] == container:
            data.update(CheckType=check["Type"], CheckStatus=1)
    return data


def start_smart_check(req):
    req.state["checks"].append({"container": int(req.group(1)), "Type": req.json()["Type"]})
    return {}


STORED = (V + "/(?:Storage/Containers/(?:HDD|RAID/HDD|DetailInfos|RAID/Status)|Storage/RAID"
          "|Storage/StoreStrategy|Channels/Storage/Quota"
          "|Channels/-?\\d+/Storage/(?:Quota|StoreStrategy|Record/StreamInfo))")
CHL_QUOTA_MEMBERS = ("StoreCapacityUnit", "RecordUsedCapability", "PictureUsedCapability",
                     "AIPictureUsedCapacity", "UsedCapacity", "TotalCapability", "RecordQuota",
                     "PictureQuota", "AIPictureQuota", "GroupID", "GroupTotalCapability")
COUNTS = ("Num", "Nums", "LocalHDDNum", "SDNum", "ArrayNum", "ExtendCabinet1HDDNum",
          "ExtendCabinet2HDDNum", "NASNum", "eSATANum", "IPSANNum")

ROUTES = [
    Route("GET", STORED, get_store, counts=COUNTS, flags=("Enabled", "StoreEnabled")),
    Route("PUT", V + "/Storage/Containers/RAID/Status", put_store, required=("Enabled",)),
    Route("GET", V + "/Storage/Containers/(\\d+)/SmartInfo", get_smart, counts=("Num",),
          flags=("CheckResult",)),
    Route("PUT", V + "/Storage/Containers/(\\d+)/SmartInfo", start_smart_check,
          required=("Type",)),
    Route("PUT", V + "/Storage/StoreStrategy", put_store, required=("StoreStrategy",)),
    Route("PUT", V + "/Channels/Storage/Quota", put_quota,
          required=("RecordQuota", "PictureQuota", "GroupID", "CopyTo")),
    Route("PUT", V + "/Channels/-?\\d+/Storage/Quota", put_store, required=CHL_QUOTA_MEMBERS),
    Route("PUT", V + "/Channels/-?\\d+/Storage/StoreStrategy", put_store,
          required=("StoreResource", "RecordStrategy", "PictureStrategy", "AIPictureStrategy")),
    Route("PUT", V + "/Channels/\\d+/Storage/Record/StreamInfo", put_store,
          required=("StreamType",)),
]
