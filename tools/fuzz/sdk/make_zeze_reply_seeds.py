#!/usr/bin/python3
"""Writes the seeds of the ZEZE reply and push-transport fuzzers
(zeze_reply_fuzz_targets.h) into tools/fuzz/sdk/corpus/.

Usage: make_zeze_reply_seeds.py [CORPUS_DIR]

Files named seed_* come from here; files named by a hash were kept by
libFuzzer (tools/fuzz/run_all.sh, then the harness with -merge=1 into this corpus).

replies:       a reader's name ("<file>/<table>" or display, pacs, smart,
               weekplan), a line end, then a reply. For every family field
               table one reply with every member the table reads (its
               members are read from the table's source), in the envelope
               the device sends; for a few tables the broken forms as well
               (cut off, wrong member types, huge numbers, deep nesting, no
               members, a list claiming more than it holds, pages of a paged
               list). The hand-written readers get the replies the simulated
               device (tools/zeze_sim_routes/) sends, and broken ones.
wanalarm:      subscription replies of the WAN alarm connection.
pushroute:     pushed requests (head and body) for each route: a few of our
               own, and the record fuzzers' seeds (tools/fuzz/corpus/, from
               tools/fuzz/make_seeds.py) under the head of their route.
headercapture: byte 0 (bit 0 two lines a call), then reply header lines.
Running it again rewrites the same files.
"""

import glob
import json
import os
import re
import sys

SRC = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))


def envelope(data, status=0):
    return {"Response": {"ResponseURL": "/ZEZE/V1.0/x", "CreatedID": -1, "ResponseCode": 0,
                         "SubResponseCode": 0, "ResponseString": "Succeed",
                         "StatusCode": status, "StatusString": "Succeed", "Data": data}}


# ---- the family tables, read from their sources -------------------------------

MACRO = re.compile(r"ZEZE_(FIELD|OBJECT|INLINE|LIST)\s*\(([^()]*)\)")
FIELDS = re.compile(r"constexpr ZezeField (k\w+)\[\]\s*=\s*\{(.*?)\};\s*$", re.S | re.M)
TABLE = re.compile(r"^constexpr ZezeTable (k\w+)\{(k\w+),", re.M)
ELEMENT = re.compile(r"\b(k\w+)\[(\d+)\]")


def parse_file(text):
    """{table: [(kind, member, argument)]} of one source file."""
    rows = {}
    for name, body in FIELDS.findall(text):
        entries = []
        # Rows in source order: macros, and rows taken from another array.
        for m in re.finditer(MACRO.pattern + "|" + ELEMENT.pattern, body):
            if m.group(1):
                args = [a.strip() for a in m.group(2).split(",")]
                kind = m.group(1)
                if kind == "FIELD":
                    entries.append(("FIELD", args[2].strip('"'), args[3]))
                elif kind == "OBJECT":
                    entries.append(("OBJECT", args[2].strip('"'), args[3]))
                elif kind == "INLINE":
                    entries.append(("OBJECT", args[1].strip('"'), args[2]))
                else:
                    count = None if args[4] == "nullptr" else args[4].strip('"')
                    entries.append(("LIST", args[3].strip('"'), (count, args[5])))
            else:
                src = rows.get(m.group(3))
                if src is not None and int(m.group(4)) < len(src):
                    entries.append(src[int(m.group(4))])
        rows[name] = entries
    tables = {t: rows.get(f, []) for t, f in TABLE.findall(text)}
    return tables


def sample(tables, name, depth=0):
    """A reply object with every member the table reads."""
    out = {}
    for kind, member, arg in tables.get(name, []):
        if kind == "FIELD":
            out[member] = {"Int32": -7, "UInt32": 4000000000, "Int64": 1700000000123,
                           "Flag": 1, "Text": "text-" + member, "Double": 12.5}.get(arg, 1)
        elif kind == "OBJECT" and depth < 6:
            out[member] = sample(tables, arg, depth + 1)
        elif kind == "LIST" and depth < 6:
            count, sub = arg
            out[member] = [sample(tables, sub, depth + 1) for _ in range(2)]
            if count:
                out[count] = 2
    return out


def wrong_types(value):
    """Every scalar turned into another type."""
    if isinstance(value, dict):
        return {k: wrong_types(v) for k, v in value.items()}
    if isinstance(value, list):
        return {"not": "a list"}
    if isinstance(value, str):
        return 12
    return "12x"


