#!/usr/bin/python3
"""The network test's burst across the NAT lab: zeze_sim.py on the phone's
LAN (--device-on-lan) is told to run its network diagnosis towards the
server namespace, where socat appends what arrives to a file, and
cloud_sim_services' result poll is answered from that file's size. Without
loss the whole 1440 x 3600 bytes arrive (8294 Kbps as the app computes it,
shown "> 8000 Kbps"); with 20 % loss at the router the share that arrived.
Exit status 77 (skipped) when the lab cannot be made here."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cloud_sim_services  # noqa: E402

SCRIPT = r'''
T="%(tools)s"
F="%(file)s"
python3 $T/natlab.py exec server socat -u UDP4-RECV:5000 OPEN:$F,creat,append >/dev/null 2>&1 &
S=$!
python3 $T/natlab.py exec device python3 $T/zeze_sim.py --addr 0.0.0.0 --port 18080 \
    >/dev/null 2>&1 &
Z=$!
# A loaded machine behind a lossy link may take a while to start the simulator
# and to get a request through.
for i in $(seq 40); do
  curl -s -m 2 -o /dev/null http://198.19.0.3:18080/ && break
  sleep 0.5
done
curl -s -m 30 --digest -u admin:admin123 -X PUT \
  http://198.19.0.3:18080/ZEZE/V1.0/System/NetworkTomography --data-binary 'Json=
{"size":1440,"num":3600,"duration":5,"url":"udp://198.18.0.1:5000"}'
echo
sleep 8
kill $S $Z
wait
'''


def kbps(sizeper):
    # The app's reading: single precision is within a kilobit of this.
    return int(float(sizeper) / 10000 * 41472000 / 5000)


def run_lab(loss, path):
    script = SCRIPT % {"tools": HERE, "file": path}
    proc = subprocess.run(
        ["/usr/bin/python3", os.path.join(HERE, "natlab.py"), "--device-on-lan", "--loss",
         str(loss), "--no-servers", "--", "sh", "-c", script],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    if proc.returncode == 77:
        raise unittest.SkipTest("the NAT lab cannot be made here")
    return proc


class BurstAcrossTheLab(unittest.TestCase):
    def poll(self, path):
        cloud_sim_services.Config.size_file = path
        try:
            return cloud_sim_services.size_reply()["data"]
        finally:
            cloud_sim_services.Config.size_file = None

    def test_whole_and_lossy_bursts(self):
        with tempfile.TemporaryDirectory(prefix="natlab-nettest-") as d:
            for loss in (0, 20):
                with self.subTest(loss=loss):
                    path = os.path.join(d, "burst-%d" % loss)
                    proc = run_lab(loss, path)
                    self.assertIn('"StatusCode": 0', proc.stdout, proc.stdout + proc.stderr)
                    size = os.path.getsize(path)
                    data = self.poll(path)
                    speed = kbps(data["sizeper"])
                    from_bytes = size / (1440 * 3600) * 41472000 / 5000
                    self.assertLessEqual(abs(speed - int(from_bytes)), 1)
                    if loss == 0:
                        self.assertEqual(size, 1440 * 3600)
                        self.assertGreater(speed, 8000)
                    else:
                        self.assertEqual(size % 1440, 0)
                        self.assertTrue(0.7 < size / (1440 * 3600) < 0.9, size)


if __name__ == "__main__":
    # unittest's own exit is 0 for a skipped run: CTest is told 77 instead,
    # so that a machine without the lab shows the test as skipped.
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if result.testsRun and len(result.skipped) == result.testsRun else 0)
