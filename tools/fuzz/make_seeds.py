#!/usr/bin/python3
"""Writes the small seed corpus of the ZEZE parser fuzzers (tools/fuzz/corpus/).

Usage: make_seeds.py [CORPUS_DIR]

Files named seed_* come from here; files named by a hash were kept by
libFuzzer (tools/fuzz/run_all.sh, then the harness with -merge=1 into this corpus).

Seeds are short notifications in every shape the parsers know (pictures of a
few bytes), plus broken ones: no body, cut-off JSON, wrong member types, huge
announced sizes and counts. Running it again rewrites the same files.
"""

import base64
import json
import os
import sys

PIC = base64.b64encode(b"\xff\xd8\xff\xe0tiny-jpeg\xff\xd9").decode()


def pic(**extra):
    d = {"Name": "p.jpg", "Size": len(PIC), "Data": PIC}
    d.update(extra)
    return d


def http(path, body):
    text = body if isinstance(body, str) else json.dumps(body)
    return "POST %s HTTP/1.1\r\nContent-Length: %d\r\n\r\n%s" % (path, len(text), text)


_IPM_FONT = {"Font": 1, "Size": 2, "ReferFontSize": 3, "Gap": 4, "ReferFontGap": 5, "Color": 6,
             "LeftRightAlignment": 7, "UpDownAlignment": 8, "ScrollType": 9, "ScrollSpeed": 10,
             "LineSpace": 11, "Bold": 1, "Slope": 0, "Underline": 1}
_IPM_BACK = {"Transparency": 1, "Color": 2}
_IPM_CELL = {"CellWidth": 1, "CellHeight": 2, "FontInfo": _IPM_FONT, "Background": _IPM_BACK}
_IPM_ITEM = {
    "Type": 1, "PlayTime": 2, "MediaMaterialID": 3, "PreviewPath": "/p", "ThumbPath": "/t",
    "URL": "http://u", "CharacterDisplayStyle": {"Content": "c", "Background": _IPM_BACK,
                                                 "FontInfo": _IPM_FONT},
    "ClockStyle": {"DisplayTimeZone": 1, "TimeZone": "UTC", "Language": 1, "ClockType": 1,
                   "DigitalClock": {"DatetimeDisplayInfo": "d", "DateStyle": 1, "TimeFormat": 1,
                                    "ShowMeridiem": 1, "MultiLineMode": 1, "FontInfo": _IPM_FONT},
                   "AnalogClock": {"Shape": 1, "ShowDate": 1,
                                   "HourScaleInfo": {"Enabled": 1, "Type": 1, "Thickness": 1,
                                                     "Color": 1},
                                   "MinuteScaleInfo": {"Enabled": 0},
                                   "HourHandInfo": {"Enabled": 1, "Color": 1},
                                   "MinuteHandInfo": {"Enabled": 1, "Color": 2},
                                   "SecondHandInfo": {"Enabled": 1, "Color": 3}}},
    "PlayEffect": {"Duration": 1, "DisplayMode": 1,
                   "InEffect": {"EffectType": 1, "EffectTime": 2, "IsTran": 1},
                   "OutEffect": {"EffectType": 1, "EffectTime": 2, "IsTran": 0}},
    "DatabaseDisplayStyle": {
        "ID": 1, "TotalPlayTime": 2, "PagePlayTime": 3, "RefreshInterval": 4, "Transparency": 5,
        "TableNum": 1, "TableDisplayStyleList": [{
            "TableTitleDisplayStyle": {"Enabled": 1, "TableTitle": "t", "FontInfo": _IPM_FONT,
                                       "Background": _IPM_BACK},
            "TableHeaderDisplayStyle": {"Display": 1, "FieldNum": 2, "FieldDisplayStyleList": [
                {"FieldName": "a", "Display": 1, "Alias": "A"}, {"FieldName": "b"}]},
            "BorderInfo": {"Type": 1, "Color": 2, "Width": 3},
            "CommonCellDisplayStyle": _IPM_CELL, "SpecialCellDisplayStyleNum": 1,
            "SpecialCellDisplayStyleList": [{"FieldName": "a", "RowID": 1,
                                             "CellDisplayStyle": _IPM_CELL}],
            "Command": "q", "DisplayCount": 1, "DisplayDuration": 2}]}}
_IPM_BLOCK = {"BlockID": 1, "Reuse": 0, "SyncPlay": 0,
              "AreaInfo": {"TopLeft": {"X": 0, "Y": 0}, "BottomRight": {"X": 9, "Y": 9}},
              "BorderInfo": {"Type": 1, "Color": 2, "Width": 3}, "AreaContentItemNum": 2,
              "AreaContentItemList": [_IPM_ITEM, {"Type": 2}]}

