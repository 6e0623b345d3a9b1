"""The car parks of a simulated parking controller: car parks with their
space counts, the entrances of a car park, the vehicle lanes of an entrance,
the operator's lanes and work shift, and the gate of a lane.

State keys:
  parks       [{"ParkingLotID", "Name", the four space counts, "MainParkingLotID"}]
  entrances   {"<park ID>": [{"ParkingLotEntranceID", "Name", "VehicleLaneNum"}]}
  lanes       {"<park ID>/<entrance ID>": [lane objects as the device writes them]}
  operator    "Data" of the operator's lanes
  shift       {"Name", "Amount"}; a PUT hands over: the next operator of
              "operators" takes the shift with an amount of 0
  operators   the names a hand-over goes through
  gates       [{"lane", "body"}]: each gate command received, as sent
  passes      [pass records as the device writes them, "PlateImage" with
              "Raw": the picture's bytes as Base64]; a page query answers by
              "Limit" and "Offset" and keeps its body in "last_query"
  snapshots   {"<record ID>": Base64 of the vehicle snapshot}
  stays       {"<record ID>": {"EnterInfo", "ExitInfo"}} of a plate check;
              "checks" keeps each check's record, plate and type
  rules       {"<park ID>": [abnormal-charge rules, each with its "Type"]}
  charges     [charge records]; a page query answers them with the totals
              of all records; a correction PUT changes its record's "Plate"
              ("PlateNo"), "Amount", "Free" ("IsFree") and "ParkingTime"
  rate        money per started hour of an AbnormalAmount computation
  pay         the amount an AbnormalPay answers; "pay_requests" keeps them
  orders      the payment orders received, as sent
  canned      {"<METHOD> <path>": "Data"}: answers that request as given
An unknown car park, entrance or lane answers NO_SUCH_ITEM.
"""

import base64
import copy

from . import Envelope, Route

P = "/ZEZE/V1.0/ParkingLots"
NO_SUCH_ITEM = 40004

_LANE = {"VehicleLaneID": 2 ** 31 + 1, "Name": "Exit 1", "Type": 1, "Num": 1,
         "EnableTimeSectionList": [{"Begin": "00:00:00", "End": "23:59:59"}],
         "TempVehicleLetThrough": {"Type": 2, "Num": 0, "TimeSectionList": []},
         "RegularVehicleLetThrough": {"Type": 1, "Num": 1,
                                      "TimeSectionList": [{"Begin": "06:00", "End": "22:00"}]},
         "DevNum": 2, "DevIDList": [7, 8]}

STATE = {
    "parks": [{"ParkingLotID": 1, "Name": "North", "TotalParkingSpaceNum": 200,
               "RemainingParkingSpaceNum": 50, "ReservedParkingSpaceNum": 20,
               "RemainingReservedParkingSpaceNum": 5, "MainParkingLotID": 0}],
    "entrances": {"1": [{"ParkingLotEntranceID": 3, "Name": "Gate A", "VehicleLaneNum": 1}]},
    "lanes": {"1/3": [_LANE]},
    "operator": {"ParkingLotID": 1, "EntranceID": 3, "Num": 1,
                 "VehicleLaneList": {"Num": 1, "VehicleLaneInfoList": [_LANE]}},
    "shift": {"Name": "alice", "Amount": 1250},
    "operators": ["alice", "bob"],
    "gates": [],
    "passes": [{"RecordID": 2 ** 31 + 5, "PlateNo": "CAR42", "Name": "Gate A in",
                "VehicleType": 1, "VehicleColor": 2, "IsBlackList": 0, "IsWhiteList": 1,
                "ParkingLotName": "North", "CrossDirection": 0, "PassTime": 1700000000,
                "EntranceName": "Gate A",
                "PlateImage": {"Name": "plate.jpg", "URL": "/pic/plate.jpg",
                               "Raw": base64.b64encode(b"plate-bytes").decode()}}],
    "last_query": None,
    "snapshots": {str(2 ** 31 + 5): base64.b64encode(b"vehicle-snapshot").decode()},
    "stays": {},
    "checks": [],
    "matches": [],
    "rules": {"1": [{"ID": 1, "Name": "Lost ticket", "ChargeAmount": 5000,
                     "Description": "flat charge", "IsDefaultRule": 1, "Type": 0},
                    {"ID": 2 ** 31 + 2, "Name": "Gate fault", "ChargeAmount": 0,
                     "Description": "free exit", "IsDefaultRule": 0, "Type": 1}]},
    "charges": [{"RecordID": 2 ** 31 + 7, "PlateNo": "CAR42", "VehicleType": 1,
                 "ChargeTime": 1700003600, "ParkingTime": 3600, "Amount": 500,
                 "AbnormalRuleName": "", "ChargeType": 0, "ParkingLot": "North",
                 "Operator": "alice", "Free": 0, "Manual": 1}],
    "rate": 500,
    "pay": 300,
    "pay_requests": [],
    "orders": [],
    "canned": {},
}


