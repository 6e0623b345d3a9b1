"""The alarm records of the simulated device (zeze_sim.py): the log search
narrowed to a time window and to types, and the alarm snapshots an "SDK3"
client finds and fetches.

Log search (POST /ZEZE/V1.0/System/Logs, family "system_devices"): with
"filter_logs": true in that family's state, the entries answered are those
whose "Time" meets every type-4 condition (3: at or after "QryData", 4: at or
before it), whose "MainType" equals a type-5 "QryData" (unless it is
"AllTypes"), and whose "SubType" is one of the comma-separated names of a
type-6 "QryData" (unless one of them is "AllTypes"). Without the flag every
entry is answered, as before.

Family "alarm_records", state keys:
  snapshots      [{"Channel", "Type", "Time", "Name"}]: the pictures of the
                 channels' alarms; "Type" is the snapshot type's name as the
                 client sends it ("MotionAlarmOn", ...); an alarm input's
                 pictures carry "Input": <input ID> in place of Channel/Type
  picture_host   "host:port" the picture addresses name (null: the Host the
                 request came to); a test points it elsewhere to play a
                 device that hands out foreign addresses
  picture_size   the JPEG's width x height ("64x48")

  GET /ZEZE/V1.0/Channels/<ch>/Alarm/SnapshotURL?Type=&Time=
  GET /ZEZE/V1.0/IO/InputSwitches/<id>/Alarm/SnapshotURL?Time=
         "Data" {"Num", "PicInfos": [{"URL", "Name", "Size"}]}, each URL
         "http://<host>/ZEZE/V1.0/Channels/<ch>/Alarm/Snapshot/Files/<Name>"
  GET /ZEZE/V1.0/Channels/<ch>/Alarm/Snapshot/Files/<Name>
         a real JPEG made by ffmpeg (a test pattern), image/jpeg; an unknown
         name is 404

The picture files take Digest answers made for
"/ZEZE/V1.0/Channels/1/Alarm/Snapshot", the path "SDK3" clients sign for
every snapshot file.
"""

import copy
import re
import subprocess
import threading
import urllib.parse

from zeze_sim_routes import Envelope, Raw, Route

MISSING_MEMBER = 40001
SNAPSHOT_DIGEST_URI = "/ZEZE/V1.0/Channels/1/Alarm/Snapshot"
FILES_RE = re.compile(r"^/ZEZE/V1\.0/Channels/\d+/Alarm/Snapshot/Files/[^/]+$")

STATE = {
    "snapshots": [],
    "picture_host": None,
    "picture_size": "64x48",
}

_jpegs = {}
_jpegs_lock = threading.Lock()


def jpeg(size="64x48"):
    """A JPEG test pattern of that size, made once by ffmpeg."""
    with _jpegs_lock:
        if size not in _jpegs:
            _jpegs[size] = subprocess.run(
                ["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                 "testsrc=size=%s:rate=1" % size, "-frames:v", "1", "-f", "image2",
                 "-vcodec", "mjpeg", "pipe:1"],
                check=True, capture_output=True, timeout=30).stdout
        return _jpegs[size]


# ---- log search ----

def filter_logs(state, doc, entries):
    """The entries the query's conditions keep (all unless "filter_logs")."""
    if not state.get("filter_logs"):
        return entries
    conds = (doc or {}).get("QueryInfos") or []

    def keep(entry):
        for c in conds:
            kind, op, data = c.get("QryType"), c.get("QryCondition"), str(c.get("QryData", ""))
            if kind == 4:
                try:
                    limit, at = int(data), int(entry.get("Time", 0))
                except ValueError:
                    return False
                if (op == 3 and at < limit) or (op == 4 and at > limit):
                    return False
            elif kind == 5 and data != "AllTypes" and entry.get("MainType") != data:
                return False
            elif kind == 6:
                names = [n for n in data.split(",") if n]
                if names and "AllTypes" not in names and entry.get("SubType") not in names:
                    return False
        return True

    return [e for e in entries if keep(e)]


# ---- snapshots ----

def _host(req):
    return req.state.get("picture_host") or getattr(req, "host", "") or "127.0.0.1"


def _infos(req, matches):
    size = len(jpeg(req.state.get("picture_size") or "64x48"))
    infos = []
    for s in matches:
        name = s.get("Name", "")
        channel = s.get("Channel", 1)
        url = "http://%s/ZEZE/V1.0/Channels/%s/Alarm/Snapshot/Files/%s" % (
            _host(req), channel, urllib.parse.quote(name, safe=""))
        infos.append({"URL": url, "Name": name, "Size": size})
    return {"Num": len(infos), "PicInfos": infos}


def _time(req):
    try:
        return int(req.query.get("Time", ""))
    except ValueError:
        return None


def channel_snapshots(req):
    at, kind = _time(req), req.query.get("Type")
    if at is None or not kind:
        return Envelope(MISSING_MEMBER)
    channel = int(req.group(1))
    return _infos(req, [s for s in req.state["snapshots"]
                        if "Input" not in s and s.get("Channel") == channel
                        and s.get("Type") == kind and s.get("Time") == at])


def input_snapshots(req):
    at = _time(req)
    if at is None:
        return Envelope(MISSING_MEMBER)
    source = int(req.group(1))
    return _infos(req, [s for s in req.state["snapshots"]
                        if s.get("Input") == source and s.get("Time") == at])


def snapshot_file(req):
    name = urllib.parse.unquote(req.group(2))
    channel = int(req.group(1))
    if not any(s.get("Name") == name and s.get("Channel", 1) == channel
               for s in req.state["snapshots"]):
        return Raw(404, "no such picture\n")
    return Raw(200, jpeg(req.state.get("picture_size") or "64x48"), content_type="image/jpeg")


def digest_uri_matches(uri, target):
    """Whether a Digest answer signed for `uri` covers `target` here."""
    return (uri == SNAPSHOT_DIGEST_URI
            and FILES_RE.match(urllib.parse.urlsplit(target).path) is not None)


ROUTES = [
    Route("GET", r"/ZEZE/V1\.0/Channels/(\d+)/Alarm/SnapshotURL", channel_snapshots,
          counts=("Num",)),
    Route("GET", r"/ZEZE/V1\.0/IO/InputSwitches/(\d+)/Alarm/SnapshotURL", input_snapshots,
          counts=("Num",)),
    Route("GET", r"/ZEZE/V1\.0/Channels/(\d+)/Alarm/Snapshot/Files/([^/]+)", snapshot_file),
]
