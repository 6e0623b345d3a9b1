"""PTZ capability and presets of the simulated device's channels.

State keys:
  capability  "Data" of GET /Channels/<n>/PTZ/Capabilities (every channel)
  presets     {"<channel>": [{"ID", "Name"}]}: GET /Channels/<n>/PTZ/Presets
              answers them ("Nums" their count; a channel without any: 0);
              POST adds the body's {"ID", "Name"}, PUT .../Presets/<id>
              replaces that preset's name, DELETE .../Presets/<id> removes it
              (an ID the channel does not hold: StatusCode NO_PRESET)
  put_creates a PUT of an ID the channel does not hold adds it, as a
              recorder does (false: NO_PRESET)
  max_presets a POST or a creating PUT beyond this many presets answers
              StatusCode FULL (256)

PUT /Channels/<n>/PTZ/PTZCtrl takes a move ({"PTZCmd", "Para1".."Para3"}); a
body without "PTZCmd" is refused. The request log shows the moves in order.
PUT /Channels/<n>/PTZ/Presets/<id>/Goto sends the camera to a preset the
channel holds (else StatusCode NO_PRESET); the state's "at_preset"
{"<channel>": id} is where each channel last went.
"""

import copy

from . import Envelope, Route

NO_PRESET = 60031
FULL = 60001

V0 = "/ZEZE/V1.0"

STATE = {
    "capability": {"IsSupportPTZ": 1, "IsSupportRecordPatrol": 0},
    "presets": {},
    "put_creates": False,
    "max_presets": 256,
    "at_preset": {},
}


def full(req, found, preset_id):
    return (all(p["ID"] != preset_id for p in found)
            and len(found) >= int(req.state["max_presets"]))


def ptz_ctrl(req):
    return {}


def presets(req):
    found = copy.deepcopy(req.state["presets"].get(req.group(1), []))
    return {"Nums": len(found), "PresetInfos": found}


def add_preset(req):
    doc = req.json()
    found = req.state["presets"].setdefault(req.group(1), [])
    if full(req, found, doc["ID"]):
        return Envelope(FULL)
    found[:] = [p for p in found if p["ID"] != doc["ID"]] + [{"ID": doc["ID"], "Name": doc["Name"]}]
    return {}


def change_preset(req):
    doc = req.json()
    for p in req.state["presets"].get(req.group(1), []):
        if p["ID"] == int(req.group(2)):
            p["Name"] = doc["Name"]
            return {}
    if not req.state["put_creates"]:
        return Envelope(NO_PRESET)
    found = req.state["presets"].setdefault(req.group(1), [])
    if full(req, found, int(req.group(2))):
        return Envelope(FULL)
    found.append({"ID": int(req.group(2)), "Name": doc["Name"]})
    return {}


def delete_preset(req):
    found = req.state["presets"].get(req.group(1), [])
    kept = [p for p in found if p["ID"] != int(req.group(2))]
    if len(kept) == len(found):
        return Envelope(NO_PRESET)
    found[:] = kept
    return {}


def goto_preset(req):
    preset_id = int(req.group(2))
    if all(p["ID"] != preset_id for p in req.state["presets"].get(req.group(1), [])):
        return Envelope(NO_PRESET)
    req.state.setdefault("at_preset", {})[req.group(1)] = preset_id
    return {}


ROUTES = [
    Route("GET", V0 + "/Channels/(-?\\d+)/PTZ/Capabilities",
          lambda req: copy.deepcopy(req.state["capability"]),
          flags=("IsSupportPTZ", "IsSupportRecordPatrol")),
    Route("PUT", V0 + "/Channels/(-?\\d+)/PTZ/PTZCtrl", ptz_ctrl, required=("PTZCmd",)),
    Route("GET", V0 + "/Channels/(-?\\d+)/PTZ/Presets", presets, counts=("Nums",)),
    Route("POST", V0 + "/Channels/(-?\\d+)/PTZ/Presets", add_preset, required=("ID", "Name")),
    Route("PUT", V0 + "/Channels/(-?\\d+)/PTZ/Presets/(\\d+)", change_preset, required=("Name",)),
    Route("DELETE", V0 + "/Channels/(-?\\d+)/PTZ/Presets/(\\d+)", delete_preset),
    Route("PUT", V0 + "/Channels/(-?\\d+)/PTZ/Presets/(\\d+)/Goto", goto_preset),
]
