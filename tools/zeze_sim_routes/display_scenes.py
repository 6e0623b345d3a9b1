"""The windows, scenes, week plan and capability of the simulated decoder's
video wall.

Model (state keys):
  last_change    the change counter: every request that changes the model
                 adds one and answers it as "LastChange"
  next_id        the next window or scene ID handed out
  windows        {"<wall>": [{"ID", "Name", "SplitScreenMod", "Layer",
                 "Transparency", "Area", ...}]}: the windows of a wall (the
                 wall as its path segment names it); a change keeps the
                 members it lacks
  pane_binds     {"<wall>/<window>/<pane>": body}: the last binding change of
                 a pane, as sent
  scenes         {"<wall>/<scene>": {"Name", "Via": "name" | "scene"}}: the
                 last rename of a scene and the path it came by
  scene_list     {"<wall>": [{"ID", "Name", "OrderNo", "IsCurrent"}]}: the
                 scenes created on a wall, in order
  current        {"<wall>": scene ID}: the current scene
  scene_details  {"<wall>/<scene>": "Data"}: a scene in full, as GET
                 .../Scenes/<scene> and, for the current scene,
                 .../CurrentScene answer it (a created scene starts with its
                 name, its wall and nothing on it)
  week_plans     {"<wall>": the week plan as last written}
  capability     the "Data" of .../Capabilities
  ports          the "Data" of .../PhisicalResourceInfo
  decode_infos   the "Data" of .../DecodeInfos
  canned         null, or the "Data" every GET of this module answers (a
                 reply shaped as a test needs it)
"""

import re
import urllib.parse

from . import Route, Envelope

V0 = "/ZEZE/V1.0/System/Displayer"
NOT_FOUND = 40004
WALL = r"/TVWalls/([^/]+)"

STATE = {
    "last_change": 500,
    "next_id": 1,
    "windows": {},
    "pane_binds": {},
    "scenes": {},
    "scene_list": {},
    "current": {},
    "scene_details": {},
    "week_plans": {},
    "canned": None,
    "capability": {
        "MaxTVWallsNum": 4, "MaxScenesNum": 32, "MaxRowNum": 8, "MaxColumnNum": 8,
        "MaxScenesPlanNumPerTVWall": 1, "MaxPerTVWallVideoOutNum": 64,
        "SupportVideoFormats": ["1920x1080@60", "1280x720@24"], "MaxWindowsNum": 128,
        "SupportPaneTypes": [1, 4, 9], "MaxWindowsNumPerScreen": 16, "IsRSASupported": 1,
        "SupportWindowTypes": [0, 1], "SuggestVideoFormat": "1920x1080@60",
        "SupportExVideoFormatNum": 1,
        "SupportExVideoFormatList": [{"VideoOutID": 1, "FormatNum": 1,
                                      "FormatList": ["1280x720@24"]}],
        "BatchCapabilities": 3, "AlarmCapabilities": {"SupportOSD": 1},
    },
    "ports": {
        "VideoInNum": 1, "VideoInInfos": [{"ChannelID": 1, "Index": 0, "VideoPortType": 2,
                                           "Status": 1, "OfflineReason": 0,
                                           "ChannelName": "in-1"}],
        "VideoOutNum": 2, "VideoOutInfos": [
            {"ChannelID": 1, "SlotID": 1, "Index": 0, "VideoPortType": 3, "Status": 1,
             "OfflineReason": 4, "ChannelName": "out-1"},
            {"ChannelID": 2, "SlotID": 1, "Index": 1, "VideoPortType": 3, "Status": 0,
             "ChannelName": "out-2"}],
        "AudioInNum": 0, "AudioOutNum": 1,
        "AudioOutInfos": [{"ChannelID": 1, "AudioPortType": 1, "Index": 0, "Status": 1,
                           "ChannelName": "speaker"}],
        "SerialNum": 1, "SerialInfos": [{"ChannelID": 1, "Index": 0, "SerialPortType": 485,
                                         "Status": 1}],
    },
    "decode_infos": {
        "Num": 1, "DecodeInfoList": [{
            "TVWallID": 1, "TVWallCode": "hall-1", "WindowID": 2, "WindowIndex": 0,
            "SplitIndex": 1, "ChannelCode": 9, "StreamStatus": 1, "CameraCode": "cam-9",
            "CameraIP": "127.0.0.1", "SourceAddress": "127.0.0.1", "SourcePort": 554,
            "DestAddress": "127.0.0.1", "DestPort": 6000, "Transport": "TCP",
            "Resolution": {"Width": 1920, "Height": 1080}, "FrameRate": 25,
            "VideoEncodeType": "H.265", "AudioEncodeType": "G.711", "FormatType": "PS",
            "PacketDropRate": 0.5, "PacketDropCnt": 3, "TotalPacketNum": 600}],
    },
}

