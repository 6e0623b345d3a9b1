#!/usr/bin/python3
"""Self-test of the cloud device service's alarm stores
(tools/cloud_sim_alarms.py): the commands, and what a query of a stored
serial answers by window, push type, channel and count."""

import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cloud_sim_alarms as alarms  # noqa: E402


def envelope(result=0, description="", data=None):
    out = {"result": result, "description": description}
    if data is not None:
        out["data"] = data
    return out


def event(i, time, push_type, channel):
    return {"AlarmID": "a-%d" % i, "AlarmType": 1, "AlarmSubtype": 601, "AlarmTime": time,
            "ChannelID": channel, "PushType": push_type}


def ids(reply):
    return [e["AlarmID"] for e in reply["data"]]


class AlarmStores(unittest.TestCase):
    def setUp(self):
        self.assertTrue(alarms.command("alarms-clear", ""))
        store = [event(1, 100, "1", 1), event(2, 200, "2", 2), event(3, 300, "0", 1),
                 event(4, 400, "1", 3)]
        self.assertTrue(alarms.command("alarms", "SN1 " + json.dumps(store)))

    def ask(self, query, sn="SN1"):
        return alarms.reply("ZEZE/V1.0/device/%s/AlarmInfo?%s" % (sn, query), envelope)

    def test_queries_choose_by_window_type_channel_and_count(self):
        cases = [
            ("BT=0&ET=1000&AT=-1&CID=-1&MN=200", ["a-1", "a-2", "a-3", "a-4"]),
            ("BT=200&ET=300&AT=-1&CID=-1&MN=200", ["a-2", "a-3"]),  # both ends in
            ("BT=0&ET=1000&AT=0%3B2&CID=-1&MN=200", ["a-2", "a-3"]),
            ("BT=0&ET=1000&AT=-1&CID=1&MN=200", ["a-1", "a-3"]),
            ("BT=0&ET=1000&AT=-1&CID=-1&MN=2", ["a-1", "a-2"]),
            ("BT=0&ET=1000&AT=4&CID=-1&MN=200", []),
        ]
        for query, want in cases:
            reply = self.ask(query)
            self.assertEqual(reply["result"], 0, query)
            self.assertEqual(ids(reply), want, query)
        self.assertNotIn("PushType", self.ask("BT=0&ET=1000")["data"][0])

    def test_unknown_serial_is_left_to_the_fixed_reply_and_failures_answer_their_result(self):
        self.assertIsNone(self.ask("BT=0", sn="SN9"))
        self.assertIsNone(alarms.reply("ZEZE/V1.0/device/SN1/ChannelList", envelope))
        self.assertTrue(alarms.command("alarms-fail", "SN1 5"))
        self.assertEqual(self.ask("BT=0")["result"], 5)
        self.assertTrue(alarms.command("alarms-fail", "SN1 0"))
        self.assertEqual(self.ask("BT=0")["result"], 0)
        self.assertTrue(alarms.command("alarms-add", "SN9 " + json.dumps(event(9, 50, "1", 1))))
        self.assertEqual(ids(self.ask("BT=0&ET=60", sn="SN9")), ["a-9"])

    def test_bad_commands_are_refused(self):
        for cmd, rest in [("alarms", "SN1"), ("alarms", "SN1 {}"), ("alarms", "SN1 [1]"),
                          ("alarms-add", "SN1 []"), ("alarms-fail", "SN1 x"),
                          ("alarms", "SN1 not-json"), ("alarms-clear", "x")]:
            self.assertFalse(alarms.command(cmd, rest), cmd + " " + rest)
        self.assertFalse(alarms.command("script", "Register once 0"))


if __name__ == "__main__":
    unittest.main()
