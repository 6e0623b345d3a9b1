"""The smart family of the simulated device: channel capabilities, the
channel's smart-event subscription, face and vehicle monitors, monitor
capacity, progress, issue results and member status, and channel smart
settings.

State keys:
  capabilities   {"<channel>": "Data" of .../Channels/<ch>/Smart/Capabilities}
  smart_subs     {"<id>": {"channel", "address", "port", "duration", "types",
                 "renewals", "body"}}; POST answers "ID", "CurrrntTime" (as
                 the device spells it) and "EndTime"; PUT renews, DELETE ends;
                 an ID the device does not hold answers UNKNOWN_SUBSCRIPTION
  next_sub       the ID the next smart subscription gets (above 2^31)
  refuse_sub     a StatusCode every smart subscribe answers with (null: none)
  monitors       {"<id>": face monitor as added or modified}; the list pages
                 by "Limit" and "Offset" (and "ID" when given); POST answers
                 one "MonitorResultList" entry per channel of its rule
  add_reply      when set, "Data" of the next face monitor add (then cleared;
                 the monitor is kept all the same)
  next_monitor   the ID the next added face monitor gets
  vehicle_monitors  {"<id>": vehicle monitor}; its rule is "MointorBaseInfo"
  next_vehicle_monitor  the ID the next added vehicle monitor gets
  list_extra     members merged into "Data" of both monitor lists (a test sets
                 "Num" above the items, say)
  delete_reply   when set, "Data" of the next batch delete (then cleared)
  linkage        {"<monitor id>": "Data" of .../LinkageActions}; a PUT stores
                 the body
  plans          {"<monitor id>": "Data" of .../Plan}
  progress       {"<monitor id>": [percent, ...]}: each GET of .../Progress
                 takes the next value (the last one stays), so it rises
  results        {"<monitor id>": issue results}, paged by "Limit"/"Offset"
  members        {"<monitor id>": member status list}, paged likewise
  reissued       the monitor IDs whose batch issue was restarted
  capacity       "Data" of the capacity POST (null: one entry per device
                 asked for, capacity 1000, monitored 10 * index)
  working_status, attr_monitor, attr_collect  {"<channel>": "Data"}; a PUT
                 stores its body
  disk_mode      the storage disk mode; disk_mode_delay: seconds a PUT of it
                 waits before answering
  passenger_reset  a StatusCode a passenger-flow reset answers (null: 0);
                 resets lists the channels reset
  geolocation, compass  "Data" of those GETs
  manual_links   [{"channel", "body"}] of the manual link PUTs

Bodies that must be empty (the passenger-flow reset, the unsubscription and
the single monitor delete) are refused with BODY_NOT_EMPTY otherwise.
"""

import time

from . import Envelope, Route

UNKNOWN_SUBSCRIPTION = 40004
BODY_NOT_EMPTY = 40002
NO_SUCH_ID = 40004
FIRST_SUB = 2 ** 31 + 7

S = "/ZEZE/V1.0/Smart"
FACE = S + "/Face/Recognition/Monitor"
VEH = S + "/VehiclePlate/Recognition/Monitor"
CH = r"/ZEZE/V1.0/Channels/(\d+)/Smart"

STATE = {
    "capabilities": {},
    "smart_subs": {},
    "next_sub": FIRST_SUB,
    "refuse_sub": None,
    "monitors": {},
    "next_monitor": 1,
    "vehicle_monitors": {},
    "next_vehicle_monitor": 1,
    "list_extra": {},
    "add_reply": None,
    "delete_reply": None,
    "linkage": {},
    "plans": {},
    "progress": {},
    "results": {},
    "members": {},
    "reissued": [],
    "capacity": None,
    "working_status": {},
    "attr_monitor": {},
    "attr_collect": {},
    "disk_mode": 0,
    "disk_mode_delay": 0,
    "passenger_reset": None,
    "resets": [],
    "geolocation": {"Longitude": 0.0, "Latitude": 0.0},
    "compass": {"Angle": 0.0},
    "manual_links": [],
}


