"""Cloud access, CDN and the VPN client of the simulated device ("NetWork"
with a capital W on the VPN path, as devices spell it), and the servers of
the system family: master and slave mode, a channel's data servers and the
management servers.

Secrets (the VPN "PIN", a data server's "PIN", "RegPassword") must be
encrypted with the device key; a non-empty one that does not decrypt (an
older key) is answered with 60068 and changes nothing; an empty one is kept
as empty. They are stored in clear and never handed back.

State keys:
  cloud            "Data" of GET /Network/Cloud (PUT writes "Enabled", "Domain")
  triggers         how many distribution triggers arrived (a PUT without body)
  convenient       the convenient-access "Enabled"
  unregistered     user names that left the cloud
  cdn_server, cdn_rule   "Data" of the CDN server and rule
  cdn_channels     "CDNChannelInfoList"
  vpn              the VPN client as last written (PIN in clear)
  master_slave     "Data" of GET /System/MasterSlave/Mode
  data_servers     {"<channel>": {"Num", "DataServerList"}} (PINs in clear)
  manager_servers  {"Num", "ManagerServersList"} (RegPassword in clear)
"""

import copy

from . import Route, Envelope, KEY_REFUSED
from .security import _decrypt

V0 = "/ZEZE/V1.0"

STATE = {
    "cloud": {"Enabled": 1, "Type": 2, "Domain": "cloud.example.net", "DeviceName": "Sim NVR",
              "UserName": "owner", "Passwd": "", "ConStatus": 1, "ErrorCode": 0,
              "RegisterCode": "REG-1", "RandomCode": "RND", "RegisterStatus": 1,
              "ActiveCode": "ACT-42", "RedirectServer": "redirect.example.net"},
    "triggers": 0,
    "convenient": 1,
    "unregistered": [],
    "cdn_server": {"State": 1, "SurplusFlux": 12.5, "ServerDomain": "cdn.example.net"},
    "cdn_rule": {"Enabled": 1, "ProtocolType": 2},
    "cdn_channels": [{"ID": 1, "StreamType": 0, "StreamURL": "rtmp://cdn.example.net/1"},
                     {"ID": 2, "StreamType": 1, "StreamURL": ""}],
    "cdn_num": None,
    "vpn": {"Enabled": 1, "CompatibilityMode": 255, "AuthEnabled": 1, "EncryptEnabled": 0,
            "Interface": 1, "LoginName": "vpn-user", "PIN": "vpn-pass", "AddressType": 0,
            "Address": "198.51.100.9", "Port": 1723, "UNPSuccessd": 1,
            "UNPShareIPAddr": "10.8.0.2", "UNPShareMask": "255.255.255.0",
            "UNPShareWayAddr": "10.8.0.1"},
    "master_slave": {
        "Mode": 1, "Status": 2, "AddressType": 0, "Address": "192.0.2.10", "HotStandbyMode": 1,
        "OldHotStandbyMode": 0,
        "HotStandbyParam": {"VirtualRouterID": 51, "CleanupFlag": 1,
                            "VirtualNETMask": "255.255.255.0",
                            "VirtualAddress": {"AddressType": 0, "Address": "192.0.2.100"},
                            "MasterAddress": {"AddressType": 0, "Address": "192.0.2.10"},
                            "BackupAddress": {"AddressType": 1, "Address": "2001:db8::11"}},
    },
    "data_servers": {},
    "manager_servers": {"Num": 0, "ManagerServersList": []},
}


def _public(value, secrets):
    """`value` without its secret members, at any depth."""
    if isinstance(value, dict):
        return {k: _public(v, secrets) for k, v in value.items() if k not in secrets}
    if isinstance(value, list):
        return [_public(v, secrets) for v in value]
    return value


def _clear(req, obj, name):
    """Replaces obj[name] by its plain text; False when it cannot be read."""
    coded = obj.get(name)
    if coded == "":
        return True
    plain = _decrypt(req, coded)
    if plain is None:
        return False
    obj[name] = plain
    return True


# ---- cloud ----

def get_cloud(req):
    return req.state["cloud"]


