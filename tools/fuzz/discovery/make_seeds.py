#!/usr/bin/python3
"""Writes the seed corpora of the discovery fuzzers (corpus/message, corpus/scopes).

message: whole datagrams as devices send them (tools/discovery_sim.py's
         replies: ProbeMatches in both addressings, the extension responses)
         and the requests the library sends, then truncated, oversized and
         wrong-type forms.
scopes:  an XAddrs text, a line feed, a Scopes text.
Running it again rewrites the same files.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
WSA = "http://schemas.xmlsoap.org/ws/2004/08/addressing"
WSA5 = "http://www.w3.org/2005/08/addressing"
WSD = "http://schemas.xmlsoap.org/ws/2005/04/discovery"
SCOPES = ("onvif://www.onvif.org/type/IPC onvif://www.onvif.org/name/Cam%20One "
          "onvif://www.onvif.org/hardware/VX-3210 onvif://www.onvif.org/location/country/x "
          "onvif://www.onvif.org/serial/SN0001 onvif://www.onvif.org/mac/00:11:22:33:44:55 "
          "onvif://www.onvif.org/version/V1.2.3 onvif://www.onvif.org/manufacturer/Vx")


def envelope(element, body, relates="urn:uuid:5a1e", ns=WSA, action=True):
    rel = "" if relates is None else "<a:RelatesTo>%s</a:RelatesTo>" % relates
    act = "<a:Action>%s/%s</a:Action>" % (WSD, element) if action else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<s:Envelope xmlns:s="%s" xmlns:a="%s" xmlns:d="%s" '
            'xmlns:dn="http://www.onvif.org/ver10/network/wsdl"><s:Header>'
            "<a:MessageID>urn:uuid:5a1e0000-0000-4000-8000-0000000000aa</a:MessageID>%s%s"
            "</s:Header><s:Body><d:%s>%s</d:%s></s:Body></s:Envelope>"
            % (SOAP12, ns, WSD, rel, act, element, body, element)).encode()


def match(scopes=SCOPES, xaddrs="http://192.168.1.64:8080/onvif/device_service"):
    out = ("<d:ProbeMatch><a:EndpointReference><a:Address>urn:uuid:cafe</a:Address>"
           "</a:EndpointReference><d:Types>dn:NetworkVideoTransmitter</d:Types>")
    if scopes is not None:
        out += "<d:Scopes>%s</d:Scopes>" % scopes
    if xaddrs is not None:
        out += "<d:XAddrs>%s</d:XAddrs>" % xaddrs
    return out + "<d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch>"


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed_" + name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def main():
    matches = envelope("ProbeMatches", match())
    write("message", "probe_matches", matches)
    write("message", "probe_matches_wsa5", envelope("ProbeMatches", match(), ns=WSA5))
    write("message", "probe_matches_two",
          envelope("ProbeMatches", match() + match(scopes="", xaddrs="http://:")))
    write("message", "probe_matches_missing",
          envelope("ProbeMatches", match(scopes=None) + match(xaddrs=None) + "<d:ProbeMatch/>"))
    write("message", "corvane_matches", envelope("CorvaneProbeMatches", match(), action=False))
    write("message", "addr_rsp", envelope(
        "SetDeviceAddrRsp", "<d:DeviceInfo><d:DeviceSerialNo>SN0001</d:DeviceSerialNo>"
        "</d:DeviceInfo><d:result>256</d:result>"))
    write("message", "cfg_rsp", envelope("SetDefaultCfgRsp", "<d:result>1</d:result>"))
    write("message", "passwd_rsp", envelope("SetDefaultPasswdRsp", "<d:result>x</d:result>"))
    write("message", "addr_req", envelope(
        "SetDeviceAddrReq", "<d:OpUserInfo><d:UserName>admin</d:UserName><d:MsgSeq>7"
        "</d:MsgSeq></d:OpUserInfo><d:DeviceAddrInfo><d:DeviceIpaddr>10.0.0.2</d:DeviceIpaddr>"
        "</d:DeviceAddrInfo>"))
    write("message", "probe", envelope("Probe", "<d:Types>dn:NetworkVideoTransmitter</d:Types>",
                                       relates=None))
    write("message", "hello", envelope("Hello", match()[len("<d:ProbeMatch>"):-len(
        "</d:ProbeMatch>")], relates=None))
    write("message", "bye", envelope("Bye", "", relates=None))
    write("message", "unknown", envelope("Other", "<d:x/>"))
    write("message", "truncated", matches[: len(matches) // 2])
    write("message", "no_body", matches[: matches.index(b"<s:Body>")] + b"</s:Envelope>")
    write("message", "oversized", envelope("ProbeMatches", match(
        scopes="onvif://www.onvif.org/name/" + "N" * 4000, xaddrs="http://h:" + "9" * 3000)))
    write("message", "wrong_type", envelope(
        "SetDeviceAddrRsp", "<d:DeviceInfo>text</d:DeviceInfo><d:result>99999999999</d:result>"))
    write("message", "not_xml", b"\x00\xff<<>>&amp;")

    write("scopes", "full", "http://192.168.1.64:8080/onvif/device_service\n" + SCOPES)
    write("scopes", "no_port", "http://192.168.1.64/onvif/device_service\n"
          "onvif://www.onvif.org/type/NVR")
    write("scopes", "first_wins", "http://[fe80::1]:80/ http://10.0.0.2:81/\n"
          "onvif://www.onvif.org/name/a onvif://www.onvif.org/name/b "
          "onvif://www.onvif.org/type/")
    write("scopes", "bad_ports", "http://h:0/\nonvif://www.onvif.org/type/x")
    write("scopes", "huge_port", "http://h:655350/x\n")
    write("scopes", "empty_host", "http://:\nonvif://www.onvif.org")
    write("scopes", "long_text", "http://h:1/\nonvif://www.onvif.org/serial/" + "S" * 500)
    write("scopes", "scopes_only", "onvif://www.onvif.orgonvif://www.onvif.org/mac/")


if __name__ == "__main__":
    main()