def _num(value, default=0):
    try:
        return int(value)
    except (TypeError, ValueError):
        return default


def _empty_body(req):
    return len(req.raw) == 0


# ---- capabilities and the smart subscription ----------------------------------

def capabilities(req):
    return req.state["capabilities"].get(req.group(1), {})


def subscribe(req):
    st = req.state
    if st.get("refuse_sub") is not None:
        return Envelope(int(st["refuse_sub"]))
    doc = req.json()
    sub_id = int(st["next_sub"])
    st["next_sub"] = sub_id + 1
    now = int(time.time())
    st["smart_subs"][str(sub_id)] = {
        "channel": int(req.group(1)), "address": doc["IPAddress"], "port": int(doc["Port"]),
        "duration": int(doc["Duration"]), "types": doc["SmartTypeList"], "renewals": 0,
        "body": req.raw.decode("utf-8", errors="replace")}
    return {"ID": sub_id, "CurrrntTime": now, "EndTime": now + int(doc["Duration"])}


def renew(req):
    sub = req.state["smart_subs"].get(req.group(2))
    if sub is None or sub["channel"] != int(req.group(1)):
        return Envelope(UNKNOWN_SUBSCRIPTION)
    sub["renewals"] += 1
    sub["duration"] = int(req.json()["Duration"])
    return {}


def unsubscribe(req):
    if not _empty_body(req):
        return Envelope(BODY_NOT_EMPTY)
    sub = req.state["smart_subs"].get(req.group(2))
    if sub is None or sub["channel"] != int(req.group(1)):
        return Envelope(UNKNOWN_SUBSCRIPTION)
    del req.state["smart_subs"][req.group(2)]
    return {}


def subscriber_target(device, sub_id):
    """"host:port" of a live smart subscription of `device`, or None."""
    with device.lock:
        state = device.settings.get("family_state", {}).get("smart")
        sub = None if not state else state["smart_subs"].get(str(sub_id))
        return None if sub is None else "%s:%d" % (sub["address"], sub["port"])


# ---- face and vehicle monitors -----------------------------------------------

def _monitor_list(key, list_key):
    def handler(req):
        items = [m for _, m in sorted(req.state[key].items(), key=lambda kv: int(kv[0]))]
        if "ID" in req.query:
            items = [m for m in items if m.get("ID") == _num(req.query["ID"])]
        offset = _num(req.query.get("Offset"))
        limit = _num(req.query.get("Limit"), len(items))
        if limit < 0:
            limit = len(items)
        page = items[offset:offset + limit] if "Limit" in req.query else items
        data = {"Num": len(page), list_key: page}
        data.update(req.state.get("list_extra") or {})
        return data
    return handler


def add_face_monitor(req):
    doc = req.json()
    mid = int(req.state["next_monitor"])
    req.state["next_monitor"] = mid + 1
    doc["ID"] = mid
    req.state["monitors"][str(mid)] = doc
    if req.state.get("add_reply") is not None:
        data = req.state["add_reply"]
        req.state["add_reply"] = None
        return data
    chls = doc["MonitorBaseInfo"].get("ChannelIDList", [])
    return {"Num": len(chls), "MonitorResultList": [
        {"ChannelID": c, "ResultCode": 0, "MonitorID": mid} for c in chls]}


def add_vehicle_monitor(req):
    doc = req.json()
    mid = int(req.state["next_vehicle_monitor"])
    req.state["next_vehicle_monitor"] = mid + 1
    doc["ID"] = mid
    req.state["vehicle_monitors"][str(mid)] = doc
    return {"ID": mid}


def _one(key):
    def handler(req):
        m = req.state[key].get(req.group(1))
        return Envelope(NO_SUCH_ID) if m is None else m
    return handler


def modify_face_monitor(req):
    if req.group(1) not in req.state["monitors"]:
        return Envelope(NO_SUCH_ID)
    req.state["monitors"][req.group(1)] = req.json()
    return {}


