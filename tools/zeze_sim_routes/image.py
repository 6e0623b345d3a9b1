"""The picture of the simulated device's channels: the image capability set.

State keys:
  capabilities   "Data" of GET /Channels/<n>/Image/Capabilities (every channel)
  auto_switch    the scene auto-switch "Enabled"
  current_scene, default_scene   the scene IDs
  scenes         "Data" of GET /Channels/<n>/Image/Scenes (a PUT replaces it);
                 GET/PUT .../Scenes/<id> read and replace the scene with that "ID"
  enhance, exposure, white_balance, lamp   "Data" of .../Image/Enhance,
                 .../Image/Advanced/Exposure, .../Image/WhiteBalance,
                 .../Image/LampCtrl (a PUT replaces the members it carries)
  resets         the reset types asked for
  back_focus     the last back focus command
"""

import copy

from . import Route, Envelope

V0 = "/ZEZE/V1.0"

STATE = {
    "capabilities": {
        "IsSupportCfg": 1, "SupportCorrectCfg": 0, "SupportIlluminationCfg": 1, "SupportEPTZ": 0,
        "Enhance": {"ImageRotationModeNum": 2, "ImageRotationModeList": [0, 2],
                    "IsSupportSharpness": 1, "IsSupport2DNoiseReduce": 1,
                    "IsSupport3DNoiseReduce": 0},
        "Focus": {"SupportFocusCfg": 1, "FocusModeNum": 2, "FocusModeList": [0, 1],
                  "FocusSceneNum": 1, "FocusSceneList": [3]},
        "LampCtrl": {"LampNum": 1, "LampInfos": [
            {"LampType": 1, "LampCtrlModeListNum": 2, "LampCtrlModeList": [0, 1],
             "SupportNearLampCfg": 1, "SupportMiddleLampCfg": 0, "SupportFarLampCfg": 1,
             "SupportSuperFarLampCfg": 0, "SupportLaserAngleCfg": 1,
             "LaserAngleMin": 5, "LaserAngleMax": 90}]},
        "Exposure": {"SupportCompensation": 1, "ExposureModeNum": 2, "ExposureModeList": [0, 1],
                     "SupportIrisCfg": 0, "IrisRangeNum": 0, "IrisRangeList": [],
                     "MinGain": 0, "MaxGain": 100, "SupportHLCCfg": 1, "SupportMeteringCfg": 1,
                     "MeteringModeNum": 1, "MeteringModeList": [2],
                     "Shutter": {"SupportShutterTimeCfg": 1, "ShutterTimeUnit": 1,
                                 "ShutterTimeRangeNum": 3, "ShutterTimeRangeList": [25, 50, 100],
                                 "SupportSlowShutterCfg": 0, "SlowShutterTimeRangeNum": 0,
                                 "SlowShutterTimeRangeList": []},
                     "WideDynamic": {"SupportWideDynamicCfg": 1, "WideDynamicModeNum": 2,
                                     "WideDynamicModeList": [0, 1]},
                     "DayNight": {"SupportDayNightCfg": 1, "DayNightModeNum": 3,
                                  "DayNightModeList": [0, 1, 2], "SupportSensibilityCfg": 1,
                                  "SupportSwitchingCfg": 1}},
        "WhiteBalance": {"WhiteBalanceModeNum": 2, "WhiteBalanceModeList": [0, 1]},
        "Scene": {"SupportSceneCfg": 1, "SceneTemplateNum": 4, "TriggerNum": 2,
                  "SceneTypeNum": 2, "SceneTypeList": [0, 1], "EnvironmentTypeNum": 1,
                  "EnvironmentTypeList": [0]},
    },
}

STATE.update({
    "auto_switch": 1,
    "current_scene": 1,
    "default_scene": 0,
    "scenes": {"Num": 2, "SceneInfoList": [
        {"ID": 0, "Type": 0, "Name": "Standard", "AutoSwitchEnable": 0, "Priority": 1,
         "TriggerNum": 0, "TriggerList": []},
        {"ID": 1, "Type": 3, "Name": "Night", "AutoSwitchEnable": 1, "Priority": 2,
         "TriggerNum": 1, "TriggerList": [
             {"TimeSection": {"Begin": "19:00:00", "End": "06:00:00"}, "EnvironmentNum": 1,
              "EnvironmentList": [{"Type": 1, "Min": 0, "Max": 20}]}]}]},
})


def _scene(req):
    wanted = int(req.group(1 + 1))
    for scene in req.state["scenes"]["SceneInfoList"]:
        if scene.get("ID") == wanted:
            return scene
    return None


def get_scene(req):
    scene = _scene(req)
    return Envelope(1, {}) if scene is None else copy.deepcopy(scene)


def set_scene(req):
    scene = _scene(req)
    if scene is None:
        return Envelope(1, {})
    scene.clear()
    scene.update(req.json())
    return {}


def _put(key, member=None):
    def handler(req):
        doc = req.json()
        req.state[key] = doc if member is None else doc[member]
        return {}
    return handler


