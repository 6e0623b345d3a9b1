"""The picture of the simulated device's channels: the image capability set.

State keys:
  capabilities   "Data" of GET /Channels/<n>/Image/Capabilities (every channel)
"""

import copy

from . import Route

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

ROUTES = [
    Route("GET", V0 + "/Channels/(-?\\d+)/Image/Capabilities",
          lambda req: copy.deepcopy(req.state["capabilities"]),
          counts=("ImageRotationModeNum", "FocusModeNum", "LampNum", "WhiteBalanceModeNum",
                  "SceneTypeNum", "EnvironmentTypeNum"),
          flags=("IsSupportCfg", "SupportFocusCfg", "SupportSceneCfg")),
]
