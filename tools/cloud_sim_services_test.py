#!/usr/bin/python3
"""Self-test of the cloud device service (cloud_sim.py --services-only): the
scripted replies of "Getdevpwd", once and always, and the built-in one."""

import http.client
import json
import os
import queue
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cloud_sim_account_geo  # noqa: E402


class Services:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="services-sim-test-")
        cert, key = cloud_sim_account_geo.make_certificate(self.dir)
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "cloud_sim.py"), "--services-only",
             "--services-tls", cert, key, "--services-user", "ann:pw"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.port = int(self.wait("SERVICES "))
        self.context = ssl.create_default_context(cafile=cert)

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait(self, prefix):
        while True:
            line = self.lines.get(timeout=20)
            if line.startswith(prefix):
                return line[len(prefix):]

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        while True:
            answer = self.lines.get(timeout=20)
            if answer in ("OK", "ERR"):
                return answer

    def getdevpwd(self, pc="SN"):
        conn = http.client.HTTPSConnection("127.0.0.1", self.port, context=self.context,
                                           timeout=10)
        conn.request("POST", "/v2/s", json.dumps({"t": "Getdevpwd", "pc": pc}),
                     {"Content-Type": "application/json"})
        reply = json.loads(conn.getresponse().read())
        conn.close()
        return reply

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class GetdevpwdScriptTest(unittest.TestCase):
    def setUp(self):
        self.sim = Services()
        self.addCleanup(self.sim.close)

    def test_built_in_reply(self):
        reply = self.sim.getdevpwd()
        self.assertEqual(reply["result"], 0)
        self.assertEqual(reply["data"]["devpwd"], "dev-Secret-9")

    def test_once_replies_in_order_then_always_then_reset(self):
        self.assertEqual(self.sim.command("getdevpwd once 78"), "OK")
        self.assertEqual(self.sim.command('getdevpwd once 0 {"e": "a***@x.org"}'), "OK")
        self.assertEqual(self.sim.command("getdevpwd always 17"), "OK")
        first = self.sim.getdevpwd()
        self.assertEqual(first["result"], 78)
        self.assertNotIn("data", first)
        self.assertEqual(self.sim.getdevpwd()["data"], {"e": "a***@x.org"})
        self.assertEqual([self.sim.getdevpwd()["result"] for _ in range(2)], [17, 17])
        self.assertEqual(self.sim.command("getdevpwd reset"), "OK")
        self.assertEqual(self.sim.getdevpwd()["result"], 0)

    def test_bad_commands_are_refused(self):
        for line in ("getdevpwd", "getdevpwd once x", "getdevpwd always 1 {bad", "nothing"):
            self.assertEqual(self.sim.command(line), "ERR", line)
        self.assertEqual(self.sim.getdevpwd()["result"], 0)


if __name__ == "__main__":
    unittest.main()
