"""Face libraries, vehicle libraries and pass records of the simulated smart
device.

State keys:
  members         the face library members as added (pictures replaced by
                  {"Name", "Bytes"}: the decoded byte count)
  next_member     the ID the next added member gets
  member_results  null, or a list of "Result" entries answered instead of the
                  computed ones (so a reply may be shorter or longer than the
                  batch); "Num" is then member_num or the list's length
  member_num      see member_results
  picture_dir     null, or a directory: every picture of a member or vehicle
                  batch is written there decoded, as <ReqSeq>-<Image|Semi>
                  (members) or vehicle-<ReqSeq> (vehicles); a "Size" that is
                  not its text's length answers BAD_PICTURE
  custom_attrs    the custom attributes of the people libraries ("Num" and
                  "CustomAttrList" of the GET; a PUT replaces one by ID)
  statistics      {"<library ID>": "PersonLibrariesModelStatistics" object}
  import_info     "Data" of the import progress GET
  vehicle_libs    the vehicle libraries ("ID", "Name", "IsMonitored",
                  "VehicleNum", "LastChange"); POST adds one (its "IsMonitored"
                  must be a JSON boolean) and answers its "ID"; PUT replaces
                  those named; DELETE by ID wants "IsDeleteVehicle" boolean
  next_lib        the ID the next added library gets
  vehicles        {"<library ID>": [vehicle as the paged query answers it]}
  vehicle_results null, or the result list a vehicle batch answers instead
                  of the computed one ("Num": vehicle_num or its length)
  vehicle_num     see vehicle_results
  assigned        {"<library ID>": [vehicle IDs assigned]}
  face_records, person_records, nonveh_records, vehicle_records: the pass
                  records the searches page by "Limit" and "Offset" (the V30
                  searches answer those whose "RecordID" is above "SinceID",
                  at most "Limit", with "Num" from v30_num when set)
  images          {"<record ID>": Base64 text} of the single picture fetches
  image_size      null, or the "Size" a picture fetch answers instead of the
                  text's length
  last_query      the JSON body of the last search
"""

import base64
import copy
import os

from . import Route, Envelope

BAD_PICTURE = 40010
NO_SUCH_ID = 40004
S = "/ZEZE/V1.0/Smart"
PL = "/ZEZE/V1.0/PeopleLibraries"
VL = "/ZEZE/V1.0/VehicleLibraries"

STATE = {
    "members": [],
    "next_member": 1,
    "member_results": None,
    "member_num": None,
    "picture_dir": None,
    "custom_attrs": [
        {"ID": 1, "Enabled": 1, "Name": "Employee number"},
        {"ID": 2, "Enabled": 0, "Name": "Department"},
    ],
    "statistics": {"7": {"ModelSucceedNum": 10, "ModellingNum": 2, "ModelFailedNum": 1}},
    "import_info": {"MaxMemberNum": 50000, "ImportedSum": 30, "Num": 2,
                    "DatabaseImportList": [{"ID": 1, "ImportedNum": 10},
                                           {"ID": 2, "ImportedNum": 20}]},
    "vehicle_libs": [
        {"ID": 1, "Name": "Staff cars", "IsMonitored": 1, "VehicleNum": 2, "LastChange": 100},
    ],
    "next_lib": 2,
    "vehicles": {},
    "vehicle_results": None,
    "vehicle_num": None,
    "assigned": {},
    "face_records": [],
    "person_records": [],
    "nonveh_records": [],
    "vehicle_records": [],
    "v30_num": None,
    "images": {},
    "image_size": None,
    "last_query": None,
}


def _num(v, default=0):
    try:
        return int(v)
    except (TypeError, ValueError):
        return default


def _keep_picture(req, pic, name):
    """The decoded byte count of a picture object, written to picture_dir;
    None when its "Size" is not its text's length."""
    text = (pic or {}).get("Data", "")
    if (pic or {}).get("Size") != len(text):
        return None
    raw = base64.b64decode(text) if text else b""
    if req.state.get("picture_dir"):
        with open(os.path.join(req.state["picture_dir"], name), "wb") as f:
            f.write(raw)
    return len(raw)


