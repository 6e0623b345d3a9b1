"""Device operations of the VMP recorder simulator (vmp_sim.py).

VMP codes answered here:
  2     keep-alive: "keepalive" "ok" answers, "silent" never answers (a
        recorder that went silent), "close" drops the connection unanswered
  3, 4  alarm subscribe / unsubscribe: the connection of a 3 is kept, and
        POST /__sim/push {"code": 5} or {"code": 7} writes a device notice
        (IE 5 + IE 505) or an alarm report (IE 5 + IE 644) on every kept one
  400, 407, 1715   empty success; 400 and 407 (presets, PTZ)
        fail with "ptz_result" when it is set
  1004  an alarm output's trigger: IE 5 (the output's eight code bytes) and
        IE 536 (byte 0 the new state) are remembered for that output and
        answered by the next 1005; "alarm_out_result" nonzero fails it with
        that error and changes nothing
  501   video channels: local_channels + ip_channels IE 575 (kind 0x10 local,
        0x11 IP; byte 7 the channel; name "Camera <n>"; 192.168.1.<100+n>;
        status, stream count, camera type 1, 2, 3 unless "channel_bytes"
        names other ones for the channel: {"<n>": [status, streams, type]})
  506   IE 593 with the encoding capacity "stream_cap"
  706   the channel's streams (IE 5 byte 7) as IE 523 and IE 669, then IE 635
        (the input "vin": width, height, frame rate). The streams are the
        ones a 707 left on the channel; else "streams" when set (a list of
        objects, keys of STREAM_KEYS, missing ones as STREAM_DEFAULT); else
        "stream_entries" generated ones ("long_entries" IE 669 of them when
        set; values from stream_values(): the stream index is the entry's
        number unless "stream_indexes" lists them, the code type
        "stream_code_type")
  707   the IE 669 entries written become the channel's streams unless
        "stream_set_applies" is false; the answer fails with
        "stream_set_result" when it is set, so a device that rejects the
        write yet applies it can be played (the default applies and succeeds)
  781   IE 1040 per channel (kind 1 local, 0 IP)
  1005  "alarm_outputs" IE 536 (state n % 2 unless a 1004 set it) and IE 5
        (byte 7 = n & 0xFF)
  1602  "log_records" IE 554 and IE 637 = "log_total"; when "alarm_logs" is
        a list, the recorder's own log instead: its entries ({"time",
        "main", "sub", "source", "text", "addr"}) of the asked main type
        (IE 553) whose time lies in the asked window (IE 4, both ends
        included), the page of IE 636 (count, first from 1) of them, and
        their number as IE 637

Web routes: POST /cgi-bin/main-cgi with "json=<object>" answers cmd 256, 258,
259 (next of "update_states"; the last repeats), 291 ("code_291"), 292 (next
of "rates"; null answers code 1), 826; PUT /ZEZE/System/NetworkTomography
answers "diag_status" with a body holding CR LF; GET
/ZEZE/V1.0/Channels/<n>/Media/Video/Capabilities answers three stream
capabilities, the third (ID 2) with the resolutions "third_resolutions"
([width, height, max bit rate] each); the recorder's ZEZE image
routes: GET /ZEZE/V1.0/Channels/<n>/Image/Capabilities answers "image_caps"
as its "Data" (null: StatusCode 1), GET .../Image/Enhance the channel's
values (IMAGE, back to "image_enhance" on reset), PUT .../Image/Enhance
merges its body into them; "image_status" nonzero answers every Enhance
request with that StatusCode and changes nothing.
"""

import copy
import json
import re
import struct
import threading

