"""Alarm inputs and outputs and arming schedules of the simulated device.

Switches: input and output switches by their ID (channel x 100 + index on a
recorder), the outputs' alarm states and the last manual alarm sent.

Schedules: week plans by configuration
command (under /Channels/<n>/.../WeekPlan or WeekPlans) and plans of a
channel function by its event name (under /Channel/<n>/Plan/).

State keys:
  inputs        [{"ID", "Name", "GBID", "RunMode", "Enabled", "VideoResID"}]
  outputs       [{"ID", "Name", "Status", "VMSCommon", "RunMode", "Duration",
                  "RelayMode"}] (Duration in milliseconds); a PUT of one output
                takes a whole record or the app's switch, {"RunMode": 2 or 1}
  alarm_status  [{"ID", "AlarmStatus"}]
  manual        the body of the last manual alarm
  schedules     {"<channel>": recording schedule}: channels without one answer
                the default (10/60 s, a whole armed week, template 1)
  extra_results n: batch replies report n results more than were sent
  bells         [{"ID", "Type", "Enabled", "Name", "RegionCode", "DistrictCode",
                  "AddressCode"}]: the list answers the bells of the asked type
  plans     {"<path>": plan document}: what a PUT stored, what a GET answers
  statuses  {"<path>": {"Enable": 0 or 1}}
  serial_ports  the "SerialPortList" answered and replaced by a PUT
  serial_trans  the "SerialTransList" answered and replaced by a PUT
  serial_data   the body of the last data sent out of a serial port
A plan not yet stored answers a whole armed week: 7 days of one section
"00:00:00"-"24:00:00".
"""

import copy

from . import MISSING_MEMBER, Envelope, Route

V0 = "/ZEZE/V1.0"

STATE = {
    "inputs": [{"ID": 302, "Name": "Door", "GBID": "34020000001340000302", "RunMode": 1,
                "Enabled": 1, "VideoResID": 3},
               {"ID": 105, "Name": "Window", "GBID": "", "RunMode": 0, "Enabled": 0,
                "VideoResID": 1}],
    "outputs": [{"ID": 205, "Name": "Siren", "Status": 1,
                 "VMSCommon": {"DevID": 2, "OrgID": 1, "ChlIndex": 5, "Permission": 15},
                 "RunMode": 2, "Duration": 10000, "RelayMode": 1}],
    "alarm_status": [{"ID": 5, "AlarmStatus": 0}, {"ID": 205, "AlarmStatus": 1}],
    "manual": None,
    "schedules": {"1": None, "2": None},
    "extra_results": 0,
    "bells": [{"ID": i, "Type": 1, "Enabled": i % 2, "Name": "Bell %d" % i,
               "RegionCode": 10 + i, "DistrictCode": 20 + i, "AddressCode": 30 + i}
              for i in range(1, 4)],
    "plans": {},
    "statuses": {},
    "serial_ports": [{"ChannelID": 1, "Mode": 2,
                      "SerialParam": {"BaudRate": 9600, "DataBit": 8, "FlowCtrl": 0,
                                      "Parity": 1, "StopBit": 1}}],
    "serial_trans": [{"ChannelID": 1,
                      "TransPortCfg": {"Enabled": 1, "SerialID": 2, "TransMode": 1,
                                       "LocalAddress": {"AddressType": 0, "Port": 5000,
                                                        "IPAddress": "192.168.1.10"},
                                       "PeerAddress": {"AddressType": 1, "Port": 6000,
                                                       "IPAddress": "192.168.1.20"}}}],
    "serial_data": None,
}

COMMAND_PLAN_MEMBERS = ("Enabled", "Num", "Days")
FUNCTION_PLAN_MEMBERS = ("DayNum", "Day")


def _command_default():
    return {"Enabled": 1, "Num": 7,
            "Days": [{"ID": i, "Num": 1,
                      "TimeSectionInfos": [{"Begin": "00:00:00", "End": "24:00:00",
                                            "ArmingType": 0}]} for i in range(7)]}


def _function_default():
    return {"DayNum": 7,
            "Day": [{"ID": i, "SectionNum": 1,
                     "TimeSection": [{"Begin": "00:00:00", "End": "24:00:00"}]}
                    for i in range(7)]}


def get_plan(req, default):
    plan = req.state["plans"].get(req.path)
    return copy.deepcopy(plan) if plan is not None else default()


def put_plan(req):
    req.state["plans"][req.path] = req.json()
    return {}


def get_status(req):
    return dict(req.state["statuses"].get(req.path, {"Enable": 1}))


def put_status(req):
    req.state["statuses"][req.path] = {"Enable": req.json()["Enable"]}
    return {}


INPUT_MEMBERS = ("ID", "Name", "GBID", "RunMode", "Enabled", "VideoResID")
OUTPUT_MEMBERS = ("ID", "Name", "Status", "VMSCommon", "RunMode", "Duration", "RelayMode")
ALARM_OUTPUT_MEMBERS = ("ID", "Name", "RunMode", "Duration")


