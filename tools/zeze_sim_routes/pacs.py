"""The access-control family of the simulated device: pass records with
their verification pictures, attendance records, doors, alarm points and
smart locks, persons, attendance and visit logs, verification templates.

State keys:
  pass_records    the pass records (each with "Timestamp" and the four arrays
                  FaceInfoList, CardInfoList, GateInfoList, LibMatInfoList);
                  POST .../Controller/PassRecord pages them by "Limit" and
                  "Offset" after the type-4 (time) conditions: condition 3
                  keeps records at or after "QryData", 4 at or before it
  pictures        {"<device path>": Base64 text} handed out by
                  GET .../PassRecord/Picture?Path= (the query is unescaped)
  picture_files   {"<device path>": "<local file>"}: the file's bytes, Base64
  picture_size    a number: the "Size" of a picture reply instead of the
                  text's length (null: the length)
  picture_size_delta  a number added to that length
  attendance_records  the attendance records, paged like the pass records
  alarm_points, doors  {"<id>": channel detail} (a door also carries the
                  door detail members); the lists answer every one, or those
                  of "DevID" (and "OrgID") when the query names one other than 0
  controls        [{"kind", "ID", "Action"}] of the single and batch controls
  opened          how many remote openings were accepted
  locks           {"<room>": {"Type", "SN", "IMEI", "DevID"}}
  next_lock_dev   the "DevID" the next bound lock gets
  attendance_logs, visit_logs  the log entries, paged like the pass records
                  (their conditions are "QueryInfos")
  persons         {"<id>": person as added or modified}; an add answers a
                  "Result" per person in order (ResultCode BAD_PERSON when its
                  "CardNum" or face "Num" does not match its list, or a
                  picture's "Size" its text, and the person is not kept)
  next_person     the ID the next added person gets
  cards           {"<id>": card}; "Holder" names the person it is bound to (the
                  card's reply carries that person as "ACSPersonBaseInfo"); a
                  card list GET filters by "Status" and pages
  next_card       the ID the next added card gets
  card_passwords  {"<id>": password} as decrypted from a card PUT, whose
                  "Password" must be encrypted with the device key (60068
                  otherwise)
  refuse_card_puts  n: the next n card PUTs are answered 60068
  groups          {"<id>": permission group as added}; POST answers the new ID
                  as "CreatedID", a DELETE a "Result" per ID; the group's own
                  person list grows and shrinks with .../Person
  next_group      the ID the next added group gets
  perm_status     the permission status entries of every group, paged
  person_permissions  {"<person id>": "Data" of .../Person/<id>/Permission}
  blacklist       {"<id>": blacklist entry}; next_black the next new ID
  templates       {"<id>": verification template}: GET and PUT by ID (a PUT
                  replaces it whole), GET .../VerifyTemplates/BasicInfo lists
                  "ID", "Name", "LastChange" of each
  last_query      the JSON body of the last paged query

RemoteOpened, the lock unbinding and the sign-out want a body of zero bytes;
anything else is answered with BODY_NOT_EMPTY.
"""

import base64
import copy

from cryptography.hazmat.primitives.asymmetric import padding

from . import Route, Envelope, KEY_REFUSED

P = "/ZEZE/V1.0/PACS"
BODY_NOT_EMPTY = 40002
NO_SUCH_ID = 40004
BAD_PERSON = 40005

