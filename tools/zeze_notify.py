#!/usr/bin/python3
"""Golden ZEZE notifications, as a device pushes them to the SDK's alarm listener.

Usage: zeze_notify.py --out DIR

Writes into DIR one file per notification, each a whole HTTP request (request
line, headers, blank line, JSON body), and the JPEG pictures the notifications
carry in Base64, each as <name>.jpg, so that a test can compare the decoded
bytes with their source. The pictures are made with ffmpeg's test source.

Notifications (file name: what it holds):
  alarm_info.txt    "AlarmInfo": MotionAlarmOn, source type 9, source ID 1203,
                    an 80-character source name
  alarm_unknown.txt "AlarmInfo" with an alarm type no table knows, no source type
  res_infos.txt     "ResInfos" with RES_COUNT entries (entry i: ResType i % 7,
                    ResID i, FirstSubResID 2 * i, SecondSubResID -i), "Action" 3
  alarm_point.txt   "AlarmPointEvent"
  door.txt          "DoorEvent"
  face.txt          face snapshot, event type 2: member with 7 custom values and
                    60 library IDs, "Image" and "Semi", snapshot big and small
  vehicle.txt       vehicle event: "VehicleInfoNum" 3, two passes
  person.txt        person event: 3 faces ("FaceInfoNum" 3), 45 finished faces,
                    a person with 12 images, 10 identifications, 3 time templates
  verification.txt  person verification: "FaceInfoNum" 4 with one face (two
                    features), two cards, one gate, one library match
  parking.txt       car-park event with entrance and exit parts

The values are fixed; the tests that read these files know them.
"""

import argparse
import base64
import json
import os
import subprocess
import sys

RES_COUNT = 1030

# name -> (width, height) of the ffmpeg test picture
PICTURES = {
    "face_big": (320, 240),
    "face_small": (64, 64),
    "member_image": (96, 96),
    "member_semi": (48, 64),
    "plate1": (120, 32),
    "vehicle1": (256, 192),
    "plate2": (128, 32),
    "vehicle2": (200, 150),
    "person_big": (160, 120),
    "person_small": (40, 40),
    "person_img": (32, 32),
    "ctrl_pano": (176, 144),
    "ctrl_face": (56, 56),
    "id_card": (80, 50),
    "park_in_plate": (100, 30),
    "park_in_vehicle": (240, 160),
    "park_out_plate": (110, 30),
    "park_out_vehicle": (224, 168),
}


def make_pictures(out):
    # One ffmpeg per picture, all at once: start-up dominates their cost.
    procs = []
    for i, (name, (w, h)) in enumerate(sorted(PICTURES.items())):
        path = os.path.join(out, name + ".jpg")
        procs.append((name, path, subprocess.Popen(
            ["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi",
             "-i", "testsrc=size=%dx%d:rate=1" % (w, h),
             "-vf", "hue=h=%d" % (i * 20), "-frames:v", "1", "-q:v", "5", path])))
    data = {}
    for name, path, proc in procs:
        if proc.wait() != 0:
            raise SystemExit("ffmpeg failed for " + name)
        with open(path, "rb") as f:
            data[name] = f.read()
    return data


def b64(raw):
    return base64.b64encode(raw).decode("ascii")


def picture(raw, name, **extra):
    text = b64(raw)
    obj = {"Name": name, "Size": len(text), "Data": text}
    obj.update(extra)
    return obj


def request(path, body):
    payload = json.dumps(body, indent=1).encode("utf-8")
    head = ("POST %s HTTP/1.1\r\nHost: 127.0.0.1:15000\r\n"
            "Content-Type: application/json\r\nContent-Length: %d\r\n\r\n"
            % (path, len(payload))).encode("ascii")
    return head + payload


def alarm_info():
    return {
        "Reference": "sub-ref-0001",
        "AlarmInfo": {
            "AlarmType": "MotionAlarmOn",
            "AlarmSubType": 17,
            "AlarmLevel": 2,
            "TimeStamp": 1700000000123,
            "AlarmSeq": 4711,
            "IsAlarmSnapExisted": 1,
            "AlarmSrcName": "S" * 80,
            "AlarmSrcID": 1203,
            "AlarmSrcType": 9,
        },
        "ResInfos": [{"ResType": 9}],
    }


