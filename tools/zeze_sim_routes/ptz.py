"""PTZ capability of the simulated device's channels.

State keys:
  capability  "Data" of GET /Channels/<n>/PTZ/Capabilities (every channel)
"""

import copy

from . import Route

V0 = "/ZEZE/V1.0"

STATE = {
    "capability": {"IsSupportPTZ": 1, "IsSupportRecordPatrol": 0},
}

ROUTES = [
    Route("GET", V0 + "/Channels/(-?\\d+)/PTZ/Capabilities",
          lambda req: copy.deepcopy(req.state["capability"]),
          flags=("IsSupportPTZ", "IsSupportRecordPatrol")),
]
