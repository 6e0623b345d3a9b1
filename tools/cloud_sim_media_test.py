#!/usr/bin/python3
"""cloud_sim_media.py: the URLInfo reply and the nginx behind secure_link
(a certificate made here with openssl; 200 when signed, 403 for a wrong
signature, 410 once expired)."""
import os
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cloud_sim_media  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def envelope(result=0, description="", data=None):
    out = {"result": result, "description": description}
    if data is not None:
        out["data"] = data
    return out


class MediaTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cloud_sim_media.")
        os.chmod(self.dir, 0o755)
        self.cert = os.path.join(self.dir, "c.pem")
        self.key = os.path.join(self.dir, "k.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                        self.key, "-out", self.cert, "-days", "1", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"], check=True,
                       capture_output=True)
        os.makedirs(os.path.join(self.dir, "root", "media"))
        with open(os.path.join(self.dir, "root", "media", "a.jpg"), "wb") as f:
            f.write(b"picture")
        out = subprocess.run([sys.executable, os.path.join(HERE, "cloud_sim_media.py"),
                              "nginx-start", "--dir", os.path.join(self.dir, "ng"), "--cert",
                              self.cert, "--key", self.key, "--root",
                              os.path.join(self.dir, "root"), "--secret", "s1"],
                             capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.base = "https://127.0.0.1:" + out.stdout.split()[1]
        self.tls = ssl.create_default_context(cafile=self.cert)

    def tearDown(self):
        subprocess.run([sys.executable, os.path.join(HERE, "cloud_sim_media.py"), "nginx-stop",
                        "--dir", os.path.join(self.dir, "ng")])
        subprocess.run(["rm", "-rf", self.dir])
        cloud_sim_media.Media.base = ""
        cloud_sim_media.Media.paths = {}

    def status(self, url):
        try:
            with urllib.request.urlopen(url, context=self.tls, timeout=5) as r:
                return r.status, r.read()
        except urllib.error.HTTPError as e:
            return e.code, b""

    def test_signed_expired_and_forged(self):
        now = int(time.time())
        sign = cloud_sim_media.signed_url
        self.assertEqual(self.status(sign(self.base, "/media/a.jpg", "s1", now + 60)),
                         (200, b"picture"))
        self.assertEqual(self.status(sign(self.base, "/media/a.jpg", "s1", now - 1))[0], 410)
        self.assertEqual(self.status(sign(self.base, "/media/a.jpg", "bad", now + 60))[0], 403)

    def test_url_info(self):
        path = "ZEZE/V1.0/COSMedia/m-1/URLInfo"
        self.assertEqual(cloud_sim_media.url_info(path, envelope)["data"]["URL"],
                         "https://127.0.0.1/pic.jpg")
        self.assertTrue(cloud_sim_media.command("media-config", self.base + " s1 120"))
        self.assertTrue(cloud_sim_media.command("media-add", "m-1 /media/a.jpg"))
        self.assertFalse(cloud_sim_media.command("media-add", "m-2 relative.jpg"))
        reply = cloud_sim_media.url_info(path, envelope)
        self.assertEqual(reply["result"], 0)
        self.assertEqual(reply["data"]["MediaID"], "m-1")
        self.assertAlmostEqual(reply["data"]["Expire"], int(time.time()) + 120, delta=2)
        self.assertEqual(self.status(reply["data"]["URL"]), (200, b"picture"))
        self.assertEqual(cloud_sim_media.url_info("ZEZE/V1.0/COSMedia/none/URLInfo",
                                                  envelope)["result"], 404)


if __name__ == "__main__":
    unittest.main()