CREATE_MEMBERS = ("Name", "SplitScreenMod", "Layer", "Transparency", "Area")


def changed(req):
    req.state["last_change"] += 1
    return req.state["last_change"]


def new_id(req):
    n = req.state["next_id"]
    req.state["next_id"] = n + 1
    return n


def _windows(req):
    return req.state["windows"].setdefault(urllib.parse.unquote(req.group(1)), [])


def _window(req):
    for w in _windows(req):
        if str(w["ID"]) == req.group(2):
            return w
    return None


def missing():
    return Envelope(NOT_FOUND, {})


# ---- windows ----

def create_window(req):
    doc = req.json() or {}
    # The short form names its "ID"; the full form carries every setting
    # ("PaneInfoNum" among them) and learns its ID from "CreatedID".
    full = "ID" not in doc
    if full and "PaneInfoNum" not in doc:
        return Envelope(40001)
    w = dict(doc)
    w["ID"] = new_id(req)
    _windows(req).append(w)
    if full:
        return Envelope(0, {}, created=w["ID"])
    return {"ID": w["ID"], "LastChange": changed(req)}


def get_window(req):
    w = _window(req)
    return missing() if w is None else w


def modify_window(req):
    w = _window(req)
    if w is None:
        return missing()
    w.update({k: v for k, v in (req.json() or {}).items() if k != "ID"})
    return {"LastChange": changed(req)}


def delete_window(req):
    w = _window(req)
    if w is None:
        return missing()
    _windows(req).remove(w)
    return {"LastChange": changed(req)}


def delete_windows(req):
    wins = _windows(req)
    results = []
    for wid in (req.json() or {}).get("IDs") or []:
        found = [w for w in wins if w["ID"] == wid]
        for w in found:
            wins.remove(w)
        results.append({"ID": wid, "ResultCode": 0 if found else NOT_FOUND})
    return {"Result": results, "LastChange": changed(req)}


def batch_delete(req):
    wins = _windows(req)
    for item in (req.json() or {}).get("BatchDeleteWindows") or []:
        for w in [w for w in wins if w["ID"] == item.get("WindowID")]:
            wins.remove(w)
    return {"LastChange": changed(req)}


def batch_create(req):
    results = []
    for item in (req.json() or {}).get("BatchAddWindows") or []:
        w = {k: v for k, v in item.items() if k != "ReqSeq"}
        w["ID"] = new_id(req)
        _windows(req).append(w)
        results.append({"ReqSeq": item.get("ReqSeq"), "ResultCode": 0, "ID": w["ID"]})
    return {"Num": len(results), "LastChange": changed(req), "Result": results}


def batch_modify(req):
    wins = _windows(req)
    results = []
    for item in (req.json() or {}).get("BatchWindows") or []:
        info = item.get("SceneWindowInfo") or {}
        found = [w for w in wins if w["ID"] == info.get("ID")]
        for w in found:
            w.update(info)
        results.append({"ReqSeq": item.get("ReqSeq"), "ResultCode": 0 if found else NOT_FOUND,
                        "ID": info.get("ID")})
    return {"Num": len(results), "LastChange": changed(req), "Result": results}


def bind_pane(req):
    key = "/".join(req.group(i) for i in (1, 2, 3))
    req.state["pane_binds"][key] = req.json()
    return {}


def list_windows(req):
    items = list(_windows(req))
    return {"Num": len(items), "SceneWindows": items}


ROUTES = [
    Route("POST", re.escape(V0) + WALL + r"/Scenes/Windows", create_window,
          required=CREATE_MEMBERS),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows", list_windows, counts=("Num",)),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/Windows", delete_windows,
          required=("Nums", "IDs")),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)", get_window,
          counts=("PaneInfoNum",)),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)", modify_window,
          required=("ID",)),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)", delete_window),
    Route("POST", re.escape(V0) + WALL + r"/Scenes/BatchWindows", batch_create,
          required=("Num", "BatchAddWindows")),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/BatchWindows", batch_modify,
          required=("Operation", "Num", "BatchWindows")),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)/Panes/(\d+)/BindInfo", bind_pane,
          required=("Operation", "PaneBindInfo")),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/BatchWindows", batch_delete,
          required=("Num", "BatchDeleteWindows")),
]


# ---- scenes, the current scene and the week plan ----

def _wall_key(req):
    return urllib.parse.unquote(req.group(1))


def rename_scene(via):
    def handler(req):
        key = "%s/%s" % (_wall_key(req), req.group(2))
        req.state["scenes"][key] = {"Name": (req.json() or {}).get("Name"), "Via": via}
        return {"LastChange": changed(req)}
    return handler


