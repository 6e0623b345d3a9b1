"""A camera's or recorder's firmware upgrade run by a script: the device
upgrades itself when asked (no firmware is sent), reports its stages, goes
away for a reboot and comes back with the new version.

STATE (PUT /__sim/config {"family_state": {"upgrade_run": {...}}}):
  script   None: the system_config family answers the upgrade paths as it
           always did. Otherwise {
             "stages": [[status, percent], ...] answered one per status read
                       after a start, camera replies with "percent" (lower
                       case) as cameras spell it,
             "reboot_seconds": n: after the last stage the listener is
                       closed n seconds (the reply that ends the stages
                       closes its connection as well),
             "new_version": the "FirmwareVersion" of the system family's
                       device information once the device is back,
             "final": the status then answered (8),
             "idle": n: the stages begin with the first start; status
                       reads before it answer n, as a device that is not
                       upgrading does (7: a newer version exists; left
                       out: the stages from the first read on, a run
                       already going when the app comes),
             "channel_forms": ["first", "second"]: the channel status forms
                       served ("first" = Channels/System/UpgradeStatus with
                       list "UpgradeStatus", "second" = .../UpgradeStatuses);
                       a form not served answers StatusCode 60004
           }
  runs     what the device saw: [{"path", "body"}] per start accepted
  polls    status reads since the last start
  back     true once the device came back from its reboot

A start is accepted only with the exact members the app's own request or
the device SDK's sends, in order: {"UpgradeType":1,"FilePath":""} or
{"UpgradeType":1} for the device, with "Channels" (a list of channel
numbers) first for channel cameras; anything else answers 40001.
"""

import copy
import json
import threading
import time

from . import Envelope, Raw, Route
from . import system, system_config

STATE = {"script": None, "runs": [], "polls": 0, "back": False, "channels": []}

NOT_SERVED = 60004
BAD_BODY = 40001


def _family_state(req, name, module):
    """Another family's state with its start values, as its routes see it."""
    states = req.settings.setdefault("family_state", {})
    state = states.setdefault(name, {})
    for key, value in module.STATE.items():
        state.setdefault(key, copy.deepcopy(value))
    return state


def _fallback(req, handler):
    req.state = _family_state(req, "system_config", system_config)
    return handler(req)


def _expected_body(req):
    text = req.raw.decode("utf-8", errors="replace")
    if "/Channels/" in req.path:
        try:
            doc = json.loads(text)
        except ValueError:
            return None
        channels = doc.get("Channels") if isinstance(doc, dict) else None
        if not isinstance(channels, list) or not all(isinstance(c, int) for c in channels):
            return None
        forms = ({"Channels": channels, "UpgradeType": 1, "FilePath": ""},
                 {"Channels": channels, "UpgradeType": 1})
        wanted = [json.dumps(f, separators=(",", ":")) for f in forms]
        return channels if text in wanted else None
    return [] if text in ('{"UpgradeType":1,"FilePath":""}', '{"UpgradeType":1}') else None


def start(req):
    if req.state.get("script") is None:
        return _fallback(req, system_config.start_upgrade)
    channels = _expected_body(req)
    if channels is None:
        return Envelope(BAD_BODY)
    req.state["runs"].append({"path": req.path, "body": req.raw.decode("utf-8")})
    req.state["channels"] = channels
    req.state["polls"] = 0
    req.state["back"] = False
    return {}


def _reboot(req, seconds, new_version):
    """Closes the device's listener for `seconds`, then it is back with the
    new version."""
    info = _family_state(req, "system", system)["device_info"]
    close = getattr(req.device, "close_listener", None)
    state = req.state

    def back():
        with req.device.lock:
            if new_version:
                info["FirmwareVersion"] = new_version
            state["back"] = True

    if close is not None:
        close(seconds, back)
    else:  # no listener to close: back at once after the pause
        threading.Timer(seconds, back).start()


def _stage(req):
    """(status, percent, closes) of the next status read of a scripted run."""
    script = req.state["script"]
    stages = script.get("stages") or []
    if req.state["back"]:
        return int(script.get("final", 8)), 100, False
    if script.get("idle") is not None and not req.state["runs"]:
        return int(script["idle"]), 0, False
    polls = req.state["polls"]
    req.state["polls"] = polls + 1
    if polls < len(stages):
        status, percent = stages[polls]
        last = polls == len(stages) - 1
        if last:
            _reboot(req, float(script.get("reboot_seconds", 0)), script.get("new_version"))
        return int(status), int(percent), last
    return 1212, 0, False


