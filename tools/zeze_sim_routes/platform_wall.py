"""A platform's TV walls on the simulated device: window settings and virtual
LEDs of a wall's scene, live view and playback in panes, a scene's sequence,
the serial ports of a displayer, and batch deletion of walls, scenes and LEDs.

State keys:
  walls         [{"TVWallID", ...}] platform walls as sent, each with its ID
  scenes        {"<wall>": [{"SceneID", "Name", "Status"}]}; a rename or a
                status change is kept in the scene ("Status" counts the
                status changes); saved: ["<wall>/<scene>"]
  windows       {"<wall>/<window>": {"<setting>": body}} window settings as sent
  leds          {"<wall>/<led>": {...}} LED settings merged from what was sent
  plays         {"<wall>/<window>/<pane>": body} what a pane plays
  sequences     {"<wall>": body} the scene sequence as last set
  serials       {"<displayer>": [serial port objects]}
  current_scene {"<wall>": the "Data" of the wall's current-scene detail}
  next_id       the next session or created ID handed out
"""

import json

from . import Route, Envelope

V0 = "/ZEZE/V1.0"
MANAGE = V0 + "/Manage/TVWalls"
DISPLAYER = V0 + "/System/Displayer/TVWalls"
NOT_FOUND = 40004
PANE = MANAGE + r"/(\d+)/Scenes/Windows/(\d+)/Panes/(\d+)"

STATE = {
    "walls": [],
    "scenes": {},
    "saved": [],
    "windows": {},
    "leds": {},
    "plays": {},
    "sequences": {},
    "serials": {},
    "current_scene": {},
    "next_id": 700,
}


def _new_id(req):
    nid = req.state["next_id"]
    req.state["next_id"] = nid + 1
    return nid


def _batch(req, items, key):
    doc = req.json()
    results = []
    for oid in doc["IDs"]:
        before = len(items)
        items[:] = [i for i in items if i.get(key) != oid]
        results.append({"ID": oid, "ResultCode": 0 if len(items) < before else NOT_FOUND})
    return {"Result": results}


def list_walls(req):
    walls = req.state["walls"]
    return {"Nums": len(walls), "TVWalls": json.loads(json.dumps(walls))}


def _wall(req):
    for wall in req.state["walls"]:
        if wall.get("TVWallID") == int(req.group(1)):
            return wall
    return None


def get_wall(req):
    wall = _wall(req)
    return json.loads(json.dumps(wall)) if wall else Envelope(NOT_FOUND)


def create_wall(req):
    doc = req.json()
    doc["TVWallID"] = _new_id(req)
    req.state["walls"].append(doc)
    return Envelope(0, {}, created=doc["TVWallID"])


def modify_wall(req):
    wall = _wall(req)
    if wall is None:
        return Envelope(NOT_FOUND)
    wid = wall["TVWallID"]
    wall.clear()
    wall.update(req.json())
    wall["TVWallID"] = wid
    return {}


def delete_walls(req):
    return _batch(req, req.state["walls"], "TVWallID")


def delete_scenes(req):
    return _batch(req, req.state["scenes"].setdefault(req.group(1), []), "SceneID")


def delete_leds(req):
    wall = req.group(1)
    results = []
    for oid in req.json()["IDs"]:
        gone = req.state["leds"].pop("%s/%d" % (wall, oid), None) is not None
        results.append({"ID": oid, "ResultCode": 0 if gone else NOT_FOUND})
    return {"Result": results}


def create_scene(req):
    doc = req.json() or {}
    sid = req.state["next_id"]
    req.state["next_id"] = sid + 1
    req.state["scenes"].setdefault(req.group(1), []).append(
        {"SceneID": sid, "Name": doc.get("Name"), "Status": doc.get("Status")})
    return Envelope(0, {}, created=sid)


def list_scenes(req):
    items = json.loads(json.dumps(req.state["scenes"].get(req.group(1), [])))
    return {"Nums": len(items), "SceneInfos": items}


def _scene(req):
    for s in req.state["scenes"].get(req.group(1), []):
        if str(s.get("SceneID")) == req.group(2):
            return s
    return None


def rename_scene(req):
    s = _scene(req)
    if s is None:
        return Envelope(NOT_FOUND)
    s["Name"] = (req.json() or {}).get("Name")
    return {}


