"""PTZ capability and presets of the simulated device's channels.

State keys:
  capability  "Data" of GET /Channels/<n>/PTZ/Capabilities (every channel)
  presets     {"<channel>": [{"ID", "Name"}]}: GET /Channels/<n>/PTZ/Presets
              answers them ("Nums" their count; a channel without any: 0)
"""

import copy

from . import Route

V0 = "/ZEZE/V1.0"

STATE = {
    "capability": {"IsSupportPTZ": 1, "IsSupportRecordPatrol": 0},
    "presets": {},
}


def presets(req):
    found = copy.deepcopy(req.state["presets"].get(req.group(1), []))
    return {"Nums": len(found), "PresetInfos": found}


ROUTES = [
    Route("GET", V0 + "/Channels/(-?\\d+)/PTZ/Capabilities",
          lambda req: copy.deepcopy(req.state["capability"]),
          flags=("IsSupportPTZ", "IsSupportRecordPatrol")),
    Route("GET", V0 + "/Channels/(-?\\d+)/PTZ/Presets", presets, counts=("Nums",)),
]
