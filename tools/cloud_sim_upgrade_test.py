#!/usr/bin/python3
"""Self-test of the upgrade server's answers (tools/cloud_sim_upgrade.py):
the Query's address by mode, the Update's flag and version, texts escaped
in the answers."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cloud_sim_upgrade as up  # noqa: E402


def body(kind, sn="C1", ev="1.0", dt="M"):
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><t>%s</t><sn>%s</sn><ev>%s</ev>"
            "<dt>%s</dt><uv>xx</uv><hv>xx</hv></root>" % (kind, sn, ev, dt))


class UpgradeServer(unittest.TestCase):
    def setUp(self):
        self.lines = []
        up.STATE.update({"ua": "host", "uf": "true", "ev": "9.9.9", "status": 200})

    def command(self, line):
        cmd, _, rest = line.partition(" ")
        self.assertTrue(up.command(cmd, rest, self.lines.append))

    def test_query_address_by_mode(self):
        self.assertEqual(up.answer_for(body("Query"), "127.0.0.1:9"),
                         (200, "<root><sn>C1</sn><ua>127.0.0.1:9</ua></root>"))
        self.command("upgrade-ua a<b")
        self.assertIn("<ua>a&lt;b</ua>", up.answer_for(body("Query"), "h")[1])
        self.command("upgrade-ua -")
        self.assertNotIn("<ua>", up.answer_for(body("Query"), "h")[1])
        self.assertEqual(self.lines, ["OK", "OK"])

    def test_update_flag_version_and_status(self):
        status, text = up.answer_for(body("Update", sn="C&amp;1"), "h:1")
        self.assertEqual(status, 200)
        self.assertIn("<sn>C&amp;1</sn><uf>true</uf>", text)
        self.assertIn("<ev>9.9.9</ev>", text)
        self.command("upgrade-uf True")
        self.command("upgrade-ev V<2>")
        self.command("upgrade-status 503")
        status, text = up.answer_for(body("Update"), "h")
        self.assertEqual(status, 503)
        self.assertIn("<uf>True</uf>", text)
        self.assertIn("<ev>V&lt;2&gt;</ev>", text)

    def test_unknown_requests_and_commands(self):
        self.assertEqual(up.answer_for(body("Other"), "h")[0], 400)
        self.assertFalse(up.command("rest", "{}", self.lines.append))


if __name__ == "__main__":
    unittest.main()
