"""The wired network setup of the simulated device: the interface
capability, the interfaces with their IPv4/IPv6 addresses and PPPoE account,
the service ports, the DNS servers and the Telnet switch.

State keys:
  nic_cap      "Data" of GET /Network/Capabilities
  interfaces   "Data" of GET /Network/Interfaces (a PUT replaces it)
  ports        "Data" of GET /Network/Ports (a PUT replaces it)
  telnet       the Telnet "Enabled" last written
  dns          "Data" of GET /Network/DNS (a PUT replaces it)
  bandwidth    "Data" of GET /Network/BandWidth
  sniffer      "Data" of GET /Network/WiFiSniffer
  wifi_link    "Data" of GET /NetWork/WiFi/LinkStatus ("NetWork" as devices spell it)
  diagnosis    the last network diagnosis asked for (PUT /System/NetworkTomography:
               the SDK's JSON {"Size", "Num", "Duration", "Url"}, or the app's
               "Json=" line, a line feed and {"size", "num", "duration", "url"})
  wifi_config  {"<channel>": the body of PUT /Channels/<n>/NetWork/WiFi/Configuration}
               ({"Enabled", "Mode", "NormalCfg": {"SSID", "Key", "AuthMode"}};
               "AuthMode" 0 (open) with a "Key" answers StatusCode MISSING_MEMBER)
  managed_channels   "Data" of GET /Manage/Channel (the managed channels)
"""

import copy
import json

from . import MISSING_MEMBER, Envelope, Route

V0 = "/ZEZE/V1.0/Network"


def _card(n):
    return {"ID": n, "Name": "eth%d" % n, "WorkMode": 1, "IsInnerNIC": 0,
            "InnerNICIPAddress": "", "InnerNICNetmask": "", "InnerNICName": "",
            "MTU": 1500, "MAC": "02:00:00:00:00:%02x" % n, "NegotiationMode": 0,
            "IPv4": {"IPGetType": 0, "AddressNum": 1,
                     "PPPoE": {"LoginName": "", "PIN": ""},
                     "AddressList": [{"Address": "192.0.2.%d" % (10 + n),
                                      "Gateway": "192.0.2.1", "Netmask": "255.255.255.0"}]},
            "IPv6": {"IPGetType": 0, "AddressNum": 1,
                     "AddressList": [{"Address": "2001:db8::%x" % (10 + n),
                                      "Gateway": "2001:db8::1", "PrefixLenth": 64}]}}


STATE = {
    "nic_cap": {"WorkModeNum": 2, "WorkModeList": [0, 1], "NICNum": 2,
                "PortWorkModeNum": 1, "PortWorkModeList": [3]},
    "interfaces": {"Num": 2, "DefaultRouteNIC": 1, "WorkMode": 1,
                   "NetworkInterfaceList": [_card(1), _card(2)]},
    "ports": {"HTTPPort": 80, "HTTPSPort": 443, "RTSPPort": 554},
    "telnet": 0,
    "dns": {"Num": 2, "DNSList": [
        {"AddressType": 0, "IPAddress": "192.0.2.53", "IPv6Address": ""},
        {"AddressType": 1, "IPAddress": "", "IPv6Address": "2001:db8::53"}]},
    "bandwidth": {"Live": {"Input": 10, "Output": 20},
                  "ReplayAndDownload": {"Input": 30, "Output": 40},
                  "Free": {"Input": 50, "Output": 60},
                  "StreamNum": {"Current": 3, "Total": 64}},
    "sniffer": {"Nums": 2, "SnifferResults": [
        {"MAC": "02:11:22:33:44:55", "MaxSig": 70, "MaxSigTime": "2026-01-02 03:04:05"},
        {"MAC": "02:11:22:33:44:56", "MaxSig": 41, "MaxSigTime": "2026-01-02 03:04:09"}]},
    "wifi_link": {"Connected": 1, "SSID": "sim-wlan", "Address": "192.0.2.80",
                  "Netmask": "255.255.255.0", "Gateway": "192.0.2.1", "SignalOnPCT": 77},
    "diagnosis": None,
    "wifi_config": {},
    "managed_channels": {"Channel": [
        {"ID": "0000000000000A0001", "Name": "Gate", "Online": 1, "Bound": 1},
        {"ID": "0000000000000A0002", "Name": "Yard", "Online": 0, "Bound": 1}]},
}


def _getter(key):
    return lambda req: copy.deepcopy(req.state[key])


def _setter(key):
    def handler(req):
        req.state[key] = req.json()
        return {}
    return handler


def set_telnet(req):
    req.state["telnet"] = req.json()["Enabled"]
    return {}


def set_diagnosis(req):
    doc = req.json()
    names = ("Size", "Num", "Duration", "Url")
    if not isinstance(doc, dict) and req.raw.startswith(b"Json=\n"):
        try:
            doc = json.loads(req.raw[len(b"Json=\n"):].decode("utf-8"))
        except (ValueError, UnicodeDecodeError):
            doc = None
        names = ("size", "num", "duration", "url")
    if not isinstance(doc, dict) or any(n not in doc for n in names):
        return Envelope(MISSING_MEMBER)
    req.state["diagnosis"] = doc
    return {}


def set_wifi(req):
    doc = req.json()
    cfg = doc.get("NormalCfg")
    if not isinstance(cfg, dict) or any(n not in cfg for n in ("SSID", "Key", "AuthMode")):
        return Envelope(MISSING_MEMBER)
    if cfg["AuthMode"] == 0 and cfg["Key"]:
        return Envelope(MISSING_MEMBER)  # an open network given a key
    req.state["wifi_config"][req.group(1)] = doc
    return {}


ROUTES = [
    Route("GET", V0 + "/Capabilities", _getter("nic_cap"),
          counts=("WorkModeNum", "PortWorkModeNum")),
    Route("GET", V0 + "/Interfaces", _getter("interfaces"),
          counts=("Num", "AddressNum"), flags=("IsInnerNIC",)),
    Route("PUT", V0 + "/Interfaces", _setter("interfaces"),
          required=("Num", "DefaultRouteNIC", "WorkMode", "NetworkInterfaceList")),
    Route("GET", V0 + "/Ports", _getter("ports")),
    Route("PUT", V0 + "/Ports", _setter("ports"), required=("HTTPPort", "HTTPSPort", "RTSPPort")),
    Route("PUT", V0 + "/Telnet", set_telnet, required=("Enabled",)),
    Route("GET", V0 + "/DNS", _getter("dns"), counts=("Num",)),
    Route("PUT", V0 + "/DNS", _setter("dns"), required=("Num", "DNSList")),
    Route("GET", V0 + "/BandWidth", _getter("bandwidth")),
    Route("GET", V0 + "/WiFiSniffer", _getter("sniffer"), counts=("Nums",)),
    Route("GET", "/ZEZE/V1.0/NetWork/WiFi/LinkStatus", _getter("wifi_link"),
          flags=("Connected",)),
    Route("PUT", "/ZEZE/V1.0/System/NetworkTomography", set_diagnosis),
    Route("PUT", "/ZEZE/V1.0/Channels/(\\d+)/NetWork/WiFi/Configuration", set_wifi,
          required=("Enabled", "Mode", "NormalCfg")),
    Route("GET", "/ZEZE/V1.0/Manage/Channel", _getter("managed_channels"),
          flags=("Online", "Bound")),
]
