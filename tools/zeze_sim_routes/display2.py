"""A video-wall decoder's own settings on the simulated device: LED inputs,
picture, board and screen, point and seam calibration with their files, the
screen parameter file, sequences bound to scenes, a wall's screen control and
power switching, a pane's decode state, a driving device's display
capability, serial ports, channel order numbers and monitors.

State keys:
  settings      {"<path>": object}: what a GET of that path answers; a PUT of
                a JSON object merges its members in (the LED wall's POST and
                PUT replace it, its DELETE removes it) (a test may preset any
                reply here, e.g. {"Type ": 3} for the board type)
  last_change   the wall configuration's change counter, raised by every
                change and answered as "LastChange"
  bindings      {"<wall>/<id>": body} sequences bound to scenes, as sent
  intervals     {"<wall>/<id>": n} the interval of a binding's play
  plays         {"<wall>/<id>": n} the last play command of a binding
  commits       ["<path>", ...] bare PUTs (reset, commit) in order
  files         {"<path>?<query>": Base64} files uploaded (form part "file")
                and served by a GET of the same address
  hashes        {"<path>?<query>": SHA-256 hex} of every upload
  file_answer   "ok", "404" (an HTML 404), "nodata" (an envelope without
                "Data"), "page" (an upload answered by a bare HTML 200),
                "oversize" (a 200 one byte over 32 MiB)
  order_numbers [{"ReqSeq", "ChannelID", "StreamType", "OrderNO"}, ...]
  monitors      [{"MonitorID", "VideoOutID", "Format"}, ...]
  alarm_tasks   {"<wall>": [task as sent, with its "TaskID"]}
  plans         {"<wall>": [scene sequence plan as sent, with "ID" and "OrderNo"]}
  plan_ops      {"<wall>/<plan>": the last operation sent}
  next_id       the next ID handed out
"""

import base64
import hashlib
import json
import re

from . import Route, Envelope, Raw

DISPLAYER = "/ZEZE/V1.0/System/Displayer"
NOT_FOUND = 40004
FILE_CAP = 32 * 1024 * 1024

STATE = {
    "settings": {},
    "last_change": 500,
    "bindings": {},
    "intervals": {},
    "plays": {},
    "commits": [],
    "files": {},
    "hashes": {},
    "file_answer": "ok",
    "order_numbers": [],
    "monitors": [],
    "alarm_tasks": {},
    "plans": {},
    "plan_ops": {},
    "next_id": 30,
}


def _changed(req):
    req.state["last_change"] += 1
    return req.state["last_change"]


def _new_id(req):
    nid = req.state["next_id"]
    req.state["next_id"] = nid + 1
    return nid


def get_setting(req):
    return json.loads(json.dumps(req.state["settings"].get(req.path, {})))


def put_setting(req):
    doc = req.json()
    if not isinstance(doc, dict):
        return Envelope(40001)
    req.state["settings"].setdefault(req.path, {}).update(doc)
    return {"LastChange": _changed(req), "ID": 1}


def bare_put(req):
    if req.raw:
        return Envelope(40001)
    req.state["commits"].append(req.path)
    return {}


def _address(req):
    return req.path + ("?" + req.raw_query if req.raw_query else "")


def _form_part(req, name):
    match = re.search(rb"--([^\r\n]+)\r\n", req.raw)
    if not match:
        return None
    for part in req.raw.split(b"--" + match.group(1)):
        head, _, body = part.partition(b"\r\n\r\n")
        if ('name="%s"' % name).encode() in head:
            return body[:-2] if body.endswith(b"\r\n") else body
    return None


def create_led_wall(req):
    doc = req.json()
    doc["ID"] = _new_id(req)
    req.state["settings"][req.path] = doc
    return {"ID": doc["ID"], "LastChange": _changed(req)}


def replace_setting(req):
    if req.path not in req.state["settings"]:
        return Envelope(NOT_FOUND)
    req.state["settings"][req.path] = req.json()
    return {"LastChange": _changed(req)}


def upload(req):
    data = _form_part(req, "file")
    if data is None:
        return Envelope(40001)
    key = _address(req)
    req.state["files"][key] = base64.b64encode(data).decode()
    req.state["hashes"][key] = hashlib.sha256(data).hexdigest()
    if req.state["file_answer"] == "nodata":
        return Raw(200, json.dumps({"Response": {"ResponseCode": 0, "StatusCode": 0}}),
                   content_type="application/json")
    if req.state["file_answer"] == "page":
        return Raw(200, "<html><body>upgrading</body></html>", content_type="text/html")
    return {}


