"""The people libraries of the simulated device: libraries, their persons
with face pictures, person change stamps, time templates, the capacity of
the library store, picture correction, and the copying of a library to
other devices.

State keys:
  libs            {"<id>": library as created or changed}; next_lib the next ID
  persons         {"<id>": person as added or changed, with "Libs": [lib IDs]};
                  a picture is kept as its Base64 text, and "hashes" holds
                  {"<person id>/<face id>": sha256 of the decoded bytes}
  next_person     the ID the next added person gets (above 2^31, so that an
                  ID is read as the unsigned number it is)
  capacity        "Data" of .../Capacity; a PUT replaces it
  image_correct   "Data" of .../ImageCorrect
  templates       {"<id>": time template}; a POST or PUT stores it whole
  template_stamps "Data" of .../TimeTemplates/UpdateTime
  sync            {"<lib id>": {"devices": [...], "percent": n}}: a PUT starts
                  a copy, each progress GET adds 25 up to 100
  sync_info, sync_detail   "Data" of the two synchronisation lists
  canned          {"<METHOD> <path>": "Data"}: answers that request as given
                  (a test's edge case), before the store is asked

Adding persons: each person's result carries its "ReqSeq", its new
"PersonID" and a "ResultCode" per face: 0, or BAD_FACE when the face's
"Size" is not the length of its "Data" or "Data" is not Base64 (that face is
not kept). When any face fails, the envelope carries StatusCode BAD_FACE
together with the whole "Data". A JPEG face also goes through the face check
(face_check.py): a refused face answers "ResponseCode" 1 with its
"ResultCode" (1002 no face, 1003, 1008, 1009) and is not kept.

A library DELETE wants "IsDeleteMember" as a JSON boolean and "DevID" in the
query; anything else is answered with MISSING_MEMBER.
"""

import base64
import binascii
import copy
import hashlib
import json

from . import Envelope, Raw, Route, MISSING_MEMBER
from . import face_check

P = "/ZEZE/V1.0/PeopleLibraries"
BAD_FACE = 40021

STATE = {
    "libs": {"1": {"ID": 1, "Name": "Staff", "Type": 0, "PersonNum": 0, "FaceNum": 0,
                   "MemberNum": 0, "LastChange": 10, "BelongIndex": "a", "IsMonitored": 1}},
    "next_lib": 2,
    "persons": {},
    "hashes": {},
    "next_person": 2 ** 31 + 1,
    "capacity": {"MaxPeopleNum": 10000, "FreePeopleNum": 9000, "MaxLibNum": 16,
                 "FreeLibNum": 15, "Num": 1, "CapacityInfoList": [{"LibID": 1, "Capacity": 1000}]},
    "image_correct": {"Enabled": 1, "FaceWidth": 80, "PupilDistance": 30, "MinImageSize": 10,
                      "MaxImageSize": 2048, "BlackAndWhiteThreshold": 0.5},
    "templates": {},
    "template_stamps": {"Num": 0, "List": []},
    "sync": {},
    "sync_info": {"Num": 1, "SyncInfoList": [{"DevID": 3, "SucceedNum": 5, "FailedNum": 1}]},
    "sync_detail": {"Total": 1, "Offset": 0, "Num": 1,
                    "MemberInfoList": [{"ID": 7, "Name": "Ann", "Status": 2}]},
    "canned": {},
}


def _canned(fn):
    def answer(req):
        key = req.method + " " + req.path
        if key in req.state["canned"]:
            return copy.deepcopy(req.state["canned"][key])
        return fn(req)
    return answer


def _lib_list(req):
    libs = list(req.state["libs"].values())
    return {"Num": len(libs), "LibList": libs}


def _lib_create(req):
    doc = req.json() or {}
    lib_id = req.state["next_lib"]
    req.state["next_lib"] += 1
    doc["ID"] = lib_id
    req.state["libs"][str(lib_id)] = doc
    return {"ID": lib_id}


def _lib_modify(req):
    doc = req.json() or {}
    for lib in doc.get("LibList", []):
        req.state["libs"][str(lib.get("ID"))] = lib
    return {}