STATE = {
    "pass_records": [
        {"Reference": "ref-1", "Seq": 1, "ChannelID": 3, "ChannelName": "Gate A",
         "Timestamp": 1700000100, "NotificationType": 2,
         "FaceInfoNum": 1, "FaceInfoList": [
             {"ID": 11, "Timestamp": 1700000100, "CapSrc": 1, "Temperature": 36.5,
              "MaskFlag": 1, "FeatureNum": 1,
              "FeatureList": [{"FeatureVersion": "v1", "Feature": "AQID"}],
              "PanoImage": {"Name": "pano.jpg", "Size": 0, "URL": "/pic/pano 1.jpg"},
              "FaceImage": {"Name": "a_b 1.jpg", "Size": 0, "URL": "/pic/a_b 1.jpg"},
              "FaceArea": {"LeftTopX": 1, "LeftTopY": 2, "RightBottomX": 3,
                           "RightBottomY": 4}}],
         "CardInfoNum": 1, "CardInfoList": [{"ID": 21, "CardID": "CARD-21", "Name": "Holder",
                                             "CardType": 2, "CardStatus": 1}],
         "GateInfoNum": 1, "GateInfoList": [{"ID": 31, "InPersonCnt": 4, "OutPersonCnt": 5}],
         "LibMatInfoNum": 1, "LibMatInfoList": [
             {"ID": 41, "LibID": 42, "MatchStatus": 1,
              "MatchPersonInfo": {"PersonName": "Matched", "PersonCode": "PC-M"}}]},
        {"Reference": "ref-2", "Seq": 2, "ChannelID": 3, "Timestamp": 1700000200,
         "GateInfoNum": 1, "GateInfoList": [{"ID": 32, "InPersonCnt": 6}]},
    ],
    "pictures": {},
    "picture_files": {},
    "picture_size": None,
    "picture_size_delta": 0,
    "attendance_records": [
        {"Date": "2026-12-01", "PersonName": "Ada", "PersonNumber": "S-1",
         "PersonDept": "Lab", "ChannelName": "Gate A", "FirstPassTime": 1700000000,
         "LastPassTime": 1700030000},
        {"Date": "2026-12-02", "PersonName": "Bob", "PersonNumber": "S-2",
         "PersonDept": "Ops", "ChannelName": "Gate B", "FirstPassTime": 1700086400,
         "LastPassTime": 1700110000},
    ],
    "alarm_points": {
        "6": {"ID": 6, "Name": "Fence", "Status": 1, "OfflineReason": 0,
              "VMSCommon": {"DevID": 2, "OrgID": 1, "ChlIndex": 1, "Permission": 7},
              "PointCode": "P-6", "AreaCode": "A-1", "PointStatus": 4},
        "8": {"ID": 8, "Name": "Roof", "Status": 0, "OfflineReason": 3,
              "VMSCommon": {"DevID": 5, "OrgID": 1, "ChlIndex": 2, "Permission": 1},
              "PointCode": "P-8", "AreaCode": "A-2", "PointStatus": 0},
    },
    "doors": {
        "5": {"ID": 5, "Name": "Front door", "Status": 1, "OfflineReason": 0,
              "VMSCommon": {"DevID": 2, "OrgID": 1, "ChlIndex": 1, "Permission": 15,
                            "DevName": "Controller A"},
              "DoorNo": "D-5", "DoorDirect": 1, "DoorStatus": 2, "IsAttendanceSite": 1},
        "7": {"ID": 7, "Name": "Back door", "Status": 0, "OfflineReason": 2,
              "VMSCommon": {"DevID": 5, "OrgID": 3, "ChlIndex": 2, "Permission": 3,
                            "DevName": "Controller B"},
              "DoorNo": "D-7", "DoorDirect": 2, "DoorStatus": 0, "IsAttendanceSite": 0},
    },
    "controls": [],
    "opened": 0,
    "locks": {},
    "next_lock_dev": 900,
    "last_query": None,
    "attendance_logs": [
        {"AlarmType": "IllegalLogin", "TimeStamp": 1700000300, "DoorName": "Front door",
         "DoorNo": "D-5", "DoorDirect": 1, "CardNo": "C-77", "PersonName": "Ada",
         "PersonType": 0, "PersonPhone": "555-0101", "PersonDept": "Lab", "CardStatus": 1,
         "FaceAttr": {"MaskFlag": 1, "Temperature": 36.6},
         "CtrlLibMatchInfo": {"MatchStatus": 2},
         "CompareInfo": {"PersonImage": {"Name": "p.jpg", "Size": 8, "Data": "AQIDBAUG"},
                         "SnapshotImage": {"Name": "s.jpg", "Size": 4, "Data": "/9j/"}}},
        {"AlarmType": "NoSuchAlarm", "TimeStamp": 1700000400, "PersonName": "Bob"},
    ],
    "visit_logs": [
        {"LogID": 1, "VisitorID": 31, "VisitorName": "Vera", "VisitorCompany": "Acme",
         "VisitorPhone": "555-0111", "CardNo": "V-1", "IntervieweeID": 2,
         "IntervieweeName": "Ada", "IntervieweeDept": "Lab", "ScheduleStartTime": 1700001000,
         "RealStartTime": 1700001200, "Status": 1},
    ],
    "persons": {
        "1": {"ID": 1, "Name": "Ada", "Gender": 2,
              "Identification": {"Type": 1, "Number": "ID-0001"},
              "Telephone": "555-0101", "Address": "1 Main St", "Desc": "staff", "CardNum": 1,
              "ACSPersonCardList": [{"CardID": 70, "CardNo": "C-70", "CardType": 1,
                                     "CardStatus": 0, "TimeSection": {"StartTime": 1700000000,
                                                                      "EndTime": 1800000000}}],
              "Type": 0, "FaceImage": {"Num": 0, "MajorImageIndex": 0, "ImageList": []},
              "Staff": {"Number": "S-1", "Birthday": "1990-01-01", "DeptID": 4,
                        "DeptName": "Lab"}},
    },
    "next_person": 100,
    "cards": {
        "70": {"CardID": 70, "CardNo": "C-70", "CardType": 1, "Status": 0, "Holder": 1,
               "TimeSection": {"StartTime": 1700000000, "EndTime": 1800000000}},
        "71": {"CardID": 71, "CardNo": "C-71", "CardType": 2, "Status": 1, "Holder": None},
    },
    "next_card": 200,
    "card_passwords": {},
    "refuse_card_puts": 0,
    "groups": {
        "3": {"PermissionID": 3, "PermissionName": "Lab", "PermissionType": 1,
              "PersonNum": 2, "PersonList": [1, 2], "TemplateID": 1,
              "TimeSection": {"StartTime": 1700000000, "EndTime": 1800000000},
              "DoorNum": 1, "DoorList": [5]},
    },
    "next_group": 10,
    "perm_status": [
        {"PersonID": 1, "PersonName": "Ada", "DepartmentID": 4, "DepartmentName": "Lab",
         "DoorID": 5, "DoorName": "Front door", "DeviceID": 2, "DeviceName": "Controller A",
         "Status": 1},
    ],
    "person_permissions": {
        "1": {"TimeSection": {"StartTime": 1700000000, "EndTime": 1800000000}, "Nums": 1,
              "PermissionGroupList": [{"PermissionGroupID": 3, "PermissionGroupName": "Lab"}]},
    },
    "blacklist": {
        "50": {"ID": 50, "IdentificationInfo": {"Type": 1, "Number": "BL-50"}},
    },
    "next_black": 60,
    "templates": {
        "1": {"ID": 1, "Name": "Office hours", "LastChange": 1700000000,
              "WeekPlan": {"Enabled": 1, "Num": 2, "Days": [
                  {"ID": 1, "Num": 2, "TimeSectionInfos": [
                      {"Begin": "08:00:00", "End": "12:00:00", "VerifyModeNum": 3,
                       "VerifyModeList": [1, 3, 5]},
                      {"Begin": "13:00:00", "End": "18:00:00", "VerifyModeNum": 1,
                       "VerifyModeList": [2]}]},
                  {"ID": 2, "Num": 0, "TimeSectionInfos": []}]}},
        "2": {"ID": 2, "Name": "Night", "LastChange": 1700000500,
              "WeekPlan": {"Enabled": 0, "Num": 0, "Days": []}},
    },
}


