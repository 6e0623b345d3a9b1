"""The platform's resources on the simulated device: saved views and view
plans, the sequence group windows of a wall, E-maps (base setting, pictures
with their image files, markers), alarm plans, time templates, holidays and
sequence resources.

State keys:
  views          saved views as sent ("ID", "Name", "Desc", "Layout", "Resource")
  view_plans     view plans as sent, each with its "ID"
  plan_ops       {"<plan id>": operation}, written by .../Operate
  group_window   the group window a read answers ("GroupWindowNum " with its
                 trailing blank, "GroupWindowInfoList"); its "Status" is what
                 the last status PUT set
  emap_basic     the E-map base setting as last posted
  pictures       picture records ("ID", "Name", "Type", "SubType", "IsBuiltin",
                 "URL"); an added one gets the URL "/EMapFiles/<id>.jpg"
  files          {"<picture path>": Base64 of the image}, written by an upload
                 (the form part "file") and served behind the Digest challenge
  upload_answer  "json" (an envelope), "empty" (a bare 200), "text" (a non-JSON
                 200) or "html500" (an HTML error page with status 500)
  other_host     "host:port" the picture "/EMapFiles/moved.jpg" redirects to
  markers        marker records as sent
  alarm_plans    alarm plans in full, each with "PlanID" and "PlanType"
  templates      time templates ("TemplateID", "Name", "Desc", "TemplateType",
                 "TimeRange")
  holidays       "HolidayInfos"
  sequences      sequence resources in full ("ID", "Name", "Desc",
                 "IntervalTime", "Enable", "Channel")
  result_limit   n: every batch "Result" holds n items, cut or padded with
                 successes (null: one per ID sent)
  next_id        the next ID handed out
The picture "/EMapFiles/big.jpg" is one byte more than 16 MiB.
"""

import base64
import copy
import re

from . import Route, Envelope, Raw

V0 = "/ZEZE/V1.0"
BIG_PICTURE = 16 * 1024 * 1024 + 1
NOT_FOUND = 40004

STATE = {
    "views": [],
    "view_plans": [],
    "plan_ops": {},
    "group_window": {
        "GroupWindowID": 0, "Status": 1, "SequenceID": 12, "SequenceStatus": 2,
        "GroupWindowNum ": 2,
        "GroupWindowInfoList": [
            {"ID": 1, "Status": 1, "Name": "left", "WindowType": 2, "DecodeChlID": 31,
             "SplitScreenMod": 4, "ZoomType": 1, "SplitIndex": 0, "Layer": 3,
             "Transparency": 80,
             "AreaInfo": {"TopLeft": {"X": 0, "Y": 0}, "BotRight": {"X": 960, "Y": 1080}}},
            {"ID": 2, "Status": 0, "Name": "right", "WindowType": 1, "DecodeChlID": 32,
             "SplitScreenMod": 1, "ZoomType": 0, "SplitIndex": 2, "Layer": 4,
             "Transparency": 100,
             "AreaInfo": {"TopLeft": {"X": 960, "Y": 0}, "BotRight": {"X": 1920, "Y": 1080}}},
        ],
    },
    "emap_basic": {"Type": 1, "GisMapInfo": {"Latitude": 48.5, "Longitude": 9.25,
                                             "InitZoomLevel": 12}},
    "pictures": [],
    "files": {},
    "upload_answer": "json",
    "other_host": "127.0.0.1:9",
    "markers": [],
    "alarm_plans": [],
    "templates": [],
    "holidays": [],
    "sequences": [],
    "result_limit": None,
    "next_id": 100,
}


def _new_id(req):
    nid = req.state["next_id"]
    req.state["next_id"] = nid + 1
    return nid


def _find(items, key, value):
    for item in items:
        if item.get(key) == value:
            return item
    return None


def _replace(items, key, doc):
    for i, item in enumerate(items):
        if item.get(key) == doc.get(key):
            items[i] = doc
            return True
    return False


