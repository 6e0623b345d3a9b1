"""Self-test of the face check of zeze_sim_routes/people_lib.py: a cut of
the drawn face picture that keeps its face box is imported; one that misses
it, or is too large, is refused with the device's result code."""

import base64
import copy
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import face_fixtures  # noqa: E402
from zeze_sim_routes import Raw, Request  # noqa: E402
from zeze_sim_routes import face_check, people_lib  # noqa: E402

P = "/ZEZE/V1.0/PeopleLibraries/1/People"


def jpeg(picture, quality=80):
    out = io.BytesIO()
    picture.save(out, "JPEG", quality=quality)
    return out.getvalue()


def person(data):
    text = base64.b64encode(data).decode()
    return {"Num": 1, "PersonInfoList": [{"PersonID": 0, "PersonName": "",
                                          "ImageList": [{"FaceID": 0, "Size": len(text),
                                                         "Data": text}]}]}


def add(state, body, settings=None):
    for route in people_lib.ROUTES:
        m = route.pattern.match(P)
        if route.method == "POST" and m:
            return route.handler(Request("POST", P, {}, json.dumps(body).encode(), m, state,
                                         settings=settings))
    raise AssertionError("no route")


class FaceCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        path = os.path.join(cls.dir.name, "face.jpg")
        cls.box = face_fixtures.make(path)
        cls.photo = Image.open(path)
        cls.photo.load()

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def setUp(self):
        self.state = copy.deepcopy(people_lib.STATE)

    def cut(self, left, top, width, height, size=None):
        part = self.photo.crop((left, top, left + width, top + height))
        return part.resize(size) if size else part

    def test_codes_by_picture(self):
        # The 3:4 middle of the picture, as the 375 x 667 window cuts it.
        middle = jpeg(self.cut(882, 0, 2268, 3024, (810, 1080)))
        corner = jpeg(self.cut(0, 0, 756, 1008, (810, 1080)))
        # Half the face box: two of the marks are gone.
        x, y, w, h = self.box
        half = jpeg(self.cut(x + w // 2, y - 100, 900, 1200, (810, 1080)))
        cases = [(middle, 0), (corner, face_check.NO_FACE), (half, face_check.NO_FACE),
                 (jpeg(self.photo), face_check.TOO_LARGE),
                 (jpeg(self.cut(0, 0, 1200, 1600)), face_check.TOO_LARGE),
                 (b"\xff\xd8\xff" + b"\x00" * 50, face_check.BAD_JPEG)]
        for data, code in cases:
            self.assertEqual(face_check.result(data, {}), code)
        self.assertEqual(face_check.result(middle, {"face_max_bytes": 1000}), face_check.TOO_BIG)

    def test_refused_face_answers_response_code_and_is_not_kept(self):
        corner = jpeg(self.cut(0, 0, 756, 1008, (810, 1080)))
        answer = add(self.state, person(corner))
        self.assertIsInstance(answer, Raw)
        reply = json.loads(answer.text)["Response"]
        self.assertEqual(reply["ResponseCode"], 1)
        self.assertEqual(reply["StatusCode"], 0)
        face = reply["Data"]["PersonList"][0]["FaceList"][0]
        self.assertEqual(face["ResultCode"], face_check.NO_FACE)
        stored = list(self.state["persons"].values())[0]
        self.assertEqual(stored["ImageList"], [])
        # Switched off, the same picture is kept.
        answer = add(self.state, person(corner), {"face_check": False})
        self.assertEqual(answer["PersonList"][0]["FaceList"][0]["ResultCode"], 0)

    def test_covered_face_and_filler_bytes_are_kept(self):
        middle = jpeg(self.cut(882, 0, 2268, 3024, (810, 1080)), quality=30)
        for data in (middle, b"\x01\x02" * 500):
            answer = add(self.state, person(data))
            self.assertEqual(answer["PersonList"][0]["FaceList"][0]["ResultCode"], 0)


if __name__ == "__main__":
    unittest.main()