def set_cloud(req):
    doc = req.json()
    for k in ("Enabled", "Domain"):
        if k in doc:
            req.state["cloud"][k] = doc[k]
    return {}


def trigger(req):
    if req.raw:
        return Envelope(40002)  # the trigger carries no body
    req.state["triggers"] += 1
    return {}


def get_convenient(req):
    return {"Enabled": req.state["convenient"]}


def set_convenient(req):
    req.state["convenient"] = req.json()["Enabled"]
    return {}


def unregister(req):
    req.state["unregistered"].append(req.json()["UserName"])
    return {}


def cdn_channels(req):
    chans = req.state["cdn_channels"]
    num = req.state["cdn_num"]
    return {"Num": len(chans) if num is None else num, "CDNChannelInfoList": chans}


# ---- VPN ----

def get_vpn(req):
    out = _public(req.state["vpn"], ("PIN",))
    out["CompatibilityMode"] = int(req.query.get("CompatibilityMode", out["CompatibilityMode"]))
    return out


def set_vpn(req):
    doc = copy.deepcopy(req.json())
    if not _clear(req, doc, "PIN"):
        return Envelope(KEY_REFUSED)
    doc.pop("RSAPublicKey", None)
    req.state["vpn"] = doc
    return {}


# ---- servers ----

def master_slave(req):
    return req.state["master_slave"]


def get_data_servers(req):
    servers = req.state["data_servers"].get(req.group(1), {"Num": 0, "DataServerList": []})
    return _public(servers, ("PIN", "RSAPublicKey"))


def set_data_servers(req):
    doc = copy.deepcopy(req.json())
    for entry in doc.get("DataServerList") or []:
        if "PIN" in entry and not _clear(req, entry, "PIN"):
            return Envelope(KEY_REFUSED)
    req.state["data_servers"][req.group(1)] = doc
    return {}


def get_manager_servers(req):
    return _public(req.state["manager_servers"], ("RegPassword", "RSAPublicKey"))


def set_manager_servers(req):
    doc = copy.deepcopy(req.json())
    for entry in doc.get("ManagerServersList") or []:
        if "RegPassword" in entry and not _clear(req, entry, "RegPassword"):
            return Envelope(KEY_REFUSED)
    req.state["manager_servers"] = doc
    return {}


CLOUD = V0 + "/Network/Cloud"
VPN = V0 + "/NetWork/VPN/ClientInfo"
ROUTES = [
    Route("GET", CLOUD, get_cloud, flags=("Enabled",)),
    Route("PUT", CLOUD, set_cloud, required=("Enabled",)),
    Route("PUT", CLOUD + "/Distribution/Trigger", trigger),
    Route("GET", CLOUD + "/ConvenientAccess/Status", get_convenient),
    Route("PUT", CLOUD + "/ConvenientAccess/Status", set_convenient, required=("Enabled",)),
    Route("PUT", CLOUD + "/Unregistration", unregister, required=("UserName",)),
    Route("GET", V0 + "/Network/CDN/ServerInfo", lambda req: req.state["cdn_server"]),
    Route("GET", V0 + "/Network/CDN/Rule", lambda req: req.state["cdn_rule"], flags=("Enabled",)),
    Route("GET", V0 + "/Network/CDN/ChannelInfos", cdn_channels, counts=("Num",)),
    Route("GET", VPN, get_vpn),
    Route("PUT", VPN, set_vpn, required=("Enabled", "LoginName", "PIN", "RSAPublicKey",
                                         "Address", "Port")),
    Route("GET", V0 + "/System/MasterSlave/Mode", master_slave),
    Route("GET", V0 + "/Channels/(\\d+)/System/DataServers", get_data_servers, counts=("Num",),
          flags=("Enabled",)),
    Route("PUT", V0 + "/Channels/(\\d+)/System/DataServers", set_data_servers,
          required=("Num",)),
    Route("GET", V0 + "/System/ManagerServers", get_manager_servers, counts=("Num",)),
    Route("PUT", V0 + "/System/ManagerServers", set_manager_servers, required=("Num",)),
]
