#!/usr/bin/python3
"""The Wi-Fi lab's own commands: joins move and readdress the phone's wl0
(a network is reachable only while joined), the simulators start with their
defaults, answer, stop and show their output, a wrong command is an error,
CMD's exit status is the lab's, and `serve` takes the same commands on
standard input. Exit status 77 (skipped) when the lab cannot be made here."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LAB = os.path.join(HERE, "wifi_lab.py")

SCRIPT = r'''
L="%(lab)s"
reach() { curl -s -m 2 -o /dev/null -w "%%{http_code}" "http://$1/" || true; }
echo "HOME-AP $(reach 10.77.0.1)"
python3 $L ctl join ap
echo "AP-AP $(reach 10.77.0.1)"
python3 $L ctl status
python3 $L ctl start zeze-ap; echo "TWICE $?"
python3 $L ctl join home
python3 $L ctl start zeze-home
echo "HOME-CAM $(reach 10.78.0.10)"
python3 $L ctl wait zeze-home PORT 80
python3 $L ctl stop zeze-home
python3 $L ctl log zeze-home | head -1
python3 $L ctl frobnicate; echo "BAD $?"
exit 5
'''


class WiFiLabTest(unittest.TestCase):
    def run_lab(self, argv, **kw):
        r = subprocess.run([sys.executable, LAB] + argv, capture_output=True, text=True,
                           timeout=120, **kw)
        if r.returncode == 77:
            raise unittest.SkipTest("no network namespaces here")
        return r

    def test_joins_simulators_and_commands(self):
        r = self.run_lab(["--join", "home", "--do", "start zeze-ap", "--", "sh", "-c",
                          SCRIPT % {"lab": LAB}])
        out = r.stdout.splitlines()
        self.assertEqual(r.returncode, 5, r.stdout + r.stderr)
        self.assertIn("HOME-AP 000", out)  # the access point is out of reach from home
        self.assertNotIn("AP-AP 000", out)
        self.assertTrue(any(l.startswith("AP-AP ") for l in out), r.stdout)
        self.assertIn("OK network=ap ssid=IPCWiFiABCDEFGHJKLMNPQRSTUVWXYZ2 interface=wl0 "
                      "ip=10.77.0.100 netmask=255.255.255.0 gateway=10.77.0.1", out)
        self.assertIn("ERR start: zeze-ap runs already", out)
        self.assertIn("TWICE 1", out)
        self.assertNotIn("HOME-CAM 000", out)
        self.assertIn("OK seen in zeze-home", out)
        self.assertTrue(any(l.startswith("OK stopped zeze-home status=") for l in out), r.stdout)
        self.assertIn("PORT 80", out)  # the first line of its log
        self.assertIn("BAD 1", out)
        self.assertIn("ZEZE-AP PORT 80", out)
        self.assertIn("ZEZE-HOME PORT 80", out)

    def test_serve_takes_commands_on_standard_input(self):
        r = self.run_lab(["serve"], input="join ap MyCamera\nstatus\njoin none\nstatus\n"
                         "start nothing\n")
        out = r.stdout.splitlines()
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertTrue(out[0].startswith("OK lab wifilab"), r.stdout)
        self.assertEqual(out[1:6], [
            "OK joined ap",
            "OK network=ap ssid=MyCamera interface=wl0 ip=10.77.0.100 netmask=255.255.255.0 "
            "gateway=10.77.0.1",
            "OK joined none",
            "OK network=none ssid= interface= ip= netmask= gateway=0.0.0.0",
            "ERR start: no simulator named nothing"])


if __name__ == "__main__":
    # unittest's own exit is 0 for a skipped run: CTest is told 77 instead.
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if result.testsRun and len(result.skipped) == result.testsRun else 0)
