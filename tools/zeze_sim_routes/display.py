"""The video-wall family of the simulated decoder: its model and the routes
of sequence resources, pane play and bindings.

Model (state keys):
  walls          [{"ID", "TVWallCode", "Name", ...}]: a wall is found by its
                 ID or its code in a path (the code percent-decoded)
  last_change    the change counter: every request that changes the model
                 adds one and answers it as "LastChange"
  scenes         [{"ID", "TVWallID", ...}]
  windows        [{"ID", "TVWallID", ...}] of the walls' current scenes
  panes          {"<wall>/<window>/<pane>": {...}}
  leds           [{"ID", "TVWallID", "Enable", "Type", "Area", "Background",
                 "FontInfo", "Content"}]: a change keeps the parts it lacks
  live_binds     {"<wall>/<window>/<pane>": source}: the bound source with
                 its login as the device understood it ("LoginName" and
                 "PIN" decrypted or unscrambled; "<refused>" when a PIN does
                 not decrypt)
  seq_binds      {"<wall>/<window>": {"WindowID", "VideoInSourceList"}},
                 logins likewise
  seq_res        [{"ID", "OrderNO", "Name", "Desc", "Enabled",
                 "IntervalTime", "ManageType", "VideoInList"}], logins
                 likewise (a read hands none out)
  tasks          {"<task no>": {"Kind": "live" | "playback", "Pane": key,
                 "Source": ...}}: a start hands out the next "TaskNo", a
                 stop with that number ends it
  next_id, next_task
  stream_infos   null: the reply of .../StreamInfos is built from the tasks;
                 else this "Data" as it stands
  seq_status     {"<wall>/<window>": operation}: what .../SequenceCtrl last set,
                 read back by .../Sequence as each window's "Status"
  commands       {"split_screen" | "name_display": body}: the last such PUT
  audio          {"<wall>/<window>/<pane>": {"WindowID", "PaneID",
                 "AudioOutputInfo": {"ID", "Volum", "IsMute"}}}
  canned         null, or the "Data" every GET of this family answers (a reply
                 shaped as a test needs it)
  control_data   true: .../ControlPlayback answers with "Data"; false: an
                 envelope without "Data" (some decoders do); "junk": a bare
                 text that is no envelope

A login arrives in one of the SDK's forms: "PIN" encrypted with the device
key (beside "RSAPublicKey"), or both texts in the SDK's scrambled Base64.
"""

import base64
import copy
import re
import urllib.parse

from cryptography.hazmat.primitives.asymmetric import padding

from . import Route, Envelope, Raw

V0 = "/ZEZE/V1.0/System/Displayer"
NOT_FOUND = 40004
WALL = r"/TVWalls/([^/]+)"
PANE = WALL + r"/Scenes/Windows/(\d+)/Panes/(\d+)"

STATE = {
    "walls": [
        {"ID": 1, "TVWallCode": "hall-1", "Name": "hall"},
        {"ID": 2, "TVWallCode": "east wall/2", "Name": "east"},
    ],
    "last_change": 100,
    "scenes": [],
    "windows": [],
    "panes": {},
    "leds": [],
    "live_binds": {},
    "seq_binds": {},
    "seq_res": [],
    "tasks": {},
    "next_id": 1,
    "next_task": 17,
    "stream_infos": None,
    "control_data": True,
    "seq_status": {},
    "commands": {},
    "canned": None,
    "audio": {},
}

# Position shifts of the SDK's credential scramble (the same on both sides).
SCRAMBLE_SHIFT = [(1, 0x17), (-1, 0x2B), (1, 0x05), (-1, 0x3D), (1, 0x11),
                  (-1, 0x47), (1, 0x0B), (-1, 0x29), (1, 0x33)]


def unscramble(coded):
    """The plain text of the SDK's scrambled Base64, or None."""
    try:
        buf = bytearray(base64.b64decode(coded, validate=True))
    except (ValueError, TypeError):
        return None
    for j in range(len(buf)):
        sign, const = SCRAMBLE_SHIFT[j % 9]
        buf[j] = (buf[j] - sign * j - const) & 0xFF
    for i in range(0, len(buf) - 1, 2):
        buf[i], buf[i + 1] = buf[i + 1], buf[i]
    try:
        return bytes(buf).split(b"\0")[0].decode("utf-8")
    except UnicodeDecodeError:
        return None


