"""The asynchronous searches of a simulated smart device: passenger-flow
counts over several channels, the counts of one channel over a period, and
the picture searches of its cross-line and intrusion detections.

State keys:
  searches        {"<id>": {"kind", "body", "percent", "stopped"}}; a start
                  PUT answers the next ID (next_search, above 2^31), each
                  progress GET adds 50 to "Percent" up to 100
  flow_results    "PassengerFlowInfos" of a flow search's result list
  flow_counts     "Data" of a channel's counts (EnterCount, ExitCount)
  pictures        {"crossline": [...], "intrusion": [...]}: the results of a
                  picture search, each {"ID", "Time", "Name", "Raw"} with
                  "Raw" the picture's bytes as Base64 (its "PicData"), paged
                  by "Limit" and "Offset"; "Size" is the text's length
  canned          {"<METHOD> <path>": "Data"}: answers that request as given
"""

import copy

from . import Envelope, Route

C = "/ZEZE/V1.0/Channels"
FLOW = C + "/Smart/PassengerFlowStatistics"
KINDS = {"CrossLineDetection": ("crossline", "CrossLineDetectionInfoList"),
         "IntrusionDetection": ("intrusion", "IntrusionDetectionInfoList")}
NO_SUCH_SEARCH = 40031

STATE = {
    "searches": {},
    "next_search": 2 ** 31 + 9,
    "flow_results": [
        {"ID": 1, "SearchStatus": 1, "TimeSection": 3600,
         "EnterCountList": [1, 2, 3], "ExitCountList": [4, 5]},
        {"ID": 2, "SearchStatus": 0, "TimeSection": 3600,
         "EnterCountList": [7], "ExitCountList": []}],
    "flow_counts": {"EnterCount": [3, 4], "ExitCount": [1]},
    "pictures": {"crossline": [{"ID": 5, "Time": 1700000000, "Name": "line.jpg",
                                "Raw": "/9j/4AAQ"}],
                 "intrusion": []},
    "canned": {},
}


def _canned(fn):
    def answer(req):
        key = req.method + " " + req.path
        if key in req.state["canned"]:
            return copy.deepcopy(req.state["canned"][key])
        return fn(req)
    return answer


def _start(kind):
    def answer(req):
        sid = req.state["next_search"]
        req.state["next_search"] += 1
        req.state["searches"][str(sid)] = {"kind": kind, "body": req.json(), "percent": 0,
                                           "stopped": False}
        return {"SearchID": sid}
    return answer


def _search(req):
    return req.state["searches"].get(req.query.get("SearchID", ""))


def _progress(req):
    s = _search(req)
    if s is None:
        return Envelope(NO_SUCH_SEARCH, {})
    s["percent"] = min(100, s["percent"] + 50)
    return {"Percent": s["percent"]}


def _stop(req):
    s = req.state["searches"].get(str((req.json() or {}).get("SearchID")))
    if s is None:
        return Envelope(NO_SUCH_SEARCH, {})
    s["stopped"] = True
    return {}


def _flow_list(req):
    if "SearchID" not in req.query:
        return req.state["flow_counts"]
    if _search(req) is None:
        return Envelope(NO_SUCH_SEARCH, {})
    results = req.state["flow_results"]
    return {"Num": len(results), "PassengerFlowInfos": results}


def _pictures(req):
    kind, key = KINDS[req.group(1)]
    if _search(req) is None:
        return Envelope(NO_SUCH_SEARCH, {})
    items = req.state["pictures"][kind]
    offset, limit = int(req.query.get("Offset", 0)), int(req.query.get("Limit", 0))
    page = [{"ID": p["ID"], "Time": p["Time"], "Name": p["Name"], "Size": len(p["Raw"]),
             "PicData": p["Raw"]} for p in items[offset:offset + limit]]
    return {"Total": len(items), "Num": len(page), key: page}


KIND = "(CrossLineDetection|IntrusionDetection)"

ROUTES = [Route(m, p, _canned(h), counts=("Num",), flags=("SearchStatus",)) for m, p, h in [
    ("PUT", FLOW + "/CustomTimeStart", _start("flow")),
    ("GET", FLOW + "/Progress", _progress),
    ("PUT", FLOW + "/Stop", _stop),
    ("GET", FLOW, _flow_list),
    ("GET", C + r"/\d+/Smart/PassengerFlowStatistics", _flow_list),
    ("PUT", C + "/Smart/" + KIND + "/Start", lambda req: _start(req.group(1))(req)),
    ("GET", C + "/Smart/" + KIND + "/Progress", _progress),
    ("PUT", C + "/Smart/" + KIND + "/Stop", _stop),
    ("GET", C + "/Smart/" + KIND, _pictures),
]]
