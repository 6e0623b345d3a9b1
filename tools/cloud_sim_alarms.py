"""The cloud alarm stores of the device service (cloud_sim_services.py): one
list of events per serial number, answered on
GET ZEZE/V1.0/device/<sn>/AlarmInfo.

Commands on standard input (cloud_sim.py hands them over), each answered
"OK" (or "ERR"):
  alarms <sn> <json array>    the serial's store becomes these events, in
                              the reply's form ("AlarmID", "AlarmType",
                              "AlarmSubtype", "AlarmTime", "ChannelID",
                              "ChannelName", "SmartAlarm", "MediaList", ...);
                              an event's "PushType" (the push type code "0"
                              to "4" that "AT" chooses by) is never sent
  alarms-add <sn> <json object>  one event more
  alarms-fail <sn> <result>   the serial's requests answer that result (0
                              ends it)
  alarms-clear                every store and failure dropped

A query answers the serial's events with BT <= AlarmTime <= ET whose push
type is listed in "AT" and whose channel is listed in "CID" (each "-1" for
all, else codes joined by ";"), in store order, at most "MN" of them. A
serial without a store is not answered here (the service's fixed reply).
"""
import json
import re
import threading
import urllib.parse

LOCK = threading.Lock()
STORES = {}  # sn -> list of events
FAILS = {}  # sn -> result
PATH = re.compile(r"^ZEZE/V1\.0/device/([^/?]+)/AlarmInfo$")


def command(cmd, rest):
    """True when the line was one of this module's commands and was taken."""
    if cmd == "alarms-clear" and not rest:
        with LOCK:
            STORES.clear()
            FAILS.clear()
        return True
    if cmd not in ("alarms", "alarms-add", "alarms-fail"):
        return False
    sn, _, text = rest.partition(" ")
    if not sn or not text:
        return False
    try:
        value = json.loads(text)
    except ValueError:
        return False
    with LOCK:
        if cmd == "alarms" and isinstance(value, list) and all(isinstance(e, dict)
                                                               for e in value):
            STORES[sn] = list(value)
        elif cmd == "alarms-add" and isinstance(value, dict):
            STORES.setdefault(sn, []).append(value)
        elif cmd == "alarms-fail" and isinstance(value, int):
            if value:
                FAILS[sn] = value
            else:
                FAILS.pop(sn, None)
        else:
            return False
    return True


def chosen(text, value):
    """Whether a "-1" or ";"-joined list `text` takes `value`."""
    codes = [c for c in (text or "-1").split(";") if c != ""]
    return "-1" in codes or str(value) in codes


def number(query, key, default):
    try:
        return int(query.get(key, [default])[0])
    except ValueError:
        return default


def reply(path, envelope):
    """The envelope for an alarm query of a stored serial, else None."""
    bare, _, qs = path.partition("?")
    m = PATH.match(bare)
    if not m:
        return None
    sn = urllib.parse.unquote(m.group(1))
    query = urllib.parse.parse_qs(qs, keep_blank_values=True)
    with LOCK:
        if sn in FAILS:
            return envelope(FAILS[sn], "alarm store refused")
        if sn not in STORES:
            return None
        events = list(STORES[sn])
    begin, end = number(query, "BT", 0), number(query, "ET", 2 ** 31 - 1)
    types, channels = query.get("AT", ["-1"])[0], query.get("CID", ["-1"])[0]
    limit = number(query, "MN", 200)
    out = []
    for e in events:
        if not begin <= int(e.get("AlarmTime", 0)) <= end:
            continue
        if not chosen(types, e.get("PushType", "")) or not chosen(channels,
                                                                   e.get("ChannelID", "")):
            continue
        out.append({k: v for k, v in e.items() if k != "PushType"})
        if len(out) >= max(limit, 0):
            break
    return envelope(data=out)
