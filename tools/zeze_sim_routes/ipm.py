"""The programs and players of a simulated information-publishing server.

State keys:
  programs      {"<ID>": program object as posted ("BasicInfo", "ContentInfo")};
                a GET of one answers "ProgramPageNum" and "ProgramPageList"
                from its "ContentInfo"
  next_program  the ID the next posted program gets (its "CreatedID")
  players       [player basic-info objects]
  order         the last player order, as sent
  capability    the server's limits
  details       {"<player ID>": details object}
  snapshots     {"<player ID>": snapshot path}
  held          {"<player ID>": [{"ProgramName", "ProgramSize", "Status",
                "Source"}]}; a PUT by name marks that program "Status" 1 and
                the others 0, a DELETE by name removes the named ones
  immediate     [{"PublishID", "ProgramID", "PlayerIDList"}]
  publish       [publishing records]; a search answers them by "Limit" and
                "Offset" and keeps its kind and body in "last_search"
  canned        {"<METHOD> <path>": "Data"}: answers that request as given
A search with a negative "Offset" starts at 0 and answers the offset it read.
An unknown program, player or publish ID answers NO_SUCH_ITEM (a batch gives
it per ID).
"""

import copy

from . import Envelope, Route

P = "/ZEZE/V1.0/IPM"
NO_SUCH_ITEM = 40004

STATE = {
    "programs": {},
    "next_program": 101,
    "players": [{"PlayerID": 1, "PlayerName": "Hall", "OrgID": 2, "OrgName": "Lobby",
                 "PlayerManagementServerName": "pms-1", "PlayerManagementServerIP": "10.0.0.9",
                 "Resolution": {"Width": 1920, "Height": 1080}},
                {"PlayerID": 2 ** 31 + 3, "PlayerName": "Gate", "OrgID": 2, "OrgName": "Lobby",
                 "PlayerManagementServerName": "pms-1", "PlayerManagementServerIP": "10.0.0.9"}],
    "order": None,
    "capability": {"MaxDepartmentNum": 64, "MaxDepartmentUserNum": 128,
                   "MaxDepartmentLayerNum": 8, "MaxGatewayNum": 4, "MaxPlayerNum": 2000,
                   "MaxProgramPageNum": 32, "MaxProgramBlockNum": 16, "MaxFolderLayerNum": 5,
                   "MaxMaterialUploadConcurrentNum": 3},
    "details": {"1": {"Status": 1, "ModelName": "TP-55", "BrocastingProgram": "Morning",
                      "RunningTime": "3d 4h", "LastOnlineTime": "2026-12-17 08:00:00",
                      "SystemTime": "2026-12-17 09:00:00", "TimeZone": "UTC+01:00",
                      "Language": "en", "ColorTemperature": 6500, "Brightness": 80,
                      "Volume": 30, "Signal": "wired", "TotalCapacity": "32 GB",
                      "Surplus": "20 GB"}},
    "snapshots": {"1": "/snapshots/player-1.jpg"},
    "held": {"1": [{"ProgramName": "Morning", "ProgramSize": 1024, "Status": 1,
                    "Source": "server"},
                   {"ProgramName": "Evening", "ProgramSize": 2048, "Status": 0,
                    "Source": "usb"}]},
    "immediate": [],
    "publish": [{"PublishID": i, "PlayerName": "Hall", "ProgramID": 100 + i,
                 "ProgramName": "P%d" % i, "PublishUserName": "admin", "Status": i % 3,
                 "PublishTime": 1700000000 + i, "PlanID": i * 10,
                 "PlanTimeInfo": {"PlanType": 1, "PlayDate": "2026-12-%02d" % i,
                                  "PlayTime": "08:00-09:00", "PlayWeek": "1,2,3"},
                 "Comment": "c%d" % i} for i in range(1, 6)],
    "last_search": None,
    "canned": {},
}


def _canned(fn):
    def serve(req):
        key = "%s %s" % (req.method, req.path)
        if key in req.state["canned"]:
            return copy.deepcopy(req.state["canned"][key])
        return fn(req)
    return serve


def _page(req, items, array):
    try:
        limit = int(req.query.get("Limit", "0"))
        offset = int(req.query.get("Offset", "0"))
    except ValueError:
        return Envelope(NO_SUCH_ITEM)
    start = max(offset, 0)
    page = items[start:start + max(limit, 0)]
    return {"Total": len(items), "Offset": offset, "Num": len(page), array: page}


def _batch(ids, known):
    return {"Num": len(ids),
            "Result": [{"ID": i, "ResultCode": 0 if i in known else NO_SUCH_ITEM} for i in ids]}


# ---- players and the server ----

def player_list(req):
    players = req.state["players"]
    return {"Num": len(players), "PlayerBasicInfoList": players}


def player_order(req):
    req.state["order"] = req.json()
    return {}


def capability(req):
    return req.state["capability"]


def details(req):
    d = req.state["details"].get(req.group(1))
    return Envelope(NO_SUCH_ITEM) if d is None else d