def _num(value, default=0):
    return value if isinstance(value, int) and not isinstance(value, bool) else default


def _page(req, items, list_key, filt=None):
    doc = req.json() or {}
    req.state["last_query"] = doc
    chosen = [x for x in items if filt is None or filt(doc, x)]
    offset, limit = _num(doc.get("Offset")), _num(doc.get("Limit"), len(chosen))
    page = copy.deepcopy(chosen[offset:offset + max(limit, 0)])
    return {"Total": len(chosen), "Offset": offset, "Num": len(page), list_key: page}


def _time_filter(doc, record):
    stamp = record.get("Timestamp", 0)
    for c in doc.get("QueryInfoList") or []:
        if c.get("QryType") != 4:
            continue
        try:
            bound = int(c.get("QryData"))
        except (TypeError, ValueError):
            continue
        if c.get("QryCondition") == 3 and stamp < bound:
            return False
        if c.get("QryCondition") == 4 and stamp > bound:
            return False
    return True


# ---- pass records, pictures, attendance records, logs ----

def pass_records(req):
    return _page(req, req.state["pass_records"], "ACSPassRecordList", filt=_time_filter)


def picture(req):
    path = req.query.get("Path", "")
    text = req.state["pictures"].get(path)
    if text is None and path in req.state["picture_files"]:
        with open(req.state["picture_files"][path], "rb") as f:
            text = base64.b64encode(f.read()).decode("ascii")
    if text is None:
        return Envelope(NO_SUCH_ID)
    size = req.state.get("picture_size")
    if size is None:
        size = len(text) + int(req.state.get("picture_size_delta") or 0)
    return {"Name": path.rsplit("/", 1)[-1], "Size": size, "Data": text}


