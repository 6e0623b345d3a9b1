"""A channel's audio files: what the audio import asks and sends.

  GET  /Channels/<n>/System/Capabilities     "Data": the state's capabilities
                                              ({"AudioFile": {"FormatList",
                                              "MaxSize" (KiB), "MaxNum"}})
  GET  /Channels/<n>/System/AudioFile/Info   "Data": {"Num": files on <n>}
  POST /Channels/<n>/System/AudioFile        multipart/form-data: each file
                                              part is kept with its name and
                                              bytes; none: MISSING_MEMBER
  GET  /Channels/<n>/System/AudioFile/SimFiles  (the simulator's own) the
                                              kept files: {"Files": [{"FileName",
                                              "Size", "Part", "Type", "Data"
                                              (Base64 of the bytes)}]}

State keys: capabilities (as above), files {"<channel>": [...]}.
"""

import base64
import copy

from . import MISSING_MEMBER, Envelope, Route
from .system_devices import _file_parts

STATE = {
    "capabilities": {"AudioFile": {"FormatList": "g711a", "MaxSize": 64, "MaxNum": 8}},
    "files": {},
}


def capabilities(req):
    return copy.deepcopy(req.state["capabilities"])


def info(req):
    return {"Num": len(req.state["files"].get(req.group(1), []))}


def upload(req):
    parts = _file_parts(req)
    if not parts:
        return Envelope(MISSING_MEMBER)
    files = req.state["files"].setdefault(req.group(1), [])
    for name, filename, ctype, data in parts:
        files.append({"FileName": filename, "Size": len(data), "Part": name, "Type": ctype,
                      "Data": base64.b64encode(data).decode("ascii")})
    return {}


def kept(req):
    return {"Files": copy.deepcopy(req.state["files"].get(req.group(1), []))}


V = "/ZEZE/V1\\.0"
ROUTES = [
    Route("GET", V + "/Channels/(\\d+)/System/Capabilities", capabilities),
    Route("GET", V + "/Channels/(\\d+)/System/AudioFile/Info", info, counts=("Num",)),
    Route("GET", V + "/Channels/(\\d+)/System/AudioFile/SimFiles", kept),
    Route("POST", V + "/Channels/(\\d+)/System/AudioFile", upload),
]