def snapshot(req):
    path = req.state["snapshots"].get(req.group(1))
    return Envelope(NO_SUCH_ITEM) if path is None else {"SnapshotPath": path}


def held_list(req):
    held = req.state["held"].get(req.group(1))
    if held is None:
        return Envelope(NO_SUCH_ITEM)
    return {"PlayerProgramInfoNum": len(held), "PlayerProgramInfoList": held}


def held_choose(req):
    held = req.state["held"].get(req.group(1))
    name = (req.json() or {}).get("ProgramName")
    if held is None or name not in [p["ProgramName"] for p in held]:
        return Envelope(NO_SUCH_ITEM)
    for p in held:
        p["Status"] = 1 if p["ProgramName"] == name else 0
    return {}


def held_delete(req):
    held = req.state["held"].get(req.group(1))
    if held is None:
        return Envelope(NO_SUCH_ITEM)
    names = set((req.json() or {}).get("ProgramNameList", []))
    req.state["held"][req.group(1)] = [p for p in held if p["ProgramName"] not in names]
    return {}


# ---- immediate publishing and publishing records ----

def immediate_add(req):
    body = req.json() or {}
    req.state["immediate"].append({"PublishID": body.get("PublishID"),
                                   "ProgramID": body.get("ProgramID"),
                                   "PlayerIDList": body.get("PlayerIDList", [])})
    return {}


def immediate_delete(req):
    ids = (req.json() or {}).get("PublishIDList", [])
    known = {t["PublishID"] for t in req.state["immediate"]}
    req.state["immediate"] = [t for t in req.state["immediate"] if t["PublishID"] not in ids]
    return _batch(ids, known)


def publish_search(req):
    req.state["last_search"] = {"kind": int(req.group(1)), "body": req.json()}
    return _page(req, req.state["publish"], "PublishInfoList")


# ---- programs ----

def _program_id(text):
    return str(int(text) & 0xFFFFFFFF)


def program_search(req):
    basics = [p["BasicInfo"] for _, p in sorted(req.state["programs"].items(),
                                                key=lambda kv: int(kv[0]))]
    return _page(req, basics, "BasicInfoList")


def program_add(req):
    body = req.json() or {}
    pid = req.state["next_program"]
    req.state["next_program"] = pid + 1
    body.setdefault("BasicInfo", {})["ProgramID"] = pid
    req.state["programs"][str(pid)] = body
    return Envelope(0, {}, created=pid)


def program_modify(req):
    pid = _program_id(req.group(1))
    if pid not in req.state["programs"]:
        return Envelope(NO_SUCH_ITEM)
    body = req.json() or {}
    body.setdefault("BasicInfo", {})["ProgramID"] = int(pid)
    req.state["programs"][pid] = body
    return {}


def program_get(req):
    program = req.state["programs"].get(_program_id(req.group(1)))
    if program is None:
        return Envelope(NO_SUCH_ITEM)
    content = program.get("ContentInfo", {})
    return {"ProgramPageNum": content.get("ProgramPageNum", 0),
            "ProgramPageList": content.get("ProgramPageList", [])}


def program_delete(req):
    ids = (req.json() or {}).get("ProgramIDList", [])
    known = set()
    for i in ids:
        key = _program_id(str(i))
        if key in req.state["programs"]:
            known.add(i)
            del req.state["programs"][key]
    return _batch(ids, known)


ROUTES = [
    Route("GET", P + "/PlayerBasicInfo", _canned(player_list)),
    Route("PUT", P + "/Player/Order", _canned(player_order),
          required=("Num", "OperateType", "Value")),
    Route("GET", P + "/ServerCapability", _canned(capability)),
    Route("GET", P + r"/Player/Details/Snapshot/(\d+)", _canned(snapshot)),
    Route("GET", P + r"/Player/Details/(\d+)", _canned(details)),
    Route("GET", P + r"/Player/(\d+)/Program", _canned(held_list)),
    Route("PUT", P + r"/Player/(\d+)/Program", _canned(held_choose), required=("ProgramName",)),
    Route("DELETE", P + r"/Player/(\d+)/Program", _canned(held_delete), required=("Num",)),
    Route("POST", P + "/Publish/ImmediatePublish", _canned(immediate_add),
          required=("PublishID", "ProgramID", "PlayerNum")),
    Route("DELETE", P + "/Publish/ImmediatePublish", _canned(immediate_delete),
          required=("PublishIDNum",)),
    Route("POST", P + r"/Publish/QueryByCondition/(\d+)", _canned(publish_search),
          required=("Num", "QueryInfoList")),
    Route("POST", P + "/Program/QueryByCondition", _canned(program_search),
          required=("Num", "QueryInfoList")),
    Route("POST", P + "/Program", _canned(program_add), required=("BasicInfo", "ContentInfo")),
    Route("DELETE", P + "/Program", _canned(program_delete), required=("Num",)),
    Route("PUT", P + r"/Program/(-?\d+)", _canned(program_modify),
          required=("BasicInfo", "ContentInfo")),
    Route("GET", P + r"/Program/(-?\d+)", _canned(program_get)),
]