def _results(req, ids, exists, with_id=False):
    out = []
    for i in ids:
        entry = {"ResultCode": 0 if exists(i) else NOT_FOUND}
        if with_id:
            entry = {"ID": i, **entry}
        out.append(entry)
    limit = req.state["result_limit"]
    if limit is None:
        return out
    extra = {"ID": 0, "ResultCode": 0} if with_id else {"ResultCode": 0}
    return out[:limit] + [dict(extra) for _ in range(limit - len(out))]


def _remove(req, key, id_key, ids):
    items = req.state[key]
    present = {item.get(id_key) for item in items}
    req.state[key] = [item for item in items if item.get(id_key) not in ids]
    return lambda i: i in present


# ---- views and view plans -------------------------------------------------------

def add_view(req):
    doc = req.json()
    nid = _new_id(req)
    req.state["views"].append({"ID": nid, **doc})
    return Envelope(0, {}, created=nid)


def modify_view(req):
    doc = req.json()
    return {} if _replace(req.state["views"], "ID", doc) else Envelope(NOT_FOUND)


def delete_views(req):
    ids = req.json()["ID"]
    return {"Result": _results(req, ids, _remove(req, "views", "ID", ids))}


def list_views(req):
    return {"Views": [{k: v.get(k) for k in ("ID", "Name", "Desc", "Layout")}
                      for v in req.state["views"]]}


def view_resources(req):
    view = _find(req.state["views"], "ID", int(req.group(1)))
    return {"Resource": copy.deepcopy(view["Resource"]) if view else []}


def group_window(req):
    doc = copy.deepcopy(req.state["group_window"])
    doc["GroupWindowID"] = int(req.group(2))
    return doc


def group_status(req):
    req.state["group_window"]["Status"] = req.json()["Status"]
    return {}


def add_plan(req):
    doc = req.json()
    doc["ID"] = _new_id(req)
    req.state["view_plans"].append(doc)
    return {"ID": doc["ID"]}


def modify_plan(req):
    doc = req.json()
    doc["ID"] = int(req.group(1))
    return {} if _replace(req.state["view_plans"], "ID", doc) else Envelope(NOT_FOUND)


def delete_plan(req):
    pid = int(req.group(1))
    gone = _remove(req, "view_plans", "ID", [pid])
    return {} if gone(pid) else Envelope(NOT_FOUND)


def get_plan(req):
    plan = _find(req.state["view_plans"], "ID", int(req.group(1)))
    return copy.deepcopy(plan) if plan else Envelope(NOT_FOUND)


def list_plans(req):
    plans = copy.deepcopy(req.state["view_plans"])
    return {"Num": len(plans), "ViewPlanList": plans}


def plan_operate(req):
    req.state["plan_ops"][req.group(1)] = req.json()["Operation"]
    return {}


# ---- E-maps -----------------------------------------------------------------------

def set_basic(req):
    req.state["emap_basic"] = req.json()
    return {}


def add_picture(req):
    doc = req.json()
    doc["ID"] = _new_id(req)
    doc["URL"] = "/EMapFiles/%d.jpg" % doc["ID"]
    req.state["pictures"].append(doc)
    return {"CreatedID": doc["ID"], "URL": doc["URL"]}


def delete_pictures(req):
    ids = req.json()["IDList"]
    return {"Result": _results(req, ids, _remove(req, "pictures", "ID", ids))}


def list_pictures(req):
    return {"PictureList": copy.deepcopy(req.state["pictures"])}


def get_picture(req):
    pic = _find(req.state["pictures"], "ID", int(req.group(1)))
    return copy.deepcopy(pic) if pic else Envelope(NOT_FOUND)


def _form_part(req, name):
    match = re.search(rb"--([^\r\n]+)\r\n", req.raw)
    if not match:
        return None
    for part in req.raw.split(b"--" + match.group(1)):
        head, _, body = part.partition(b"\r\n\r\n")
        if ('name="%s"' % name).encode() in head:
            return body[:-2] if body.endswith(b"\r\n") else body
    return None