def attendance_records(req):
    return _page(req, req.state["attendance_records"], "AttendanceRecordList")


def attendance_logs(req):
    return _page(req, req.state["attendance_logs"], "ACSAttendanceLogList")


def visit_logs(req):
    return _page(req, req.state["visit_logs"], "ACSVisitLogList")


# ---- doors and alarm points ----

def _channels(kind):
    def handler(req):
        def wanted(item):
            common = item.get("VMSCommon", {})
            return all(req.query.get(k, "0") in ("0", str(common.get(k)))
                       for k in ("DevID", "OrgID"))
        chosen = [copy.deepcopy(x) for x in req.state[kind].values() if wanted(x)]
        return {"Num": len(chosen), "DetailInfos": chosen}
    return handler


def _detail(kind):
    def handler(req):
        item = req.state[kind].get(req.group(1))
        return copy.deepcopy(item) if item is not None else Envelope(NO_SUCH_ID)
    return handler


def modify_door(req):
    doc = req.json() or {}
    door = req.state["doors"].get(req.group(1))
    if door is None:
        return Envelope(NO_SUCH_ID)
    door.update({k: v for k, v in doc.items() if k != "ID"})
    return {}


def _control(kind):
    def handler(req):
        doc = req.json() or {}
        if req.group(1) not in req.state[kind]:
            return Envelope(NO_SUCH_ID)
        req.state["controls"].append({"kind": kind, "ID": int(req.group(1)),
                                      "Action": doc.get("Action")})
        return {}
    return handler


def _batch(kind):
    def handler(req):
        doc = req.json() or {}
        results = []
        for i in doc.get("IDs") or []:
            known = str(i) in req.state[kind]
            if known:
                req.state["controls"].append({"kind": kind, "ID": i, "Action": doc.get("Action")})
            results.append({"ID": i, "ResultCode": 0 if known else NO_SUCH_ID})
        return {"Num": len(results), "Result": results}
    return handler


def remote_opened(req):
    if req.raw:
        return Envelope(BODY_NOT_EMPTY)
    req.state["opened"] += 1
    return {}


def bind_lock(req):
    doc = req.json() or {}
    dev = req.state["next_lock_dev"]
    req.state["next_lock_dev"] += 1
    req.state["locks"][req.group(1)] = {"Type": doc.get("Type"), "SN": doc.get("SN"),
                                        "IMEI": doc.get("IMEI"), "DevID": dev}
    return {"DevID": dev}


def unbind_lock(req):
    if req.raw:
        return Envelope(BODY_NOT_EMPTY)
    if req.state["locks"].pop(req.group(1), None) is None:
        return Envelope(NO_SUCH_ID)
    return {}


# ---- persons ----

def _person_ok(p):
    cards = p.get("ACSPersonCardList") or []
    face = p.get("FaceImage") or {}
    images = face.get("ImageList") or []
    if p.get("CardNum") != len(cards) or face.get("Num", 0) != len(images) or len(cards) > 6:
        return False
    for image in images:
        data = image.get("Data", "")
        if image.get("Size") != len(data):
            return False
        try:
            base64.b64decode(data, validate=True)
        except ValueError:
            return False
    return True