def _lib_delete(req):
    doc = req.json()
    if not isinstance(doc, dict) or not isinstance(doc.get("IsDeleteMember"), bool) \
            or "DevID" not in req.query:
        return Envelope(MISSING_MEMBER, {})
    req.state["libs"].pop(req.group(1), None)
    return {}


def _state_reply(key):
    def answer(req):
        return req.state[key]
    return answer


def _state_put(key):
    def answer(req):
        req.state[key] = req.json() or {}
        return {}
    return answer


def _face_ok(face):
    text = face.get("Data", "")
    if face.get("Size") != len(text):
        return False
    try:
        base64.b64decode(text, validate=True)
    except (binascii.Error, ValueError):
        return False
    return True


def _face_result(req, face):
    """0, BAD_FACE for a bad "Size" or Base64, or the face check's code."""
    if not _face_ok(face):
        return BAD_FACE
    data = base64.b64decode(face.get("Data", ""))
    if not face_check.checks(data, req.settings):
        return 0
    return face_check.result(data, req.settings)


def _write_persons(req, adding):
    doc = req.json() or {}
    results, failed, refused = [], False, False
    for person in doc.get("PersonInfoList", []):
        if adding:
            pid = req.state["next_person"]
            req.state["next_person"] += 1
        else:
            pid = person.get("PersonID", 0)
        faces, kept = [], []
        for face in person.get("ImageList", []):
            code = _face_result(req, face)
            ok = code == 0
            failed = failed or code == BAD_FACE
            refused = refused or (not ok and code != BAD_FACE)
            faces.append({"FaceID": face.get("FaceID", 0), "ResultCode": code})
            if ok:
                kept.append(face)
                req.state["hashes"]["%d/%d" % (pid, face.get("FaceID", 0))] = hashlib.sha256(
                    base64.b64decode(face.get("Data", ""))).hexdigest()
        stored = dict(person, PersonID=pid, ImageList=kept, ImageNum=len(kept),
                      Libs=[int(req.group(1))])
        req.state["persons"][str(pid)] = stored
        results.append({"ReqSeq": person.get("ReqSeq", 0), "PersonID": pid,
                        "FaceNum": len(faces), "FaceList": faces})
    data = {"PersonList": results}
    if failed:
        return Envelope(BAD_FACE, data)
    if refused:
        # The picture's own verdict: the request went through, the face did not.
        return Raw(200, json.dumps({"Response": {
            "ResponseCode": 1, "StatusCode": 0, "StatusString": "Failed", "Data": data}}),
            content_type="application/json")
    return data


def _person_add(req):
    return _write_persons(req, True)


def _person_modify(req):
    return _write_persons(req, False)


def _person_out(p):
    out = {k: v for k, v in p.items() if k != "Libs"}
    out["BelongLibNum"] = len(p.get("Libs", []))
    out["BelongLibIDList"] = p.get("Libs", [])
    return out


def _person_get(req):
    p = req.state["persons"].get(req.group(1))
    if p is None:
        return Envelope(MISSING_MEMBER, {})
    return _person_out(p)


def _lib_persons(req, lib):
    return [p for p in req.state["persons"].values() if lib in p.get("Libs", [])]


def _person_query(req):
    doc = req.json() or {}
    persons = _lib_persons(req, int(req.group(1)))
    offset, limit = int(doc.get("Offset", 0)), int(doc.get("Limit", 0))
    page = persons[offset:offset + limit]
    return {"Total": len(persons), "Offset": offset,
            "PersonList": {"Num": len(page), "PersonInfoList": [_person_out(p) for p in page]}}


def _id_results(req, act):
    doc = req.json() or {}
    ids = doc.get("PersonIDList", [])
    result = [{"ResultCode": act(str(i)), "ID": i} for i in ids]
    return {"Num": len(result), "Result": result}


def _persons_delete(req):
    return _id_results(req, lambda i: 0 if req.state["persons"].pop(i, None) else MISSING_MEMBER)