def huge(value):
    if isinstance(value, dict):
        return {k: huge(v) for k, v in value.items()}
    if isinstance(value, list):
        return [huge(v) for v in value] * 2
    if isinstance(value, str):
        return "W" * 2100
    return 1.8e308


def overcounted(value):
    if isinstance(value, dict):
        return {k: (2147483647 if isinstance(v, int) and k.endswith("Num") else overcounted(v))
                for k, v in value.items()}
    if isinstance(value, list):
        return [overcounted(v) for v in value]
    return value


def deep(levels=200):
    text = "1"
    for _ in range(levels):
        text = '{"Data":' + text + "}"
    return text


def table_seeds():
    seeds = {}
    files = sorted(f for f in glob.glob(os.path.join(SRC, "sdk/zeze/*.cpp"))
                   if not f.endswith("_test.cpp"))
    broken_done = 0
    for path in files:
        base = os.path.basename(path)[:-4]
        tables = parse_file(open(path).read())
        for name in tables:
            reply = sample(tables, name)
            key = "%s_%s" % (base, name)
            head = "%s/%s\n" % (base, name)
            seeds[key] = head + json.dumps(envelope(reply))
            has_list = any(kind == "LIST" for kind, _, _ in tables[name])
            # A find list and a paged list of the table's records.
            seeds[key + "_list"] = head + json.dumps(envelope(
                {"Num": 2, "Total": 4, "Offset": 0, "Items": [reply, reply]}))
            if has_list or broken_done < 12:
                broken_done += 1
                text = json.dumps(envelope(reply))
                seeds[key + "_cut"] = head + text[: len(text) * 2 // 3]
                seeds[key + "_types"] = head + json.dumps(envelope(wrong_types(reply)))
                seeds[key + "_huge"] = head + json.dumps(envelope(huge(reply)))
                seeds[key + "_counts"] = head + json.dumps(envelope(overcounted(reply)))
                seeds[key + "_empty"] = head + json.dumps(envelope({}))
                seeds[key + "_pages"] = head + json.dumps([
                    envelope({"Num": 2, "Total": 5, "Items": [reply, {}]}),
                    envelope({"Num": 2, "Total": 5, "Items": [reply, {}]}),  # the same again
                    envelope({"Num": 9, "Total": 5, "Items": [{"X": 1}]}),
                ])
    seeds["deep"] = "system_zeze_time/kDST\n" + deep()
    seeds["not_json"] = "system_zeze_time/kDST\n{\"Response\":"
    seeds["no_name"] = '{"Response":{"Data":{}}}'
    seeds["unknown_name"] = "nobody\n" + json.dumps(envelope({"Enabled": 1}))
    return seeds


# ---- the hand-written readers -------------------------------------------------

def command_plan(days=7):
    return {"Enabled": 1, "Num": days,
            "Days": [{"ID": i, "Num": 1,
                      "TimeSectionInfos": [{"Begin": "00:00:00", "End": "24:00:00",
                                            "ArmingType": 0}]} for i in range(days)]}


def function_plan(days=7):
    return {"DayNum": days,
            "Day": [{"ID": i, "SectionNum": 1,
                     "TimeSection": [{"Begin": "00:00:00", "End": "24:00:00"}]}
                    for i in range(days)]}


PICTURE = {"Name": "face.jpg", "Size": 8, "Data": "/9j/4AAQSkY="}

PERSON = {"ID": 7, "Name": "Ann", "Gender": 1,
          "Identification": {"Type": 0, "Number": "A123"}, "Telephone": "555",
          "Address": "Main 1", "Description": "d", "CardNum": 1,
          "CardList": [{"ID": 3, "CardNo": "11", "CardType": 0}],
          "ImageNum": 1, "ImageList": [PICTURE], "Type": 1,
          "VisitorInfo": {"Company": "c", "VisitorCount": 2, "IntervieweeID": 4,
                          "ScheduleTime": {"Begin": 1700000000, "End": 1700003600}},
          "StaffInfo": {"Number": "9", "Birthday": "1990-01-01", "DeptName": "x", "DeptID": 2}}


def hand_seeds():
    s = {
        "weekplan_command": command_plan(),
        "weekplan_function": function_plan(),
        "weekplan_overcount": {"Enabled": 1, "Num": 4000000000, "DayNum": 99,
                               "Days": [{"ID": 1, "Num": 99, "TimeSectionInfos": [{}] * 9}],
                               "Day": [{"ID": 1, "SectionNum": -1}]},
        "weekplan_nodays": {"Enabled": 1, "Num": 7},
        "weekplan_types": {"Enabled": "yes", "Num": "7", "Days": {"ID": 1}},
        "pacs_person": PERSON,
        "pacs_person_big_picture": dict(PERSON, ImageList=[dict(PICTURE, Size=4000000000,
                                                                Data="QUJD" * 200)] * 17),
        "pacs_card": {"ID": 3, "CardNo": "11", "CardType": 0, "Status": 1,
                      "ACSPersonBaseInfo": PERSON,
                      "TimeSection": {"Begin": 1700000000, "End": 1800000000}},
        "pacs_noid": {"ID": 7, "Name": "Ann"},
        "pacs_weekplan": {"WeekPlan": {"Enabled": 1, "DayNum": 2,
                                       "Days": [{"ID": 0, "Num": 1, "TimeSectionList": [
                                           {"Begin": "08:00:00", "End": "18:00:00",
                                            "VerifyModeNum": 2, "VerifyModeList": [1, 2]}]}] * 2}},
        "smart_traffic": {"ID": 1, "SearchStatus": 1,
                          "TimeSection": {"Begin": 1700000000, "End": 1700003600},
                          "EnterCountList": [1, 2, 3], "ExitCountList": [3, 2, 1]},
        "smart_batch": {"Num": 3, "Result": [{"ReqSeq": 1, "ResultCode": 0, "ID": 5}] * 5,
                        "ID": "4294967295"},
        "smart_subscription_text": {"ID": "12", "CurrentTime": 1, "TerminationTime": 2},
        "display_decode": {"ChannelID": 1, "ChannelName": "d1", "Status": 1, "StreamStatus": 0,
                           "Resolution": {"Width": 1920, "Height": 1080}, "FrameRate": 25,
                           "VideoEncodeType": 1, "AudioEncodeType": 0,
                           "SourceAddress": "192.0.2.4", "SourcePort": 554,
                           "PacketDropRate": 0.5, "TotalPacketNum": 10},
        "display_wall": {"ID": 1, "TVWallCode": "hall-1", "Name": "hall", "Num": 2,
                         "MaxRowNum": 2, "MaxColumnNum": 2,
                         "VideoOutInfos": [{"VideoOutID": 1, "SlotID": 1}] * 2,
                         "LEDResolution": {"Width": 1, "Height": 1},
                         "SpecialFormats": [{"FormatType": 1}],
                         "Result": [{"ReqSeq": 1, "ResultCode": 0, "ID": 2}] * 6},
        "display_pane": {"WindowID": 1, "WindowIndex": 0, "SplitIndex": 1, "Num": 4000000000,
                         "Area": {"X": 1, "Y": 2, "Width": 3, "Height": 4}},
    }
    out = {}
    for key, data in s.items():
        reader = key.split("_")[0]
        out[key] = reader + "\n" + json.dumps(envelope(data))
    out["weekplan_cut"] = "weekplan\n" + json.dumps(envelope(command_plan()))[:180]
    out["pacs_deep"] = "pacs\n" + deep(300)
    return out


# ---- the push transport -------------------------------------------------------

WAN = {
    "ok": json.dumps(envelope({"ID": 5, "CurrentTime": 1700000000, "TerminationTime": 1700003600})),
    "status3": json.dumps(envelope({"ID": 5}, status=3)),
    "status_refused": json.dumps(envelope({}, status=60006)),
    "no_data": json.dumps({"Response": {"StatusCode": 0}}),
    "no_response": json.dumps({"Data": {"ID": 1}}),
    "status_text": json.dumps({"Response": {"StatusCode": "3", "Data": {}}}),
    "status_huge": json.dumps({"Response": {"StatusCode": 1e40, "Data": {}}}),
    "http_head": "HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n" + json.dumps(envelope({"ID": 1})),
    "cut": json.dumps(envelope({"ID": 5}))[:40],
    "brace_only_open": "{{{{",
    "array": "[{}]",
    "empty": "",
    "deep": deep(400),
}


def push(path, body):
    text = body if isinstance(body, str) else json.dumps(body)
    return "POST %s HTTP/1.1\r\nHost: 192.0.2.1\r\nContent-Type: application/json\r\n" \
           "Content-Length: %d\r\n\r\n%s" % (path, len(text), text)


N = "/ZEZE/V1.0/System/Event/Notification/"
ALARM = {"Reference": "/ZEZE/V1.0/x", "Timestamp": 1700000000, "Seq": 1, "SourceID": 1,
         "SourceName": "c1", "Type": 0, "AlarmType": "VideoMotion", "AlarmCode": "0"}
PUSH = {
    "alarm": push(N + "Alarm", {"AlarmInfo": ALARM}),
    "face": push("/ZEZE/V1.0/Smart/Face/Snapshot", {"Num": 1, "FaceInfoList": [{"ID": 1}]}),
    "vehicle": push(N + "VehicleEventInfo", {"VehicleEventInfo": {"PlateNo": "A1"}}),
    "person": push(N + "PersonInfo", {"PersonInfo": {"Num": 1}}),
    "verify": push(N + "PersonVerification", {"PersonVerification": {"ID": 1}}),
    "parking": push(N + "ParkingLotEventInfo", {"ParkingLotEventInfo": {"Type": 1}}),
    "structure": push(N + "Structure", {"StructureInfo": {"ObjectNum": 0}}),
    "path_in_body": push(N + "Alarm", {"AlarmInfo": dict(ALARM, Reference="/Face/Snapshot")}),
    "head_only": "POST " + N + "PersonInfo HTTP/1.1\r\n",
    "cut": push(N + "VehicleEventInfo", {"VehicleEventInfo": {"PlateNo": "A1"}})[:-9],
    "binary": "POST /Face/Snapshot HTTP/1.1\r\n\r\n\x01\x02\xff",
}

# The record fuzzers' targets and the path their pushes come on.
ROUTED = {"event": N + "Alarm", "face": "/ZEZE/V1.0/Smart/Face/Snapshot",
          "vehicle": N + "VehicleEventInfo", "person": N + "PersonInfo",
          "verification": N + "PersonVerification", "parking": N + "ParkingLotEventInfo"}


def routed_seeds():
    out = {}
    for target, path in ROUTED.items():
        for f in sorted(glob.glob(os.path.join(SRC, "tools/fuzz/corpus", target, "seed_*"))):
            data = open(f, "rb").read().decode("latin-1")
            if not data.startswith("POST "):
                data = push(path, data)
            out["%s_%s" % (target, os.path.basename(f)[len("seed_"):])] = data
    return out


HEADERS = {
    "digest": b"\x00HTTP/1.1 401 Unauthorized\r\n"
              b'WWW-Authenticate: Digest realm="cam", nonce="abc", qop="auth"\r\n'
              b"Connection: close\r\n\r\n",
    "basic_then_digest": b"\x00HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n"
                         b'WWW-Authenticate: Digest realm="cam", nonce="n"\r\n\r\n',
    "digest_then_basic": b"\x00HTTP/1.1 401 Unauthorized\r\n"
                         b'WWW-Authenticate: Digest realm="cam", nonce="n"\r\n'
                         b'WWW-Authenticate: Basic realm="x"\r\n\r\n',
    "two_responses": b"\x01HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest nonce=\"1\"\r\n\r\n"
                     b"HTTP/1.1 200 OK\r\nConnection: keep-alive, Close\r\n\r\n",
    "long_challenge": b"\x00HTTP/1.1 401 X\r\nWWW-Authenticate: Digest nonce=\"" + b"n" * 5000 +
                      b"\"\r\n",
    "over_line_cap": b"\x00X-Long: " + b"a" * 17000 + b"\r\n",
    "no_crlf": b"\x00www-authenticate:digest",
    "lf_only": b"\x01HTTP/1.0 200\nConnection:\tclose\nProxy-Authenticate: Digest a=b\n",
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    enc = lambda d: {k: v if isinstance(v, bytes) else v.encode("latin-1") for k, v in d.items()}
    replies = table_seeds()
    replies.update(hand_seeds())
    pushes = dict(PUSH)
    pushes.update(routed_seeds())
    groups = {"replies": enc(replies), "wanalarm": enc(WAN), "pushroute": enc(pushes),
              "headercapture": HEADERS}
    for target, seeds in groups.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed_" + name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
