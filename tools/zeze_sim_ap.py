#!/usr/bin/python3
"""A camera in set-up mode, as settings of tools/zeze_sim.py: named
scenarios of the Wi-Fi configuration write a camera takes on its access
point and of the cloud settings it reports once it has joined the home
network. Each is a JSON document for `zeze_sim.py --config FILE` or for
PUT /__sim/config (after /__sim/reset).

Usage: zeze_sim_ap.py SCENARIO [--code CODE]   prints the settings
       zeze_sim_ap.py --list                   prints the scenario names

The account is the set-up flow's default device account (Digest, "admin",
580294) unless the scenario says otherwise.

Wi-Fi configuration (PUT /ZEZE/V1.0/Channels/0/NetWork/WiFi/Configuration,
stored by the netif family as "wifi_config"):
  ok            StatusCode 0 after one Digest round
  status5       StatusCode 5 (the camera refuses the settings)
  nonjson       a 200 whose body is not JSON
  refused       401 twice: the camera's password is not the default one
Cloud settings (GET /ZEZE/V1.0/Network/Cloud):
  cloud25       "ActiveCode" the 25-character registration code (--code)
  cloud24       "ActiveCode" one character short
  cloud-nodata  an envelope without "Data"
"""
import argparse
import json
import sys

WIFI_PATH = "PUT /ZEZE/V1.0/Channels/0/NetWork/WiFi/Configuration"
CLOUD_PATH = "GET /ZEZE/V1.0/Network/Cloud"
DEFAULT_CODE = "ABCDEFGHJKLMNPQRSTUVWXYZ2"
ACCOUNT = {"auth": "digest", "user": "admin", "password": "580294"}


def _cloud(code):
    return {"family_state": {"network": {"cloud": {
        "Enabled": 1, "Type": 2, "Domain": "cloud.example.net", "DeviceName": "IPC",
        "UserName": "", "Passwd": "", "ConStatus": 1, "ErrorCode": 0,
        "RegisterCode": code, "RandomCode": "RND", "RegisterStatus": 0,
        "ActiveCode": code, "RedirectServer": "redirect.example.net"}}}}


def scenario(name, code=DEFAULT_CODE):
    """The settings of the named scenario (a dict); KeyError for an unknown name."""
    settings = dict(ACCOUNT)
    if name == "ok":
        pass
    elif name == "status5":
        settings["knobs"] = {"status": 5, "knobs_path": "/NetWork/WiFi/Configuration$"}
    elif name == "nonjson":
        settings["routes"] = {WIFI_PATH: {"status": 200, "body": "<html>set-up</html>"}}
    elif name == "refused":
        settings["password"] = "not-" + ACCOUNT["password"]
    elif name == "cloud25":
        settings.update(_cloud(code))
    elif name == "cloud24":
        settings.update(_cloud(code[:24]))
    elif name == "cloud-nodata":
        settings["routes"] = {CLOUD_PATH: {"status": 200, "json": {"Response": {
            "ResponseCode": 0, "StatusCode": 0, "StatusString": "OK"}}}}
    else:
        raise KeyError(name)
    return settings


SCENARIOS = ("ok", "status5", "nonjson", "refused", "cloud25", "cloud24", "cloud-nodata")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("scenario", nargs="?")
    parser.add_argument("--code", default=DEFAULT_CODE)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args(argv)
    if args.list:
        print("\n".join(SCENARIOS))
        return 0
    if len(args.code) != 25 or not args.code.isalnum() or not args.code.isascii():
        print("a registration code is 25 ASCII letters or digits", file=sys.stderr)
        return 2
    try:
        print(json.dumps(scenario(args.scenario, args.code)))
    except KeyError:
        print("no scenario named %r (see --list)" % args.scenario, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
