"""Plans, checks, materials, sub-systems and databases of a simulated
information-publishing server.

State keys:
  plan_publish   [{"PublishID", and the body as posted}]; a PUT of one
                 replaces its "PlanTimeInfo" with the body
  checks         [check items]; a search answers them by "Limit" and "Offset"
  check_players  {"<group ID>": [{"PublishID", "PlayerName"}]}
  verdicts       [bodies of the submitted checks]
  check_enabled  the publish check switch (0 or 1)
  max_upload     the largest upload, as set
  order_plans    [order plans with their "OrderID"]
  materials      [material infos]; a GET lists those of "OrgID"
  tasks          {"<task ID>": {"Size", "Status", "Material", "ChunkUploadStatusList"}};
                 a task's IDs are made to need escaping ("task 1/a&b")
  chunk_size     the bytes of one chunk of a new task (its "Size" / this,
                 rounded up, is the number of chunks)
  chunks         {"<task ID>/<chunk ID>": SHA-256 hex} of each chunk's form
                 part named "file"
  sub_systems    {"<ID>": sub-system as understood: "PIN" in clear and the
                 form it came in ("rsa" or "scrambled")}
  bindings       {"<sub-system ID>": [{"DeviceID", "RelativeDeviceCode"}]}
  databases      {"<ID>": database as understood, like sub_systems}
  tables         [tables]: what any command answers
  commands       [the commands run, in order]
  pin_answer     the "PIN" a read answers ("******")
  canned         {"<METHOD> <path>": "Data"}: answers that request as given
  next_id        the next ID handed out

A password arrives as "PIN" encrypted with the device key beside
"RSAPublicKey", or, without the key, in the SDK's scrambled Base64. One that
does not decrypt (a stale key) is refused with 60068 and changes nothing; a
sub-system change with "PIN": "" beside the key keeps the password it had.
A search with a negative "Offset" starts at 0.
"""

import base64
import copy
import hashlib
import re
import urllib.parse

from cryptography.hazmat.primitives.asymmetric import padding

from . import Envelope, Route, KEY_REFUSED
from .display import unscramble

P = "/ZEZE/V1.0/IPM"
NO_SUCH_ITEM = 40004
BAD_BODY = 40001

STATE = {
    "plan_publish": [],
    "checks": [{"PublishGroupID": 10 + i, "ProgramID": 100 + i, "ProgramName": "P%d" % i,
                "PublishUserName": "admin", "PublishType": 1,
                "PlanTimeInfo": {"PlanType": 2, "PlayDate": "2026-12-%02d" % (i + 1),
                                 "PlayTime": "08:00-09:00", "PlayWeek": "1,3,5"},
                "PublishTime": 1700000000 + i, "TerminalNumber": i + 1} for i in range(5)],
    "check_players": {"10": [{"PublishID": 71, "PlayerName": "Hall"},
                             {"PublishID": 72, "PlayerName": "Gate"}]},
    "verdicts": [],
    "check_enabled": 0,
    "max_upload": 512,
    "order_plans": [],
    "materials": [{"ID": 1, "Name": "logo.png", "Size": 5000000000, "OrgID": 2, "Time": 1700000001,
                   "UserName": "admin", "Type": 1, "ThumbnailPath": "/t/1.jpg",
                   "PreviewPath": "/p/1.jpg", "MD5": "0f" * 16, "PageNum": 1,
                   "VideoTimeLength": 0},
                  {"ID": 2, "Name": "clip.mp4", "Size": 1024, "OrgID": 2, "Time": 1700000002,
                   "UserName": "op", "Type": 2, "ThumbnailPath": "/t/2.jpg",
                   "PreviewPath": "/p/2.jpg", "MD5": "1e" * 16, "VideoTimeLength": 30},
                  {"ID": 3, "Name": "other.png", "Size": 10, "OrgID": 3, "Time": 1,
                   "UserName": "op", "Type": 1}],
    "tasks": {},
    "chunk_size": 1048576,
    "chunks": {},
    "sub_systems": {},
    "bindings": {},
    "databases": {},
    "tables": [{"TableName": "staff", "FieldNum": 2, "FieldNameList": ["name", "room"],
                "RowNum": 2, "RowDataList": [{"ColumnNum": 2, "ColumnDataList": ["Ann", "1"]},
                                             {"ColumnNum": 2, "ColumnDataList": ["Bo", "2"]}]}],
    "commands": [],
    "pin_answer": "******",
    "canned": {},
    "next_id": 200,
}


