"""The alarm push switches and alarm settings of cloud_sim's device service.

"AlarmSet" keeps each phone's switch per device: the last "af" per (mi, sn),
and prints the request as "ALARMSET <json>" with "mi", "sn" and "af".
"AlarmSetDetail" stores a device's setting ("at", "ac", "tz", "tb", "wk"),
which "v4/a" answers (every stored setting; "v4/a/<name>" the one whose
"n", the cloud's name key "jq-<sn>" as "Register" gives it, is <name>).
Both commands may be scripted ("script AlarmSet once 12").
"""
import json
import threading


class Store:
    lock = threading.Lock()
    switches = {}  # (mi, sn) -> "true" / "false"
    settings = {}  # sn -> setting record


def _envelope(result=0, description="", data=None):
    out = {"result": result, "description": description}
    if data is not None:
        out["data"] = data
    return out


def _text(body, key):
    value = body.get(key, "")
    return value if isinstance(value, str) else json.dumps(value)


def alarm_set(body, say):
    mi, sn, af = _text(body, "mi"), _text(body, "sn"), _text(body, "af")
    if not sn or af not in ("true", "false"):
        return _envelope(1, "sn and af (true or false) wanted")
    with Store.lock:
        Store.switches[(mi, sn)] = af
    say("ALARMSET " + json.dumps({"mi": mi, "sn": sn, "af": af}, sort_keys=True))
    return _envelope()


def alarm_set_detail(body):
    sn = _text(body, "sn")
    if not sn:
        return _envelope(1, "sn wanted")
    record = {"sn": sn, "n": "jq-" + sn}
    for key in ("at", "ac", "tz", "tb", "wk"):
        record[key] = _text(body, key) or "all"
    with Store.lock:
        Store.settings[sn] = record
    return _envelope()


def settings_reply(path):
    """The reply to GET v4/a or v4/a/<name>."""
    bare = path.split("?")[0].rstrip("/")
    name = bare[len("v4/a/"):] if bare.startswith("v4/a/") else None
    with Store.lock:
        records = [dict(r) for r in Store.settings.values()]
    if name is not None:
        records = [r for r in records if r["n"] == name]
    return _envelope(data=records)


def switch_of(mi, sn):
    with Store.lock:
        return Store.switches.get((mi, sn))