DEFAULTS = {
    "keepalive": "ok",
    "stream_entries": 7,
    "long_entries": None,  # IE 669 count when it differs from IE 523's
    "alarm_outputs": 300,
    "log_records": 250,
    "log_total": 1000,
    "alarm_logs": None,
    "update_states": [1, 0],
    "ver_num": 3,
    "version": "V5.1.0",
    "fw_url": "http://fw.example/fw.bin",
    "fw_size": 4096,
    "code_291": 0,
    "rates": [40, 100],
    "diag_status": 200,
    "ptz_result": 0,
    "alarm_out_result": 0,
    "channel_bytes": {},
    "stream_indexes": None,
    "stream_code_type": 2,
    "stream_cap": 0x1F,
    "streams": None,
    "vin": [2560, 1440, 20],
    "stream_set_result": 0,
    "stream_set_applies": True,
    "third_resolutions": [[1280, 720, 4096], [704, 576, 2048]],
    "image_caps": {"IsSupportCfg": 1, "Enhance": {
        "ImageRotationModeNum": 3, "ImageRotationModeList": [0, 1, 5],
        "IsSupportSharpness": 1, "IsSupport2DNoiseReduce": 0, "IsSupport3DNoiseReduce": 1}},
    "image_enhance": {"Brightness": 60, "Contrast": 61, "Saturation": 62, "Sharpness": 63,
                      "ImageRotation": 1, "2DNoiseReduce": 0, "3DNoiseReduce": 64},
    "image_status": 0,
}

# A stream's fields, in the order of the long entry.
STREAM_KEYS = ("index", "enable", "code_type", "code_mode", "quality", "smooth", "frame_rate",
               "bit_rate", "gop", "height", "width", "vin_width", "vin_height", "vin_frame_rate")
STREAM_DEFAULT = {"index": 0, "enable": 1, "code_type": 2, "code_mode": 4, "quality": 3,
                  "smooth": 5, "frame_rate": 25, "bit_rate": 1000, "gop": 50, "height": 720,
                  "width": 1280, "vin_width": 1920, "vin_height": 1080, "vin_frame_rate": 30}

LOCK = threading.Lock()
KEPT = []  # alarm connections
CURSORS = {"update_states": 0, "rates": 0}
APPLIED = {}  # channel -> the streams a 707 left on it
IMAGE = {}  # channel -> its enhancement values once read or written
TRIGGERED = {}  # an output's eight code bytes -> the state a 1004 gave it
IMAGE_PATH = re.compile(r"^/ZEZE/V1\.0/Channels/(\d+)/Image/(Capabilities|Enhance)$")


def reset():
    with LOCK:
        for key in CURSORS:
            CURSORS[key] = 0
        APPLIED.clear()
        IMAGE.clear()
        TRIGGERED.clear()


def zeze(status, data=None):
    response = {"ResponseCode": 0, "StatusCode": status, "ResponseString": ""}
    if data is not None:
        response["Data"] = data
    return 200, json.dumps({"Response": response})


def image_web(method, path, body, s):
    m = IMAGE_PATH.match(path)
    if not m:
        return None
    channel, what = int(m.group(1)), m.group(2)
    if what == "Capabilities":
        if method != "GET":
            return 405, "{}"
        caps = s["image_caps"]
        return zeze(1) if caps is None else zeze(0, caps)
    if s["image_status"]:
        return zeze(s["image_status"])
    with LOCK:
        values = IMAGE.setdefault(channel, copy.deepcopy(s["image_enhance"]))
        if method == "GET":
            return zeze(0, copy.deepcopy(values))
        if method != "PUT":
            return 405, "{}"
        try:
            doc = json.loads(body or b"{}")
        except ValueError:
            return zeze(2)
        if not isinstance(doc, dict):
            return zeze(2)
        values.update(doc)
        return zeze(0)


def next_of(s, key):
    with LOCK:
        seq = s[key]
        i = min(CURSORS[key], len(seq) - 1)
        CURSORS[key] += 1
        return seq[i]


def ip(text):
    return bytes(int(x) for x in text.split("."))


def res_code(kind, channel, res_type=1):
    return bytes([kind, 0, channel & 0xFF, 0, res_type, 0, 0, channel & 0xFF])


