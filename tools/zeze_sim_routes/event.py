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

The setting "event_clock_offset" (PUT /__sim/config, seconds, default 0) is
added to the simulator's clock: a test moves the device's time on to make a
subscription lapse, without touching the subscriptions held.

POST /__sim/push accepts "subscription": <id> in place of "target": the
notification goes to that subscription's address and port (refused when the
device holds no such live subscription).
"""

import time

from . import Envelope, Route

UNKNOWN_SUBSCRIPTION = 40004
FIRST_ID = 2 ** 31 + 5

STATE = {
    "next_id": FIRST_ID,
    "refuse": None,
    "subscriptions": {},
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

ROUTES = [
    Route("POST", PATH, _subscribe,
          required=("AddressType", "IPAddress", "Port", "Duration", "Type")),
    Route("PUT", PATH + r"/(\d+)", _renew, required=("Duration",)),
    Route("DELETE", PATH + r"/(\d+)", _cancel),
]