def upload_picture(req):
    data = _form_part(req, "file")
    if data is None:
        return Envelope(40001)
    req.state["files"]["/EMapFiles/%s.jpg" % req.group(1)] = base64.b64encode(data).decode()
    answer = req.state["upload_answer"]
    if answer == "empty":
        return Raw(200, "")
    if answer == "text":
        return Raw(200, "upload done\n")
    if answer == "html500":
        return Raw(500, "<html><body><h1>500 Internal Server Error</h1></body></html>",
                   content_type="text/html")
    return {}


def picture_file(req):
    name = "/EMapFiles/" + req.group(1)
    if req.group(1) == "big.jpg":
        return Raw(200, b"\xff" * BIG_PICTURE, content_type="image/jpeg")
    if req.group(1) == "moved.jpg":
        return Raw(302, "", headers=[("Location", "http://%s/EMapFiles/moved.jpg"
                                      % req.state["other_host"])])
    coded = req.state["files"].get(name)
    if coded is None:
        return Raw(404, "not found\n")
    return Raw(200, base64.b64decode(coded), content_type="image/jpeg")


def add_marker(req):
    doc = req.json()
    doc["ID"] = _new_id(req)
    req.state["markers"].append(doc)
    return Envelope(0, {"CreatedID": doc["ID"]}, created=doc["ID"])


def modify_marker(req):
    doc = req.json()
    return {} if _replace(req.state["markers"], "ID", doc) else Envelope(NOT_FOUND)


def delete_markers(req):
    ids = req.json()["IDList"]
    return {"Result": _results(req, ids, _remove(req, "markers", "ID", ids))}


def list_markers(req):
    markers = req.state["markers"]
    if "Type" in req.query:
        markers = [m for m in markers if str(m.get("Type")) == req.query["Type"]]
    return {"MarkerInfoList": copy.deepcopy(markers)}


def get_marker(req):
    marker = _find(req.state["markers"], "ID", int(req.group(1)))
    return copy.deepcopy(marker) if marker else Envelope(NOT_FOUND)


# ---- alarm plans, time templates, holidays ----------------------------------------

PLAN_BRIEF = ("PlanType", "PlanID", "Name", "TimeTemplateID", "TimeTemplateName", "Desc",
              "Enable")


def list_alarm_plans(req):
    kind = req.query.get("PlanType")
    plans = [p for p in req.state["alarm_plans"] if str(p.get("PlanType")) == kind]
    return {"Number": len(plans),
            "AlarmPlans": [{k: p[k] for k in PLAN_BRIEF if k in p} for p in plans]}


def get_alarm_plan(req):
    plan = _find(req.state["alarm_plans"], "PlanID", int(req.group(1)))
    return copy.deepcopy(plan) if plan else Envelope(NOT_FOUND)


def _stored_plan(doc):
    # The device keeps flags as 0/1 whatever form they came in.
    doc["Enable"] = 1 if doc.get("Enable") else 0
    for link in doc.get("LinkInfos", []):
        monitor = link.get("LinkRuleInfo", {}).get("LinkMonitorInfo")
        if monitor is not None:
            monitor["IsMonitorLinkScr"] = 1 if monitor.get("IsMonitorLinkScr") else 0
    return doc


def add_alarm_plan(req):
    doc = _stored_plan(req.json())
    doc["PlanID"] = _new_id(req)
    req.state["alarm_plans"].append(doc)
    return Envelope(0, {}, created=doc["PlanID"])


def modify_alarm_plan(req):
    doc = _stored_plan(req.json())
    doc["PlanID"] = int(req.group(1))
    if str(doc.get("PlanType")) != req.query.get("PlanType"):
        return Envelope(40001)
    return {} if _replace(req.state["alarm_plans"], "PlanID", doc) else Envelope(NOT_FOUND)