def _delete_batch(key):
    def handler(req):
        doc = req.json()
        if req.state.get("delete_reply") is not None:
            data = req.state["delete_reply"]
            req.state["delete_reply"] = None
            return data
        result = []
        for mid in doc.get("MonitorIDList", []):
            gone = req.state[key].pop(str(mid), None)
            result.append({"ID": mid, "ResultCode": 0 if gone is not None else NO_SUCH_ID})
        return {"Num": len(result), "Result": result}
    return handler


def delete_face_monitor(req):
    if not _empty_body(req):
        return Envelope(BODY_NOT_EMPTY)
    if req.state["monitors"].pop(req.group(1), None) is None:
        return Envelope(NO_SUCH_ID)
    return {}


def _rule(key, member):
    def get(req):
        m = req.state[key].get(req.group(1))
        return Envelope(NO_SUCH_ID) if m is None else m.get(member, {})

    def put(req):
        m = req.state[key].get(req.group(1))
        if m is None:
            return Envelope(NO_SUCH_ID)
        m[member] = req.json()
        return {}
    return get, put


face_rule_get, face_rule_put = _rule("monitors", "MonitorBaseInfo")
veh_rule_get, veh_rule_put = _rule("vehicle_monitors", "MointorBaseInfo")


def linkage_get(req):
    return req.state["linkage"].get(req.group(1), {})


def linkage_put(req):
    req.state["linkage"][req.group(1)] = req.json()
    return {}


def plan_get(req):
    return req.state["plans"].get(req.group(1), {})


def progress(req):
    values = req.state["progress"].get(req.group(1)) or [0]
    value = values[0]
    if len(values) > 1:
        req.state["progress"][req.group(1)] = values[1:]
    return {"Percent": value}


def _paged(key, list_key):
    def handler(req):
        items = req.state[key].get(req.group(1), [])
        offset = _num(req.query.get("Offset"))
        limit = _num(req.query.get("Limit"), len(items))
        if limit < 0:
            limit = len(items)
        page = items[offset:offset + limit]
        return {"Total": len(items), "Offset": offset, "MemberNum": len(page), list_key: page}
    return handler


def reissue(req):
    req.state["reissued"].append(int(req.group(1)))
    return {}


def capacity(req):
    if req.state.get("capacity") is not None:
        return req.state["capacity"]
    doc = req.json()
    ids = doc.get("DevIDList", [])
    return {"DevNum": len(ids), "DevMonitorCapacityList": [
        {"DevID": d, "Capacity": 1000, "MonitoredNum": 10 * i} for i, d in enumerate(ids)]}


# ---- channel settings ------------------------------------------------------------

def _channel_setting(key):
    def get(req):
        return req.state[key].get(req.group(1), {})

    def put(req):
        req.state[key][req.group(1)] = req.json()
        return {}
    return get, put


working_get, working_put = _channel_setting("working_status")
attr_monitor_get, attr_monitor_put = _channel_setting("attr_monitor")
attr_collect_get, attr_collect_put = _channel_setting("attr_collect")


def disk_mode_get(req):
    return {"DiskMode": req.state["disk_mode"]}


def disk_mode_put(req):
    delay = float(req.state.get("disk_mode_delay") or 0)
    if delay > 0:
        time.sleep(delay)
    req.state["disk_mode"] = req.json()["DiskMode"]
    return {}


def passenger_reset(req):
    if not _empty_body(req):
        return Envelope(BODY_NOT_EMPTY)
    if req.state.get("passenger_reset") is not None:
        return Envelope(int(req.state["passenger_reset"]))
    req.state["resets"].append(int(req.group(1)))
    return {}


def manual_link(req):
    req.state["manual_links"].append({"channel": int(req.group(1)), "body": req.json()})
    return {}