# ---- face library members -------------------------------------------------

def add_members(req):
    doc = req.json() or {}
    results = []
    for m in doc.get("MemberList") or []:
        seq = m.get("ReqSeq")
        kept = copy.deepcopy(m)
        ok = True
        for key in ("Image", "Semi"):
            n = _keep_picture(req, m.get(key), "%s-%s" % (seq, key))
            if n is None:
                ok = False
                break
            kept[key] = {"Name": (m.get(key) or {}).get("Name", ""), "Bytes": n}
        if not ok:
            results.append({"ReqSeq": seq, "ResultCode": BAD_PICTURE, "ID": 0})
            continue
        mid = req.state["next_member"]
        req.state["next_member"] += 1
        kept["MemberID"] = mid
        req.state["members"].append(kept)
        results.append({"ReqSeq": seq, "ResultCode": 0, "ID": mid})
    if req.state.get("member_results") is not None:
        results = copy.deepcopy(req.state["member_results"])
    num = req.state.get("member_num")
    return {"Num": len(results) if num is None else num, "Status": 0, "Result": results}


def custom_attrs(req):
    attrs = req.state["custom_attrs"]
    return {"Num": len(attrs), "CustomAttrList": copy.deepcopy(attrs)}


def put_custom_attr(req):
    doc = req.json() or {}
    for a in req.state["custom_attrs"]:
        if a["ID"] == _num(req.group(1)):
            a.update({"Enabled": doc.get("Enabled"), "Name": doc.get("Name")})
            return {}
    return Envelope(NO_SUCH_ID)


def statistics(req):
    stats = req.state["statistics"].get(req.group(1))
    return {} if stats is None else {"PersonLibrariesModelStatistics": copy.deepcopy(stats)}


def import_info(req):
    return copy.deepcopy(req.state["import_info"])


# ---- vehicle libraries ----------------------------------------------------

def vehicle_libs(req):
    libs = req.state["vehicle_libs"]
    return {"Num": len(libs), "VehicleLibList": copy.deepcopy(libs)}


def add_vehicle_lib(req):
    doc = req.json() or {}
    if not isinstance(doc.get("IsMonitored"), bool):
        return Envelope(BAD_PICTURE)
    lid = req.state["next_lib"]
    req.state["next_lib"] += 1
    req.state["vehicle_libs"].append({"ID": lid, "Name": doc.get("Name"),
                                      "IsMonitored": 1 if doc["IsMonitored"] else 0,
                                      "VehicleNum": doc.get("VehicleNum"), "LastChange": 0})
    return {"ID": lid}


def modify_vehicle_libs(req):
    doc = req.json() or {}
    for changed in doc.get("VehicleLibList") or []:
        for lib in req.state["vehicle_libs"]:
            if lib.get("ID") == changed.get("ID"):
                lib.update({k: changed[k] for k in ("Name", "VehicleNum", "LastChange")
                            if k in changed})
    return {}


def delete_vehicle_lib(req):
    doc = req.json() or {}
    if not isinstance(doc.get("IsDeleteVehicle"), bool):
        return Envelope(BAD_PICTURE)
    before = len(req.state["vehicle_libs"])
    req.state["vehicle_libs"] = [x for x in req.state["vehicle_libs"]
                                 if x.get("ID") != _num(req.group(1))]
    return {} if len(req.state["vehicle_libs"]) < before else Envelope(NO_SUCH_ID)


def vehicle_page(req):
    doc = req.json() or {}
    req.state["last_query"] = doc
    items = req.state["vehicles"].get(req.group(1), [])
    offset, limit = _num(doc.get("Offset")), _num(doc.get("Limit"), len(items))
    page = copy.deepcopy(items[offset:offset + max(limit, 0)])
    return {"Total": len(items), "Offset": offset, "Num": len(page), "VehicleList": page}