def delete_alarm_plans(req):
    ids = req.json()["PlanIDs"]
    return {"Result": _results(req, ids, _remove(req, "alarm_plans", "PlanID", ids), True)}


def enable_alarm_plans(req):
    doc = req.json()
    present = set()
    for plan in req.state["alarm_plans"]:
        if plan["PlanID"] in doc["PlanIDs"]:
            plan["Enable"] = doc["Enable"]
            present.add(plan["PlanID"])
    return {"Result": _results(req, doc["PlanIDs"], lambda i: i in present)}


def list_templates(req):
    kind = req.query.get("TemplateType")
    found = [t for t in req.state["templates"] if str(t.get("TemplateType")) == kind]
    return {"Number": len(found),
            "TimeTemplates": [{k: t[k] for k in ("TemplateID", "Name", "Desc") if k in t}
                              for t in found]}


def get_template(req):
    found = _find(req.state["templates"], "TemplateID", int(req.group(1)))
    if found is None:
        return Envelope(NOT_FOUND)
    return {k: copy.deepcopy(v) for k, v in found.items() if k != "TemplateID"}


def list_holidays(req):
    return {"Number": len(req.state["holidays"]),
            "HolidayInfos": copy.deepcopy(req.state["holidays"])}


# ---- sequence resources -----------------------------------------------------------

def add_sequence(req):
    doc = req.json()
    doc["ID"] = _new_id(req)
    req.state["sequences"].append(doc)
    return Envelope(0, {}, created=doc["ID"])


def modify_sequence(req):
    doc = req.json()
    doc["ID"] = int(req.group(1))
    return {} if _replace(req.state["sequences"], "ID", doc) else Envelope(NOT_FOUND)


def delete_sequences(req):
    ids = req.json()["ID"]
    return {"Result": _results(req, ids, _remove(req, "sequences", "ID", ids))}


def enable_sequences(req):
    doc = req.json()
    if not isinstance(doc.get("Enable"), bool):
        return Envelope(40001)  # this switch takes JSON true/false
    present = set()
    for seq in req.state["sequences"]:
        if seq["ID"] in doc["ResourceID"]:
            seq["Enable"] = 1 if doc["Enable"] else 0
            present.add(seq["ID"])
    return {"Result": _results(req, doc["ResourceID"], lambda i: i in present)}


def list_sequences(req):
    return {"Resource": [{k: s[k] for k in ("ID", "Enable", "Name", "Desc") if k in s}
                         for s in req.state["sequences"]]}


def get_sequence(req):
    seq = _find(req.state["sequences"], "ID", int(req.group(1)))
    return copy.deepcopy(seq) if seq else Envelope(NOT_FOUND)


VIEW = V0 + "/Manage/View"
PLANS = V0 + "/Media/ViewPlans"
GROUP = V0 + "/System/Displayer/TVWalls/(\\d+)/Scenes/SequenceGroupWindows/(\\d+)"
SEQ = V0 + "/Manage/SequenceResource"
FLAGS = ("Enable", "IsBuiltin", "IsMonitorLinkScr", "Status")

