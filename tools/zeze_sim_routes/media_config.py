"""The video settings of the simulated device's channels: stream encoding,
video mode and the video capability set.

State keys:
  video_cap   "Data" of GET /Channels/<n>/Media/Video/Capabilities (every channel)
  streams     {"<channel>": "Data" of .../Media/Video/Streams/DetailInfos}; a PUT
              replaces the channel's entry, a GET of a channel without one
              answers "default_streams"
  modes       {"<channel>": "Data" of .../Media/Video/Mode}, the same way with
              "default_mode"
  video_encode  "Data" of GET /Channel/<n>/Media/VideoEncode ("Channel",
              singular, as cameras spell this one path): the encoders'
              "VideoEncoderCfg" list
"""

import copy

from . import Route

V0 = "/ZEZE/V1.0"

STATE = {
    "video_encode": {"VideoEncoderCfg": [
        {"StreamID": 0, "VideoStreamCfg": {"EncodeFmt": 13,
                                           "Resolution": {"Width": 2560, "Height": 1440}}},
        {"StreamID": 1, "VideoStreamCfg": {"EncodeFmt": 1,
                                           "Resolution": {"Width": 640, "Height": 360}}}]},
    "video_cap": {
        "IsSupportCfg": 1, "IsSupportSmoothLevel": 1, "IsSupportImageFormat": 0,
        "IsSupportScrambled": 1,
        "EncodeFormatNum": 2, "EncodeFormatList": [1, 2],
        "MinIFrameInterval": 1, "MaxIFrameInterval": 400,
        "GOPTypeNum": 2, "GOPTypeList": [0, 1],
        "VideoModeNum": 2, "VideoModeInfoList": [
            {"Resolution": {"Width": 2560, "Height": 1440}, "FrameRate": 25},
            {"Resolution": {"Width": 1920, "Height": 1080}, "FrameRate": 30}],
        "StreamCapabilityNum": 1, "StreamCapabilityList": [
            {"ID": 1, "ResolutionNum": 2, "FrameRateNum": 2, "MaxFrameRate": 30,
             "MaxMJPEGFrameRate": 15, "FrameRateList": [25, 30],
             "ResolutionCapabilityList": [
                 {"Width": 2560, "Height": 1440, "MinBitRate": 512, "MaxBitRate": 8192, "DefaultBitRate": 4096},
                 {"Width": 1920, "Height": 1080, "MinBitRate": 256, "MaxBitRate": 6144, "DefaultBitRate": 2048}]}],
    },
    "default_streams": {"Num": 1, "VideoStreamInfos": [
        {"ID": 1, "MainStreamType": 0, "Enabled": 1,
         "VideoEncodeInfo": {"EncodeFormat": 1, "Resolution": {"Width": 1920, "Height": 1080},
                             "BitRate": 2048, "BitRateType": 0, "FrameRate": 25,
                             "GOPType": 0, "IFrameInterval": 50, "ImageQuality": 3,
                             "SmoothLevel": 1, "SVCMode": 0, "SmartEncodeMode": 0}}]},
    "default_mode": {"Resolution": {"Width": 1920, "Height": 1080}, "FrameRate": 25},
    "streams": {},
    "modes": {},
}


def _per_channel(key, default):
    def get(req):
        return copy.deepcopy(req.state[key].get(req.group(1), req.state[default]))

    def put(req):
        req.state[key][req.group(1)] = req.json()
        return {}
    return get, put


get_streams, put_streams = _per_channel("streams", "default_streams")
get_mode, put_mode = _per_channel("modes", "default_mode")

CH = V0 + "/Channels/(-?\\d+)/Media/Video"

ROUTES = [
    Route("GET", V0 + "/Channel/(-?\\d+)/Media/VideoEncode",
          lambda req: copy.deepcopy(req.state["video_encode"])),
    Route("GET", CH + "/Capabilities", lambda req: copy.deepcopy(req.state["video_cap"]),
          counts=("EncodeFormatNum", "GOPTypeNum", "VideoModeNum", "StreamCapabilityNum"),
          flags=("IsSupportCfg",)),
    Route("GET", CH + "/Streams/DetailInfos", get_streams, counts=("Num",)),
    Route("PUT", CH + "/Streams/DetailInfos", put_streams, required=("Num", "VideoStreamInfos")),
    Route("GET", CH + "/Mode", get_mode),
    Route("PUT", CH + "/Mode", put_mode, required=("Resolution", "FrameRate")),
]