def add_persons(req):
    doc = req.json() or {}
    results = []
    for p in doc.get("ACSPersonList") or []:
        if not _person_ok(p):
            results.append({"ReqSeq": p.get("ReqSeq"), "ResultCode": BAD_PERSON, "ID": 0})
            continue
        pid = req.state["next_person"]
        req.state["next_person"] += 1
        kept = copy.deepcopy(p)
        kept["ID"] = pid
        req.state["persons"][str(pid)] = kept
        results.append({"ReqSeq": p.get("ReqSeq"), "ResultCode": 0, "ID": pid})
    return {"Num": len(results), "Result": results}


def delete_persons(req):
    doc = req.json() or {}
    results = []
    for pid in doc.get("IDList") or []:
        gone = req.state["persons"].pop(str(pid), None) is not None
        results.append({"ID": pid, "ResultCode": 0 if gone else NO_SUCH_ID})
    return {"Num": len(results), "Result": results}


def _person_base(p):
    cards = p.get("ACSPersonCardList") or [{}]
    out = {k: copy.deepcopy(p[k]) for k in ("ID", "Name", "Gender", "Identification",
                                             "Telephone", "Type", "Staff", "Visitor") if k in p}
    out["CardID"] = cards[0].get("CardID", 0)
    out["CardNo"] = cards[0].get("CardNo", "")
    return out


def person_list(req):
    return _page(req, [_person_base(p) for p in req.state["persons"].values()],
                 "ACSPersonBaseList")


def get_person(req):
    p = req.state["persons"].get(req.group(1))
    return copy.deepcopy(p) if p is not None else Envelope(NO_SUCH_ID)


def put_person(req):
    doc = req.json() or {}
    if req.group(1) not in req.state["persons"]:
        return Envelope(NO_SUCH_ID)
    if not _person_ok(doc):
        return Envelope(BAD_PERSON)
    doc["ID"] = int(req.group(1))
    req.state["persons"][req.group(1)] = doc
    return {}


def signout_person(req):
    p = req.state["persons"].get(req.group(1))
    if req.raw:
        return Envelope(BODY_NOT_EMPTY)
    if p is None:
        return Envelope(NO_SUCH_ID)
    p.setdefault("Visitor", {})["Status"] = 2
    return {}


# ---- cards ----

def _decrypt(req, coded):
    if not isinstance(coded, str) or not coded:
        return None
    try:
        block = base64.b64decode(coded, validate=True)
        return req.key.decrypt(block, padding.PKCS1v15()).decode("utf-8")
    except (ValueError, TypeError, UnicodeDecodeError):
        return None


def _card_reply(req, card):
    out = {k: copy.deepcopy(v) for k, v in card.items() if k != "Holder"}
    holder = req.state["persons"].get(str(card.get("Holder")))
    if holder is not None:
        out["ACSPersonBaseInfo"] = copy.deepcopy(holder)
    return out


def add_cards(req):
    doc = req.json() or {}
    results = []
    for c in doc.get("ACSCardList") or []:
        cid = req.state["next_card"]
        req.state["next_card"] += 1
        req.state["cards"][str(cid)] = {"CardID": cid, "CardNo": c.get("CardNo"),
                                        "CardType": c.get("CardType"), "Status": c.get("Status"),
                                        "Holder": None}
        results.append({"ReqSeq": c.get("ReqSeq"), "ResultCode": 0, "ID": cid})
    return {"Num": len(results), "Status": 0, "Result": results}


def delete_cards(req):
    doc = req.json() or {}
    results = []
    for cid in doc.get("IDList") or []:
        gone = req.state["cards"].pop(str(cid), None) is not None
        results.append({"ID": cid, "ResultCode": 0 if gone else NO_SUCH_ID})
    return {"Num": len(results), "Status": 0, "Result": results}


def get_card(req):
    card = req.state["cards"].get(req.group(1))
    return _card_reply(req, card) if card is not None else Envelope(NO_SUCH_ID)


def put_card(req):
    doc = req.json() or {}
    card = req.state["cards"].get(req.group(1))
    if card is None:
        return Envelope(NO_SUCH_ID)
    if req.state["refuse_card_puts"] > 0:
        req.state["refuse_card_puts"] -= 1
        return Envelope(KEY_REFUSED)
    plain = _decrypt(req, doc.get("Password"))
    if plain is None:
        return Envelope(KEY_REFUSED)
    req.state["card_passwords"][req.group(1)] = plain
    for k in ("CardNo", "Status", "CardType", "TimeSection"):
        if k in doc:
            card[k] = doc[k]
    return {}