SEEDS = {
    "event": {
        "alarm": http("/N/AlarmInfo", {"Reference": "r", "AlarmInfo": {
            "AlarmType": "MotionAlarmOn", "AlarmSrcType": 9, "AlarmSrcID": -205,
            "AlarmSrcName": "n" * 90, "TimeStamp": "123", "IsAlarmSnapExisted": True}}),
        "res": http("/N/R", {"ResInfos": [{"ResType": 1, "ResID": 2}] * 5, "Action": 1}),
        "res_empty": {"ResInfos": [], "DoorEvent": {}},
        "point": {"AlarmPointEvent": {"AlarmType": 3, "AlarmSrcID": 4}},
        "door": {"DoorEvent": {"AlarmType": "7", "AlarmSrcName": 5}},
        "none": {"Other": 1},
        "broken": '{"AlarmInfo": {"AlarmType": ',
        "nobrace": "POST / HTTP/1.1\r\n\r\n",
        "reversed": "} garbage {",
    },
    "face": {
        "type2": http("/Face/Snapshot", {"EventType": 2, "RecordID": 1, "CompareInfo": {
            "Similarity": 9, "MemberInfo": {"Name": "m", "CustomNum": 9,
                "CustomValueList": [{"ID": 1, "Value": "v"}] * 7, "DatabaseNum": 60,
                "DatabaseIDList": list(range(60)), "Image": pic(), "Semi": pic()},
            "SnapshotImage": {"Area": {"left": 1}, "BigImage": pic(Size=4000000000),
                              "SmallImage": pic()}}}),
        "type1_nosnap": {"EventType": 1, "CompareInfo": {}},
        "type4_noarea": {"EventType": 4, "CompareInfo": {"SnapshotImage": {}}},
        "bad_sizes": {"EventType": 2, "CompareInfo": {"MemberInfo": {
            "Image": {"Size": 3, "Data": "QUJDRA"}, "Semi": {"Size": 0}},
            "SnapshotImage": {"Area": {}, "SmallImage": {"Size": 4, "Data": "QUJD"}}}},
        "wrong_types": {"EventType": "2", "CompareInfo": [1, 2]},
    },
    "vehicle": {
        "two": http("/Notification/VehicleEventInfo", {"Reference": "r", "SrcID": 1,
            "VehicleEventInfo": {"VehicleInfoNum": 3, "VehicleInfoList": [
                {"RecordID": 1, "PlateImage": pic(), "VehicleImage": pic(),
                 "PanoImage": pic(), "VehicleAttr": {"SpeedValue": "12.5"}},
                {"PlateImage": {"Size": 4000000000, "Data": "QUJD"}}]}}),
        "empty": {"VehicleEventInfo": {"VehicleInfoList": []}},
        "many": {"VehicleEventInfo": {"VehicleInfoList": [{}] * 80}},
        "notlist": {"VehicleEventInfo": {"VehicleInfoList": 5}},
    },
    "person": {
        "event": http("/Notification/PersonInfo", {"Reference": "r", "PersonEventInfo": {
            "FaceInfoNum": 3, "FinishFaceNum": 45,
            "FinishFaceList": [{"FaceID": i} for i in range(45)],
            "FaceInfoList": [{"RecordID": 1, "CompareInfo": {"PersonInfo": {
                "BelongLibNum": 5, "BelongLibIDList": [1, 2, 3], "CustomNum": 1,
                "CustomValueList": [{"Value": "x" * 300}], "TimeTemplateNum": 2,
                "ImageNum": 12, "ImageList": [pic(FaceID=i) for i in range(12)],
                "IdentificationNum": 10,
                "IdentificationList": [{"Number": "n"}] * 10},
                "SnapshotImage": {"BigImage": pic(), "SmallImage": pic(), "Area": {}},
                "FaceAttr": {"Temperature": 36.6}, "PersonAttr": {}}}] * 3}}),
        "noinfo": {"Reference": "r"},
        "wrong": {"PersonEventInfo": {"FaceInfoList": {"a": 1}, "FinishFaceList": "x"}},
    },
    "verification": {
        "full": http("/Notification/PersonVerification", {"Seq": 1,
            "FaceInfoNum": 4, "FaceInfoList": [{"FeatureNum": 2, "FeatureList": [
                {"FeatureVersion": "v", "Feature": "A" * 600}, {"Feature": PIC}],
                "PanoImage": pic(), "FaceImage": pic(), "FaceArea": {"LeftTopX": -1},
                "Temperature": "36.5", "MaskFlag": 1}],
            "CardInfoNum": 2, "CardInfoList": [{"IDImage": pic()}, {}],
            "GateInfoNum": 9, "GateInfoList": [{}],
            "LibMatInfoNum": 1, "LibMatInfoList": [{"MatchPersonInfo": {"PersonName": "p"}}]}),
        "zero": {"FaceInfoNum": 0, "FaceInfoList": [{}], "CardInfoList": []},
        "nofeatures": {"FaceInfoNum": 1, "FaceInfoList": [{"FeatureNum": 7}]},
    },
    "parking": {
        "both": http("/Notification/ParkingLotEventInfo", {"ID": 1, "PlateNo": "P",
            "EnterInfo": {"EnterTime": 1, "PlateImage": pic(), "VehicleImage": pic()},
            "ExitInfo": {"PlateImage": {"Size": 8, "Data": base64.b64encode(b"abcdef").decode()},
                         "VehicleImage": {"Size": 1400000, "Data": "QUJD"}}}),
        "enter_only": {"EnterInfo": {"PlateImage": {"Size": 1399999, "Data": "QUJD"}}},
        "none": {"ID": "x"},
    },
    "objects": {
        "file": pic(Type=1, LastChange=2, URL="u"),
        "file_huge": {"Size": 4294967295, "Data": "QUJDRA=="},
        "person": {"PersonID": 1, "BelongLibNum": 3, "BelongLibIDList": [1, "2", None],
                   "ImageNum": 2, "ImageList": [pic(), {"Size": 1}]},
        "facedet": {"IsSupport": 1, "AttributeAnalysisIsSupport": 1,
                    "AttributeAnalysisSkills": list(range(20))},
        "member": {"Area": {"left": 1}, "Image": pic(), "Semi": pic(), "SmallImage": pic(),
                   "BigImage": pic(), "CustomNum": 2, "CustomValueList": [{}, {}, {}]},
        "park": {"Size": 4, "Data": "QUJD", "PlateImage": pic(), "OperatorName": "o"},
        "vehpass": {"PlateImage": pic(), "VehicleImage": {"Size": 99, "Data": 5}},
    },
    # A publishing program's content: pages, blocks, items and table styles.
    "ipm_program": {
        "full": {"ProgramPageNum": 2, "ProgramPageList": [
            {"PageBasicInfo": {"ProgramPageID": 1, "SeqNum": 0, "PlayTimeType": 1,
                               "PlayTimeLength": 60, "ThumbnailPath": "/t.png",
                               "ProgramPageThumbSize": 0},
             "PageContentInfo": {"BlockNum": 1, "BlockList": [_IPM_BLOCK]}},
            {"PageBasicInfo": {"ProgramPageID": 2}}]},
        "huge_counts": {"ProgramPageNum": 4294967295, "ProgramPageList": [
            {"PageContentInfo": {"BlockNum": 4294967295, "BlockList": [
                {"AreaContentItemNum": 4294967295, "AreaContentItemList": [
                    {"DatabaseDisplayStyle": {"TableNum": 4294967295, "TableDisplayStyleList": [
                        {"TableHeaderDisplayStyle": {"FieldNum": 4294967295,
                                                     "FieldDisplayStyleList": [{}]},
                         "SpecialCellDisplayStyleNum": 4294967295,
                         "SpecialCellDisplayStyleList": [{}]}]}}]}]}}]},
        "wrong_types": {"ProgramPageNum": "2", "ProgramPageList": [
            7, {"PageContentInfo": {"BlockNum": 2, "BlockList": {"a": 1}}},
            {"PageContentInfo": {"BlockNum": 1, "BlockList": [
                {"AreaInfo": [], "BorderInfo": 5, "AreaContentItemNum": 1,
                 "AreaContentItemList": [{"ClockStyle": {"DigitalClock": "x"},
                                          "DatabaseDisplayStyle": []}]}]}}]},
        "cut": '{"ProgramPageNum":1,"ProgramPageList":[{"PageContentInfo":{"BlockNum":1,',
    },
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(
        os.path.abspath(__file__)), "corpus")
    for target, seeds in SEEDS.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, seed in seeds.items():
            text = seed if isinstance(seed, str) else json.dumps(seed)
            with open(os.path.join(folder, "seed_" + name), "w") as f:
                f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