def _new_id(req):
    n = req.state["next_id"]
    req.state["next_id"] = n + 1
    return n


def _canned(handler):
    def serve(req):
        canned = req.state.get("canned") or {}
        key = req.method + " " + req.path
        if key in canned:
            return copy.deepcopy(canned[key])
        return handler(req)
    return serve


def _page(req, items, array):
    try:
        limit = int(req.query.get("Limit", "0"))
        offset = int(req.query.get("Offset", "0"))
    except ValueError:
        return Envelope(BAD_BODY)
    offset = max(offset, 0)
    chunk = items[offset:offset + max(limit, 0)]
    return {"Total": len(items), "Offset": offset, "Num": len(chunk), array: copy.deepcopy(chunk)}


def _id_results(ids, known):
    results = [{"ID": i, "ResultCode": 0 if i in known else NO_SUCH_ITEM} for i in ids]
    return {"Num": len(results), "Result": results}


# ---- plan publishing and the check ----

def plan_add(req):
    doc = req.json()
    entry = dict(doc, PublishID=_new_id(req))
    req.state["plan_publish"].append(entry)
    return {}


def plan_delete(req):
    ids = req.json().get("PublishIDList", [])
    kept = [p for p in req.state["plan_publish"] if p["PublishID"] not in ids]
    known = {p["PublishID"] for p in req.state["plan_publish"]}
    req.state["plan_publish"] = kept
    return _id_results(ids, known)


def plan_modify(req):
    pid = int(req.group(1))
    for p in req.state["plan_publish"]:
        if p["PublishID"] == pid:
            p["PlanTimeInfo"] = req.json()
            return {}
    return Envelope(NO_SUCH_ITEM)


def check_submit(req):
    req.state["verdicts"].append(req.json())
    return {}


def check_delete(req):
    ids = req.json().get("PublishGroupIDList", [])
    known = {c["PublishGroupID"] for c in req.state["checks"]}
    req.state["checks"] = [c for c in req.state["checks"] if c["PublishGroupID"] not in ids]
    return _id_results(ids, known)


def check_search(req):
    return _page(req, req.state["checks"], "PublishCheckInfoList")


def check_players(req):
    players = req.state["check_players"].get(req.group(1), [])
    return {"Num": len(players), "QueryPlayerNameResultList": copy.deepcopy(players)}


def check_switch_set(req):
    req.state["check_enabled"] = req.json()["EnableCheck"]
    return {}


def check_switch_get(req):
    return {"EnableCheck": req.state["check_enabled"]}


def max_upload_set(req):
    req.state["max_upload"] = req.json()["MaxUploadSize"]
    return {}


def max_upload_get(req):
    return {"MaxUploadSize": req.state["max_upload"]}


# ---- order plans ----

def order_add(req):
    doc = req.json()
    ids = []
    for player in doc.get("PlayerIDList", []):
        plan = dict(doc["OrderInfo"], OrderID=_new_id(req), PlayerName="player-%d" % player)
        req.state["order_plans"].append(plan)
        ids.append(plan["OrderID"])
    return {"OrderIDNum": len(ids), "OrderIDList": ids}


def order_delete(req):
    ids = req.json().get("OrderIDList", [])
    known = {p["OrderID"] for p in req.state["order_plans"]}
    req.state["order_plans"] = [p for p in req.state["order_plans"] if p["OrderID"] not in ids]
    return _id_results(ids, known)


def order_modify(req):
    doc = req.json()
    for i, plan in enumerate(req.state["order_plans"]):
        if plan["OrderID"] == doc["OrderID"]:
            req.state["order_plans"][i] = doc
            return {}
    return Envelope(NO_SUCH_ITEM)


def order_enable(req):
    doc = req.json()
    ids = doc.get("OrderIDList", [])
    for plan in req.state["order_plans"]:
        if plan["OrderID"] in ids:
            plan["Enable"] = doc["Enable"]
    return {}


def order_search(req):
    return _page(req, req.state["order_plans"], "OrderInfoList")


# ---- media materials ----

def _chunk_list(task):
    chunks = task["ChunkUploadStatusList"]
    return {"Num": len(chunks), "ChunkUploadStatusList": copy.deepcopy(chunks)}