def alarm_unknown():
    return {"AlarmInfo": {"AlarmType": "motionalarmon", "AlarmSrcID": 7,
                          "AlarmLevel": "3"}}


def res_infos():
    return {
        "Reference": "res-ref",
        "ResInfos": [{"ResType": i % 7, "ResID": i, "FirstSubResID": 2 * i,
                      "SecondSubResID": -i} for i in range(RES_COUNT)],
        "Action": 3,
    }


def access_event(kind):
    return {kind: {"AlarmType": 5, "AlarmLevel": 1, "TimeStamp": 1700000100,
                   "AlarmSeq": 9, "AlarmSrcID": 31, "AlarmSrcName": kind + " 31"}}


def face(p):
    member = {
        "ReqSeq": 5, "MemberID": 777, "Name": "Member Seven", "Gender": 1,
        "Birthday": "1990-01-02",
        "Region": {"Nation": "Nation A", "Province": "Province B", "City": "City C"},
        "Identification": {"Type": 1, "Number": "ID-123456789"},
        "CustomNum": 7,
        "CustomValueList": [{"ID": 100 + i, "Value": "value %d" % i, "ModelStatus": i}
                            for i in range(7)],
        "IsMonitored": 1,
        "DatabaseNum": 60,
        "DatabaseIDList": [1000 + i for i in range(60)],
        "Image": picture(p["member_image"], "member.jpg"),
        "Semi": picture(p["member_semi"], "semi.jpg"),
    }
    snapshot = {
        "Area": {"left": 10, "top": 20, "right": 110, "bottom": 140},
        "BigImage": picture(p["face_big"], "big.jpg", Type=2, LastChange=1700000001,
                            URL="http://127.0.0.1/pic/big.jpg"),
        "SmallImage": picture(p["face_small"], "small.jpg"),
    }
    return {
        "RecordID": 42, "ChannelID": 3, "ChannelName": "Front door",
        "EventType": 2, "PassingTime": 1700000200,
        "CompareInfo": {"Similarity": 93, "MemberInfo": member,
                        "SnapshotImage": snapshot},
    }


def vehicle(p):
    def vpass(n, plate, veh):
        return {
            "RecordID": 500 + n, "ChannelID": n, "PassingTime": 1700000300 + n,
            "ChannelName": "Lane %d" % n,
            "PlateAttr": {"Plate": "AB%04d" % n, "Color": n + 1, "Type": n + 2},
            "VehicleAttr": {"Type": 3, "Color": 4 + n, "SpeedUnit": 1,
                            "SpeedValue": 42.5 + n, "SpeedType": 2,
                            "VehicleBrand": "Brand %d" % n, "ImageDirection": 1},
            "PlateImage": picture(p[plate], "plate%d.jpg" % n,
                                  URL="http://127.0.0.1/plate%d.jpg" % n),
            "VehicleImage": picture(p[veh], "vehicle%d.jpg" % n,
                                    URL="http://127.0.0.1/vehicle%d.jpg" % n),
            "PanoImage": {"Name": "pano%d.jpg" % n, "Size": 123456,
                          "URL": "http://127.0.0.1/pano%d.jpg" % n, "Data": "AAAA"},
            "MonitorAlarmInfo": {"MonitorReason": 1, "MonitorAlarmType": 2,
                                 "MemberID": 900 + n},
        }
    return {
        "Reference": "veh-ref", "SrcID": 12,
        "VehicleEventInfo": {
            "ID": 77, "Timestamp": 1700000300, "NotificationType": 1,
            "VehicleInfoNum": 3,
            "VehicleInfoList": [vpass(1, "plate1", "vehicle1"),
                                vpass(2, "plate2", "vehicle2")],
        },
    }


