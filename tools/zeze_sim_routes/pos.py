"""The point-of-sale record search of the simulated device: a task whose
"Percent" rises by "step" with every progress request (and every result
page) up to 100, pages of its records, and its end.

State keys:
  pos_records  an int n (n records on channels 1..4) or a list of
               {"ChannelID", "Begin"}
  tasks        {"<task id>": {"Percent", "Search"}}
  next_task    the ID the next search gets
  step         how far "Percent" rises per request
"""

from . import Route, Envelope

V0 = "/ZEZE/V1.0"
NO_TASK = 60003

STATE = {
    "pos_records": 25,
    "tasks": {},
    "next_task": 7,
    "step": 40,
}


def _records(req):
    recs = req.state["pos_records"]
    if isinstance(recs, int):
        return [{"ChannelID": i % 4 + 1, "Begin": 1700000000 + i} for i in range(recs)]
    return recs


def _advance(req, task):
    task["Percent"] = min(100, task["Percent"] + req.state["step"])


def start(req):
    tid = req.state["next_task"]
    req.state["next_task"] = tid + 1
    req.state["tasks"][str(tid)] = {"Percent": 0, "Search": req.json()}
    return {"TaskID": tid}


def progress(req):
    task = req.state["tasks"].get(req.query.get("TaskID", ""))
    if task is None:
        return Envelope(NO_TASK)
    _advance(req, task)
    return {"Percent": task["Percent"]}


def result(req):
    doc = req.json()
    task = req.state["tasks"].get(str(doc.get("TaskID")))
    if task is None:
        return Envelope(NO_TASK)
    _advance(req, task)
    recs = _records(req)
    limit = int(doc.get("Limit") or 0)
    page = int(doc.get("Page") or 0)
    items = recs[page * limit:(page + 1) * limit]
    return {"Percent": task["Percent"], "Total": len(recs), "Num": len(items),
            "RecordInfoList": items}


def stop(req):
    if req.raw:
        return Envelope(40002)
    if req.state["tasks"].pop(req.query.get("TaskID", ""), None) is None:
        return Envelope(NO_TASK)
    return {}


ROUTES = [
    Route("POST", V0 + "/POS/Record/Search", start,
          required=("Num", "BeginTime", "EndTime", "Keywords")),
    Route("GET", V0 + "/POS/Record/SearchProgress", progress),
    Route("POST", V0 + "/POS/Record/SearchResult", result, required=("TaskID", "Limit", "Page"),
          counts=("Num",)),
    Route("DELETE", V0 + "/POS/Record/Search", stop),
]