def _list(key, array):
    def handler(req):
        items = copy.deepcopy(req.state[key])
        return {"Num": len(items), array: items}
    return handler


def _one(key):
    def get(req):
        sid = int(req.group(1))
        for item in req.state[key]:
            if item["ID"] == sid:
                return copy.deepcopy(item)
        return {"ID": sid}

    def put(req):
        doc = req.json()
        sid = int(req.group(1))
        items = req.state[key]
        for i, item in enumerate(items):
            if item["ID"] == sid:
                merged = dict(item)
                merged.update(doc)
                items[i] = merged
                return {}
        items.append(doc)
        return {}
    return get, put


def manual_alarm(req):
    req.state["manual"] = req.json()
    return {}


BELL_MEMBERS = ("ID", "Enabled", "Name", "RegionCode", "DistrictCode", "AddressCode")


def bells(req):
    kind = int(req.query.get("EmBellType", "-1"))
    items = [{k: b[k] for k in BELL_MEMBERS} for b in req.state["bells"] if b["Type"] == kind]
    return {"Num": len(items), "BellBasicInfoList": items}


def get_bell(req):
    bid = int(req.group(1))
    for b in req.state["bells"]:
        if b["ID"] == bid:
            return {k: b[k] for k in BELL_MEMBERS}
    return {"ID": bid}


def put_bell(req):
    doc = req.json()
    if not isinstance(doc["Enabled"], bool):
        return Envelope(40002)  # the device takes JSON true/false here
    bid = int(req.group(1))
    entry = dict(doc, Type=int(req.query.get("EmBellType", "-1")), ID=bid)
    entry["Enabled"] = 1 if doc["Enabled"] else 0
    req.state["bells"] = [b for b in req.state["bells"] if b["ID"] != bid] + [entry]
    return {}


SCHEDULE_MEMBERS = ("Enabled", "IsRedundantStorage", "RecordRule", "WeekPlan", "TimeTemplateID")


def _schedule(req, ch):
    doc = req.state["schedules"].get(ch)
    if doc is None:
        doc = {"Enabled": 1, "IsRedundantStorage": 0,
               "RecordRule": {"PreRecordTime": 10, "PostRecordTime": 60},
               "WeekPlan": _command_default(), "TimeTemplateID": 1}
    doc = copy.deepcopy(doc)
    doc.setdefault("TimeTemplateName", "All day")
    return doc


def get_schedule(req):
    return _schedule(req, req.group(1))


def put_schedule(req):
    req.state["schedules"][req.group(1)] = req.json()
    return {}


def schedules(req):
    items = [dict({"ID": int(ch)}, **_schedule(req, ch)) for ch in sorted(req.state["schedules"])]
    return {"Num": len(items), "RecordScheduleInfoList": items}


def _results(req, entries):
    entries = entries + [{"ReqSeq": 900 + i, "ResultCode": 0, "ID": 900 + i}
                         for i in range(req.state["extra_results"])]
    return {"Num": len(entries), "Status": 0, "Result": entries}


def add_schedules(req):
    doc = req.json()
    out = []
    for item in doc.get("RecordScheduleInfoList", []):
        ch = str(item["ID"])
        known = ch in req.state["schedules"]
        if not known:
            req.state["schedules"][ch] = None
        out.append({"ReqSeq": item["ReqSeq"], "ResultCode": 1 if known else 0, "ID": item["ID"]})
    return _results(req, out)


def delete_schedules(req):
    out = []
    for sid in req.json().get("IDList", []):
        known = str(sid) in req.state["schedules"]
        req.state["schedules"].pop(str(sid), None)
        out.append({"ResultCode": 0 if known else 1, "ID": sid})
    return _results(req, out)


def schedule_status(req):
    doc = req.json()
    for sid in doc.get("IDList", []):
        entry = _schedule(req, str(sid))
        entry["Enabled"] = doc["Enabled"]
        req.state["schedules"][str(sid)] = entry
    return {}


get_input, put_input = _one("inputs")
get_output, put_output = _one("outputs")

# The app's switch of one output writes its run mode alone (2 on, 1 off);
# any other body is a whole record and needs every member.
OUTPUT_SWITCH_MODES = (1, 2)


def put_output_switch(req):
    doc = req.json()
    if set(doc) == {"RunMode"}:
        if doc["RunMode"] not in OUTPUT_SWITCH_MODES:
            return Envelope(MISSING_MEMBER)
        sid = int(req.group(1))
        if not any(item["ID"] == sid for item in req.state["outputs"]):
            return Envelope(MISSING_MEMBER)
        return put_output(req)
    if any(m not in doc for m in ALARM_OUTPUT_MEMBERS):
        return Envelope(MISSING_MEMBER)
    return put_output(req)