def download(req):
    answer = req.state["file_answer"]
    if answer == "404":
        return Raw(404, "<html><body>404 Not Found</body></html>", content_type="text/html")
    if answer == "oversize":
        return Raw(200, b"\x5a" * (FILE_CAP + 1), content_type="application/octet-stream")
    coded = req.state["files"].get(_address(req))
    if coded is None:
        return Raw(404, "<html><body>404 Not Found</body></html>", content_type="text/html")
    return Raw(200, base64.b64decode(coded), content_type="application/octet-stream")


def bind_sequence(req):
    nid = _new_id(req)
    req.state["bindings"]["%s/%d" % (req.group(1), nid)] = req.json()
    return {"LastChange": _changed(req), "ID": nid}


def modify_binding(req):
    key = "%s/%s" % (req.group(1), req.group(2))
    if key not in req.state["bindings"]:
        return Envelope(NOT_FOUND)
    req.state["bindings"][key] = req.json()
    return {"LastChange": _changed(req)}


def delete_binding(req):
    key = "%s/%s" % (req.group(1), req.group(2))
    if req.state["bindings"].pop(key, None) is None:
        return Envelope(NOT_FOUND)
    return {"LastChange": _changed(req)}


def play_binding(req):
    key = "%s/%s" % (req.group(1), req.group(2))
    if key not in req.state["bindings"]:
        return Envelope(NOT_FOUND)
    req.state["plays"][key] = req.json()["Operation"]
    return {}


def get_interval(req):
    key = "%s/%s" % (req.group(1), req.group(2))
    if key not in req.state["bindings"]:
        return Envelope(NOT_FOUND)
    return {"SequenceInterval": req.state["intervals"].get(key, 0)}


def set_interval(req):
    key = "%s/%s" % (req.group(1), req.group(2))
    if key not in req.state["bindings"]:
        return Envelope(NOT_FOUND)
    req.state["intervals"][key] = req.json()["SequenceInterval"]
    return {}


def delete_setting(req):
    if req.state["settings"].pop(req.path, None) is None:
        return Envelope(NOT_FOUND)
    return {"LastChange": _changed(req)}


def list_orders(req):
    items = req.state["order_numbers"]
    return {"Num": len(items), "ChannelOrderNOList": json.loads(json.dumps(items))}


def _order_key(item):
    return (item.get("ChannelID"), item.get("StreamType"))


def add_orders(req):
    results = []
    for item in req.json()["ChannelOrderNOList"]:
        req.state["order_numbers"].append(item)
        results.append({"ReqSeq": item.get("ReqSeq"), "ResultCode": 0, "ID": _new_id(req)})
    return {"Num": len(results), "Status": 0, "Result": results}


def modify_order(req):
    doc = req.json()
    for item in req.state["order_numbers"]:
        if _order_key(item) == _order_key(doc):
            item.update(doc)
            return {}
    return Envelope(NOT_FOUND)


def delete_orders(req):
    results = []
    for doc in req.json()["ChannelOrderNOList"]:
        before = len(req.state["order_numbers"])
        req.state["order_numbers"] = [i for i in req.state["order_numbers"]
                                      if _order_key(i) != _order_key(doc)]
        gone = len(req.state["order_numbers"]) < before
        results.append({"ID": doc.get("ChannelID"), "ResultCode": 0 if gone else NOT_FOUND})
    return {"Num": len(results), "Result": results}


def create_monitors(req):
    results = []
    for item in req.json()["MonitorResourceInfoList"]:
        mid = _new_id(req)
        req.state["monitors"].append({"MonitorID": mid, "VideoOutID": item["VideoOutID"],
                                      "Format": item["Format"]})
        results.append({"VideoOutID": item["VideoOutID"], "MonitorID": mid})
    return {"MonitorNum": len(results), "MonitorResultInfoList": results,
            "LastChange": _changed(req)}


def modify_monitors(req):
    known = {m["MonitorID"]: m for m in req.state["monitors"]}
    items = req.json()["MonitorInfoList"]
    if any(i["MonitorID"] not in known for i in items):
        return Envelope(NOT_FOUND)
    for item in items:
        known[item["MonitorID"]]["Format"] = item["Format"]
    return {"LastChange": _changed(req)}


def delete_monitors(req):
    ids = set(req.json()["MonitorList"])
    req.state["monitors"] = [m for m in req.state["monitors"] if m["MonitorID"] not in ids]
    return {"LastChange": _changed(req)}


def _tasks(req):
    return req.state["alarm_tasks"].setdefault(req.group(1), [])


def _basic(task):
    return {k: task.get(k) for k in ("TaskID", "TVWallID", "Name", "Describe")}


