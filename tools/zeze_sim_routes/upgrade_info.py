"""The firmware version family of the simulated device: whether newer
firmware exists, and what a recorder says of its channel cameras.

State keys (see __init__.py for how tests set them):
  info           "Data" of GET /System/UpgradeInfo ("HasNewVersion" 0 or 1,
                 "NewFirmwareVersion")
  channel_infos  "DeviceInfos" of GET /Channels/System/DeviceInfos: one
                 object per channel ("ID", then "FirmwareVersion" or
                 "szFirmwareVersion", "DevModel" or "szDevModel",
                 "SerialNumber", as recorders of either kind send them);
                 null: the system family's "channel_devices" answer
Every GET of either path is counted in "asked" ({"<path>": n}).
"""

import copy

from . import Route
from . import system

STATE = {
    "info": {"HasNewVersion": 0, "NewFirmwareVersion": ""},
    "channel_infos": None,
    "asked": {},
}

V = "/ZEZE/V1\\.0"


def _count(req):
    req.state["asked"][req.path] = req.state["asked"].get(req.path, 0) + 1


def upgrade_info(req):
    _count(req)
    return req.state["info"]


def channel_infos(req):
    _count(req)
    if req.state["channel_infos"] is not None:
        return {"DeviceInfos": req.state["channel_infos"]}
    # The device's own camera list, as the system family keeps it.
    kept = (req.settings or {}).get("family_state", {}).get("system", {})
    return {"DeviceInfos": copy.deepcopy(kept.get("channel_devices",
                                                  system.STATE["channel_devices"]))}


ROUTES = [
    Route("GET", V + "/System/UpgradeInfo", upgrade_info, flags=("HasNewVersion",)),
    Route("GET", V + "/Channels/System/DeviceInfos", channel_infos),
]