def stream_values(i, s=None):
    """(short entry, long entry) of stream i."""
    index, code = i, 2
    if s is not None:
        if s["stream_indexes"] is not None:
            index = s["stream_indexes"][i]
        code = s["stream_code_type"]
    short = bytearray(24)
    short[0:7] = bytes([index, 1, code, 3, 4, 5, 25])
    struct.pack_into("<H", short, 8, 1000 + i)
    short[10] = 50
    struct.pack_into("<HHHH", short, 12, 720, 1280, 1920, 1080)
    short[20] = 30
    long = bytearray(36)
    long[0:4] = bytes([index, 1, code, 4])
    struct.pack_into("<IIIII", long, 4, 3, 5, 25, 2000 + i, 50)
    struct.pack_into("<HHHH", long, 24, 720, 1280, 1920, 1080)
    long[32] = 30
    return bytes(short), bytes(long)


def stream_entry(st):
    """(short entry, long entry) of one stream object."""
    v = dict(STREAM_DEFAULT)
    v.update(st)
    # Each field as wide as the entry holds it.
    for key in ("index", "enable", "code_type", "code_mode", "vin_frame_rate"):
        v[key] &= 0xFF
    short = bytearray(24)
    short[0:7] = bytes([v["index"], v["enable"], v["code_type"], v["quality"] & 0xFF,
                        v["code_mode"], v["smooth"] & 0xFF, v["frame_rate"] & 0xFF])
    struct.pack_into("<H", short, 8, v["bit_rate"] & 0xFFFF)
    short[10] = v["gop"] & 0xFF
    sizes = [v[k] & 0xFFFF for k in ("height", "width", "vin_width", "vin_height")]
    struct.pack_into("<HHHH", short, 12, *sizes)
    short[20] = v["vin_frame_rate"]
    long = bytearray(36)
    long[0:4] = bytes([v["index"], v["enable"], v["code_type"], v["code_mode"]])
    struct.pack_into("<IIIII", long, 4, *[v[k] & 0xFFFFFFFF for k in STREAM_KEYS[4:9]])
    struct.pack_into("<HHHH", long, 24, *sizes)
    long[32] = v["vin_frame_rate"]
    return bytes(short), bytes(long)


def read_long_entry(v, e):
    """A stream object of a written long entry (byte order e)."""
    if len(v) < 33:
        return None
    head = list(v[0:4])
    ints = struct.unpack(e + "IIIII", v[4:24])
    sizes = struct.unpack(e + "HHHH", v[24:32])
    return dict(zip(STREAM_KEYS, head + list(ints) + list(sizes) + [v[32]]))


def channel_of(ies):
    """The channel a request's resource code (IE 5) names, or None."""
    for i, v in ies:
        if i == 5 and len(v) >= 8:
            return v[7]
    return None


def stream_reply(ies, s):
    with LOCK:
        applied = APPLIED.get(channel_of(ies))
    streams = applied if applied is not None else s["streams"]
    if streams is not None:
        shorts = longs = [stream_entry(st) for st in streams]
    else:
        shorts = [stream_values(i, s) for i in range(s["stream_entries"])]
        n = s["stream_entries"] if s["long_entries"] is None else s["long_entries"]
        longs = [stream_values(i, s) for i in range(n)]
    out = [(6, b"\0" * 72)]
    out += [(523, short) for short, _ in shorts]
    out += [(669, long) for _, long in longs]
    w, h, rate = s["vin"]
    out.append((635, struct.pack("<HHB", w, h, rate) + b"\0" * 3))
    return 2, 0, out


def stream_write(ies, s, big):
    entries = [read_long_entry(v, ">" if big else "<") for i, v in ies if i == 669]
    if s["stream_set_applies"]:
        with LOCK:
            APPLIED[channel_of(ies)] = [st for st in entries if st is not None]
    if s["stream_set_result"]:
        return 3, s["stream_set_result"], []
    return 2, 0, []


