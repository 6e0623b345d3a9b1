"""Self-test of zeze_sim_routes/audio_file.py: uploads keep their name and
bytes per channel and count in the information; capabilities come from the
state."""

import base64
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zeze_sim_routes import MISSING_MEMBER, Envelope, Request  # noqa: E402
from zeze_sim_routes import audio_file  # noqa: E402


def call(state, method, path, body=b""):
    for route in audio_file.ROUTES:
        m = route.pattern.match(path)
        if route.method == method and m:
            return route.handler(Request(method, path, {}, body, m, state))
    raise AssertionError("no route for " + path)


def form(name, data, boundary="b0undary"):
    return (b"--" + boundary.encode() + b"\r\n"
            b"Content-Disposition: form-data; name=\"FileName\"; filename=\"" + name.encode()
            + b"\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data
            + b"\r\n--" + boundary.encode() + b"--\r\n")


class AudioFiles(unittest.TestCase):
    def setUp(self):
        self.state = copy.deepcopy(audio_file.STATE)

    def test_upload_keeps_name_and_bytes(self):
        data = bytes(range(256)) * 3
        V = "/ZEZE/V1.0/Channels/2/System"
        self.assertEqual(call(self.state, "GET", V + "/AudioFile/Info"), {"Num": 0})
        self.assertEqual(call(self.state, "POST", V + "/AudioFile", form("报警音1.G711", data)), {})
        self.assertEqual(call(self.state, "GET", V + "/AudioFile/Info"), {"Num": 1})
        kept = call(self.state, "GET", V + "/AudioFile/SimFiles")["Files"]
        self.assertEqual(kept[0]["FileName"], "报警音1.G711")
        self.assertEqual(kept[0]["Size"], len(data))
        self.assertEqual(base64.b64decode(kept[0]["Data"]), data)
        # Another channel has its own files.
        self.assertEqual(call(self.state, "GET", "/ZEZE/V1.0/Channels/3/System/AudioFile/Info"),
                         {"Num": 0})

    def test_body_without_file_is_refused(self):
        answer = call(self.state, "POST", "/ZEZE/V1.0/Channels/1/System/AudioFile", b"{}")
        self.assertIsInstance(answer, Envelope)
        self.assertEqual(answer.status, MISSING_MEMBER)

    def test_capabilities_from_state(self):
        self.state["capabilities"] = {"AudioFile": {"FormatList": "pcm", "MaxSize": 2,
                                                    "MaxNum": 0}}
        self.assertEqual(call(self.state, "GET", "/ZEZE/V1.0/Channels/0/System/Capabilities"),
                         self.state["capabilities"])


if __name__ == "__main__":
    unittest.main()
