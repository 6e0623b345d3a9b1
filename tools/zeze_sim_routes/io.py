"""Arming schedules of the simulated device: week plans by configuration
command (under /Channels/<n>/.../WeekPlan or WeekPlans) and plans of a
channel function by its event name (under /Channel/<n>/Plan/).

State keys:
  plans     {"<path>": plan document}: what a PUT stored, what a GET answers
  statuses  {"<path>": {"Enable": 0 or 1}}
A plan not yet stored answers a whole armed week: 7 days of one section
"00:00:00"-"24:00:00".
"""

import copy

from . import Route

V0 = "/ZEZE/V1.0"

STATE = {
    "plans": {},
    "statuses": {},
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


COMMAND_PLAN = V0 + "/Channels/(\\d+)/(?:Alarm|Smart)/\\w+/WeekPlans?"
FUNCTION_PLAN = V0 + "/Channel/(\\d+)/Plan/WeekPlan/\\w+"
FUNCTION_STATUS = V0 + "/Channel/(\\d+)/Plan/WeekPlanStatus/\\w+"

ROUTES = [
    Route("GET", COMMAND_PLAN, lambda req: get_plan(req, _command_default),
          counts=("Num",), flags=("Enabled",)),
    Route("PUT", COMMAND_PLAN, put_plan, required=COMMAND_PLAN_MEMBERS),
    Route("GET", FUNCTION_PLAN, lambda req: get_plan(req, _function_default),
          counts=("DayNum", "SectionNum")),
    Route("PUT", FUNCTION_PLAN, put_plan, required=FUNCTION_PLAN_MEMBERS),
    Route("GET", FUNCTION_STATUS, get_status, flags=("Enable",)),
    Route("PUT", FUNCTION_STATUS, put_status, required=("Enable",)),
]
