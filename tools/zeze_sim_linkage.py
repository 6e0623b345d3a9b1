"""The alarm inputs' linkage of the simulated recorder (zeze_sim.py): which
video channels an alarm input is linked to, as the recorder answers
GET /ZEZE/V1.0/IO/InputSwitches/<id>/LinkageActions.

Family "linkage", state keys:
  inputs    {"<input id>": {"video_ids": [..], "other_actions": bool,
                            "status": n}}: an input listed here answers
            "Data" {"Num", "Actions"} with, when "other_actions" is set
            (the default), an alarm-output action {"ActID": 2, ...} first,
            then, when "video_ids" is not empty, {"ActID": 3, "ActParam":
            {"IDs": video_ids}}; "status" (non-zero) answers that device
            status code instead. Inputs not listed answer what the alarm
            family stores for the path.

A PUT of the path stays the alarm family's. Whether the path was asked at
all is read from /__sim/log.
"""

import copy

from zeze_sim_routes import Envelope, Route

STATE = {"inputs": {}}

PATH = "/ZEZE/V1.0/IO/InputSwitches/(-?\\d+)/LinkageActions"


def _stored(req):
    """The alarm family's document for the path (its start one when unset)."""
    docs = req.settings.get("family_state", {}).get("alarm", {}).get("docs", {})
    if req.path in docs:
        return copy.deepcopy(docs[req.path])
    return {"Num": 0, "Actions": []}


def linkage_get(req):
    input_id = req.group(1)
    spec = req.state["inputs"].get(input_id)
    if spec is None:
        return _stored(req)
    if spec.get("status"):
        return Envelope(int(spec["status"]))
    actions = []
    if spec.get("other_actions", True):
        actions.append({"ActID": 2, "ActParam": {"IDs": [1]}})
    ids = spec.get("video_ids") or []
    if ids:
        actions.append({"ActID": 3, "ActParam": {"IDs": list(ids)}})
    return {"Num": len(actions), "Actions": actions}


ROUTES = [Route("GET", PATH, linkage_get, counts=("Num",))]
