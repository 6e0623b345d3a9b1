"""Event subscriptions of the simulated device: the LAN form and the V40 form
share one path. A subscription names where the device posts its
notifications (an address and a port) and how long it lasts; it lapses when
it is not renewed within its "Duration".

  POST   /ZEZE/V1.0/System/Event/Subscription        a new subscription; "Data"
         holds "ID", "CurrentTime", "TerminationTime", "SupportType", "Reference"
  PUT    /ZEZE/V1.0/System/Event/Subscription/<id>   renews it ({"Duration": s})
  DELETE /ZEZE/V1.0/System/Event/Subscription/<id>   ends it

A renewal or cancellation of an ID the device does not hold (never given,
ended or lapsed) answers StatusCode UNKNOWN_SUBSCRIPTION.

State keys:
  next_id        the ID the next subscription gets (the first is above 2^31,
                 so that an ID is read as the unsigned number it is)
  refuse         a StatusCode every subscribe answers with (null: accepted)
  subscriptions  {"<id>": {"address", "port", "type", "duration", "expires",
                 "renewals", "body"}}; lapsed ones are dropped when the next
                 request comes
  local_events   {"EventInfo": [{"SubType", "Channel", "Time"}]}
  alarm_pictures [{"ID", "URL"}] of every SnapshotURL request
  picture_bytes  {"<name>": text} served under .../Alarm/Files/<name>

A camera's own event list and its alarm pictures:
  GET /ZEZE/V1.0/Event/LocalInfo            "Data" is "local_events"
  GET /ZEZE/V1.0/Media/Picture/Alarm/SnapshotURL?ID=&Type=&Time=
         "Data" is {"PictureList": "alarm_pictures"}, each URL a path under
         /ZEZE/V1.0/Media/Picture/Alarm/Files/; a request without ID, Type
         or Time answers StatusCode MISSING_MEMBER
  GET /ZEZE/V1.0/Media/Picture/Alarm/Files/<name>   the picture's bytes
         ("picture_bytes"), image/jpeg; an unknown name is 404. A Digest
         answer made for the SnapshotURL path is taken here too, as cameras
         take it

The setting "event_clock_offset" (PUT /__sim/config, seconds, default 0) is
added to the simulator's clock: a test moves the device's time on to make a
subscription lapse, without touching the subscriptions held.

POST /__sim/push accepts "subscription": <id> in place of "target": the
notification goes to that subscription's address and port (refused when the
device holds no such live subscription).
"""

import copy
import time

from . import MISSING_MEMBER, Envelope, Raw, Route

UNKNOWN_SUBSCRIPTION = 40004
FIRST_ID = 2 ** 31 + 5

STATE = {
    "next_id": FIRST_ID,
    "refuse": None,
    "subscriptions": {},
    "local_events": {"EventInfo": [{"SubType": 352, "Channel": 1, "Time": 1700000123}]},
    "alarm_pictures": [{"ID": 1, "URL": "/ZEZE/V1.0/Media/Picture/Alarm/Files/1.jpg"}],
    "picture_bytes": {"1.jpg": "\xff\xd8sim-picture\xff\xd9"},
}


def _now(settings):
    return int(time.time()) + int((settings or {}).get("event_clock_offset") or 0)


def _drop_lapsed(state, settings):
    now = _now(settings)
    subs = state["subscriptions"]
    for key in [k for k, s in subs.items() if s["expires"] <= now]:
        del subs[key]


def _subscribe(request):
    state = request.state
    _drop_lapsed(state, request.settings)
    if state.get("refuse") is not None:
        return Envelope(int(state["refuse"]))
    doc = request.json()
    sub_id = int(state["next_id"])
    state["next_id"] = sub_id + 1
    duration = int(doc["Duration"])
    now = _now(request.settings)
    state["subscriptions"][str(sub_id)] = {
        "address": doc["IPAddress"], "port": int(doc["Port"]), "type": doc["Type"],
        "duration": duration, "expires": now + duration, "renewals": 0,
        "body": request.raw.decode("utf-8", errors="replace"),
    }
    return {"ID": sub_id, "CurrentTime": now, "TerminationTime": now + duration,
            "SupportType": doc["Type"], "Reference": "sub-%d" % sub_id}


def _renew(request):
    state = request.state
    _drop_lapsed(state, request.settings)
    sub = state["subscriptions"].get(request.group(1))
    if sub is None:
        return Envelope(UNKNOWN_SUBSCRIPTION)
    doc = request.json()
    sub["duration"] = int(doc["Duration"])
    sub["expires"] = _now(request.settings) + sub["duration"]
    sub["renewals"] += 1
    return {"TerminationTime": sub["expires"]}


def _cancel(request):
    state = request.state
    _drop_lapsed(state, request.settings)
    if state["subscriptions"].pop(request.group(1), None) is None:
        return Envelope(UNKNOWN_SUBSCRIPTION)
    return {}


def subscriber_target(device, sub_id):
    """"host:port" of a live subscription of `device`, or None."""
    with device.lock:
        state = device.settings.get("family_state", {}).get("event")
        if not state:
            return None
        _drop_lapsed(state, device.settings)
        sub = state["subscriptions"].get(str(sub_id))
        return None if sub is None else "%s:%d" % (sub["address"], sub["port"])


PATH = "/ZEZE/V1.0/System/Event/Subscription"

PICTURES = "/ZEZE/V1.0/Media/Picture/Alarm"


def _snapshot_urls(req):
    if any(not req.query.get(k) for k in ("ID", "Type", "Time")):
        return Envelope(MISSING_MEMBER)
    return {"PictureList": copy.deepcopy(req.state["alarm_pictures"])}


def _picture(req):
    data = req.state["picture_bytes"].get(req.group(1))
    if data is None:
        return Raw(404, "no such picture\n")
    return Raw(200, data.encode("latin-1"), content_type="image/jpeg")


ROUTES = [
    Route("GET", "/ZEZE/V1.0/Event/LocalInfo", lambda req: copy.deepcopy(req.state["local_events"])),
    Route("GET", PICTURES + "/SnapshotURL", _snapshot_urls),
    Route("GET", PICTURES + "/Files/([^/]+)", _picture),
    Route("POST", PATH, _subscribe,
          required=("AddressType", "IPAddress", "Port", "Duration", "Type")),
    Route("PUT", PATH + r"/(\d+)", _renew, required=("Duration",)),
    Route("DELETE", PATH + r"/(\d+)", _cancel),
]