def person_info(p):
    return {
        "PersonID": 3001, "LastChange": 1700000400, "PersonName": "Person One",
        "PersonCode": "PC-0001", "Gender": 2, "Birthday": "1985-05-06",
        "Remarks": "remark", "ReqSeq": 8, "IsMonitored": 1,
        "BelongLibNum": 5, "BelongLibIDList": [11, 12, 13],
        "CustomNum": 2,
        "CustomValueList": [{"ID": 1, "Value": "x" * 300, "ModelStatus": 1},
                            {"ID": 2, "Value": "short", "ModelStatus": 0}],
        "Region": {"Nation": "N", "Province": "P", "City": "C"},
        "TimeTemplateNum": 3,
        "TimeTemplateList": [{"BeginTime": 100 * i, "EndTime": 100 * i + 50, "Index": i}
                             for i in range(3)],
        "IdentificationNum": 10,
        "IdentificationList": [{"Type": i, "Number": "NUM-%02d" % i} for i in range(10)],
        "ImageNum": 12,
        "ImageList": [dict(picture(p["person_img"], "img%02d.jpg" % i), FaceID=i,
                           ModelStatus=1, Type=1, LastChange=i) for i in range(12)],
        "Telephone": "+00 123", "Address": "1 Example Road",
        "CardNum": 1, "FingerprintNum": 2, "Type": 1,
        "Staff": {"Number": "ST-1", "Birthday": "1985-05-06", "DeptID": 4,
                  "DeptName": "Dept"},
        "Visitor": {"VisitorCount": 2, "Company": "Co", "IntervieweeID": 9},
        "Desc": "description",
    }


def person(p):
    def face_entry(n):
        return {
            "RecordID": 800 + n, "Type": 1, "PassingTime": 1700000500 + n,
            "ChannelID": n, "ChannelName": "Hall %d" % n, "FeatureVersion": "v1",
            "CompareInfo": {
                "Similarity": 80 + n,
                "PersonInfo": person_info(p),
                "SnapshotImage": {
                    "BigImage": picture(p["person_big"], "pbig%d.jpg" % n, Type=1,
                                        LastChange=5, URL="http://127.0.0.1/pbig"),
                    "SmallImage": picture(p["person_small"], "psmall%d.jpg" % n),
                    "Area": {"left": -1, "top": 2, "right": 30, "bottom": 40},
                },
                "FaceAttr": {"Gender": 1, "AgeRange": 3, "GlassFlag": 1,
                             "GlassesStyle": 2, "MaskFlag": 1, "Temperature": 36.5},
                "PersonAttr": {"Gender": 1, "AgeRange": 2, "SleevesLength": 3,
                               "CoatColor": 4, "TrousersLength": 5, "TrousersColor": 6,
                               "BodyToward": 7, "ShoesTubeLength": 8, "HairLength": 9,
                               "BagFlag": 10},
            },
        }
    return {
        "Reference": "person-ref",
        "PersonEventInfo": {
            "ID": 61, "Timestamp": 1700000500, "NotificationType": 2,
            "FaceInfoNum": 3, "FaceInfoList": [face_entry(n) for n in range(3)],
            "FinishFaceNum": 45, "FinishFaceList": [{"FaceID": 7000 + i} for i in range(45)],
        },
    }


FEATURE_BYTES = [bytes((i * 7 + k) % 256 for k in range(96)) for i in range(2)]