def list_alarm_tasks(req):
    tasks = _tasks(req)
    return {"Num": len(tasks), "AlarmTaskInfoList": [_basic(t) for t in tasks]}


def add_alarm_task(req):
    doc = req.json()
    doc["TaskID"] = _new_id(req)
    _tasks(req).append(doc)
    return Envelope(0, {}, created=doc["TaskID"])


def _find_task(req):
    for task in _tasks(req):
        if task["TaskID"] == int(req.group(2)):
            return task
    return None


def get_alarm_task(req):
    task = _find_task(req)
    return json.loads(json.dumps(task)) if task else Envelope(NOT_FOUND)


def modify_alarm_task(req):
    task = _find_task(req)
    if task is None:
        return Envelope(NOT_FOUND)
    task.clear()
    task.update(req.json())
    return {}


def delete_alarm_tasks(req):
    results = []
    for tid in req.json()["IDList"]:
        found = False
        for tasks in req.state["alarm_tasks"].values():
            before = len(tasks)
            tasks[:] = [t for t in tasks if t["TaskID"] != tid]
            found = found or len(tasks) < before
        results.append({"ID": tid, "ResultCode": 0 if found else NOT_FOUND})
    return {"Num": len(results), "Result": results}


def _plans(req):
    return req.state["plans"].setdefault(req.group(1), [])


def _plan(req):
    for plan in _plans(req):
        if plan.get("ID") == int(req.group(2)):
            return plan
    return None


def add_plan(req):
    doc = req.json()
    doc["ID"] = _new_id(req)
    doc["OrderNo"] = len(_plans(req)) + 1
    _plans(req).append(doc)
    return {"ID": doc["ID"], "OrderNo": doc["OrderNo"], "LastChange": _changed(req)}


def list_plans(req):
    plans = _plans(req)
    return {"Num": len(plans), "ScenesPlanList": json.loads(json.dumps(plans))}


def get_plan(req):
    plan = _plan(req)
    return json.loads(json.dumps(plan)) if plan else Envelope(NOT_FOUND)


def modify_plan(req):
    plan = _plan(req)
    if plan is None:
        return Envelope(NOT_FOUND)
    keep = {"ID": plan["ID"], "OrderNo": plan.get("OrderNo")}
    plan.clear()
    plan.update(req.json())
    plan.update(keep)
    return {"LastChange": _changed(req)}


def delete_plan(req):
    plan = _plan(req)
    if plan is None:
        return Envelope(NOT_FOUND)
    _plans(req).remove(plan)
    return {"LastChange": _changed(req)}


def operate_plan(req):
    req.state["plan_ops"]["%s/%s" % (req.group(1), req.group(2))] = req.json()["Operation"]
    return {}


L = DISPLAYER + "/LED"
WALL = DISPLAYER + r"/TVWalls/(\d+)"
# A wall named by its ID or by its (percent-encoded) code.
ANY_WALL = DISPLAYER + r"/TVWalls/[^/]+"
SETTINGS = "(" + "|".join([
    L + r"/(?:Image|BoardType|ScreenBrightenGradual|PointCalibration/(?:Status|Config))",
    L + r"/SeamCalibration/(?:Enabled|DisplayMode)",
    DISPLAYER + r"/Inputs/Capabilities",
    DISPLAYER + r"/Input/ImageInMode",
    DISPLAYER + r"/ProgressStatus",
    ANY_WALL + r"/(?:SceenControl|TimingSwitchPower|Monitor/LinkConfig)",
    ANY_WALL + r"/Scenes/Windows/\d+/Panes/\d+/DecodeInfo",
    r"/ZEZE/V1\.0/Device/\d+/Displayer/AduCapabilities",
    DISPLAYER + r"/Output/ReceiveCards(?:/Status|/ParamConfig|/Gamma)?",
    DISPLAYER + r"/LEDWall(?:/Mapping)?",
]) + ")"
PUTS = "(" + "|".join([
    L + r"/(?:Image|BoardType|Commit|ScreenBrightenGradual|OutPutVideoType)",
    L + r"/PointCalibration/(?:Status|Config)",
    L + r"/SeamCalibration(?:/Enabled|/DisplayMode|/ReferenceLine|/Selected)?",
    DISPLAYER + r"/Input/\d+/ImageInMode",
    WALL + r"/CurrentScene/SessionMode",
    ANY_WALL + r"/(?:SceenControl|TimingSwitchPower|ManualSwitchPower|Monitor/LinkConfig)",
    WALL + r"/(?:DelaySwitchPower|OrderNO|Scenes/Windows/\d+/ScreenZoom)",
    DISPLAYER + r"/Serial/\d+",
    DISPLAYER + r"/SequenceRes/\d+/OrderNO",
    DISPLAYER + r"/Output/ReceiveCards/(?:ParamConfig|Gamma|ClearBadPoint)",
    DISPLAYER + r"/LEDWall/Mapping",
]) + ")"
FILES = "(" + L + r"/PointCalibration/(?:BrightFile|ChromaFile)|" + DISPLAYER + \
    r"/ScreenParamFile)"

