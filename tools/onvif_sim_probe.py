#!/usr/bin/env python3
"""Unicast WS-Discovery responder for tests: answers a Probe sent to it.

Binds --host on a free UDP port (SO_REUSEADDR, so the prober may bind the
same port on the wildcard address), prints "PORT <n>", then answers every
Probe according to --mode:
  answer      one ProbeMatches with RelatesTo = the Probe's MessageID
  silent      no answer
  wrong       RelatesTo names another message
  other       the right answer, but sent from --other-host
  two         a wrong answer first, then the right one
  twomatches  the right answer with two ProbeMatch elements (--xaddrs first)
  noxaddrs    the right answer without XAddrs
Each Probe is logged as "PROBE <message id> <types> dn=<0|1> wsa=<0|1>" (dn:
the Types prefix declared; wsa: MessageID in 2004/08 addressing).
"""
import argparse
import re
import socket
import sys

ANSWER = """<?xml version="1.0" encoding="UTF-8"?>
<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"
 xmlns:a="http://schemas.xmlsoap.org/ws/2004/08/addressing"
 xmlns:d="http://schemas.xmlsoap.org/ws/2005/04/discovery"
 xmlns:dn="http://www.onvif.org/ver10/network/wsdl">
<s:Header><a:MessageID>urn:uuid:0f0e0d0c-0000-1111-2222-333344445555</a:MessageID>
<a:RelatesTo>{relates}</a:RelatesTo>
<a:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</a:To>
<a:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches</a:Action></s:Header>
<s:Body><d:ProbeMatches><d:ProbeMatch>
<a:EndpointReference><a:Address>urn:uuid:cafe</a:Address></a:EndpointReference>
<d:Types>dn:NetworkVideoTransmitter</d:Types>
<d:Scopes>onvif://www.onvif.org/type/video_encoder</d:Scopes>{xaddrs}
<d:MetadataVersion>1</d:MetadataVersion>
</d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>"""

XADDRS = "\n<d:XAddrs>{0} http://10.9.9.9/onvif/device_service</d:XAddrs>"


def answer(relates, xaddrs, second=False):
    text = ANSWER.format(relates=relates, xaddrs=XADDRS.format(xaddrs) if xaddrs else "")
    if second:
        # Another device's match after the first one.
        match = text[text.index("<d:ProbeMatch>"):text.index("</d:ProbeMatches>")]
        other = match.replace(xaddrs, "http://10.8.8.8:9000/onvif/device_service")
        text = text.replace("</d:ProbeMatches>", other + "</d:ProbeMatches>")
    return text.encode()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default="127.0.0.2")
    ap.add_argument("--other-host", default="127.0.0.3")
    ap.add_argument("--mode", default="answer")
    ap.add_argument("--xaddrs", default="http://192.168.77.5:8899/onvif/device_service")
    args = ap.parse_args()
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((args.host, 0))
    other = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    other.bind((args.other_host, 0))
    print("PORT %d" % sock.getsockname()[1], flush=True)
    while True:
        data, peer = sock.recvfrom(65536)
        text = data.decode("utf-8", "replace")
        mid = re.search(r"<[\w-]+:MessageID>([^<]*)<", text)
        types = re.search(r"<[\w-]+:Types>([^<]*)<", text)
        mid = mid.group(1) if mid else ""
        dn = 'xmlns:dn="http://www.onvif.org/ver10/network/wsdl"' in text
        wsa = ('xmlns:wsa="http://schemas.xmlsoap.org/ws/2004/08/addressing"' in text
               and "<wsa:MessageID>" in text)
        print("PROBE %s %s dn=%d wsa=%d" % (mid, types.group(1) if types else "", dn, wsa),
              flush=True)
        if args.mode == "silent":
            continue
        if args.mode in ("wrong", "two"):
            sock.sendto(answer("urn:uuid:stale", "http://10.1.1.1/wrong"), peer)
            if args.mode == "wrong":
                continue
        good = answer(mid, "" if args.mode == "noxaddrs" else args.xaddrs,
                      args.mode == "twomatches")
        (other if args.mode == "other" else sock).sendto(good, peer)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