def verification(p):
    return {
        "Reference": "verify-ref", "Seq": 14, "ChannelID": 2,
        "ChannelName": "Gate 2", "Timestamp": 1700000600, "NotificationType": 3,
        "FaceInfoNum": 4,
        "FaceInfoList": [{
            "ID": 1, "Timestamp": 1700000601, "CapSrc": 1, "FeatureNum": 2,
            "FeatureList": [{"FeatureVersion": "fv%d" % i, "Feature": b64(FEATURE_BYTES[i])}
                            for i in range(2)],
            "PanoImage": picture(p["ctrl_pano"], "pano.jpg", Type=1, LastChange=3,
                                 URL="http://127.0.0.1/pano"),
            "FaceImage": picture(p["ctrl_face"], "face.jpg"),
            "FaceArea": {"LeftTopX": 1, "LeftTopY": 2, "RightBottomX": 3, "RightBottomY": 4},
            "Temperature": 36.75, "MaskFlag": 1,
        }],
        "CardInfoNum": 2,
        "CardInfoList": [
            {"ID": 21, "Timestamp": 1700000602, "CapSrc": 2, "CardType": 1,
             "CardID": "CARD-21", "CardStatus": 1, "Name": "Card Holder", "Gender": 1,
             "Birthday": "19800101", "ResidentialAddress": "Somewhere 1",
             "IdentityNo": "IDN-21", "IssuingAuthority": "Authority",
             "IssuingDate": "20200101", "ValidDateStart": "20200101",
             "ValidDateEnd": "20300101", "IDImage": picture(p["id_card"], "id.jpg")},
            {"ID": 22, "CardID": "CARD-22"},
        ],
        "GateInfoNum": 1,
        "GateInfoList": [{"ID": 31, "Timestamp": 1700000603, "CapSrc": 3,
                          "InPersonCnt": 4, "OutPersonCnt": 5}],
        "LibMatInfoNum": 1,
        "LibMatInfoList": [{"ID": 41, "LibID": 42, "LibType": 1, "MatchStatus": 1,
                            "MatchPersonID": 43, "MatchFaceID": 44,
                            "MatchPersonInfo": {"PersonName": "Matched", "Gender": 2,
                                                "CardID": "CARD-M", "IdentityNo": "IDN-M",
                                                "PersonCode": "PC-M"}}],
    }


def parking(p):
    return {
        "ID": 91, "ParkingLotID": 92, "PlateNo": "PK-0092",
        "VehicleAttr": {"VehicleType": 2, "VehicleColor": 5},
        "InWhiteList": 1, "InBlackList": 0, "EntranceName": "North",
        "LaneName": "Lane A", "CrossDirection": 1,
        "EnterInfo": {
            "EnterTime": 1700000700,
            "PlateImage": picture(p["park_in_plate"], "in_plate.jpg", URL="http://127.0.0.1/ip"),
            "VehicleImage": picture(p["park_in_vehicle"], "in_vehicle.jpg",
                                    URL="http://127.0.0.1/iv"),
        },
        "ExitInfo": {
            "ExitTime": 1700000800, "TotalAmount": 350, "IsAlreadyPaid": 1,
            "ChargeRecordID": 93, "OperatorName": "Operator",
            "PlateImage": picture(p["park_out_plate"], "out_plate.jpg",
                                  URL="http://127.0.0.1/op"),
            "VehicleImage": picture(p["park_out_vehicle"], "out_vehicle.jpg",
                                    URL="http://127.0.0.1/ov"),
        },
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    p = make_pictures(args.out)
    files = {
        "alarm_info.txt": ("/ZEZE/V1.0/Notification/AlarmInfo", alarm_info()),
        "alarm_unknown.txt": ("/ZEZE/V1.0/Notification/AlarmInfo", alarm_unknown()),
        "res_infos.txt": ("/ZEZE/V1.0/Notification/ResInfos", res_infos()),
        "alarm_point.txt": ("/ZEZE/V1.0/Notification/AlarmPointEvent",
                            access_event("AlarmPointEvent")),
        "door.txt": ("/ZEZE/V1.0/Notification/DoorEvent", access_event("DoorEvent")),
        "face.txt": ("/ZEZE/V1.0/Channels/3/Face/Snapshot", face(p)),
        "vehicle.txt": ("/ZEZE/V1.0/Notification/VehicleEventInfo", vehicle(p)),
        "person.txt": ("/ZEZE/V1.0/Notification/PersonInfo", person(p)),
        "verification.txt": ("/ZEZE/V1.0/Notification/PersonVerification", verification(p)),
        "parking.txt": ("/ZEZE/V1.0/Notification/ParkingLotEventInfo", parking(p)),
    }
    for name, (path, body) in files.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(request(path, body))
    for i, raw in enumerate(FEATURE_BYTES):
        with open(os.path.join(args.out, "feature%d.bin" % i), "wb") as f:
            f.write(raw)
    return 0


if __name__ == "__main__":
    sys.exit(main())