ROUTES = [
    Route("POST", VIEW, add_view, required=("Name", "Desc", "Layout", "Resource")),
    Route("PUT", VIEW, modify_view, required=("ID", "Name", "Desc", "Layout", "Resource")),
    Route("DELETE", VIEW, delete_views, required=("ID",)),
    Route("GET", VIEW + "/", list_views),
    Route("GET", VIEW + "/(-?\\d+)", view_resources),
    Route("GET", GROUP, group_window, counts=("GroupWindowNum ",), flags=("Status",)),
    Route("PUT", GROUP + "/Status", group_status, required=("Status",)),
    Route("POST", PLANS, add_plan, required=("ID", "Name", "Desc", "Status", "Mode")),
    Route("GET", PLANS, list_plans, counts=("Num",)),
    Route("PUT", PLANS + "/(\\d+)/Operate", plan_operate, required=("Operation",)),
    Route("PUT", PLANS + "/(\\d+)", modify_plan, required=("ID", "Name", "Desc", "Status", "Mode")),
    Route("DELETE", PLANS + "/(\\d+)", delete_plan),
    Route("GET", PLANS + "/(-?\\d+)", get_plan),
    Route("POST", V0 + "/Emaps/BasicInfo", set_basic, required=("Type", "GisMapInfo")),
    Route("GET", V0 + "/Emaps/BasicInfo", lambda req: copy.deepcopy(req.state["emap_basic"])),
    Route("POST", V0 + "/Emaps/Pictures", add_picture,
          required=("ID", "Name", "Type", "SubType", "IsBuiltin", "URL")),
    Route("DELETE", V0 + "/EMaps/Pictures", delete_pictures, required=("Num", "IDList")),
    Route("GET", V0 + "/EMaps/Pictures", list_pictures, flags=FLAGS),
    Route("GET", V0 + "/Emaps/Pictures/(-?\\d+)", get_picture, flags=FLAGS),
    Route("POST", V0 + "/EMaps/Pictures/(\\d+)/Upload", upload_picture),
    Route("GET", "/EMapFiles/([\\w.]+)", picture_file),
    Route("POST", V0 + "/Emaps/Markers", add_marker,
          required=("ID", "PID", "Type", "LinkID", "MarkerStyle", "PosX", "PosY", "Name")),
    Route("PUT", V0 + "/Emaps/Markers", modify_marker,
          required=("ID", "PID", "Type", "LinkID", "MarkerStyle", "PosX", "PosY", "Name")),
    Route("DELETE", V0 + "/Emaps/Markers", delete_markers, required=("Num", "IDList")),
    Route("GET", V0 + "/Emaps/Markers", list_markers),
    Route("GET", V0 + "/Emaps/Markers/(-?\\d+)", get_marker),
    Route("GET", V0 + "/Plan/AlarmPlans", list_alarm_plans, counts=("Number",), flags=FLAGS),
    Route("GET", V0 + "/Plan/AlarmPlans/(-?\\d+)", get_alarm_plan, flags=FLAGS),
    Route("POST", V0 + "/Plan/AlarmPlans", add_alarm_plan,
          required=("PlanType", "Name", "TimeTemplateID", "Desc", "Enable", "LinkInfoNumber",
                    "LinkInfos")),
    Route("PUT", V0 + "/Plan/AlarmPlans/(\\d+)", modify_alarm_plan,
          required=("PlanType", "Name", "TimeTemplateID", "Desc", "Enable", "LinkInfoNumber",
                    "LinkInfos")),
    Route("DELETE", V0 + "/Plan/PlanDelete", delete_alarm_plans, required=("PlanIDs", "PlanType")),
    Route("PUT", V0 + "/Plan/PlanEnable", enable_alarm_plans,
          required=("PlanIDs", "Enable", "PlanType")),
    Route("GET", V0 + "/Plan/TimeTemplate/TimeTemplates", list_templates, counts=("Number",)),
    Route("GET", V0 + "/Plan/TimeTemplate/(-?\\d+)", get_template),
    Route("GET", V0 + "/Plan/Holiday/HolidayInfos", list_holidays, counts=("Number",)),
    Route("POST", SEQ, add_sequence,
          required=("Name", "Desc", "IntervalTime", "Enable", "Channel")),
    Route("PUT", SEQ + "/ResourceEnable", enable_sequences, required=("ResourceID", "Enable")),
    Route("PUT", SEQ + "/(\\d+)", modify_sequence,
          required=("Name", "Desc", "IntervalTime", "Enable", "Channel")),
    Route("DELETE", SEQ, delete_sequences, required=("ID",)),
    Route("GET", SEQ, list_sequences, flags=FLAGS),
    Route("GET", SEQ + "/(-?\\d+)", get_sequence, flags=FLAGS),
]