def _rsa_plain(req, coded):
    try:
        block = base64.b64decode(coded, validate=True)
        return req.device.key.decrypt(block, padding.PKCS1v15()).decode("utf-8")
    except (ValueError, TypeError, UnicodeDecodeError):
        return None


def understood(req, source):
    """A copy of `source` with its login as the device reads it: a PIN that
    decrypts with the device key (the name then plain), else both texts
    unscrambled; "<refused>" for a text that is neither."""
    out = {k: v for k, v in source.items() if k not in ("RSAPublicKey", "LoginName", "PIN")}
    if "PIN" not in source and "LoginName" not in source:
        return out
    pin, name = source.get("PIN", ""), source.get("LoginName", "")
    plain = _rsa_plain(req, pin) if isinstance(pin, str) and pin else None
    if plain is not None:
        out.update({"LoginName": name, "PIN": plain, "Form": "rsa"})
        return out
    name_plain = unscramble(name) if isinstance(name, str) and name else None
    pin_plain = unscramble(pin) if isinstance(pin, str) and pin else None
    out.update({"LoginName": "<refused>" if name_plain is None else name_plain,
                "PIN": "<refused>" if pin_plain is None else pin_plain,
                "Form": "scrambled"})
    return out


def changed(req):
    req.state["last_change"] += 1
    return req.state["last_change"]


def new_id(req):
    n = req.state["next_id"]
    req.state["next_id"] = n + 1
    return n


def wall(req, segment):
    """The wall a path segment names (its ID or its percent-encoded code),
    or None."""
    text = urllib.parse.unquote(segment)
    for w in req.state["walls"]:
        if str(w.get("ID")) == text or w.get("TVWallCode") == text:
            return w
    return None


def missing():
    return Envelope(NOT_FOUND, {})


# ---- sequence resources ----

def _seq_body(req, doc):
    sources = []
    for i, src in enumerate(doc.get("VideoInList") or []):
        sources.append(understood(req, src))
    return {"Name": doc.get("Name", ""), "Desc": doc.get("Desc", ""),
            "Enabled": doc.get("Enabled", 0), "IntervalTime": doc.get("IntervalTime", 0),
            "ManageType": doc.get("ManageType", 0), "VideoInList": sources}


def add_seq_res(req):
    doc = req.json() or {}
    res = _seq_body(req, doc)
    res["ID"] = new_id(req)
    res["OrderNO"] = len(req.state["seq_res"]) + 1
    req.state["seq_res"].append(res)
    return {"ID": res["ID"], "LastChange": changed(req)}


def _find_res(req, rid):
    for r in req.state["seq_res"]:
        if r["ID"] == int(rid):
            return r
    return None


def modify_seq_res(req):
    res = _find_res(req, req.group(1))
    if res is None:
        return missing()
    res.update(_seq_body(req, req.json() or {}))
    return {"LastChange": changed(req)}


def delete_seq_res(req):
    res = _find_res(req, req.group(1))
    if res is None:
        return missing()
    req.state["seq_res"].remove(res)
    return {"LastChange": changed(req)}


def list_seq_res(req):
    items = [{"ID": r["ID"], "OrderNO": r["OrderNO"], "Name": r["Name"], "Desc": r["Desc"],
              "Enabled": r["Enabled"]} for r in req.state["seq_res"]]
    return {"Num": len(items), "SequenceResList": items}


def get_seq_res(req):
    res = _find_res(req, req.group(1))
    if res is None:
        return missing()
    out = {k: res[k] for k in ("IntervalTime", "ManageType", "Name", "Desc", "Enabled")}
    out["Num"] = len(res["VideoInList"])
    out["VideoInList"] = [{k: v for k, v in s.items()
                           if k not in ("LoginName", "PIN", "Form")}
                          for s in res["VideoInList"]]
    return out


# ---- pane play and bindings ----

def _pane_key(req):
    w = wall(req, req.group(1))
    if w is None:
        return None
    return "%s/%s/%s" % (w["ID"], req.group(2), req.group(3))


def _start(req, kind, source):
    key = _pane_key(req)
    if key is None:
        return missing()
    task = req.state["next_task"]
    req.state["next_task"] = task + 1
    req.state["tasks"][str(task)] = {"Kind": kind, "Pane": key, "Source": source}
    return {"TaskNo": task}