def alarm_out_trigger(ies, s):
    if s["alarm_out_result"]:
        return 3, s["alarm_out_result"], []
    code = next((bytes(v) for i, v in ies if i == 5), b"")
    state = next((bytes(v) for i, v in ies if i == 536), b"")
    if len(code) != 8 or not state:
        return 3, 1, []
    with LOCK:
        TRIGGERED[code] = 1 if state[0] else 0
    return 2, 0, []


def silenced(code, s):
    """None to answer, else "silent" or "close"."""
    if code == 2 and s["keepalive"] in ("silent", "close"):
        return s["keepalive"]
    return None


def answer(code, ies, s, big=False):
    """(type, result, IEs) for the codes of this module, else None; `big`:
    the request's byte order."""
    local, remote = s["local_channels"], s["ip_channels"]
    if code in (400, 407) and s["ptz_result"]:
        return 3, s["ptz_result"], []
    if code == 1004:
        return alarm_out_trigger(ies, s)
    if code in (3, 4, 400, 407, 1715):
        return 2, 0, []
    if code == 501:
        out = []
        for n in range(1, local + remote + 1):
            v = bytearray(96)
            v[0:8] = res_code(0x10 if n <= local else 0x11, n)
            v[8:11] = bytes(s["channel_bytes"].get(str(n), [1, 2, 3]))
            name = ("Camera %d" % n).encode()
            v[12:12 + len(name)] = name
            v[80:84] = ip("192.168.1.%d" % (100 + n))
            out.append((575, bytes(v)))
        return 2, 0, out
    if code == 781:
        return 2, 0, [(1040, struct.pack("<III", n, 1 if n <= local else 0, 0))
                      for n in range(1, local + remote + 1)]
    if code == 506:
        return 2, 0, [(593, struct.pack("<I", s["stream_cap"]) + b"\0" * 20)]
    if code == 706:
        return stream_reply(ies, s)
    if code == 707:
        return stream_write(ies, s, big)
    if code == 1005:
        n = s["alarm_outputs"]
        codes = [res_code(0x10, i + 1, 2) for i in range(n)]
        with LOCK:
            states = [TRIGGERED.get(c, i % 2) for i, c in enumerate(codes)]
        return 2, 0, ([(536, bytes([state, 0, 0, 0])) for state in states] +
                      [(5, c) for c in codes])
    if code == 1602 and s["alarm_logs"] is not None:
        return alarm_log_reply(ies, s, big)
    if code == 1602:
        out = []
        for i in range(s["log_records"]):
            v = bytearray(100)
            struct.pack_into("<IHH", v, 0, 1700000000 + i, 1, 257)
            src = ("D%d-%d" % (i % 10, 2)).encode()
            v[8:8 + len(src)] = src
            text = ("event %d" % i).encode()
            v[16:16 + len(text)] = text
            v[84:88] = ip("10.0.0.%d" % (i % 250 + 1))
            out.append((554, bytes(v)))
        out.append((637, struct.pack("<I", s["log_total"])))
        return 2, 0, out
    return None


def log_entry(entry):
    """IE 554 of one kept log entry."""
    v = bytearray(100)
    struct.pack_into("<IHH", v, 0, int(entry.get("time", 0)), int(entry.get("main", 1)),
                     int(entry.get("sub", 0)))
    source = str(entry.get("source", "D1")).encode()[:8]
    v[8:8 + len(source)] = source
    text = str(entry.get("text", "")).encode()[:19]
    v[16:16 + len(text)] = text
    v[84:88] = ip(entry.get("addr", "10.0.0.1"))
    return bytes(v)


