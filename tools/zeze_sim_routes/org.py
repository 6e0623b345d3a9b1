"""The organisation tree, the alarm history ("Nums", the device's plural)
and the video capability records of the simulated device.

State keys:
  orgs            nodes {"ID", "PID", "Type", "Name", "Desc", "Time", "UserName"}
  next_org        the ID the next POST gets
  org_channels    {"<org id>": [channel IDs]}
  alarms          {"<channel>": [{"Time", "Type"}]}; the query keeps those
                  with Begin <= Time <= End
  capabilities    an int n: n channels' capability records (make_caps), or
                  a list of them
  caps_empty_from an offset from which pages come back with Num 0 (and no
                  records) although "Total" says more
"""

from . import Route, Envelope

V0 = "/ZEZE/V1.0"


def make_caps(n):
    out = []
    for i in range(1, n + 1):
        out.append({
            "ID": i,
            "PTZCapability": {"IsPTZSupported": i % 2, "IsTrackSupported": 0},
            "VideoCapability": {"IsImageSettingsSupported": 1, "SupportCorrectCfg": i % 3 == 0,
                                "SupportEPTZ": 0},
            "PlayBackCapability": {"IsStepSupported": 1, "IsIntgVodSupported": 0},
            "SmartCapability": {"IsPassengerFlowSupported": 0, "IsVehicleRecognitionSupported": 1,
                                "IsCrossLineSupported": 1, "IsIntrusionSupported": 0,
                                "IsStructureRecognitionSupported": 0,
                                "IsFaceRecognitionSupported": 1, "IsFaceDetectionSupported": 1,
                                "IsBoxDomeLinkageSupported": 2,
                                "IsAttributeOverlaySupported": 1},
        })
    for c in out:  # flags as numbers
        v = c["VideoCapability"]
        v["SupportCorrectCfg"] = int(v["SupportCorrectCfg"])
    return out


STATE = {
    "orgs": [
        {"ID": 1, "PID": 0, "Type": 0, "Name": "Root", "Desc": "all sites", "Time": 100,
         "UserName": "admin"},
        {"ID": 2, "PID": 1, "Type": 1, "Name": "North", "Desc": "north site", "Time": 101,
         "UserName": "admin"},
        {"ID": 3, "PID": 2, "Type": 1, "Name": "North gate", "Time": 102, "UserName": "ops"},
        {"ID": 4, "PID": 1, "Type": 2, "Name": "South", "Desc": "", "Time": 103,
         "UserName": "ops"},
    ],
    "next_org": 5,
    "org_channels": {"2": [11, 12, 13, 14]},
    "alarms": {"1": [{"Time": 1700000000, "Type": "StorageIsFull"},
                     {"Time": 1700000100, "Type": "BandwidthChange"},
                     {"Time": 1800000000, "Type": "StorageIsFull"}]},
    "capabilities": 3,
    "caps_empty_from": None,
}


def _subtree(orgs, root):
    if root == 0:
        return list(orgs)
    out, ids = [], {root}
    changed = True
    while changed:
        changed = False
        for o in orgs:
            if o["PID"] in ids and o["ID"] not in ids:
                ids.add(o["ID"])
                changed = True
    return [o for o in orgs if o["ID"] in ids and o["ID"] != root]


def org_list(req):
    orgs = req.state["orgs"]
    if "Type" in req.query:
        found = [o for o in orgs if o["Type"] == int(req.query["Type"])]
    else:
        found = _subtree(orgs, int(req.query.get("RootID", "0")))
    return {"Num": len(found), "Orgs": found}


def org_query(req):
    doc = req.json() or {}
    found = list(req.state["orgs"])
    for cond in doc.get("QueryInfoList") or []:
        found = [o for o in found if cond.get("QryData", "") in o["Name"]]
    limit = int(req.query.get("Limit", "500"))
    offset = int(req.query.get("Offset", "0"))
    page = found[offset:offset + limit]
    return {"Total": len(found), "Offset": offset, "Num": len(page), "OrgInfoList": page}