def _vehicle_batch(req, delete):
    doc = req.json() or {}
    lib = req.group(1)
    results = []
    stored = req.state["vehicles"].setdefault(lib, [])
    for v in doc.get("VehicleInfoList") or []:
        seq = v.get("ReqSeq")
        image = (v.get("VehicleAttr") or {}).get("VehicleImage") or {}
        if "Data" in image and _keep_picture(req, image, "vehicle-%s" % seq) is None:
            results.append({"ReqSeq": seq, "ResultCode": BAD_PICTURE, "VehicleID": 0, "ID": 0})
            continue
        if delete:
            stored[:] = [x for x in stored if x.get("ID") != v.get("ID")]
            results.append({"ID": v.get("ID"), "ResultCode": 0})
            continue
        kept = copy.deepcopy(v)
        kept["BelongLibNum"] = kept.pop("DatabaseNum", 0)
        kept["BelongLibIDList"] = kept.pop("DatabaseIDList", [])
        stored.append(kept)
        results.append({"ReqSeq": seq, "ResultCode": 0, "VehicleID": v.get("ID")})
    if req.state.get("vehicle_results") is not None:
        results = copy.deepcopy(req.state["vehicle_results"])
    num = req.state.get("vehicle_num")
    key = "ResultList" if delete else "VehicleList"
    return {"Num": len(results) if num is None else num, key: results}


def add_vehicles(req):
    return _vehicle_batch(req, False)


def delete_vehicles(req):
    return _vehicle_batch(req, True)


def delete_vehicle(req):
    stored = req.state["vehicles"].get(req.group(1), [])
    before = len(stored)
    stored[:] = [x for x in stored if x.get("ID") != _num(req.group(2))]
    return {} if len(stored) < before else Envelope(NO_SUCH_ID)


def get_vehicle(req):
    for vehicles in req.state["vehicles"].values():
        for v in vehicles:
            if v.get("ID") == _num(req.group(1)):
                return copy.deepcopy(v)
    return Envelope(NO_SUCH_ID)


def _assign(req, add):
    doc = req.json() or {}
    ids = req.state["assigned"].setdefault(req.group(1), [])
    results = []
    for vid in doc.get("VehicleIDList") or []:
        if add:
            ids.append(vid)
        elif vid in ids:
            ids.remove(vid)
        results.append({"ID": vid, "ResultCode": 0})
    return {"Num": len(results), "Result": results}


def assign_vehicles(req):
    return _assign(req, True)


def unassign_vehicles(req):
    return _assign(req, False)


# ---- pass records ---------------------------------------------------------

def _records(key, list_key):
    def handler(req):
        doc = req.json() or {}
        req.state["last_query"] = doc
        items = req.state[key]
        offset, limit = _num(doc.get("Offset")), _num(doc.get("Limit"), len(items))
        page = copy.deepcopy(items[offset:offset + max(limit, 0)])
        return {"Total": len(items), "Offset": offset, "Num": len(page), list_key: page}
    return handler


def _records_v30(key, list_key):
    def handler(req):
        doc = req.json() or {}
        req.state["last_query"] = doc
        since, limit = _num(doc.get("SinceID")), _num(doc.get("Limit"))
        page = [copy.deepcopy(r) for r in req.state[key] if _num(r.get("RecordID")) > since]
        page = page[:max(limit, 0)]
        num = req.state.get("v30_num")
        return {"Num": len(page) if num is None else num, list_key: page}
    return handler


def _image(req):
    text = req.state["images"].get(req.group(1))
    if text is None:
        return Envelope(NO_SUCH_ID)
    size = req.state.get("image_size")
    return {"Name": "pic-%s.jpg" % req.group(1), "Size": len(text) if size is None else size,
            "Data": text}