def start_live(req):
    doc = req.json() or {}
    src = doc.get("VideoSource") or {}
    source = understood(req, src)
    return _start(req, "live", source)


def start_playback(req):
    doc = req.json() or {}
    src = doc.get("Channels") or {}
    if not isinstance(src, dict):
        return Envelope(40001, {})
    source = understood(req, src)
    return _start(req, "playback", source)


def _stop(req, kind):
    key = _pane_key(req)
    if key is None:
        return missing()
    doc = req.json() or {}
    task = str(doc.get("TaskNo"))
    t = req.state["tasks"].get(task)
    if t is None or t["Kind"] != kind or t["Pane"] != key:
        return missing()
    del req.state["tasks"][task]
    return {}


def stop_live(req):
    return _stop(req, "live")


def stop_playback(req):
    return _stop(req, "playback")


def stop_live_no_task(req):
    key = _pane_key(req)
    if key is None:
        return missing()
    for task, t in list(req.state["tasks"].items()):
        if t["Pane"] == key and t["Kind"] == "live":
            del req.state["tasks"][task]
    return {}


def control_playback(req):
    doc = req.json() or {}
    ch = doc.get("Channels")
    if not isinstance(ch, dict):
        return Envelope(40001, {})
    t = req.state["tasks"].get(str(ch.get("TaskNo")))
    if t is None or t["Kind"] != "playback":
        return missing()
    t["Control"] = [ch.get("ControlType"), ch.get("ControlParam")]
    if req.state["control_data"] == "junk":
        return Raw(200, "done")
    if not req.state["control_data"]:
        return Raw(200, '{"Response": {"ResponseCode": 0, "StatusCode": 0, '
                        '"StatusString": "OK"}}', content_type="application/json")
    return {}


def stream_infos(req):
    if wall(req, req.group(1)) is None:
        return missing()
    if req.state["stream_infos"] is not None:
        return req.state["stream_infos"]
    items = []
    w = wall(req, req.group(1))
    for task, t in sorted(req.state["tasks"].items(), key=lambda kv: int(kv[0])):
        wid, wnd, pane = t["Pane"].split("/")
        if wid != str(w["ID"]):
            continue
        src = t["Source"]
        items.append({
            "TaskNo": int(task), "Type": 1 if t["Kind"] == "live" else 2,
            "Src": {"VideoInChannelID": src.get("VideoInID", src.get("VideoInChannelID", 0)),
                    "StreamType": src.get("StreamID", 0), "IPAddress": "10.0.0.9",
                    "Port": 554},
            "Dest": {"WindowID": int(wnd), "PaneID": int(pane), "IPAddress": "10.0.0.2",
                     "Port": 9000},
            "TransMode": src.get("TransMode", 0), "IsMulticast": src.get("IsMulticast", 0),
            "Resolution": {"Width": 1920, "Height": 1080}, "Frame": 25, "EncodeFormat": 1,
            "IsInvalidAfterReboot": 1})
    return {"Num": len(items), "StreamInfos": items}


def live_bind(req):
    key = _pane_key(req)
    if key is None:
        return missing()
    doc = req.json() or {}
    src = doc.get("VideoInSource") or {}
    bound = understood(req, src)
    bound["WindowID"] = doc.get("WindowID")
    bound["PaneID"] = doc.get("PaneID")
    req.state["live_binds"][key] = bound
    return {"LastChange": changed(req)}


def seq_bind(req):
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    doc = req.json() or {}
    sources = [understood(req, s)
               for s in doc.get("VideoInSourceList") or []]
    req.state["seq_binds"]["%s/%s" % (w["ID"], req.group(2))] = {
        "WindowID": doc.get("WindowID"), "VideoInSourceList": sources}
    return {"LastChange": changed(req)}


def scramble(text):
    """The SDK's scrambled Base64 of `text`: a decoder hands a bound login
    back in this form."""
    buf = bytearray(text.encode("utf-8")[:259])
    for i in range(0, len(buf) - 1, 2):
        buf[i], buf[i + 1] = buf[i + 1], buf[i]
    for j in range(len(buf)):
        sign, const = SCRAMBLE_SHIFT[j % 9]
        buf[j] = (buf[j] + sign * j + const) & 0xFF
    return base64.b64encode(bytes(buf)).decode("ascii")


