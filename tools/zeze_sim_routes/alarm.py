"""The alarm configuration of the simulated device: capabilities, motion
detection (area type, grid, rectangles, interval), video loss, tamper and
temperature detection, the measure unit, alarm levels and linkage actions.

Every path here is a store: a PUT keeps its body (a body without the
members the path needs is refused with MISSING_MEMBER), a GET answers what
the last PUT kept for that exact path, or the path's start document.

State keys:
  docs   {"<path>": "Data" document}: what a PUT kept (preset it through
         family_state to answer any document, counts and lists that
         disagree included)
"""

import copy

from . import MISSING_MEMBER, Envelope, Route

V0 = "/ZEZE/V1.0"
CH = V0 + "/Channels/-?\\d+/Alarm"

STATE = {"docs": {}}

_BASIC = {"Type": 1, "Condition": 2, "Threshold": 60.5, "ChangeRate": 1.5, "Range": 3,
          "Duration": 10}

# (path pattern, read-only, members a PUT needs, start document)
_PATHS = [
    (V0 + "/Alarm/Exceptions/Capabilities", True, (), {"SupportType": [1, 2, 5]}),
    (V0 + "/Device/Alarm/Exceptions/Capabilities", True, (),
     {"Num": 2, "CapabilitiesList": [{"ID": 1, "ExceptionCapabilities": [1, 2]},
                                     {"ID": 2, "ExceptionCapabilities": [7]}]}),
    (CH + "/Capabilities", True, (),
     {"MotionDetection": {"IsSupportCfg": 1, "RectangleAreaNum": 4, "BlockWidth": 22,
                          "BlockHeight": 18},
      "TamperDetection": {"IsSupportCfg": 1, "TamperRectangleAreaNum": 1},
      "HumanShapeDetection": {"SupportCfg": 0, "RectangleAreaNum": 2},
      "AudioDetection": {"SupportCfg": 1},
      "ConflagrationDetection": {"IsSupportCfg": 0},
      "TemperatureDetection": {"SupportUnitNum": 2, "UnitList": [0, 1],
                               "SupportTypeNum": 1, "TypeList": [3]}}),
    (CH + "/MotionDetection/AreaType", False, ("Type",), {"Type": 0}),
    (CH + "/MotionDetection/Areas/Grid", False, ("Enabled", "Sensitivity", "Grid"),
     {"Enabled": 1, "Sensitivity": 50, "Grid": "zwA="}),
    (CH + "/MotionDetection/Areas/Rectangle", False, ("Num", "RectangleAreas"),
     {"Num": 1, "RectangleAreas": [
         {"ID": 1, "Enabled": 1, "Sensitivity": 50, "Duration": 2, "TargetSize": 10,
          "Area": {"TopLeft": {"X": 0, "Y": 0}, "BottomRight": {"X": 100, "Y": 100}}}]}),
    (CH + "/MotionDetection/Interval", False, ("SuppressTime", "ClearTime"),
     {"SuppressTime": 10, "ClearTime": 30}),
    (CH + "/VideoLoss/Rule", False, ("Enabled",), {"Enabled": 0}),
    (CH + "/TamperDetection/Rule", False, ("Enabled", "Sensitivity", "Duration"),
     {"Enabled": 0, "Sensitivity": 3, "Duration": 5}),
    (CH + "/TemperatureDetection/Rule", False,
     ("Type", "EntireImageRuleInfo", "CommonRuleInfo", "CompareRuleInfo"),
     {"Type": 1, "EntireImageRuleInfo": _BASIC,
      "CommonRuleInfo": {"Num": 0, "RuleList": []},
      "CompareRuleInfo": {"Num": 0, "RuleList": []}}),
    (CH + "/TemperatureDetection/BlackBody", False, ("Temperature", "AreaInfo"),
     {"Temperature": 35, "AreaInfo": {"TopLeft": {"X": 1, "Y": 2},
                                      "BottomRight": {"X": 3, "Y": 4}}}),
    (CH + "/TemperatureDetection/Correction", False,
     ("Mode", "CorrectionTemperature", "EnvironmentTemperature"),
     {"Mode": 0, "CorrectionTemperature": 0, "EnvironmentTemperature": 25}),
    (V0 + "/System/MeasureUnits", False, ("Temperature",), {"Temperature": 0}),
    (V0 + "/Alarm/AlarmLevel", False, ("Num", "AlarmLevelInfoList"),
     {"Num": 0, "AlarmLevelInfoList": []}),
    (CH + "/(?:VideoLoss|TamperDetection|MotionDetection)/LinkageActions", False,
     ("Num", "Actions"), {"Num": 0, "Actions": []}),
    (V0 + "/IO/InputSwitches/-?\\d+/LinkageActions", False, ("Num", "Actions"),
     {"Num": 0, "Actions": []}),
]

_COUNTS = ("Num", "SupportUnitNum", "SupportTypeNum")
_FLAGS = ("Enabled", "IsSupportCfg", "SupportCfg")


def _get(start):
    def handler(req):
        return copy.deepcopy(req.state["docs"].get(req.path, start))
    return handler


def _put(required):
    def handler(req):
        doc = req.json()
        if not isinstance(doc, dict) or any(m not in doc for m in required):
            return Envelope(MISSING_MEMBER)
        req.state["docs"][req.path] = doc
        return {}
    return handler


ROUTES = []
for _pattern, _read_only, _required, _start in _PATHS:
    ROUTES.append(Route("GET", _pattern, _get(_start), counts=_COUNTS, flags=_FLAGS))
    if not _read_only:
        ROUTES.append(Route("PUT", _pattern, _put(_required)))