ROUTES = [
    Route("GET", SETTINGS, get_setting),
    Route("PUT", L + r"/SeamCalibration/(?:Reset|Commit)", bare_put),
    Route("PUT", DISPLAYER + r"/(?:Output/ReceiveCards/Commit|ReceiveCard/Reboot)", bare_put),
    Route("POST", DISPLAYER + r"/ReceiveCard/Upgrade", upload),
    Route("POST", DISPLAYER + r"/LEDWall", create_led_wall, required=("ID", "Name", "WiredCfgNum")),
    Route("PUT", DISPLAYER + r"/LEDWall", replace_setting, required=("ID", "Name", "WiredCfgNum")),
    Route("DELETE", DISPLAYER + r"/LEDWall", delete_setting),
    Route("PUT", PUTS, put_setting),
    Route("POST", FILES, upload),
    Route("GET", FILES, download),
    Route("POST", WALL + r"/Scenes/Sequence", bind_sequence,
          required=("SequenceResID", "Interval", "Status", "WinNum", "WindowList")),
    Route("PUT", WALL + r"/Scenes/Sequence/(\d+)", modify_binding,
          required=("SequenceResID", "Interval", "Status", "WinNum", "WindowList")),
    Route("DELETE", WALL + r"/Scenes/Sequence/(\d+)", delete_binding),
    Route("PUT", WALL + r"/Scenes/SequenceCtrl/(\d+)", play_binding, required=("Operation",)),
    Route("GET", WALL + r"/Scenes/SequenceIntervalCtrl/(\d+)", get_interval),
    Route("PUT", WALL + r"/Scenes/SequenceIntervalCtrl/(\d+)", set_interval,
          required=("SequenceInterval",)),
    Route("DELETE", WALL + r"/DelaySwitchPower", delete_setting),
    Route("POST", WALL + r"/ScenesPlans", add_plan, required=("ID", "Name", "Mode")),
    Route("GET", WALL + r"/ScenesPlans", list_plans, counts=("Num",)),
    Route("GET", WALL + r"/ScenesPlans/(\d+)", get_plan),
    Route("PUT", WALL + r"/ScenesPlans/(\d+)", modify_plan, required=("Name", "Mode")),
    Route("DELETE", WALL + r"/ScenesPlans/(\d+)", delete_plan),
    Route("PUT", WALL + r"/ScenePlanOperate/(\d+)", operate_plan, required=("Operation",)),
    Route("DELETE", DISPLAYER + r"/TVWalls/AlarmTasks", delete_alarm_tasks,
          required=("Num", "IDList")),
    Route("GET", WALL + r"/AlarmTasks", list_alarm_tasks, counts=("Num",)),
    Route("POST", WALL + r"/AlarmTasks", add_alarm_task,
          required=("TaskID", "TVWallID", "Num", "AlarmWindowInfoList", "AlarmContentInfo")),
    Route("GET", WALL + r"/AlarmTasks/(\d+)", get_alarm_task, counts=("Num",)),
    Route("PUT", WALL + r"/AlarmTasks/(\d+)", modify_alarm_task,
          required=("TaskID", "TVWallID", "Num", "AlarmWindowInfoList", "AlarmContentInfo")),
    Route("GET", DISPLAYER + r"/ChannelOrderNO", list_orders, counts=("Num",)),
    Route("POST", DISPLAYER + r"/ChannelOrderNO", add_orders,
          required=("Num", "ChannelOrderNOList"), counts=("Num",)),
    Route("PUT", DISPLAYER + r"/ChannelOrderNO", modify_order,
          required=("ReqSeq", "ChannelID", "StreamType", "OrderNO")),
    Route("DELETE", DISPLAYER + r"/ChannelOrderNO", delete_orders,
          required=("Num", "ChannelOrderNOList")),
    Route("POST", DISPLAYER + r"/Monitors", create_monitors,
          required=("Num", "MonitorResourceInfoList"), counts=("MonitorNum",)),
    Route("PUT", DISPLAYER + r"/Monitors", modify_monitors, required=("Num", "MonitorInfoList")),
    Route("DELETE", DISPLAYER + r"/Monitors", delete_monitors,
          required=("MonitorNum", "MonitorList")),
]