def handed_out(source):
    """A bound source as a read answers it: the login scrambled."""
    out = {k: v for k, v in source.items() if k not in ("Form", "WindowID", "PaneID")}
    for key in ("LoginName", "PIN"):
        if key in out:
            out[key] = scramble(out[key])
    return out


def get_live_bind(req):
    key = _pane_key(req)
    if key is None or key not in req.state["live_binds"]:
        return missing()
    b = req.state["live_binds"][key]
    return {"WindowID": b["WindowID"], "PaneID": b["PaneID"], "VideoInSource": handed_out(b)}


def delete_live_bind(req):
    key = _pane_key(req)
    if key is None or key not in req.state["live_binds"]:
        return missing()
    del req.state["live_binds"][key]
    return {"LastChange": changed(req)}


def live_bind_list(req):
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    prefix = "%s/" % w["ID"]
    items = [{"WindowID": b["WindowID"], "PaneID": b["PaneID"], "VideoInSource": handed_out(b)}
             for k, b in sorted(req.state["live_binds"].items()) if k.startswith(prefix)]
    return {"Num": len(items), "LiveBindInfos": items}


def _seq_bind_out(b):
    return {"WindowID": b["WindowID"],
            "VideoInSourceList": [handed_out(s) for s in b["VideoInSourceList"]]}


def get_seq_bind(req):
    w = wall(req, req.group(1))
    key = None if w is None else "%s/%s" % (w["ID"], req.group(2))
    if key not in req.state["seq_binds"]:
        return missing()
    return _seq_bind_out(req.state["seq_binds"][key])


def delete_seq_bind(req):
    w = wall(req, req.group(1))
    key = None if w is None else "%s/%s" % (w["ID"], req.group(2))
    if key not in req.state["seq_binds"]:
        return missing()
    del req.state["seq_binds"][key]
    return {"LastChange": changed(req)}


def seq_bind_list(req):
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    prefix = "%s/" % w["ID"]
    items = [_seq_bind_out(b) for k, b in sorted(req.state["seq_binds"].items())
             if k.startswith(prefix)]
    return {"Num": len(items), "SequenceBindInfos": items}


def seq_ctrl(req):
    doc = req.json() or {}
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    req.state.setdefault("seq_status", {})["%s/%s" % (w["ID"], doc.get("WindowID"))] = \
        doc.get("Operation")
    return {}


def seq_interval(req):
    doc = req.json() or {}
    w = wall(req, req.group(1))
    key = None if w is None else "%s/%s" % (w["ID"], doc.get("WindowID"))
    if key not in req.state["seq_binds"]:
        return missing()
    for s in req.state["seq_binds"][key]["VideoInSourceList"]:
        s["SequenceInterval"] = doc.get("SequenceInterval")
    return {}


def seq_status(req):
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    prefix = "%s/" % w["ID"]
    items = [{"WindowID": int(k.split("/")[1]), "Status": v}
             for k, v in sorted(req.state.get("seq_status", {}).items()) if k.startswith(prefix)]
    return {"Num": len(items), "SequenceList": items}


def remember(key):
    def handler(req):
        if wall(req, req.group(1)) is None:
            return missing()
        req.state.setdefault("commands", {})[key] = req.json()
        return {}
    return handler