def create_scene(req):
    listed = req.state["scene_list"].setdefault(_wall_key(req), [])
    scene = {"ID": new_id(req), "Name": (req.json() or {}).get("Name"),
             "OrderNo": len(listed) + 1, "IsCurrent": 0}
    listed.append(scene)
    wall = _wall_key(req)
    detail = {"Name": scene["Name"], "TVWallID": int(wall) if wall.isdigit() else 0,
              "TVWallCode": "" if wall.isdigit() else wall}
    detail.update({k: 0 for k in DETAIL_COUNTS})
    req.state["scene_details"]["%s/%s" % (wall, scene["ID"])] = detail
    return {"ID": scene["ID"], "OrderNo": scene["OrderNo"], "LastChange": changed(req)}


DETAIL_COUNTS = ("VirtualLEDNum", "WindowNum", "LiveBindlNum", "SequenceBindlNum",
                 "WindowsSequenceBindNum")


def _detail(req, scene):
    found = req.state["scene_details"].get("%s/%s" % (_wall_key(req), scene))
    return missing() if found is None else found


def get_scene(req):
    return _detail(req, req.group(2))


def current_scene(req):
    cur = req.state["current"].get(_wall_key(req))
    return missing() if cur is None else _detail(req, cur)


def list_scenes(req):
    cur = req.state["current"].get(_wall_key(req))
    items = [dict(s, IsCurrent=int(s["ID"] == cur))
             for s in req.state["scene_list"].get(_wall_key(req), [])]
    return {"Num": len(items), "SceneInfos": items}


def delete_scene(req):
    req.state["scenes"].pop("%s/%s" % (_wall_key(req), req.group(2)), None)
    req.state["scene_details"].pop("%s/%s" % (_wall_key(req), req.group(2)), None)
    return {"LastChange": changed(req)}


def change_current(req):
    req.state["current"][_wall_key(req)] = (req.json() or {}).get("SceneseID")
    return {"LastChange": changed(req)}


def current_link(req):
    cur = req.state["current"].get(_wall_key(req))
    return missing() if cur is None else {"SceneseID": cur}


def clear_current(req):
    req.state["current"].pop(_wall_key(req), None)
    return {}


def set_week_plan(req):
    req.state["week_plans"][_wall_key(req)] = req.json() or {}
    return {"LastChange": changed(req)}


def get_week_plan(req):
    plan = req.state["week_plans"].get(_wall_key(req))
    return missing() if plan is None else plan


ROUTES += [
    Route("POST", re.escape(V0) + WALL + r"/Scenes", create_scene, required=("Name",)),
    Route("GET", re.escape(V0) + WALL + r"/Scenes", list_scenes, counts=("Num",)),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/(\d+)/Name", rename_scene("name"),
          required=("Name",)),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/(\d+)", rename_scene("scene"),
          required=("Name",)),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/(\d+)", delete_scene),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/(\d+)", get_scene, counts=DETAIL_COUNTS),
    Route("GET", re.escape(V0) + WALL + r"/CurrentScene", current_scene, counts=DETAIL_COUNTS),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/ChangeToCurrent", change_current,
          required=("SceneseID",)),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/GetCurrentLink", current_link),
    Route("DELETE", re.escape(V0) + WALL + r"/CurrentScene", clear_current),
    Route("PUT", re.escape(V0) + WALL + r"/WeekPlan", set_week_plan,
          required=("ID", "Enable", "Plans")),
    Route("GET", re.escape(V0) + WALL + r"/WeekPlan", get_week_plan, flags=("Enable",)),
]


# ---- the decoder itself ----

def delete_all(req):
    for key in ("windows", "scenes", "scene_list", "current", "scene_details", "week_plans"):
        req.state[key] = {}
    changed(req)
    return {}


ROUTES += [
    Route("GET", re.escape(V0) + r"/Capabilities", lambda req: req.state["capability"]),
    Route("GET", re.escape(V0) + r"/GetLastChange",
          lambda req: {"LastChange": req.state["last_change"]}),
    Route("DELETE", re.escape(V0) + r"/DeleteAllConfigure", delete_all),
    Route("GET", re.escape(V0) + r"/PhisicalResourceInfo", lambda req: req.state["ports"],
          counts=("VideoInNum", "VideoOutNum", "AudioInNum", "AudioOutNum", "SerialNum")),
    Route("GET", re.escape(V0) + r"/DecodeInfos", lambda req: req.state["decode_infos"],
          counts=("Num",)),
]


def _canned_first(handler):
    def serve(req):
        if req.state.get("canned") is not None:
            return req.state["canned"]
        return handler(req)
    return serve


for _route in ROUTES:
    if _route.method == "GET":
        _route.handler = _canned_first(_route.handler)
