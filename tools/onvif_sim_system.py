"""System settings of tools/onvif_sim.py: the device clock with a POSIX TZ
text and daylight saving.

Scenario keys:
  sys_tz         the TZ text the device keeps (null: the simulator's fixed
                 CST-8 clock without a local time)
  sys_dst        DaylightSavings
  sys_utc        the device's UTC clock in seconds since 1970, fixed
  sys_type       DateTimeType text
  upload_path    where firmware images are posted (HTTP Digest, MD5, qop auth,
                 with the scenario's user and password)
  upload_status  the status a posted image with good credentials gets
  uploads        what each post brought: {"auth": "none" | "digest" |
                 "bad" | "basic", "bytes", "sha256"}
The local time is what the C library makes of sys_tz at sys_utc, so a TZ
text the client wrote is read back the way glibc reads it.
"""

import datetime
import hashlib
import os
import re
import threading
import time

SCENARIO = {"sys_tz": None, "sys_dst": False, "sys_utc": 0, "sys_type": "Manual",
            "upload_path": "/onvif/upload", "upload_status": 200, "uploads": []}

REALM = "sim-upload"
NONCE = "c2ltLXVwbG9hZC1ub25jZQ"

_TZ_LOCK = threading.Lock()


def local_fields(tz, utc):
    """(year, month, day, hour, minute, second) of `utc` under TZ `tz`."""
    with _TZ_LOCK:
        saved = os.environ.get("TZ")
        os.environ["TZ"] = tz
        time.tzset()
        try:
            t = time.localtime(utc)
        finally:
            if saved is None:
                del os.environ["TZ"]
            else:
                os.environ["TZ"] = saved
            time.tzset()
    return t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec


def date_time(fields):
    y, mo, d, h, mi, s = fields
    return ("<tt:Time><tt:Hour>%d</tt:Hour><tt:Minute>%d</tt:Minute><tt:Second>%d</tt:Second>"
            "</tt:Time><tt:Date><tt:Year>%d</tt:Year><tt:Month>%d</tt:Month><tt:Day>%d</tt:Day>"
            "</tt:Date>" % (h, mi, s, y, mo, d))


def get_time(handler):
    """Answers GetSystemDateAndTime from the scenario; False when it has no
    clock of its own."""
    with handler.dev.lock:
        scn = handler.dev.scn
        tz, dst, utc, kind = scn["sys_tz"], scn["sys_dst"], scn["sys_utc"], scn["sys_type"]
    if tz is None:
        return False
    u = datetime.datetime.fromtimestamp(utc, datetime.timezone.utc)
    handler.reply("GetSystemDateAndTime",
                  "<tds:SystemDateAndTime><tt:DateTimeType>%s</tt:DateTimeType>"
                  "<tt:DaylightSavings>%s</tt:DaylightSavings><tt:TimeZone><tt:TZ>%s</tt:TZ>"
                  "</tt:TimeZone><tt:UTCDateTime>%s</tt:UTCDateTime><tt:LocalDateTime>%s"
                  "</tt:LocalDateTime></tds:SystemDateAndTime>"
                  % (kind, "true" if dst else "false", tz,
                     date_time((u.year, u.month, u.day, u.hour, u.minute, u.second)),
                     date_time(local_fields(tz, utc))))
    return True


def set_time(handler, req, ns):
    """Keeps what SetSystemDateAndTime asked for as the device's clock."""
    tz = req.findtext("tds:TimeZone/tt:TZ", "", ns)
    dst = req.findtext("tds:DaylightSavings", "false", ns) == "true"
    kind = req.findtext("tds:DateTimeType", "Manual", ns)
    utc = req.find("tds:UTCDateTime", ns)
    seconds = 0
    if utc is not None:
        def num(path):
            return int(utc.findtext(path, "0", ns))
        seconds = int(datetime.datetime(
            num("tt:Date/tt:Year"), num("tt:Date/tt:Month"), num("tt:Date/tt:Day"),
            num("tt:Time/tt:Hour"), num("tt:Time/tt:Minute"), num("tt:Time/tt:Second"),
            tzinfo=datetime.timezone.utc).timestamp())
    with handler.dev.lock:
        handler.dev.scn.update({"sys_tz": tz, "sys_dst": dst, "sys_utc": seconds,
                                "sys_type": kind})


def _md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def _digest_ok(header, user, password, method):
    fields = dict((k, v1 or v2) for k, v1, v2 in
                  re.findall(r'(\w+)=(?:"([^"]*)"|([^\s,]*))', header[len("Digest "):]))
    if fields.get("username") != user or fields.get("realm") != REALM or \
            fields.get("nonce") != NONCE:
        return False
    ha1 = _md5("%s:%s:%s" % (user, REALM, password))
    ha2 = _md5("%s:%s" % (method, fields.get("uri", "")))
    if fields.get("qop"):
        want = _md5("%s:%s:%s:%s:%s:%s" % (ha1, NONCE, fields.get("nc", ""),
                                           fields.get("cnonce", ""), fields["qop"], ha2))
    else:
        want = _md5("%s:%s:%s" % (ha1, NONCE, ha2))
    return fields.get("response") == want


def handle_upload(handler):
    """Serves a firmware post at the upload path; False for any other path."""
    with handler.dev.lock:
        scn = handler.dev.scn
        path, status = scn["upload_path"], scn["upload_status"]
        user, password = scn["user"], scn["password"]
    if handler.path != path:
        return False
    body = handler.read_body()
    auth = handler.headers.get("Authorization", "")
    if auth.startswith("Digest "):
        kind = "digest" if _digest_ok(auth, user, password, "POST") else "bad"
    elif auth.startswith("Basic "):
        kind = "basic"
    else:
        kind = "none"
    with handler.dev.lock:
        handler.dev.scn["uploads"].append(
            {"auth": kind, "bytes": len(body), "sha256": hashlib.sha256(body).hexdigest()})
    if kind != "digest":
        handler.send_response(401)
        handler.send_header("WWW-Authenticate",
                            'Digest realm="%s", nonce="%s", qop="auth", algorithm=MD5'
                            % (REALM, NONCE))
        handler.send_header("Content-Length", "0")
        handler.end_headers()
        return True
    handler.send(status, "", "text/plain")
    return True