def org_channels(req):
    ids = req.state["org_channels"].get(req.group(1), [])
    return {"OrgID": int(req.group(1)), "Num": len(ids), "ChannelIDs": ids}


def set_org_channels(req):
    doc = req.json()
    req.state["org_channels"][req.group(1)] = list(doc.get("ChannelIDs") or [])
    return {}


def add_org(req):
    doc = req.json()
    oid = req.state["next_org"]
    req.state["next_org"] = oid + 1
    node = {k: doc[k] for k in ("PID", "Type", "Name", "Desc") if k in doc}
    node.update({"ID": oid, "Time": 200, "UserName": req.settings.get("user")})
    req.state["orgs"].append(node)
    return {"CreatedID": oid}


def _node(req):
    oid = int(req.group(1))
    for o in req.state["orgs"]:
        if o["ID"] == oid:
            return o
    return None


def get_org(req):
    node = _node(req)
    return node if node is not None else Envelope(60002)


def modify_org(req):
    node = _node(req)
    if node is None:
        return Envelope(60002)
    doc = req.json()
    node.update({k: doc[k] for k in ("PID", "Type", "Name", "Desc") if k in doc})
    return {}


def delete_orgs(req):
    doc = req.json()
    results = []
    for oid in doc.get("IDs") or []:
        before = len(req.state["orgs"])
        req.state["orgs"] = [o for o in req.state["orgs"] if o["ID"] != oid]
        results.append({"ID": oid, "ResultCode": 0 if len(req.state["orgs"]) < before else 1})
    return {"Status": 0, "Num": len(results), "Result": results}


def alarm_query(req):
    begin = int(req.query.get("Begin", "0"))
    end = int(req.query.get("End", "0"))
    found = [a for a in req.state["alarms"].get(req.group(1), [])
             if begin <= a["Time"] <= end]
    return {"Nums": len(found), "AlarmInfoList": found}


def _caps(req):
    caps = req.state["capabilities"]
    return make_caps(caps) if isinstance(caps, int) else caps


def channel_caps(req):
    cid = int(req.group(1))
    for c in _caps(req):
        if c["ID"] == cid:
            return {k: v for k, v in c.items() if k != "ID"}
    return Envelope(60002)


def caps_page(req):
    caps = _caps(req)
    limit = int(req.query.get("Limit", "500"))
    offset = int(req.query.get("Offset", "0"))
    empty_from = req.state["caps_empty_from"]
    page = [] if empty_from is not None and offset >= empty_from else caps[offset:offset + limit]
    return {"Total": len(caps), "Num": len(page), "VideoDetailCapabilityInfoList": page}


ORG = V0 + "/System/Org"
ROUTES = [
    Route("GET", ORG + "/OrgList", org_list, counts=("Num",)),
    Route("POST", ORG + "/QueryByCondition", org_query, required=("Num", "Recursion"),
          counts=("Num",)),
    Route("GET", ORG + "/(\\d+)/Channels", org_channels, counts=("Num",)),
    Route("PUT", ORG + "/(\\d+)/Channels", set_org_channels, required=("OrgID", "Num",
                                                                        "ChannelIDs")),
    Route("POST", ORG, add_org, required=("ID", "PID", "Name", "Desc", "Type")),
    Route("GET", ORG + "/(\\d+)", get_org),
    Route("PUT", ORG + "/(\\d+)", modify_org, required=("ID", "PID", "Name", "Desc", "Type")),
    Route("DELETE", ORG, delete_orgs, required=("Num", "IDs", "Type"), counts=("Num",)),
    Route("GET", V0 + "/Channel/(\\d+)/Alarm/Query", alarm_query, counts=("Nums",)),
    Route("GET", V0 + "/Channels/(\\d+)/System/VideoDetailCapabilityInfo", channel_caps,
          flags=("IsPTZSupported", "IsTrackSupported", "IsImageSettingsSupported",
                 "SupportCorrectCfg", "SupportEPTZ", "IsStepSupported", "IsIntgVodSupported")),
    Route("GET", V0 + "/Channels/System/VideoDetailCapabilityInfo", caps_page,
          counts=("Num",)),
]