ROUTES = [
    Route("POST", S + "/Face/Member", add_members, required=("TaskNo", "MemberNum", "MemberList"),
          counts=("Num",)),
    Route("GET", PL + "/CustomAttr", custom_attrs, counts=("Num",), flags=("Enabled",)),
    Route("PUT", PL + r"/CustomAttr/(\d+)", put_custom_attr, required=("ID", "Enabled", "Name")),
    Route("GET", PL + r"/(\d+)/People/Statistics", statistics),
    Route("GET", S + "/Face/Database/Member/ImportInfos", import_info, counts=("Num",)),
    Route("GET", VL + "/BasicInfo", vehicle_libs, counts=("Num",), flags=("IsMonitored",)),
    Route("POST", VL + "/BasicInfo", add_vehicle_lib,
          required=("ID", "VehicleNum", "IsMonitored", "Name")),
    Route("PUT", VL + "/BasicInfo", modify_vehicle_libs, required=("Num", "VehicleLibList")),
    Route("POST", VL + r"/(\d+)/Vehicle/Info", vehicle_page, required=("Limit", "Offset", "Num"),
          counts=("Num", "BelongLibNum")),
    Route("POST", VL + r"/(\d+)/Vehicle/Assign", assign_vehicles,
          required=("VehicleNum", "VehicleIDList"), counts=("Num",)),
    Route("DELETE", VL + r"/(\d+)/Vehicle/Assign", unassign_vehicles,
          required=("VehicleNum", "VehicleIDList"), counts=("Num",)),
    Route("POST", VL + r"/(\d+)/Vehicle", add_vehicles, required=("Num", "VehicleInfoList"),
          counts=("Num",)),
    Route("PUT", VL + r"/(\d+)/Vehicle", add_vehicles, required=("Num", "VehicleInfoList"),
          counts=("Num",)),
    Route("DELETE", VL + r"/(\d+)/Vehicle", delete_vehicles, required=("Num", "VehicleInfoList"),
          counts=("Num",)),
    Route("DELETE", VL + r"/(\d+)/Vehicle/(\d+)", delete_vehicle),
    Route("GET", VL + r"/Vehicle/(\d+)", get_vehicle),
    Route("DELETE", VL + r"/(\d+)", delete_vehicle_lib, required=("IsDeleteVehicle",)),
    Route("POST", S + "/Face/PassRecord", _records("face_records", "FacePassRecordInfoList"),
          required=("Limit", "Offset", "Num", "QueryInfos"), counts=("Num", "Total")),
    Route("POST", S + "/Face/PassRecordEx", _records_v30("face_records", "FacePassRecordInfoList"),
          required=("Limit", "SinceID", "Num", "Direction", "QueryInfos"), counts=("Num",)),
    Route("GET", S + r"/Face/Recognition/PassRecord/(\d+)/FaceImage", _image),
    Route("POST", S + "/Person/PassRecord", _records("person_records", "PersonPassRecordInfoList"),
          required=("Limit", "Offset", "Num", "QueryInfos"), counts=("Num", "Total")),
    Route("POST", S + "/NonMotorVehicle/PassRecord",
          _records("nonveh_records", "NonMotorVehicleRecordList"),
          required=("Limit", "Offset", "Num", "QueryInfos"),
          counts=("Num", "Total", "PersonOnNoVehicleNum")),
    Route("POST", S + "/Vehicle/PassRecord",
          _records("vehicle_records", "VehicleRecognitionRecordDetailInfoList"),
          required=("Limit", "Offset", "Num", "QueryInfos"), counts=("Num", "Total")),
    Route("POST", S + "/Vehicle/PassRecordEx",
          _records_v30("vehicle_records", "VehiclePassRecordInfoList"),
          required=("Limit", "SinceID", "Num", "Direction", "QueryInfos"), counts=("Num",)),
    Route("GET", S + r"/Vehicle/Recognition/PassRecord/(\d+)/VehicleImage", _image),
]