def card_list(req):
    status = req.query.get("Status")
    chosen = [_card_reply(req, c) for c in req.state["cards"].values()
              if status is None or str(c.get("Status")) == status]
    offset = int(req.query.get("Offset", "0") or 0)
    limit = int(req.query.get("Limit", "0") or 0)
    page = chosen[offset:offset + limit]
    return {"Total": len(chosen), "Offset": offset, "Num": len(page), "ACSCardList": page}


def _person_cards(req):
    return [c for c in req.state["cards"].values() if str(c.get("Holder")) == req.group(1)]


def person_cards(req):
    cards = [{"CardID": c["CardID"], "CardType": c.get("CardType"), "CardNo": c.get("CardNo"),
              "CardStatus": c.get("Status"), "TimeSection": copy.deepcopy(c.get("TimeSection"))}
             for c in _person_cards(req)]
    return {"Num": len(cards), "ACSPersonCardList": cards}


def bind_cards(req):
    doc = req.json() or {}
    if req.group(1) not in req.state["persons"]:
        return Envelope(NO_SUCH_ID)
    results = []
    for c in doc.get("ACSPersonCardList") or []:
        card = req.state["cards"].get(str(c.get("CardID")))
        if card is None:
            results.append({"ReqSeq": c.get("ReqSeq"), "ResultCode": NO_SUCH_ID,
                            "ID": c.get("CardID")})
            continue
        card["Holder"] = int(req.group(1))
        card["TimeSection"] = c.get("TimeSection")
        results.append({"ReqSeq": c.get("ReqSeq"), "ResultCode": 0, "ID": card["CardID"]})
    return {"Num": len(results), "Status": 0, "Result": results}


def unbind_cards(req):
    doc = req.json() or {}
    for cid in doc.get("CardIDList") or []:
        card = req.state["cards"].get(str(cid))
        if card is not None and str(card.get("Holder")) == req.group(1):
            card["Holder"] = None
    return {}


# ---- permission groups and the blacklist ----

def add_group(req):
    doc = req.json() or {}
    gid = req.state["next_group"]
    req.state["next_group"] += 1
    doc["PermissionID"] = gid
    req.state["groups"][str(gid)] = doc
    return Envelope(0, {}, created=gid)


def put_group(req):
    if req.group(1) not in req.state["groups"]:
        return Envelope(NO_SUCH_ID)
    req.state["groups"][req.group(1)] = req.json() or {}
    return {}


def delete_groups(req):
    doc = req.json() or {}
    results = []
    for gid in doc.get("IDList") or []:
        gone = req.state["groups"].pop(str(gid), None) is not None
        results.append({"ID": gid, "ResultCode": 0 if gone else NO_SUCH_ID})
    return {"Num": len(results), "Result": results}


def get_group(req):
    g = req.state["groups"].get(req.group(1))
    return copy.deepcopy(g) if g is not None else Envelope(NO_SUCH_ID)


def group_list(req):
    return _page(req, list(req.state["groups"].values()), "ACSPermissionList")


def group_status(req):
    if req.group(1) not in req.state["groups"]:
        return Envelope(NO_SUCH_ID)
    return _page(req, req.state["perm_status"], "ACSPermissionStatusList")


def add_group_persons(req):
    doc = req.json() or {}
    g = req.state["groups"].get(req.group(1))
    if g is None:
        return Envelope(NO_SUCH_ID)
    ids = g.setdefault("PersonList", [])
    ids.extend(p.get("ID") for p in doc.get("PersonList") or [])
    g["PersonNum"] = len(ids)
    return {}


def delete_group_persons(req):
    doc = req.json() or {}
    g = req.state["groups"].get(req.group(1))
    if g is None:
        return Envelope(NO_SUCH_ID)
    drop = set(doc.get("PersonList") or [])
    g["PersonList"] = [i for i in g.get("PersonList") or [] if i not in drop]
    g["PersonNum"] = len(g["PersonList"])
    return {}


def get_person_permission(req):
    p = req.state["person_permissions"].get(req.group(1))
    return copy.deepcopy(p) if p is not None else {"Nums": 0, "PermissionGroupList": []}