def material_task(req):
    doc = req.json()
    size = int(doc.get("Size", 0))
    count = max(1, -(-size // int(req.state["chunk_size"])))
    task_id = "task %d/a&b" % _new_id(req)
    req.state["tasks"][task_id] = {
        "Size": size, "Status": 0, "Material": doc,
        "ChunkUploadStatusList": [{"ChunkID": i, "UploadStatus": 0} for i in range(count)]}
    return dict({"UploadTaskID": task_id, "Size": size}, **_chunk_list(req.state["tasks"][task_id]))


def material_status(req):
    task = req.state["tasks"].get(req.query.get("UploadTaskID", ""))
    if task is None:
        return Envelope(NO_SUCH_ITEM)
    return dict({"Size": task["Size"], "Status": task["Status"]}, **_chunk_list(task))


def _form_file(raw):
    """The bytes of the multipart part named "file", or None."""
    match = re.match(rb"--([^\r\n]+)\r\n", raw)
    if not match:
        return None
    for part in raw.split(b"\r\n--" + match.group(1)):
        head, sep, body = part.partition(b"\r\n\r\n")
        if sep and b'name="file"' in head:
            return body
    return None


def material_chunk(req):
    task_id = urllib.parse.unquote(req.group(1))
    chunk_id = int(req.group(2))
    task = req.state["tasks"].get(task_id)
    if task is None:
        return Envelope(NO_SUCH_ITEM)
    data = _form_file(req.raw)
    if data is None:
        return Envelope(BAD_BODY)
    entry = next((c for c in task["ChunkUploadStatusList"] if c["ChunkID"] == chunk_id), None)
    if entry is None:
        return Envelope(NO_SUCH_ITEM)
    req.state["chunks"]["%s/%d" % (task_id, chunk_id)] = hashlib.sha256(data).hexdigest()
    entry["UploadStatus"] = 1
    if all(c["UploadStatus"] == 1 for c in task["ChunkUploadStatusList"]):
        task["Status"] = 1
        material = dict(task["Material"], ID=_new_id(req))
        req.state["materials"].append(material)
    return {"UploadStatus": 1}


def material_list(req):
    org = req.query.get("OrgID", "")
    items = [m for m in req.state["materials"] if str(m.get("OrgID")) == org]
    return _page(req, items, "MediaMaterialInfoList")


def material_delete(req):
    doc = req.json()
    ids = doc.get("MediaMaterialIDList", [])
    org = doc.get("OrgID")
    known = {m["ID"] for m in req.state["materials"] if m.get("OrgID") == org}
    req.state["materials"] = [m for m in req.state["materials"]
                              if not (m["ID"] in ids and m.get("OrgID") == org)]
    return _id_results(ids, known)


# ---- passwords ----

def _understood(req, doc, old=None):
    """`doc` with its password in clear, or None when it does not decrypt.
    With the key and an empty "PIN", the password of `old` stays."""
    out = {k: v for k, v in doc.items() if k not in ("RSAPublicKey", "PIN")}
    pin = doc.get("PIN")
    if not isinstance(pin, str):
        return None
    if "RSAPublicKey" in doc:
        if pin == "" and old is not None:
            out.update(PIN=old["PIN"], Form=old["Form"], Kept=1)
            return out
        try:
            block = base64.b64decode(pin, validate=True)
            plain = req.device.key.decrypt(block, padding.PKCS1v15()).decode("utf-8")
        except (ValueError, TypeError, UnicodeDecodeError):
            return None
        out.update(PIN=plain, Form="rsa")
        return out
    plain = unscramble(pin) if pin else None
    if plain is None:
        return None
    out.update(PIN=plain, Form="scrambled")
    return out


def _answer(req, stored):
    out = {k: v for k, v in copy.deepcopy(stored).items() if k not in ("Form", "Kept")}
    out["PIN"] = req.state["pin_answer"]
    return out


# ---- sub-systems and bound devices ----

def sub_add(req):
    doc = _understood(req, req.json())
    if doc is None:
        return Envelope(KEY_REFUSED)
    sid = _new_id(req)
    doc["SubSystemID"] = sid
    req.state["sub_systems"][str(sid)] = doc
    return {"SubSystemID": sid}


def sub_modify(req):
    old = req.state["sub_systems"].get(req.group(1))
    if old is None:
        return Envelope(NO_SUCH_ITEM)
    doc = _understood(req, req.json(), old)
    if doc is None:
        return Envelope(KEY_REFUSED)
    req.state["sub_systems"][req.group(1)] = doc
    return {}


def sub_list(req):
    subs = [_answer(req, s) for s in req.state["sub_systems"].values()]
    return {"SubSystemNum": len(subs), "SubSystemInfoList": subs}


def sub_get(req):
    sub = req.state["sub_systems"].get(req.group(1))
    return Envelope(NO_SUCH_ITEM) if sub is None else _answer(req, sub)


def sub_delete_one(req):
    if req.state["sub_systems"].pop(req.group(1), None) is None:
        return Envelope(NO_SUCH_ITEM)
    return {}


def sub_delete(req):
    ids = req.json().get("SubSystemList", [])
    known = {int(k) for k in req.state["sub_systems"]}
    for i in ids:
        req.state["sub_systems"].pop(str(i), None)
    return _id_results(ids, known)


def sub_status(req):
    if req.group(1) not in req.state["sub_systems"]:
        return Envelope(NO_SUCH_ITEM)
    return {"Status": 1, "OfflineReason": 0}


def bind_add(req):
    doc = req.json()
    bound = req.state["bindings"].setdefault(req.group(1), [])
    results = []
    for seq, entry in enumerate(doc.get("DeviceList", [])):
        bound.append(entry)
        results.append({"ReqSeq": seq, "ResultCode": 0, "ID": entry["DeviceID"]})
    return {"Status": 0, "Num": len(results), "Result": results}


def bind_modify(req):
    bound = req.state["bindings"].setdefault(req.group(1), [])
    results = []
    for entry in req.json().get("DeviceList", []):
        hit = [b for b in bound if b["DeviceID"] == entry["DeviceID"]]
        for b in hit:
            b["RelativeDeviceCode"] = entry["RelativeDeviceCode"]
        results.append({"ID": entry["DeviceID"], "ResultCode": 0 if hit else NO_SUCH_ITEM})
    return {"Num": len(results), "Result": results}


def bind_list(req):
    bound = req.state["bindings"].get(req.group(1), [])
    return {"DeviceNum": len(bound), "DeviceList": copy.deepcopy(bound)}


def bind_delete(req):
    ids = req.json().get("DeviceList", [])
    bound = req.state["bindings"].get(req.group(1), [])
    known = {b["DeviceID"] for b in bound}
    req.state["bindings"][req.group(1)] = [b for b in bound if b["DeviceID"] not in ids]
    return _id_results(ids, known)


def bind_one_set(req):
    bound = req.state["bindings"].get(req.group(1), [])
    for b in bound:
        if str(b["DeviceID"]) == req.group(2):
            b.update(req.json())
            return {}
    return Envelope(NO_SUCH_ITEM)


def bind_one_get(req):
    for b in req.state["bindings"].get(req.group(1), []):
        if str(b["DeviceID"]) == req.group(2):
            return copy.deepcopy(b)
    return Envelope(NO_SUCH_ITEM)


# ---- database resources ----

def db_add(req):
    doc = _understood(req, req.json())
    if doc is None:
        return Envelope(KEY_REFUSED)
    did = _new_id(req)
    doc["ID"] = did
    req.state["databases"][str(did)] = doc
    return {"ID": did}


def db_modify(req):
    if req.group(1) not in req.state["databases"]:
        return Envelope(NO_SUCH_ITEM)
    doc = _understood(req, req.json())
    if doc is None:
        return Envelope(KEY_REFUSED)
    req.state["databases"][req.group(1)] = doc
    return {}


def db_get(req):
    db = req.state["databases"].get(req.group(1))
    return Envelope(NO_SUCH_ITEM) if db is None else _answer(req, db)


def db_delete(req):
    if req.raw or req.state["databases"].pop(req.group(1), None) is None:
        return Envelope(NO_SUCH_ITEM)
    return {}


def db_data(req):
    if req.group(1) not in req.state["databases"]:
        return Envelope(NO_SUCH_ITEM)
    req.state["commands"].append(req.json()["Command"])
    tables = req.state["tables"]
    return {"DataNum": len(tables), "DataInfoList": copy.deepcopy(tables)}


SUB = P + r"/SubSystem"
DB = P + r"/Program/Block/Database"
ROUTES = [
    Route("POST", P + "/Publish/PlanPublish", _canned(plan_add),
          required=("ProgramIDNum", "PlayerIDNum", "PlanTimeInfo")),
    Route("DELETE", P + "/Publish/PlanPublish", _canned(plan_delete), required=("PublishIDNum",),
          counts=("Num",)),
    Route("PUT", P + r"/Publish/PlanPublish/(\d+)", _canned(plan_modify),
          required=("PlanType", "PlayDate", "PlayTime", "PlayWeek")),
    Route("POST", P + "/Publish/PublishCheck", _canned(check_submit),
          required=("CheckInfoNum", "CheckInfoList", "Comments")),
    Route("DELETE", P + "/Publish/PublishCheck", _canned(check_delete),
          required=("PublishGroupIDNum",), counts=("Num",)),
    Route("POST", P + "/Publish/PublishCheck/QueryByCondition", _canned(check_search),
          required=("Num", "QueryInfoList"), counts=("Num",)),
    Route("GET", P + r"/Publish/PublishCheck/QueryPlayerName/(\d+)", _canned(check_players),
          counts=("Num",)),
    Route("POST", P + "/Publish/PublishCheck/Enable", _canned(check_switch_set),
          required=("EnableCheck",)),
    Route("GET", P + "/Publish/PublishCheck/Enable", _canned(check_switch_get),
          flags=("EnableCheck",)),
    Route("POST", P + "/MaxUploadSize", _canned(max_upload_set), required=("MaxUploadSize",)),
    Route("GET", P + "/MaxUploadSize", _canned(max_upload_get)),
    Route("POST", P + "/OrderPlan", _canned(order_add), required=("PlayerIDNum", "OrderInfo"),
          counts=("OrderIDNum",)),
    Route("DELETE", P + "/OrderPlan", _canned(order_delete), required=("OrderIDNum",),
          counts=("Num",)),
    Route("PUT", P + "/OrderPlan", _canned(order_modify), required=("OrderID",)),
    Route("PUT", P + "/OrderPlan/Enable", _canned(order_enable),
          required=("OrderIDNum", "Enable")),
    Route("POST", P + "/OrderPlan/QueryByCondition", _canned(order_search),
          required=("Num", "QueryInfoList"), counts=("Num",)),
    Route("POST", P + "/MediaMaterial", _canned(material_task), required=("Name", "Size"),
          counts=("Num",)),
    Route("GET", P + "/MediaMaterial", _canned(material_list), counts=("Num",)),
    Route("DELETE", P + "/MediaMaterial", _canned(material_delete),
          required=("OrgID", "MediaMaterialNum"), counts=("Num",)),
    Route("GET", P + "/MediaMaterial/UploadStatus", _canned(material_status), counts=("Num",)),
    Route("POST", P + r"/MediaMaterial/Upload/([^/]+)/Chunk/(\d+)", _canned(material_chunk)),
    Route("POST", SUB, _canned(sub_add), required=("UserName", "PIN", "IPAddress")),
    Route("GET", SUB, _canned(sub_list), counts=("SubSystemNum",)),
    Route("DELETE", SUB, _canned(sub_delete), required=("SubSystemNum", "SubSystemList"),
          counts=("Num",)),
    Route("PUT", SUB + r"/(\d+)", _canned(sub_modify), required=("UserName", "PIN", "IPAddress")),
    Route("GET", SUB + r"/(\d+)", _canned(sub_get), counts=("BackupIPAddressNum",)),
    Route("DELETE", SUB + r"/(\d+)", _canned(sub_delete_one)),
    Route("GET", SUB + r"/(\d+)/Status", _canned(sub_status)),
    Route("POST", SUB + r"/(\d+)/DeviceBind", _canned(bind_add),
          required=("DeviceNum", "DeviceList"), counts=("Num",)),
    Route("PUT", SUB + r"/(\d+)/DeviceBind", _canned(bind_modify),
          required=("DeviceNum", "DeviceList"), counts=("Num",)),
    Route("GET", SUB + r"/(\d+)/DeviceBind", _canned(bind_list), counts=("DeviceNum",)),
    Route("DELETE", SUB + r"/(\d+)/DeviceBind", _canned(bind_delete),
          required=("DeviceNum", "DeviceList"), counts=("Num",)),
    Route("PUT", SUB + r"/(\d+)/DeviceBind/(\d+)", _canned(bind_one_set),
          required=("DeviceID", "RelativeDeviceCode")),
    Route("GET", SUB + r"/(\d+)/DeviceBind/(\d+)", _canned(bind_one_get)),
    Route("POST", DB, _canned(db_add), required=("UserName", "PIN", "IPAddress")),
    Route("GET", DB + r"/(\d+)", _canned(db_get)),
    Route("PUT", DB + r"/(\d+)", _canned(db_modify), required=("UserName", "PIN", "IPAddress")),
    Route("DELETE", DB + r"/(\d+)", _canned(db_delete)),
    Route("POST", DB + r"/(\d+)/Data", _canned(db_data), required=("Command",),
          counts=("DataNum",)),
]