ROUTES = [
    Route("POST", re.escape(V0) + r"/SequenceRes", add_seq_res,
          required=("Name", "VideoInList")),
    Route("GET", re.escape(V0) + r"/SequenceRes", list_seq_res, counts=("Num",),
          flags=("Enabled",)),
    Route("PUT", re.escape(V0) + r"/SequenceRes/(\d+)", modify_seq_res,
          required=("Name", "VideoInList")),
    Route("GET", re.escape(V0) + r"/SequenceRes/(\d+)", get_seq_res, counts=("Num",),
          flags=("Enabled",)),
    Route("DELETE", re.escape(V0) + r"/SequenceRes/(\d+)", delete_seq_res),
    Route("PUT", re.escape(V0) + PANE + r"/StartLive", start_live, required=("VideoSource",)),
    Route("PUT", re.escape(V0) + PANE + r"/StartPlayback", start_playback,
          required=("Channels",)),
    Route("PUT", re.escape(V0) + PANE + r"/LiveBind", live_bind,
          required=("WindowID", "PaneID", "VideoInSource")),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)/SequenceBind", seq_bind,
          required=("WindowID", "RSAPublicKey", "VideoInSourceList")),
    Route("PUT", re.escape(V0) + PANE + r"/StopLive", stop_live, required=("TaskNo",)),
    Route("PUT", re.escape(V0) + PANE + r"/StopLiveForInter", stop_live_no_task),
    Route("PUT", re.escape(V0) + PANE + r"/StopPlayback", stop_playback, required=("TaskNo",)),
    Route("PUT", re.escape(V0) + PANE + r"/ControlPlayback", control_playback,
          required=("Channels",)),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows/Panes/StreamInfos", stream_infos,
          counts=("Num",)),
    Route("GET", re.escape(V0) + PANE + r"/LiveBind", get_live_bind),
    Route("DELETE", re.escape(V0) + PANE + r"/LiveBind", delete_live_bind),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows/LiveBind", live_bind_list,
          counts=("Num",)),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)/SequenceBind", get_seq_bind),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)/SequenceBind",
          delete_seq_bind),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows/SequenceBind", seq_bind_list,
          counts=("Num",)),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/Windows/SequenceCtrl", seq_ctrl,
          required=("WindowID", "Operation")),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/Windows/ModifySequenceInterval",
          seq_interval, required=("WindowID", "SequenceInterval")),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows/Sequence", seq_status,
          counts=("Num",)),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)/SplitScreenZoom",
          remember("split_screen"), required=("OperatedMode", "SplitScreenIndex")),
    Route("PUT", re.escape(V0) + WALL + r"/CurrentScene/WindowsNameDisplay",
          remember("name_display"), required=("DisplayType",)),
]


# ---- walls ----

def _wall_fields(doc):
    return {k: doc.get(k) for k in ("TVWallCode", "Name", "RowScreenNum", "ColumnScreenNum",
                                    "Format", "LEDResolution", "SpecialFormats",
                                    "SpecialLEDResolution", "VideoOutInfos") if k in doc}


def create_wall(req):
    doc = req.json() or {}
    w = _wall_fields(doc)
    w["ID"] = 100 + new_id(req)
    w["OrderNo"] = len(req.state["walls"]) + 1
    req.state["walls"].append(w)
    return {"ID": w["ID"], "OrderNo": w["OrderNo"], "LastChange": changed(req)}


def list_walls(req):
    walls = [dict(w, ZoomEnabled=1) for w in req.state["walls"]]
    return {"Num": len(walls), "TVWalls": walls}


def get_wall(req):
    w = wall(req, req.group(1))
    return missing() if w is None else w


def modify_wall(req):
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    w.update(_wall_fields(req.json() or {}))
    return {"LastChange": changed(req)}


def delete_wall(req):
    w = wall(req, req.group(1))
    if w is None or str(w["ID"]) != req.group(1):
        return missing()
    req.state["walls"].remove(w)
    return {"LastChange": changed(req)}


ROUTES += [
    Route("POST", re.escape(V0) + r"/TVWalls", create_wall, required=("ID", "TVWallCode", "Name")),
    Route("GET", re.escape(V0) + r"/TVWalls", list_walls, counts=("Num",)),
    Route("GET", re.escape(V0) + WALL, get_wall),
    Route("PUT", re.escape(V0) + WALL, modify_wall, required=("ID", "TVWallCode", "Name")),
    Route("DELETE", re.escape(V0) + WALL, delete_wall),
]


# ---- virtual LEDs ----

LED_PARTS = ("Enable", "Type", "Area", "Background", "FontInfo", "Content")


def _wall_leds(req):
    w = wall(req, req.group(1))
    return None if w is None else (w, [l for l in req.state["leds"] if l["TVWallID"] == w["ID"]])


def create_led(req):
    found = _wall_leds(req)
    if found is None:
        return missing()
    doc = req.json() or {}
    led = {k: doc[k] for k in LED_PARTS if k in doc}
    led["ID"] = new_id(req)
    led["TVWallID"] = found[0]["ID"]
    req.state["leds"].append(led)
    return {"ID": led["ID"], "LastChange": changed(req)}