ROUTES = [
    Route("GET", CH + "/Capabilities", capabilities),
    Route("POST", CH + "/Subscription", subscribe,
          required=("AddressType", "IPAddress", "Port", "Duration", "Num", "SmartTypeList")),
    Route("PUT", CH + r"/Subscription/(\d+)", renew, required=("Duration",)),
    Route("DELETE", CH + r"/Subscription/(\d+)", unsubscribe),
    Route("GET", CH + "/WorkingStatus", working_get),
    Route("PUT", CH + "/WorkingStatus", working_put,
          required=("EnableNum", "EnableIDs", "DisableNum", "DisableIDs")),
    Route("GET", CH + "/AttributeMonitor", attr_monitor_get),
    Route("PUT", CH + "/AttributeMonitor", attr_monitor_put, required=("FaceAttribute",)),
    Route("GET", CH + "/AttributeCollect", attr_collect_get),
    Route("PUT", CH + "/AttributeCollect", attr_collect_put, required=("AttributeAll",)),
    Route("PUT", CH + "/PassengerFlow/Reset", passenger_reset),
    Route("PUT", CH + "/BoxDomeLinkage/ManualLink", manual_link,
          required=("Type", "Point", "Rectangle")),
    Route("GET", "/ZEZE/V1.0/Storage/Containers/DiskMode", disk_mode_get),
    Route("PUT", "/ZEZE/V1.0/Storage/Containers/DiskMode", disk_mode_put, required=("DiskMode",)),
    Route("GET", S + "/Geolocation", lambda req: req.state["geolocation"]),
    Route("GET", S + "/Compass", lambda req: req.state["compass"]),
    Route("POST", S + "/Devices/Monitor/Capacity", capacity,
          required=("MonitorType", "DevNum", "DevIDList")),
    # face monitors
    Route("GET", FACE, _monitor_list("monitors", "MonitorList")),
    Route("POST", FACE, add_face_monitor,
          required=("MonitorBaseInfo", "LinkageStrategyNum", "LinkageStrategy", "WeekPlan",
                    "MonitorDefenceInfo")),
    Route("DELETE", FACE, _delete_batch("monitors"), required=("Num", "MonitorIDList")),
    Route("GET", FACE + r"/(\d+)", _one("monitors")),
    Route("PUT", FACE + r"/(\d+)", modify_face_monitor,
          required=("ID", "MonitorBaseInfo", "WeekPlan", "MonitorDefenceInfo")),
    Route("DELETE", FACE + r"/(\d+)", delete_face_monitor),
    Route("GET", FACE + r"/(\d+)/RuleInfo", face_rule_get),
    Route("PUT", FACE + r"/(\d+)/RuleInfo", face_rule_put),
    Route("GET", FACE + r"/(\d+)/LinkageActions", linkage_get),
    Route("PUT", FACE + r"/(\d+)/LinkageActions", linkage_put,
          required=("LinkageStrategyNum", "LinkageStrategy")),
    Route("GET", FACE + r"/(\d+)/Plan", plan_get),
    Route("GET", FACE + r"/(\d+)/Progress", progress),
    Route("GET", FACE + r"/(\d+)/Result", _paged("results", "MonitorResultList")),
    Route("GET", FACE + r"/(\d+)/Member", _paged("members", "MonitorMemberInfoList")),
    Route("PUT", FACE + r"/(\d+)/Member", reissue),
    # vehicle monitors
    Route("GET", VEH, _monitor_list("vehicle_monitors", "VehiclePlateMonitorList")),
    Route("POST", VEH, add_vehicle_monitor,
          required=("MointorBaseInfo", "LinkageStrategyNum", "LinkageStrategy", "WeekPlan",
                    "MonitorDefenceInfo")),
    Route("DELETE", VEH, _delete_batch("vehicle_monitors"), required=("Num", "MonitorIDList")),
    Route("GET", VEH + r"/(\d+)/Rule", veh_rule_get),
    Route("PUT", VEH + r"/(\d+)/Rule", veh_rule_put),
    Route("GET", VEH + r"/(\d+)/Progress", progress),
]