def _person_delete(req):
    req.state["persons"].pop(req.group(2), None)
    return {}


def _assign(adding):
    def answer(req):
        lib = int(req.group(1))

        def act(i):
            p = req.state["persons"].get(i)
            if p is None:
                return MISSING_MEMBER
            libs = [x for x in p.get("Libs", []) if x != lib]
            p["Libs"] = libs + [lib] if adding else libs
            return 0
        return _id_results(req, act)
    return answer


def _update_list(req):
    doc = req.json() or {}
    persons = _lib_persons(req, int(req.group(1)))
    offset, limit = int(doc.get("Offset", 0)), int(doc.get("Limit", 0))
    page = persons[offset:offset + limit]
    return {"Total": len(persons), "Offset": offset, "Num": len(page),
            "PersonList": [{"PersonID": p["PersonID"], "LastChange": p.get("LastChange", 0)}
                           for p in page]}


def _update_one(req):
    p = req.state["persons"].get(req.query.get("PersonID", ""))
    return {"PersonExisted": 1 if p else 0, "LastChange": p.get("LastChange", 0) if p else 0}


def _template_get(req):
    t = req.state["templates"].get(req.group(1))
    return Envelope(MISSING_MEMBER, {}) if t is None else t


def _template_put(req):
    req.state["templates"][req.group(1)] = req.json() or {}
    return {}


def _template_delete(req):
    req.state["templates"].pop(req.group(1), None)
    return {}


def _sync_start(req):
    doc = req.json() or {}
    req.state["sync"][req.group(1)] = {"devices": doc.get("DeviceIDList", []), "percent": 0}
    return {}


def _sync_progress(req):
    s = req.state["sync"].setdefault(req.group(1), {"devices": [], "percent": 0})
    s["percent"] = min(100, s["percent"] + 25)
    return {"Percent": s["percent"]}


ROUTES = [Route(m, p, _canned(h), counts=("Num", "FaceNum", "BelongLibNum", "ImageNum"),
                flags=("IsMonitored", "Enabled", "PersonExisted")) for m, p, h in [
    ("GET", P + "/BasicInfo", _lib_list),
    ("POST", P + "/BasicInfo", _lib_create),
    ("PUT", P + "/BasicInfo", _lib_modify),
    ("GET", P + "/Capacity", _state_reply("capacity")),
    ("PUT", P + "/Capacity", _state_put("capacity")),
    ("GET", P + "/ImageCorrect", _state_reply("image_correct")),
    ("GET", P + "/TimeTemplates/UpdateTime", _state_reply("template_stamps")),
    ("GET", P + r"/TimeTemplates/(\d+)", _template_get),
    ("PUT", P + r"/TimeTemplates/(\d+)", _template_put),
    ("POST", P + r"/TimeTemplates/(\d+)", _template_put),
    ("DELETE", P + r"/TimeTemplates/(\d+)", _template_delete),
    ("GET", P + r"/People/(\d+)", _person_get),
    ("POST", P + r"/(\d+)/People", _person_add),
    ("PUT", P + r"/(\d+)/People", _person_modify),
    ("DELETE", P + r"/(\d+)/People", _persons_delete),
    ("DELETE", P + r"/(\d+)/People/(\d+)", _person_delete),
    ("POST", P + r"/(\d+)/People/Info", _person_query),
    ("POST", P + r"/(\d+)/People/Assign", _assign(True)),
    ("DELETE", P + r"/(\d+)/People/Assign", _assign(False)),
    ("POST", P + r"/(\d+)/UpdateTime", _update_list),
    ("GET", P + r"/(\d+)/UpdateTime", _update_one),
    ("PUT", P + r"/(\d+)/Synchronization", _sync_start),
    ("GET", P + r"/(\d+)/Synchronization", _state_reply("sync_info")),
    ("GET", P + r"/(\d+)/Synchronization/Detail", _state_reply("sync_detail")),
    ("GET", P + r"/(\d+)/Synchronization/Progress", _sync_progress),
    ("DELETE", P + r"/(\d+)", _lib_delete),
]]

