"""Self-test of zeze_sim_alarms.py: the log filter, the signed path of the
snapshot files and the JPEG it serves."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import zeze_sim_alarms as alarms  # noqa: E402

ENTRIES = [
    {"Time": 100, "MainType": "Alarm", "SubType": "MotionAlarmOn"},
    {"Time": 200, "MainType": "Alarm", "SubType": "MotionAlarmOff"},
    {"Time": 300, "MainType": "Alert", "SubType": "MotionAlarmOn"},
]


def query(*conds):
    return {"QueryInfos": [{"QryType": t, "QryCondition": c, "QryData": d} for t, c, d in conds]}


class LogFilter(unittest.TestCase):
    def times(self, doc, state=None):
        state = {"filter_logs": True} if state is None else state
        return [e["Time"] for e in alarms.filter_logs(state, doc, ENTRIES)]

    def test_cases(self):
        cases = [
            (query(), [100, 200, 300]),
            (query((4, 3, "150")), [200, 300]),
            (query((4, 3, "100"), (4, 4, "200")), [100, 200]),
            (query((5, 0, "Alarm")), [100, 200]),
            (query((5, 0, "AllTypes")), [100, 200, 300]),
            (query((6, 0, "MotionAlarmOn")), [100, 300]),
            (query((6, 0, "MotionAlarmOff,MotionAlarmOn")), [100, 200, 300]),
            (query((6, 0, "AllTypes")), [100, 200, 300]),
            (query((6, 0, "")), [100, 200, 300]),
            (query((4, 3, "x")), []),
            (query((4, 4, "250"), (5, 0, "Alarm"), (6, 0, "MotionAlarmOn")), [100]),
        ]
        for doc, want in cases:
            self.assertEqual(self.times(doc), want, doc)

    def test_off_unless_asked(self):
        self.assertEqual(self.times(query((4, 3, "250")), state={}), [100, 200, 300])


class Snapshots(unittest.TestCase):
    def test_signed_path(self):
        files = "/ZEZE/V1.0/Channels/2/Alarm/Snapshot/Files/a"
        self.assertTrue(alarms.digest_uri_matches(alarms.SNAPSHOT_DIGEST_URI, files))
        self.assertFalse(alarms.digest_uri_matches(alarms.SNAPSHOT_DIGEST_URI,
                                                   "/ZEZE/V1.0/System/Logs"))
        self.assertFalse(alarms.digest_uri_matches("/other", files))

    def test_jpeg(self):
        data = alarms.jpeg("32x16")
        self.assertEqual(data[:2], b"\xff\xd8")
        self.assertEqual(data[-2:], b"\xff\xd9")


if __name__ == "__main__":
    unittest.main()