def _closing(data):
    body = json.dumps({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK",
                                    "Data": data}})
    return Raw(200, body, headers=[("Connection", "close")], content_type="application/json")


def status(req):
    if req.state.get("script") is None:
        return _fallback(req, system_config.upgrade_status)
    code, percent, closes = _stage(req)
    data = {"Status": code, "percent": percent}
    return _closing(data) if closes else data


def channel_status(req):
    second = req.path.endswith("UpgradeStatuses")
    if req.state.get("script") is None:
        if not second:
            return Envelope(NOT_SERVED)
        return _fallback(req, system_config.upgrade_status)
    forms = req.state["script"].get("channel_forms") or ["first", "second"]
    if ("second" if second else "first") not in forms:
        return Envelope(NOT_SERVED)
    code, percent, closes = _stage(req)
    items = [{"ID": c, "Status": code, "Percent": percent} for c in req.state["channels"]]
    data = {"UpgradeStatuses" if second else "UpgradeStatus": items}
    return _closing(data) if closes else data


V = "/ZEZE/V1\\.0"

ROUTES = [
    Route("PUT", V + "/(?:Channels/)?System/Upgrade", start, required=("UpgradeType",)),
    Route("GET", V + "/System/UpgradeStatus", status),
    Route("GET", V + "/Channels/System/UpgradeStatus(?:es)?", channel_status),
]


def _self_test():
    class Dev:
        lock = threading.RLock()

        def __init__(self):
            self.closed = []

        def close_listener(self, seconds, then):
            self.closed.append(seconds)
            then()

    class Req:
        def __init__(self, path, raw=b"", state=None, settings=None, device=None):
            self.path, self.raw = path, raw
            self.state, self.settings, self.device = state, settings, device

    settings = {"family_state": {"system": {"device_info": {"FirmwareVersion": "V1"}}}}
    state = copy.deepcopy(STATE)
    state["script"] = {"stages": [[2, 30], [3, 60], [4, 90]], "reboot_seconds": 5,
                       "new_version": "V2", "final": 8}
    dev = Dev()
    mk = lambda path, raw=b"": Req(path, raw, state, settings, dev)  # noqa: E731
    state["script"]["idle"] = 7
    assert status(mk("/ZEZE/V1.0/System/UpgradeStatus")) == {"Status": 7, "percent": 0}
    for refused in (b'{"UpgradeType":3}', b'{"FilePath":"","UpgradeType":1}'):
        assert isinstance(start(mk("/ZEZE/V1.0/System/Upgrade", refused)), Envelope), refused
    assert start(mk("/ZEZE/V1.0/System/Upgrade", b'{"UpgradeType":1}')) == {}
    assert start(mk("/ZEZE/V1.0/System/Upgrade", b'{"UpgradeType":1,"FilePath":""}')) == {}
    seen = [status(mk("/ZEZE/V1.0/System/UpgradeStatus")) for _ in range(4)]
    assert seen[0] == {"Status": 2, "percent": 30}, seen
    assert isinstance(seen[2], Raw) and ("Connection", "close") in seen[2].headers
    assert dev.closed == [5.0]
    assert seen[3] == {"Status": 8, "percent": 100}, seen
    assert settings["family_state"]["system"]["device_info"]["FirmwareVersion"] == "V2"
    body = b'{"Channels":[5],"UpgradeType":1,"FilePath":""}'
    assert start(mk("/ZEZE/V1.0/Channels/System/Upgrade", body)) == {}
    state["script"]["channel_forms"] = ["second"]
    assert isinstance(channel_status(mk("/ZEZE/V1.0/Channels/System/UpgradeStatus")), Envelope)
    got = channel_status(mk("/ZEZE/V1.0/Channels/System/UpgradeStatuses"))
    assert got == {"UpgradeStatuses": [{"ID": 5, "Status": 2, "Percent": 30}]}, got
    print("upgrade_run: ok")


if __name__ == "__main__":
    _self_test()