def put_person_permission(req):
    req.state["person_permissions"][req.group(1)] = req.json() or {}
    return {}


def add_black(req):
    doc = req.json() or {}
    bid = req.state["next_black"]
    req.state["next_black"] += 1
    doc["ID"] = bid
    req.state["blacklist"][str(bid)] = doc
    return Envelope(0, {}, created=bid)


def put_black(req):
    if req.group(1) not in req.state["blacklist"]:
        return Envelope(NO_SUCH_ID)
    doc = req.json() or {}
    doc["ID"] = int(req.group(1))
    req.state["blacklist"][req.group(1)] = doc
    return {}


def delete_black(req):
    doc = req.json() or {}
    for bid in doc.get("IDList") or []:
        req.state["blacklist"].pop(str(bid), None)
    return {}


def get_black(req):
    b = req.state["blacklist"].get(req.group(1))
    return copy.deepcopy(b) if b is not None else Envelope(NO_SUCH_ID)


def black_list(req):
    items = list(req.state["blacklist"].values())
    offset = int(req.query.get("Offset", "0") or 0)
    limit = int(req.query.get("Limit", "0") or 0)
    page = copy.deepcopy(items[offset:offset + limit])
    return {"Total": len(items), "Offset": offset, "Num": len(page), "BlackListList": page}


# ---- verification templates ----

def get_template(req):
    item = req.state["templates"].get(req.group(1))
    return copy.deepcopy(item) if item is not None else Envelope(NO_SUCH_ID)


def put_template(req):
    if req.group(1) not in req.state["templates"]:
        return Envelope(NO_SUCH_ID)
    req.state["templates"][req.group(1)] = req.json()
    return {}


def template_list(req):
    items = [{"ID": t.get("ID"), "Name": t.get("Name"), "LastChange": t.get("LastChange")}
             for t in req.state["templates"].values()]
    return {"Num": len(items), "List": items}


