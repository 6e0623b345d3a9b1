#!/usr/bin/env python3
"""Writes the seed corpora of the app's reader fuzzers (tools/fuzz/app/corpus/).

reply and unarchive: byte 0 is the record class's place in
app_fuzz_targets.h's RecordClasses(), the rest a reply body or a stored
value. xml: a reply. plist: byte 0 picks the file (bit 0 the old account
file, bit 1 the notice list) and the account lists' mode, the rest an XML or
binary property list. rows: byte 0 picks the table (0 LAN devices, 1 alarm
events, 2 favourite groups, 3 their channels, 4 cached devices, 5 cached
channels, 6 quick-add devices), then for each column a kind byte (0 null,
1 integer, 2 real, 3 text, 4 blob; bit 7 on an integer: one signed byte)
and its bytes.
"""
import json
import os
import plistlib
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

USER, CLOUD_DEVICE, CLOUD_DEVICE_SHORT, LAN_DEVICE, SHARE_PERMISSION = 0, 1, 2, 3, 4
SHARE_RESULT, ALARM, SMART_ALARM, SDK_CFG, ZEZE_CFG, UPGRADE, AD = 5, 6, 7, 8, 9, 10, 11
ZONE_DST, SYSTEM_TIME, CLOUD_CHANNEL, PAGE_DEVICES, DEVICE_COUNTS = 12, 13, 14, 15, 16
ALARM_SETTING, FUNC_SHARE, USER_SHARE, NET_TEST, QR_INFO = 17, 18, 19, 20, 21


def js(v):
    return json.dumps(v, separators=(",", ":")).encode()