def _canned(fn):
    def answer(req):
        key = req.method + " " + req.path
        if key in req.state["canned"]:
            return copy.deepcopy(req.state["canned"][key])
        return fn(req)
    return answer


def _park(req, pid):
    for p in req.state["parks"]:
        if p["ParkingLotID"] == int(pid):
            return p
    return None


def _parks(req):
    parks = req.state["parks"]
    return {"Num": len(parks), "ParkingLotInfoList": copy.deepcopy(parks)}


def _entrances(req):
    items = req.state["entrances"].get(req.group(1))
    if items is None:
        return Envelope(NO_SUCH_ITEM, {})
    return {"Num": len(items), "ParkingLotEntranceInfoList": copy.deepcopy(items)}


def _lanes(req):
    items = req.state["lanes"].get(req.group(1) + "/" + req.group(2))
    if items is None:
        return Envelope(NO_SUCH_ITEM, {})
    return {"Num": len(items), "VehicleLaneInfoList": copy.deepcopy(items)}


def _space(req):
    park = _park(req, req.group(1))
    if park is None:
        return Envelope(NO_SUCH_ITEM, {})
    return {k: park[k] for k in ("TotalParkingSpaceNum", "RemainingParkingSpaceNum",
                                 "ReservedParkingSpaceNum", "RemainingReservedParkingSpaceNum")}


def _shift(req):
    return copy.deepcopy(req.state["shift"])


def _hand_over(req):
    if req.raw:
        return Envelope(40001, {})  # the hand-over carries no data
    names = req.state["operators"]
    now = req.state["shift"]["Name"]
    nxt = names[(names.index(now) + 1) % len(names)] if now in names else names[0]
    req.state["shift"] = {"Name": nxt, "Amount": 0}
    return {}


def _gate(req):
    lane = int(req.group(1))
    known = {ln["VehicleLaneID"] for items in req.state["lanes"].values() for ln in items}
    if lane not in known:
        return Envelope(NO_SUCH_ITEM, {})
    req.state["gates"].append({"lane": lane, "body": req.json()})
    return {}


def _picture(name, raw):
    return {"Name": name, "URL": "/pic/" + name, "Size": len(raw), "Data": raw}


def _out(record):
    out = copy.deepcopy(record)
    if "PlateImage" in out:
        img = out.pop("PlateImage")
        out["PlateImage"] = _picture(img["Name"], img["Raw"])
    return out


def _passes(req):
    q = req.json()
    if not isinstance(q, dict) or not isinstance(q.get("QueryInfos"), list):
        return Envelope(40001, {})
    req.state["last_query"] = q
    items = req.state["passes"]
    offset, limit = int(q.get("Offset", 0)), int(q.get("Limit", 0))
    page = items[offset:offset + limit]
    return {"Total": len(items), "Offset": offset, "Num": len(page),
            "PassRecordInfoList": [_out(r) for r in page]}


def _snapshot(req):
    raw = req.state["snapshots"].get(req.group(1))
    if raw is None:
        return Envelope(NO_SUCH_ITEM, {})
    return {"VehicleImage": _picture("vehicle.jpg", raw)}


def _stay(req, rid):
    stay = req.state["stays"].get(str(rid))
    data = {"IsWhiteList": 1, "IsBlackList": 0, "ParkingTime": 3600}
    if stay is not None:
        data.update(copy.deepcopy(stay))
    return data


def _plate_check(req):
    q = req.json()
    if not isinstance(q, dict) or not isinstance(q.get("PlateNo"), str):
        return Envelope(40001, {})
    req.state["checks"].append({"record": int(req.group(1)), "plate": q["PlateNo"],
                                "type": q.get("Type")})
    return _stay(req, req.group(1))


