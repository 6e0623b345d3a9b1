#!/usr/bin/env python3
"""A device on the LAN for discovery tests: reads WS-Discovery 2005/04
datagrams (and the maker's extension messages) and answers probes from a
table.

Binds --host:--port on UDP (port 0: a free one), prints "PORT <n>", then logs
every datagram it reads as one line

  RECV <element> src=<ip>:<port> dst=<ip> ttl=<n> t=<ms> id=<MessageID> \
       action=<Action> to=<To> types=<Types> [<Field>=<value> ...]

(<element> the body's first element without prefix, "-" when unreadable;
dst and ttl as the kernel reports them; t a monotonic clock in milliseconds;
the extension requests add their fields). --group joins 239.255.255.250 on --host's interface, so multicast
probes arrive too.

A Probe or CorvaneProbe is answered with the table's "answers" (JSON given as
text or as @file), each an object:
  element     "ProbeMatches" (default) or any other message name
  relates     "same" (the probe's MessageID, default), "stale", "none", or a text
  addressing  "wsa" (2004/08, default) or "wsa5" (1.0) for the header
  matches     [{"xaddrs": text or null, "scopes": text or null}], default one
              match with the table's "scopes" and http://<host>/onvif/device_service
  serial, result   DeviceInfo/DeviceSerialNo and result of the extension responses
  count       send the answer this many times; "{i}" in the scopes counts 0..n-1
  from        send from this local address instead (another device)
  on          answer only this probe element ("Probe" or "CorvaneProbe")
  from_probe  answer only from this probe on (1 the first of its element; a
              camera that comes up late)
  delay_ms    send the answer this many milliseconds after the probe (later
              probes are read and answered meanwhile)
  raw         send this text as the whole datagram instead of an envelope (a
              malformed answer)
An answer to a unicast datagram leaves from the address it was sent to.
Nothing else is answered.
"""
import argparse
import functools
import json
import socket
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

WSA = "http://schemas.xmlsoap.org/ws/2004/08/addressing"
WSA5 = "http://www.w3.org/2005/08/addressing"
WSD = "http://schemas.xmlsoap.org/ws/2005/04/discovery"
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
GROUP = "239.255.255.250"
FIELDS = ("UserName", "AuthCode", "UserId", "MsgSeq", "DeviceSerialNo", "DeviceId",
          "DeviceIpaddr", "DeviceIpMask", "DefaultGW", "PasswordAuthCode", "result")
# Linux values the socket module may lack.
IP_PKTINFO = getattr(socket, "IP_PKTINFO", 8)
IP_RECVTTL = getattr(socket, "IP_RECVTTL", 12)
IP_TTL = getattr(socket, "IP_TTL", 2)


def local(tag):
    return tag.rsplit("}", 1)[-1]


def read(data):
    """(element, fields) of one datagram; element "-" when unreadable."""
    try:
        root = ET.fromstring(data)
    except ET.ParseError:
        return "-", {}
    fields = {}
    header = root.find("{%s}Header" % SOAP12)
    for ns in (WSA, WSA5):
        if header is None:
            break
        for name, key in (("MessageID", "id"), ("Action", "action"), ("To", "to")):
            value = header.findtext("{%s}%s" % (ns, name))
            if value is not None and key not in fields:
                fields[key] = value.strip()
    body = root.find("{%s}Body" % SOAP12)
    if body is None or len(body) == 0:
        return "-", fields
    message = body[0]
    types = message.findtext("{%s}Types" % WSD)
    if types is not None:
        fields["types"] = types.strip()
    for e in message.iter():
        if local(e.tag) in FIELDS and e.text is not None:
            fields[local(e.tag)] = e.text.strip()
    return local(message.tag), fields


def envelope(element, relates, addressing, body):
    ns = WSA5 if addressing == "wsa5" else WSA
    rel = "" if relates is None else "<a:RelatesTo>%s</a:RelatesTo>" % escape(relates)
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<s:Envelope xmlns:s="%s" xmlns:a="%s" xmlns:d="%s" '
            'xmlns:dn="http://www.onvif.org/ver10/network/wsdl"><s:Header>'
            "<a:MessageID>urn:uuid:5a1e0000-0000-4000-8000-0000000000aa</a:MessageID>%s"
            "<a:Action>%s/%s</a:Action></s:Header><s:Body><d:%s>%s</d:%s></s:Body>"
            "</s:Envelope>" % (SOAP12, ns, WSD, rel, WSD, element, element, body, element)
            ).encode()


