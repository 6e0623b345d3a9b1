"""The windows, scenes, week plan and capability of the simulated decoder's
video wall.

Model (state keys):
  last_change    the change counter: every request that changes the model
                 adds one and answers it as "LastChange"
  next_id        the next window or scene ID handed out
  windows        {"<wall>": [{"ID", "Name", "SplitScreenMod", "Layer",
                 "Transparency", "Area", ...}]}: the windows of a wall (the
                 wall as its path segment names it); a change keeps the
                 members it lacks
  canned         null, or the "Data" every GET of this module answers (a
                 reply shaped as a test needs it)
"""

import re
import urllib.parse

from . import Route, Envelope

V0 = "/ZEZE/V1.0/System/Displayer"
NOT_FOUND = 40004
WALL = r"/TVWalls/([^/]+)"

STATE = {
    "last_change": 500,
    "next_id": 1,
    "windows": {},
    "canned": None,
}

CREATE_MEMBERS = ("ID", "Name", "SplitScreenMod", "Layer", "Transparency", "Area")


def changed(req):
    req.state["last_change"] += 1
    return req.state["last_change"]


def new_id(req):
    n = req.state["next_id"]
    req.state["next_id"] = n + 1
    return n


def _windows(req):
    return req.state["windows"].setdefault(urllib.parse.unquote(req.group(1)), [])


def _window(req):
    for w in _windows(req):
        if str(w["ID"]) == req.group(2):
            return w
    return None


def missing():
    return Envelope(NOT_FOUND, {})


# ---- windows ----

def create_window(req):
    doc = req.json() or {}
    w = dict(doc)
    w["ID"] = new_id(req)
    _windows(req).append(w)
    return {"ID": w["ID"], "LastChange": changed(req)}


def get_window(req):
    w = _window(req)
    return missing() if w is None else w


def modify_window(req):
    w = _window(req)
    if w is None:
        return missing()
    w.update({k: v for k, v in (req.json() or {}).items() if k != "ID"})
    return {"LastChange": changed(req)}


def delete_window(req):
    w = _window(req)
    if w is None:
        return missing()
    _windows(req).remove(w)
    return {"LastChange": changed(req)}


def delete_windows(req):
    wins = _windows(req)
    results = []
    for wid in (req.json() or {}).get("IDs") or []:
        found = [w for w in wins if w["ID"] == wid]
        for w in found:
            wins.remove(w)
        results.append({"ID": wid, "ResultCode": 0 if found else NOT_FOUND})
    return {"Result": results, "LastChange": changed(req)}


def batch_delete(req):
    wins = _windows(req)
    for item in (req.json() or {}).get("BatchDeleteWindows") or []:
        for w in [w for w in wins if w["ID"] == item.get("WindowID")]:
            wins.remove(w)
    return {"LastChange": changed(req)}


def list_windows(req):
    items = list(_windows(req))
    return {"Num": len(items), "SceneWindows": items}


ROUTES = [
    Route("POST", re.escape(V0) + WALL + r"/Scenes/Windows", create_window,
          required=CREATE_MEMBERS),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows", list_windows, counts=("Num",)),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/Windows", delete_windows,
          required=("Nums", "IDs")),
    Route("GET", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)", get_window,
          counts=("PaneInfoNum",)),
    Route("PUT", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)", modify_window,
          required=("ID",)),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/Windows/(\d+)", delete_window),
    Route("DELETE", re.escape(V0) + WALL + r"/Scenes/BatchWindows", batch_delete,
          required=("Num", "BatchDeleteWindows")),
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