def _match(req):
    q = req.json()
    if not isinstance(q, dict) or "EnterID" not in q or "ExitID" not in q:
        return Envelope(40001, {})
    req.state["matches"].append(q)
    return _stay(req, q["ExitID"])


def _rules(req):
    items = req.state["rules"].get(req.group(1))
    if items is None:
        return Envelope(NO_SUCH_ITEM, {})
    kind = int(req.query.get("Type", "0"))
    found = [{k: v for k, v in r.items() if k != "Type"} for r in items if r["Type"] == kind]
    return {"Num": len(found), "Type": kind, "AbnormalChargeRuleInfoList": found}


def _charges(req):
    q = req.json()
    if not isinstance(q, dict) or not isinstance(q.get("QueryInfos"), list):
        return Envelope(40001, {})
    req.state["last_query"] = q
    items = req.state["charges"]
    offset, limit = int(q.get("Offset", 0)), int(q.get("Limit", 0))
    page = items[offset:offset + limit]
    manual = sum(c["Amount"] for c in items if c.get("Manual"))
    return {"Amount": sum(c["Amount"] for c in items), "ManualPayment": manual,
            "SelfhelpPayment": sum(c["Amount"] for c in items) - manual,
            "Total": len(items), "Offset": offset, "Num": len(page),
            "ChargeRecordList": [{k: v for k, v in c.items() if k != "Manual"} for c in page]}


def _amount(req):
    q = req.json()
    if not isinstance(q, dict) or not isinstance(q.get("ParkingTime"), int):
        return Envelope(40001, {})
    hours = (q["ParkingTime"] + 3599) // 3600
    return {"Amount": min(hours * req.state["rate"], 2 ** 32 - 1)}


def _abnormal_pay(req):
    q = req.json()
    if not isinstance(q, dict):
        return Envelope(40001, {})
    req.state["pay_requests"].append(q)
    return {"Amount": req.state["pay"]}


def _correct(req):
    q = req.json()
    rid = int(req.group(1))
    for c in req.state["charges"]:
        if c["RecordID"] == rid and isinstance(q, dict):
            c.update({"PlateNo": q.get("Plate", c["PlateNo"]), "Amount": q.get("Amount", 0),
                      "Free": q.get("IsFree", 0), "ParkingTime": q.get("ParkingTime", 0)})
            return {}
    return Envelope(NO_SUCH_ITEM, {})


def _order(req):
    q = req.json()
    if not isinstance(q, dict) or not isinstance(q.get("OrderNo"), str):
        return Envelope(40001, {})
    req.state["orders"].append(q)
    return {"TotalAmount": q.get("TotalAmount", 0) - q.get("DiscountAmount", 0),
            "EnterTime": 1700000000, "ExitLimitTime": 1700000900}


ROUTES = [Route(m, p, _canned(h)) for m, p, h in [
    ("GET", P, _parks),
    ("GET", P + "/Operators/Lanes", lambda req: copy.deepcopy(req.state["operator"])),
    ("GET", P + "/Operators/WorkShift", _shift),
    ("PUT", P + "/Operators/WorkShift", _hand_over),
    ("POST", P + r"/Entrances/Lanes/(\d+)/GateControl", _gate),
    ("GET", P + r"/(\d+)/Entrances", _entrances),
    ("GET", P + r"/(\d+)/Entrances/(\d+)/Lanes", _lanes),
    ("GET", P + r"/(\d+)/Statistics/ParkingSpaceInfo", _space),
    ("POST", P + "/Vehicles/PassRecords", _passes),
    ("GET", P + r"/Vehicles/PassRecords/(\d+)/VehicleImage", _snapshot),
    ("PUT", P + r"/Vehicles/PassRecords/(\d+)/PlateCheck", _plate_check),
    ("POST", P + "/Vehicles/PassRecords/ManualMatching", _match),
    ("GET", P + r"/(\d+)/Payment/Rules", _rules),
    ("POST", P + "/Payment/Charge", _charges),
    ("PUT", P + r"/Payment/Charge/(\d+)", _correct),
    ("PUT", P + "/Payment/AbnormalAmount", _amount),
    ("PUT", P + "/Payment/AbnormalPay", _abnormal_pay),
    ("POST", P + "/Payment/Order", _order),
]]