REPLY = {
    "user": (USER, {"status": 0, "info": "ok", "data": {
        "UserGuid": "u-1001", "UserName": "anna", "Mobile": "13800000000",
        "Email": "a@b.com", "UserType": 1, "CountryCode": "+86", "RegisterCode": "2",
        "SecretTokenKey": "k", "UcsToken": "t"}}),
    "cloud_devices": (CLOUD_DEVICE, {"status": "0", "Data": [
        {"sn": "SN0001", "n2": "hall", "n": "JQ1", "t": 2, "ip": "10.0.0.2", "pl": "80,554",
         "os": 1, "ap": 1, "st": "ZEZE;SDK3", "sf": "1", "dt": "2030-01-01",
         "fr": 1, "vr": 0, "cos": 1, "ech": "1,2,3"},
        {"DeviceSN": "SN0002", "DeviceName": "yard", "DeviceType": "1",
         "OnlineStatus": "0", "ShareFlag": "0"}]}),
    "cloud_device_short": (CLOUD_DEVICE_SHORT, {"status": 0, "data": {"sn": "S", "n2": "x", "dt": 3}}),
    "share_permissions": (SHARE_PERMISSION, {"status": 0, "data": [
        {"SharePrivilege": "1111", "ChannelId": 1, "ChannelName": "c1",
         "ShareExpireDatetime": "2031-02-03 04:05:06"}, {"sp": "01", "ch": "2", "chn": "c2"}]}),
    "share_result": (SHARE_RESULT, {"status": 0, "data": [{"su": "bob", "fr": 0}, {"su": "eve", "fr": 3}]}),
    "alarm_events": (ALARM, {"status": 0, "data": [
        {"alarmID": "A1", "mainType": 1, "alarmType": 7, "channelIndex": 2, "deviceId": "SN0001",
         "timestamp": 1700000000, "smartAlarmEventInfo": {"personName": "p", "similarity": 90},
         "cloudPicInfoList": [{"MediaID": "m1", "MediaType": 1, "URL": "https://x/y.jpg",
                               "Expire": 60}]}]}),
    "sdk_cfg": (SDK_CFG, {"status": 0, "data": {"zeze": {"ipcFwvExcept": "1.0", "nvrFwvExcept": ""}}}),
    "zeze_cfg": (ZEZE_CFG, {"status": 0, "data": {"ipcFwvExcept": "a,b", "nvrFwvExcept": "c"}}),
    "upgrade": (UPGRADE, {"status": 0, "data": {"appName": "t", "versionName": "2.1.0",
                                                "mustUpgradeVersion": "1.9", "verCode": 210,
                                                "content": "fixes", "contentZh": "x"}}),
    "ad": (AD, {"status": 0, "data": {"advertisementSwitch": 1, "mediaType": 2,
                                      "startStamp": 1, "endStamp": 2, "isAbroad": True}}),
    "zone_dst": (ZONE_DST, {"status": 0, "data": {"deviceTimeZone": "GMT+08:00",
                                                  "deviceTimeDST": 1,
                                                  "beginTime": {"Month": 3, "WeekNum": 2, "WeekDay": 0, "Hour": 2},
                                                  "endTime": {"Month": 11, "WeekNum": 1}}}),
    "system_time": (SYSTEM_TIME, {"status": 0, "data": {"zone": "UTC", "systemTime": {"year": 2024,
                                  "month": 2, "day": 29}, "isTimeConfigEnable": True}}),
    "cloud_channels": (CLOUD_CHANNEL, {"status": 0, "data": [{"CID": 1, "CSN": "C1", "CN": "door",
                                                              "PTZ": 1, "COS": 1, "CED": 0}]}),
    "page_devices": (PAGE_DEVICES, {"status": 0, "data": {"OnlineCount": 1, "TotalCount": 2,
                                    "ResultCount": 2, "DeviceInfos": [{"sn": "a"}, 3, None]}}),
    "device_counts": (DEVICE_COUNTS, {"status": 0, "data": {"q": 12, "mq": 5, "CountResult": [1, 2]}}),
    "alarm_setting": (ALARM_SETTING, {"status": 0, "data": {"sn": "S", "at": "1,2", "ac": "1",
                                      "tz": "+8", "tb": "00:00-23:59", "wk": "1111111"}}),
    "func_share": (FUNC_SHARE, {"status": 0, "data": [{"n": "JQ", "n2": "x", "list": [
        {"sdt": "2030", "sp": "11", "ch": 1}]}]}),
    "net_test": (NET_TEST, {"status": 0, "data": {"sn": "S", "url": "https://h/p", "tid": 7}}),
    "qr_info": (QR_INFO, {"status": 0, "data": {"n": "hall", "du": "1", "sdt": "x", "qrid": "q"}}),
    "failure": (USER, {"status": 401, "info": "token expired", "data": None}),
    "account_envelope": (USER, {"code": 200, "msg": "", "data": "plain text"}),
    "status_text": (USER, {"status": "0abc", "data": 5}),
    "not_object": (CLOUD_DEVICE, [1, "x", {"sn": 1}]),
}

XML = {
    "reply": b'<?xml version="1.0" encoding="UTF-8"?><r><status>0</status><url>https://h/f</url></r>',
    "named": b'deviceId\n<root><deviceId>SN1</deviceId><deviceId>SN2</deviceId><code>7</code></root>',
    "doctype": b'<?xml version="1.0"?><!DOCTYPE r [<!ENTITY e "x">]><r><status>&e;</status></r>',
    "cdata_entities": b'<r><result><![CDATA[a<b]]></result><code>&lt;&#x41;</code></r>',
    "truncated": b'<r><status>0</status><url>htt',
    "namespaces": b'<s:Envelope xmlns:s="u"><s:Body><status>1</status></s:Body></s:Envelope>',
}


def plist_seed(pick, value, binary):
    fmt = plistlib.FMT_BINARY if binary else plistlib.FMT_XML
    return bytes([pick]) + plistlib.dumps(value, fmt=fmt)


ACCOUNTS = [{"a@b.com": ["d1", "", ""]}, {"13800000000": ["d2", "China", "+86"]},
            {"user1": ["", "Vietnam_Local", "+84"]}, {"legacy": "digest"}]