def alarm_log_reply(ies, s, big):
    e = ">" if big else "<"
    values = dict(ies)
    kind, window, page = values.get(553, b""), values.get(4, b""), values.get(636, b"")
    if len(kind) < 4 or len(window) < 8 or len(page) < 8:
        return 3, 50002, []
    main = struct.unpack(e + "H", kind[0:2])[0]
    begin, end = struct.unpack(e + "II", window[0:8])
    count, first = struct.unpack(e + "II", page[0:8])
    found = [x for x in s["alarm_logs"]
             if int(x.get("main", 1)) == main and begin <= int(x.get("time", 0)) <= end]
    start = max(first, 1) - 1
    out = [(554, log_entry(x)) for x in found[start:start + count]]
    out.append((637, struct.pack("<I", len(found))))
    return 2, 0, out


def before_reply(conn, code):
    if code == 3:
        with LOCK:
            KEPT.append(conn)
    elif code == 4:
        with LOCK:
            if conn in KEPT:
                KEPT.remove(conn)


def push(code, build):
    """Writes a notice (5) or an alarm report (7) on every kept connection."""
    if code == 5:
        msg = build(5, 0x0ABCDEF, 0, 0, [(5, res_code(0x10, 2)),
                                         (505, struct.pack("<II", 0x1234, 9))], False)
    else:
        info = bytearray(20)
        struct.pack_into("<H", info, 0, 0x0102)
        info[4:12] = bytes(range(0x11, 0x19))
        msg = build(7, 0x0ABCDF0, 1, 0, [(5, res_code(0x10, 3)), (644, bytes(info))], False)
    sent = 0
    with LOCK:
        conns = list(KEPT)
    for conn in conns:
        try:
            conn.sendall(msg)
            sent += 1
        except OSError:
            pass
    return sent


def video_capabilities(s):
    third = [{"Width": w, "Height": h, "MinBitRate": 64, "MaxBitRate": top,
              "DefaultBitRate": min(top, 1024)} for w, h, top in s["third_resolutions"]]
    caps = [{"ID": i, "ResolutionNum": 0, "ResolutionCapabilityList": []} for i in (0, 1)]
    caps.append({"ID": 2, "ResolutionNum": len(third), "ResolutionCapabilityList": third})
    return {"StreamCapabilityNum": 3, "StreamCapabilityList": caps}


def web(method, path, body, s):
    """(status, body) for the routes of this module, else None."""
    if path == "/ZEZE/System/NetworkTomography" and method == "PUT":
        return s["diag_status"], "diag\r\nstarted"
    if (method == "GET" and path.startswith("/ZEZE/V1.0/Channels/")
            and path.endswith("/Media/Video/Capabilities")):
        return 200, json.dumps({"Response": {
            "ResponseURL": path, "StatusCode": 0, "StatusString": "Succeed",
            "Data": video_capabilities(s)}})
    image = image_web(method, path, body, s)
    if image is not None:
        return image
    if path != "/cgi-bin/main-cgi" or method != "POST":
        return None
    text = body.decode(errors="replace")
    if not text.startswith("json="):
        return 400, json.dumps({"code": 2})
    try:
        req = json.loads(text[5:])
    except ValueError:
        return 400, json.dumps({"code": 2})
    cmd = req.get("cmd")
    if cmd in (256, 258, 826):
        return 200, json.dumps({"code": 0})
    if cmd == 259:
        state = next_of(s, "update_states")
        return 200, json.dumps({
            "code": 0, "u32UpdateStatus": state, "u32SoftWareVerNum": s["ver_num"],
            "astCloudUpList": [{"szSoftwareVer": s["version"], "szURL": s["fw_url"],
                                "u32SoftSize": s["fw_size"]}]})
    if cmd == 291:
        return 200, json.dumps({"code": s["code_291"], "szFileNamePath": "/mnt/up/fw.bin"})
    if cmd == 292:
        rate = next_of(s, "rates")
        if rate is None:
            return 200, json.dumps({"code": 1})
        return 200, json.dumps({"code": 0, "u8DownloadRate": rate})
    return 200, json.dumps({"code": 1})