def match_xml(m, i):
    out = "<d:ProbeMatch><a:EndpointReference><a:Address>urn:uuid:cafe</a:Address>" \
          "</a:EndpointReference><d:Types>dn:NetworkVideoTransmitter</d:Types>"
    if m.get("scopes") is not None:
        out += "<d:Scopes>%s</d:Scopes>" % escape(m["scopes"].replace("{i}", str(i)))
    if m.get("xaddrs") is not None:
        out += "<d:XAddrs>%s</d:XAddrs>" % escape(m["xaddrs"])
    return out + "<d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch>"


def answers(table, host, probe_id, probe_element, probe_number=1):
    default_match = {"scopes": table.get("scopes", "onvif://www.onvif.org/type/IPC"),
                     "xaddrs": "http://%s/onvif/device_service" % host}
    for a in table.get("answers", [{}]):
        if a.get("on", probe_element) != probe_element:
            continue
        if probe_number < int(a.get("from_probe", 1)):
            continue
        element = a.get("element", "ProbeMatches")
        relates = a.get("relates", "same")
        relates = {"same": probe_id, "stale": "urn:uuid:stale", "none": None}.get(relates, relates)
        delay = int(a.get("delay_ms", 0)) / 1000.0
        for i in range(int(a.get("count", 1))):
            if a.get("raw") is not None:
                yield a.get("from"), a["raw"].encode(), delay
                continue
            if element.endswith("ProbeMatches"):
                body = "".join(match_xml(m, i) for m in a.get("matches", [default_match]))
            elif element.endswith("Rsp"):
                body = "<d:DeviceInfo>%s</d:DeviceInfo>%s" % (
                    "" if a.get("serial") is None
                    else "<d:DeviceSerialNo>%s</d:DeviceSerialNo>" % escape(a["serial"]),
                    "" if a.get("result") is None else "<d:result>%d</d:result>" % a["result"])
            else:
                body = ""
            yield a.get("from"), envelope(element, relates, a.get("addressing"), body), delay


def reply_to(sock, other, unicast, dst, peer, reply):
    """Sends one answer: from another device's address, from the address a
    unicast probe reached, or as the socket's own."""
    if other is not None:
        other.sendto(reply, peer)
    elif unicast:
        # in_pktinfo: interface 0, source address dst, header address 0.
        info = struct.pack("i4s4s", 0, socket.inet_aton(dst), b"\0\0\0\0")
        sock.sendmsg([reply], [(socket.IPPROTO_IP, IP_PKTINFO, info)], 0, peer)
    else:
        sock.sendto(reply, peer)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--group", action="store_true")
    ap.add_argument("--table", default="{}")
    args = ap.parse_args()
    text = args.table
    if text.startswith("@"):
        with open(text[1:]) as f:
            text = f.read()
    table = json.loads(text)

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
    sock.setsockopt(socket.IPPROTO_IP, IP_RECVTTL, 1)
    # Multicast and broadcast only reach a socket bound to the wildcard.
    sock.bind(("" if args.group else args.host, args.port))
    if args.group:
        sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                        socket.inet_aton(GROUP) + socket.inet_aton(args.host))
    others = {}
    probes = {}  # probe element -> probes read
    print("PORT %d" % sock.getsockname()[1], flush=True)
    while True:
        data, anc, _flags, peer = sock.recvmsg(65536, 1024)
        dst, ttl = "?", "?"
        for level, kind, value in anc:
            if level == socket.IPPROTO_IP and kind == IP_PKTINFO:
                dst = socket.inet_ntoa(value[8:12])
            elif level == socket.IPPROTO_IP and kind in (IP_TTL, IP_RECVTTL):
                ttl = str(struct.unpack("i", value[:4])[0] if len(value) >= 4 else value[0])
        element, fields = read(data)
        extra = "".join(" %s=%s" % (k, fields[k]) for k in FIELDS if k in fields)
        print("RECV %s src=%s:%d dst=%s ttl=%s t=%d id=%s action=%s to=%s types=%s%s"
              % (element, peer[0], peer[1], dst, ttl, int(time.monotonic() * 1000),
                 fields.get("id", ""),
                 fields.get("action", ""), fields.get("to", ""), fields.get("types", ""), extra),
              flush=True)
        if element not in ("Probe", "CorvaneProbe"):
            continue
        first = int(dst.split(".")[0]) if dst[0].isdigit() else 0
        unicast = first < 224 and dst != "?" and not dst.endswith(".255")
        probes[element] = probes.get(element, 0) + 1
        for source, reply, delay in answers(table, args.host, fields.get("id", ""), element,
                                            probes[element]):
            if source is not None and source not in others:
                others[source] = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                others[source].bind((source, 0))
            send = functools.partial(reply_to, sock, others.get(source), unicast, dst, peer, reply)
            if delay > 0:
                timer = threading.Timer(delay, send)
                timer.daemon = True
                timer.start()
            else:
                send()


if __name__ == "__main__":
    try:
        main()
    except (KeyboardInterrupt, BrokenPipeError):
        sys.exit(0)