def scene_status(req):
    s = _scene(req)
    if s is None:
        return Envelope(NOT_FOUND)
    s["Status"] = (s.get("Status") or 0) + 1
    return {}


def save_scene(req):
    if req.raw != b" ":
        return Envelope(40001)
    req.state["saved"].append("%s/%s" % (req.group(1), req.group(2)))
    return {}


def window_setting(req):
    key = "%s/%s" % (req.group(1), req.group(2))
    req.state["windows"].setdefault(key, {})[req.group(3)] = req.json()
    return {}


def led_setting(req):
    key = "%s/%s" % (req.group(1), req.group(2))
    req.state["leds"].setdefault(key, {}).update(req.json())
    return {}


def _pane(req):
    return "%s/%s/%s" % (req.group(1), req.group(2), req.group(3))


def live(req):
    req.state["plays"][_pane(req)] = req.json()
    return {}


def replay(req):
    doc = req.json()
    req.state["plays"][_pane(req)] = doc
    session = doc.get("SessionID")
    if "ChnID" in doc:
        return {"SessionID": session}
    return Envelope(0, {}, created=_new_id(req))


def stop(req):
    if req.state["plays"].pop(_pane(req), None) is None:
        return Envelope(NOT_FOUND)
    return {}


def set_sequence(req):
    req.state["sequences"][req.group(1)] = req.json()
    return {}


def current_scene(req):
    scene = req.state["current_scene"].get(req.group(1))
    return json.loads(json.dumps(scene)) if scene is not None else Envelope(NOT_FOUND)


def serials(req):
    items = req.state["serials"].get(req.group(1), [])
    return {"Num": len(items), "SerialInfoList": json.loads(json.dumps(items))}


WALL_BODY = ("Name", "TvwallType", "ADUDeviceID", "Format", "RowScreenNums", "ColumnScreenNums",
             "SpecialFormatsNums", "LEDResolution", "SpecialLEDResolutionNums",
             "SpecialLEDResolution", "SpecialFormats", "VideoOutInfosNums", "VideoOutInfos")

ROUTES = [
    Route("GET", MANAGE, list_walls, counts=("Nums",)),
    Route("GET", MANAGE + r"/(\d+)", get_wall),
    Route("POST", MANAGE, create_wall, required=WALL_BODY),
    Route("PUT", MANAGE + r"/(\d+)", modify_wall, required=WALL_BODY),
    Route("DELETE", MANAGE, delete_walls, required=("Nums", "IDs")),
    Route("DELETE", MANAGE + r"/(\d+)/Scenes", delete_scenes, required=("Nums", "IDs")),
    Route("POST", MANAGE + r"/(\d+)/Scenes", create_scene, required=("Name", "Status")),
    Route("GET", MANAGE + r"/(\d+)/Scenes", list_scenes, counts=("Nums",)),
    Route("PUT", MANAGE + r"/(\d+)/Scenes/(\d+)/Name", rename_scene, required=("Name",)),
    Route("PUT", MANAGE + r"/(\d+)/Scenes/(\d+)/Status", scene_status),
    Route("DELETE", MANAGE + r"/(\d+)/Scenes/VirtualLEDs", delete_leds, required=("Nums", "IDs")),
    Route("PUT", MANAGE + r"/(\d+)/Scenes/(\d+)", save_scene),
    Route("PUT", MANAGE + r"/(\d+)/Scenes/Windows/(\d+)/(SplitScreen|Lock|Layer|Transparency|Layout)",
          window_setting),
    Route("PUT", MANAGE + r"/(\d+)/Scenes/VirtualLEDs/(\d+)/(?:Area|Background|FontInfos|Text)",
          led_setting),
    Route("PUT", DISPLAYER + r"/(\d+)/Scenes/VirtualLEDs/(\d+)/Enable", led_setting,
          required=("Enable",)),
    Route("POST", PANE + "/Live", live, required=("ChlID", "StreamIndex")),
    Route("POST", PANE + "/Replay", replay),
    Route("DELETE", PANE + "/Play", stop),
    Route("PUT", DISPLAYER + r"/(\d+)/Scenes/Sequence", set_sequence,
          required=("SequenceID", "ResourceID", "ResourceType", "OptionType")),
    Route("GET", V0 + r"/System/Displayer/(-?\d+)/Serial", serials, counts=("Num",)),
    Route("GET", DISPLAYER + r"/(\d+)/CurrentScene/DetailInfos", current_scene),
]