COMMAND_PLAN = V0 + "/Channels/(\\d+)/(?:Alarm|Smart)/\\w+/WeekPlans?"
SWITCH_PLAN = V0 + "/IO/(?:Input|Output)Switches/(-?\\d+)/WeekPlan"
FUNCTION_PLAN = V0 + "/Channel/(\\d+)/Plan/WeekPlan/\\w+"
FUNCTION_STATUS = V0 + "/Channel/(\\d+)/Plan/WeekPlanStatus/\\w+"

SCHEDULES = V0 + "/Channels/Storage/Schedule/Record"

def _serial_put(key, array):
    def handler(req):
        req.state[key] = req.json()[array]
        return {}
    return handler


def serial_data(req):
    req.state["serial_data"] = req.json()
    return {}


ROUTES = [
    Route("GET", V0 + "/IO/SerialPort", _list("serial_ports", "SerialPortList"),
          counts=("Num",)),
    Route("PUT", V0 + "/IO/SerialPort", _serial_put("serial_ports", "SerialPortList"),
          required=("Num", "SerialPortList")),
    Route("PUT", V0 + "/IO/SerialDataTrans", serial_data,
          required=("ChannelID", "DataLen", "Data")),
    Route("GET", V0 + "/IO/SerialTrans", _list("serial_trans", "SerialTransList"),
          counts=("Num",), flags=("Enabled",)),
    Route("PUT", V0 + "/IO/SerialTrans", _serial_put("serial_trans", "SerialTransList"),
          required=("Num", "SerialTransList")),
    Route("GET", V0 + "/Channels/(\\d+)/Storage/Schedule/Record", get_schedule,
          counts=("Num",), flags=("Enabled", "IsRedundantStorage")),
    Route("PUT", V0 + "/Channels/(\\d+)/Storage/Schedule/Record", put_schedule,
          required=SCHEDULE_MEMBERS),
    Route("GET", SCHEDULES, schedules, counts=("Num",), flags=("Enabled", "IsRedundantStorage")),
    Route("POST", SCHEDULES, add_schedules, required=("Num",), counts=("Num",)),
    Route("DELETE", SCHEDULES, delete_schedules, required=("Num",), counts=("Num",)),
    Route("PUT", SCHEDULES + "/Status", schedule_status, required=("Num",)),
    Route("GET", V0 + "/IO/InputSwitches/BasicInfos", _list("inputs", "BasicInfos"),
          counts=("Num",)),
    Route("GET", V0 + "/IO/InputSwitches/(-?\\d+)/BasicInfos", get_input),
    Route("PUT", V0 + "/IO/InputSwitches/(-?\\d+)/BasicInfos", put_input, required=INPUT_MEMBERS),
    Route("GET", V0 + "/IO/OutputSwitches/AlarmStatus", _list("alarm_status", "AlarmStatusList"),
          counts=("Num",)),
    Route("PUT", V0 + "/IO/OutputSwitches/ManualAlarm", manual_alarm,
          required=("Num", "IDs", "AlarmAction")),
    Route("GET", V0 + "/IO/OutputSwitches/BasicInfos", _list("outputs", "BasicInfos"),
          counts=("Num",)),
    Route("GET", V0 + "/IO/OutputSwitches/(-?\\d+)/BasicInfos", get_output),
    Route("PUT", V0 + "/IO/OutputSwitches/(-?\\d+)/BasicInfos", put_output_switch,
          required=("RunMode",)),
    Route("GET", COMMAND_PLAN, lambda req: get_plan(req, _command_default),
          counts=("Num",), flags=("Enabled",)),
    Route("PUT", COMMAND_PLAN, put_plan, required=COMMAND_PLAN_MEMBERS),
    Route("GET", SWITCH_PLAN, lambda req: get_plan(req, _command_default),
          counts=("Num",), flags=("Enabled",)),
    Route("PUT", SWITCH_PLAN, put_plan, required=COMMAND_PLAN_MEMBERS),
    Route("GET", V0 + "/IO/ThirdAlarm/EmergencyBells/BasicInfos", bells, counts=("Num",),
          flags=("Enabled",)),
    Route("GET", V0 + "/IO/ThirdAlarm/EmergencyBells/(\\d+)/BasicInfos", get_bell,
          flags=("Enabled",)),
    Route("PUT", V0 + "/IO/ThirdAlarm/EmergencyBells/(\\d+)/BasicInfos", put_bell,
          required=BELL_MEMBERS),
    Route("GET", FUNCTION_PLAN, lambda req: get_plan(req, _function_default),
          counts=("DayNum", "SectionNum")),
    Route("PUT", FUNCTION_PLAN, put_plan, required=FUNCTION_PLAN_MEMBERS),
    Route("GET", FUNCTION_STATUS, get_status, flags=("Enable",)),
    Route("PUT", FUNCTION_STATUS, put_status, required=("Enable",)),
]