def _get(key, member=None):
    def handler(req):
        value = copy.deepcopy(req.state[key])
        return value if member is None else {member: value}
    return handler


STATE.update({
    "enhance": {"Brightness": 50, "Contrast": 50, "Saturation": 50, "Sharpness": 50,
                "ImageRotation": 0, "2DNoiseReduce": 1, "3DNoiseReduce": 0},
    "exposure": {"Mode": 0, "CompensationLevel": -2, "HLCSensitivity": 3,
                 "IrisInfo": {"Iris": 1, "MinIris": 0, "MaxIris": 10},
                 "ShutterInfo": {"Shutter": 40, "MinShutter": 1, "MaxShutter": 1000,
                                 "IsEnableSlowShutter": 0, "SlowestShutter": 25},
                 "GainInfo": {"Gain": 20, "MinGain": 0, "MaxGain": 100},
                 "WideDynamic": {"Mode": 1, "Level": 5, "OpenSensitivity": 3,
                                 "CloseSensitivity": 2, "AntiFlicker": 0},
                 "Metering": {"Mode": 2, "RefBrightness": 50, "HoldTime": 5,
                              "Area": {"TopLeft": {"X": 0, "Y": 0},
                                       "BottomRight": {"X": 255, "Y": 255}}},
                 "DayNight": {"Mode": 0, "Sensitivity": 4, "Time": 10}},
    "white_balance": {"Mode": 1, "RedOffset": -5, "BlueOffset": 7},
    "lamp": {"Enabled": 1, "Type": 2, "Mode": 0, "NearLevel": 10, "MiddleLevel": 20,
             "FarLevel": 30, "SuperFarLevel": 40, "LaserAngle": 45},
    "resets": [],
    "back_focus": None,
})


def _merge(key):
    def handler(req):
        req.state[key].update(req.json())
        return {}
    return handler


def reset_params(req):
    req.state["resets"].append(req.json()["Type"])
    return {}


def back_focus(req):
    req.state["back_focus"] = req.json()
    return {}


CH = V0 + "/Channels/(-?\\d+)/Image"

ROUTES = [
    Route("GET", V0 + "/Channels/(-?\\d+)/Image/Capabilities",
          lambda req: copy.deepcopy(req.state["capabilities"]),
          counts=("ImageRotationModeNum", "FocusModeNum", "LampNum", "WhiteBalanceModeNum",
                  "SceneTypeNum", "EnvironmentTypeNum"),
          flags=("IsSupportCfg", "SupportFocusCfg", "SupportSceneCfg")),
    Route("GET", CH + "/Scene/AutoSwitch", _get("auto_switch", "Enabled"), flags=("Enabled",)),
    Route("PUT", CH + "/Scene/AutoSwitch", _put("auto_switch", "Enabled"), required=("Enabled",)),
    Route("GET", CH + "/Scene/CurrentScene", _get("current_scene", "ID")),
    Route("PUT", CH + "/Scene/CurrentScene", _put("current_scene", "ID"), required=("ID",)),
    Route("GET", CH + "/Scene/DefaultScene", _get("default_scene", "ID")),
    Route("PUT", CH + "/Scene/DefaultScene", _put("default_scene", "ID"), required=("ID",)),
    Route("GET", CH + "/Scenes", _get("scenes"),
          counts=("Num", "TriggerNum", "EnvironmentNum"), flags=("AutoSwitchEnable",)),
    Route("PUT", CH + "/Scenes", _put("scenes"), required=("Num", "SceneInfoList")),
    Route("GET", CH + "/Scenes/(\\d+)", get_scene, counts=("TriggerNum", "EnvironmentNum"),
          flags=("AutoSwitchEnable",)),
    Route("PUT", CH + "/Scenes/(\\d+)", set_scene,
          required=("ID", "Type", "Name", "AutoSwitchEnable", "Priority", "TriggerNum",
                    "TriggerList")),
    Route("GET", CH + "/Enhance", _get("enhance")),
    Route("PUT", CH + "/Enhance", _merge("enhance"),
          required=("Brightness", "Contrast", "Saturation", "Sharpness")),
    Route("GET", CH + "/Advanced/Exposure", _get("exposure")),
    Route("PUT", CH + "/Advanced/Exposure", _merge("exposure"),
          required=("Mode", "CompensationLevel", "IrisInfo", "ShutterInfo", "GainInfo",
                    "WideDynamic", "Metering", "DayNight")),
    Route("GET", CH + "/WhiteBalance", _get("white_balance")),
    Route("PUT", CH + "/WhiteBalance", _merge("white_balance"),
          required=("Mode", "RedOffset", "BlueOffset")),
    Route("GET", CH + "/LampCtrl", _get("lamp")),
    Route("PUT", CH + "/LampCtrl", _merge("lamp"), required=("Enabled", "Type", "Mode")),
    Route("PUT", CH + "/ImageParamReset", reset_params, required=("Type",)),
    Route("PUT", V0 + "/Image/BackFocus", back_focus, required=("Cmd", "Para1")),
]