PLIST = {
    "list_xml": plist_seed(0, ACCOUNTS, False),
    "list_binary_mode1": plist_seed(4, ACCOUNTS, True),
    "list_login_type1": plist_seed(8, ACCOUNTS, True),
    "old_file_xml": plist_seed(1, {"old@b.com": ["d0", "France", "+33"], "4470000": "x"}, False),
    "old_file_binary": plist_seed(1, {"u": [], "v": [1, "w"], "x": {"k": 1}}, True),
    "notice_list": plist_seed(2, [{"1001": "hello"}, {"1002": ["a"]}], True),
    "odd_nodes": plist_seed(0, [{"k": b"\x00\x01"}, 5, {"n": 1.5, "b": True}, []], True),
    "not_a_plist": b"\x00bplist00\xff\xff",
}


def stored(v):
    return js(v)


UNARCHIVE = {
    "zone_dst": bytes([ZONE_DST]) + stored({"_deviceTimeZone": "GMT+08:00", "_deviceTimeDST": 1,
                                            "_beginTime": {"_month": 3, "_weekInMonth": 2,
                                                           "_dayInWeek": 0, "_hour": 2},
                                            "_endTime": {"_month": 11}, "_dstStartDate": "x"}),
    "system_time": bytes([SYSTEM_TIME]) + stored({"_zone": "UTC", "_systemTime": {
        "_year": 2024, "_month": 2, "_day": 29, "_hour": 23, "_minute": 59, "_second": 60},
        "_isTimeConfigEnable": True, "_startTime": "wrong form", "_timeOffset": 3600}),
    "user": bytes([USER]) + stored({"_uid": "u", "_username": {"$text": "/w=="},
                                    "_userType": "3", "_password": {"$data": "AAE="}}),
    "alarm_nested_lists": bytes([ALARM]) + stored({"_alarmID": "a", "_cloudPicInfoList": [
        {"_picID": "p", "_expire": 1}, 7, None], "_smartAlarmEventInfo": {"_similarity": 1.5},
        "_timestamp": {"$real": "nan"}}),
    "cloud_device": bytes([CLOUD_DEVICE]) + stored({"_serialNumber": "S", "_ports": [80, 554],
                                                    "_permissionArray": [{"_permissionStr": "1"}]}),
    "settings_file": bytes([ZONE_DST]) + stored({"ZQDeviceZoneAndDstTime": {"_deviceTimeZone": "z"},
                                                 "$$odd": 1}),
}

# Column values.
def null():
    return b"\x00"


def integer(n):
    return b"\x01" + struct.pack("<q", n)


def small(n):
    return bytes([0x81, n & 0xFF])


def real(d):
    return b"\x02" + struct.pack("<d", d)


def text(s):
    s = s.encode() if isinstance(s, str) else s
    return b"\x03" + bytes([len(s)]) + s


def blob(b):
    return b"\x04" + bytes([len(b)]) + b


ROWS = {
    "lan_devices": b"\x00" + text("hall") * 3 + small(1) + text("10.0.0.2") + integer(80) * 30,
    "lan_device_odd_types": b"\x00" + real(1e300) + blob(b"\xff\x00") + text("") + null() * 40,
    "alarm_events": b"\x01" + b"".join(
        [small(1), text("A1"), integer(1), integer(7), text('{"personName":"p"}'),
         text('[{"picID":"m"};{"picID":"n"}]'), text("2024-02-29 23:59:59")] * 8),
    "alarm_event_bad_json": b"\x01" + b"".join([text('{"a":[[[['), text(";;{};"), blob(b"{}")] * 14),
    "favourite_groups": b"\x02" + b"".join([text("group"), small(0), integer(3)] * 6),
    "favourite_channels": b"\x03" + b"".join([text("SN1"), small(2), text("hall"), integer(1)] * 8),
    "cached_devices": b"\x04" + b"".join([text("SN1"), text("1,2"), small(1), text('{"a":1}')] * 16),
    "cached_channels": b"\x05" + b"".join([text("SN1"), small(3), text("door"), null()] * 12),
    "fast_add_devices": b"\x06" + b"".join([text("SN9"), text("a/b"), text("..")] * 20),
}


def write(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, "seed_" + name), "wb") as f:
            f.write(data)


def main():
    write("reply", {k: bytes([c]) + js(v) for k, (c, v) in REPLY.items()})
    write("xml", XML)
    write("plist", PLIST)
    write("unarchive", UNARCHIVE)
    write("rows", ROWS)


if __name__ == "__main__":
    main()