def _out(led):
    return {k: v for k, v in led.items() if k != "TVWallID"}


def list_leds(req):
    found = _wall_leds(req)
    if found is None:
        return missing()
    items = [_out(l) for l in found[1]]
    return {"Num": len(items), "VirtualLEDInfoList": items}


def _one_led(req):
    found = _wall_leds(req)
    if found is None:
        return None
    for led in found[1]:
        if str(led["ID"]) == req.group(2):
            return led
    return None


def get_led(req):
    led = _one_led(req)
    return missing() if led is None else _out(led)


def set_led(req):
    led = _one_led(req)
    if led is None:
        return missing()
    doc = req.json() or {}
    led.update({k: doc[k] for k in LED_PARTS if k in doc})
    return {"LastChange": changed(req)}


def delete_led(req):
    led = _one_led(req)
    if led is None:
        return missing()
    req.state["leds"].remove(led)
    return {"LastChange": changed(req)}


def delete_leds(req):
    found = _wall_leds(req)
    if found is None:
        return missing()
    for led in found[1]:
        req.state["leds"].remove(led)
    return {"LastChange": changed(req)}


ROUTES += [
    Route("POST", re.escape(V0) + WALL + r"/Scenes/VirtualLEDs", create_led,
          required=("ID",) + LED_PARTS),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/VirtualLEDs", list_leds, counts=("Num",)),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/VirtualLEDs", delete_leds),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/VirtualLEDs/(\d+)", get_led),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/VirtualLEDs/(\d+)", set_led, required=("ID",)),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/VirtualLEDs/(\d+)", delete_led),
]


# ---- pane audio outputs ----

def _audio_key(req):
    key = _pane_key(req)
    return key


def get_audio(req):
    key = _audio_key(req)
    if key is None or key not in req.state["audio"]:
        return missing()
    return req.state["audio"][key]["AudioOutputInfo"]


def set_audio(req):
    key = _audio_key(req)
    if key is None:
        return missing()
    _, wnd, pane = key.split("/")
    req.state["audio"][key] = {"WindowID": int(wnd), "PaneID": int(pane),
                               "AudioOutputInfo": req.json() or {}}
    return {"LastChange": changed(req)}


def delete_audio(req):
    key = _audio_key(req)
    if key is None or key not in req.state["audio"]:
        return missing()
    del req.state["audio"][key]
    return {"LastChange": changed(req)}


def audio_list(req):
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    prefix = "%s/" % w["ID"]
    items = [v for k, v in sorted(req.state["audio"].items()) if k.startswith(prefix)]
    return {"Num": len(items), "WindowAudioOutputList": items}


def set_audio_list(req):
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    for item in (req.json() or {}).get("WindowAudioOutputList") or []:
        key = "%s/%s/%s" % (w["ID"], item.get("WindowID"), item.get("PaneID"))
        req.state["audio"][key] = item
    return {"LastChange": changed(req)}


def delete_audio_list(req):
    w = wall(req, req.group(1))
    if w is None:
        return missing()
    for item in (req.json() or {}).get("WindowAudioOutputList") or []:
        key = "%s/%s/%s" % (w["ID"], item.get("WindowID"), item.get("PaneID"))
        req.state["audio"].pop(key, None)
    return {"LastChange": changed(req)}


ROUTES += [
    Route("GET", re.escape(V0) + PANE + r"/AudioOutput", get_audio),
    Route("PUT", re.escape(V0) + PANE + r"/AudioOutput", set_audio,
          required=("ID", "Volum", "IsMute")),
    Route("DELETE", re.escape(V0) + PANE + r"/AudioOutput", delete_audio,
          required=("ID", "Volum", "IsMute")),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/AudioOutputs", audio_list, counts=("Num",)),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/AudioOutputs", delete_audio_list,
          required=("Num", "WindowAudioOutputList")),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/AudioOutputs", set_audio_list,
          required=("Num", "WindowAudioOutputList")),
]


def _canned_first(handler):
    def serve(req):
        if req.state.get("canned") is not None:
            return req.state["canned"]
        return handler(req)
    return serve


for _route in ROUTES:
    if _route.method == "GET":
        _route.handler = _canned_first(_route.handler)