ROUTES = [
    Route("POST", P + "/Controller/PassRecord", pass_records, required=("Num", "Limit", "Offset"),
          counts=("Num", "FaceInfoNum", "CardInfoNum", "GateInfoNum", "LibMatInfoNum",
                  "FeatureNum")),
    Route("GET", P + "/Controller/PassRecord/Picture", picture, counts=("Size",)),
    Route("POST", P + "/AttendanceRecords", attendance_records,
          required=("Num", "Limit", "Offset", "QueryInfoList"), counts=("Num",)),
    Route("GET", P + "/AlarmPoint/DetailInfos", _channels("alarm_points"), counts=("Num",)),
    Route("GET", P + "/Door/DetailInfos", _channels("doors"), counts=("Num",),
          flags=("IsAttendanceSite",)),
    Route("GET", P + r"/AlarmPoint/(\d+)/DetailInfos", _detail("alarm_points")),
    Route("GET", P + r"/Door/(\d+)/DetailInfos", _detail("doors"), flags=("IsAttendanceSite",)),
    Route("PUT", P + r"/Door/(\d+)/DetailInfos", modify_door,
          required=("ID", "Name", "DoorNo", "IsAttendanceSite", "VMSCommon")),
    Route("PUT", P + r"/AlarmPoint/(\d+)/Control", _control("alarm_points"), required=("Action",)),
    Route("PUT", P + r"/Door/(\d+)/Control", _control("doors"), required=("Action",)),
    Route("PUT", P + "/AlarmPoint/BatchControl", _batch("alarm_points"),
          required=("Num", "IDs", "Action"), counts=("Num",)),
    Route("PUT", P + "/Door/BatchControl", _batch("doors"), required=("Num", "IDs", "Action"),
          counts=("Num",)),
    Route("PUT", P + "/Controller/RemoteOpened", remote_opened),
    Route("POST", P + r"/Org/(\d+)/Room/SmartLock", bind_lock, required=("Type", "SN", "IMEI")),
    Route("DELETE", P + r"/Org/(\d+)/Room/SmartLock", unbind_lock),
    Route("GET", P + "/VerifyTemplates/BasicInfo", template_list, counts=("Num",)),
    Route("GET", P + r"/VerifyTemplates/(\d+)", get_template,
          counts=("Num", "VerifyModeNum"), flags=("Enabled",)),
    Route("PUT", P + r"/VerifyTemplates/(\d+)", put_template,
          required=("ID", "Name", "LastChange", "WeekPlan")),
    Route("POST", P + "/AttendanceLogs", attendance_logs,
          required=("Limit", "Offset", "Num", "QueryInfos"), counts=("Num", "Size")),
    Route("POST", P + "/VisitLogs", visit_logs, required=("Limit", "Offset", "Num", "QueryInfos"),
          counts=("Num",)),
    Route("POST", P + "/Person", add_persons, required=("Num", "ACSPersonList"),
          counts=("Num",)),
    Route("DELETE", P + "/Person", delete_persons, required=("Num", "IDList"), counts=("Num",)),
    Route("POST", P + "/PersonList", person_list, required=("Num", "Limit", "Offset"),
          counts=("Num",)),
    Route("GET", P + r"/Person/(\d+)", get_person, counts=("Num", "CardNum", "Size")),
    Route("PUT", P + r"/Person/(\d+)", put_person,
          required=("ReqSeq", "ID", "Name", "Identification", "CardNum", "ACSPersonCardList",
                    "Type", "FaceImage")),
    Route("PUT", P + r"/Person/(\d+)/Signout", signout_person),
    Route("POST", P + "/Card", add_cards, required=("Num", "ACSCardList"), counts=("Num",)),
    Route("DELETE", P + "/Card", delete_cards, required=("Num", "IDList"), counts=("Num",)),
    Route("GET", P + "/Card", card_list, counts=("Num",)),
    Route("GET", P + r"/Card/(\d+)", get_card),
    Route("PUT", P + r"/Card/(\d+)", put_card,
          required=("CardNo", "CardID", "Status", "CardType", "TimeSection", "Password",
                    "RSAPublicKey")),
    Route("GET", P + r"/Person/(\d+)/Card", person_cards, counts=("Num",)),
    Route("POST", P + r"/Person/(\d+)/Card", bind_cards, required=("Num", "ACSPersonCardList"),
          counts=("Num",)),
    Route("DELETE", P + r"/Person/(\d+)/Card", unbind_cards, required=("Num", "CardIDList")),
    Route("POST", P + "/PermissionGroup", add_group,
          required=("PermissionID", "PermissionName", "PermissionType", "PersonNum",
                    "PersonList", "TemplateID", "TimeSection", "DoorNum", "DoorList")),
    Route("PUT", P + r"/PermissionGroup/(\d+)", put_group,
          required=("PermissionID", "PermissionName", "PersonNum", "PersonList", "DoorNum",
                    "DoorList")),
    Route("DELETE", P + "/PermissionGroup", delete_groups, required=("Num", "IDList"),
          counts=("Num",)),
    Route("GET", P + r"/PermissionGroup/(\d+)", get_group, counts=("PersonNum", "DoorNum")),
    Route("POST", P + "/PermissionGroup/PermissionInfo", group_list,
          required=("Num", "Limit", "Offset"), counts=("Num", "PersonNum", "DoorNum")),
    Route("POST", P + r"/PermissionGroup/(\d+)/Status", group_status,
          required=("Num", "Limit", "Offset", "QueryInfoList"), counts=("Num",)),
    Route("POST", P + r"/PermissionGroup/(\d+)/Person", add_group_persons,
          required=("PersonNum", "PersonList")),
    Route("DELETE", P + r"/PermissionGroup/(\d+)/Person", delete_group_persons,
          required=("PersonNum", "PersonList")),
    Route("GET", P + r"/Person/(\d+)/Permission", get_person_permission, counts=("Nums",)),
    Route("PUT", P + r"/Person/(\d+)/Permission", put_person_permission,
          required=("TimeSection", "Nums", "PermissionGroupList")),
    Route("POST", P + "/Person/BlackList", add_black, required=("ID", "IdentificationInfo")),
    Route("PUT", P + r"/Person/BlackList/(\d+)", put_black, required=("ID", "IdentificationInfo")),
    Route("DELETE", P + "/Person/BlackList", delete_black, required=("Num", "IDList")),
    Route("GET", P + r"/Person/BlackList/(\d+)", get_black),
    Route("GET", P + "/Person/BlackList", black_list, counts=("Num",)),
]
