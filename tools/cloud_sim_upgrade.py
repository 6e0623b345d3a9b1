"""The maker's upgrade server for tools/cloud_sim.py (Python stdlib only).

Served over the simulator's HTTPS port: POST /u with a small XML document,
"<t>" naming the request:
  Query   <sn>: answers <sn> and <ua>, the upgrade server's address (by
          default the Host the request was sent to: this same server)
  Update  <sn>, <ev> (current version), <dt> (model), <uv>, <hv>: answers
          <sn>, <uf>, <url>, <vd> and <ev> (the newer version)
Every request is printed as "UPGRADE <t> <sn> <ev> <dt>" with the element
texts exactly as they arrived (entities not decoded; a dash for an empty
one), after "UPGRADE-TYPE <content type>".

Commands (standard input of cloud_sim.py), each answered "OK":
  upgrade-ua <text>|-|host   the <ua> of a Query ("-": none; "host": the
                             request's Host again)
  upgrade-uf <text>          the <uf> of an Update (default "true")
  upgrade-ev <text>          the <ev> of an Update (default "9.9.9")
  upgrade-status <n>         the HTTP status of every answer (default 200)
"""
import re
import threading
from xml.sax.saxutils import escape

LOCK = threading.Lock()
STATE = {"ua": "host", "uf": "true", "ev": "9.9.9", "status": 200}


def _raw(body, tag):
    m = re.search("<%s>([^<]*)</%s>" % (tag, tag), body)
    return m.group(1) if m else ""


def command(cmd, rest, say):
    """Handles one upgrade command line; False when it is not one."""
    keys = {"upgrade-ua": "ua", "upgrade-uf": "uf", "upgrade-ev": "ev",
            "upgrade-status": "status"}
    if cmd not in keys:
        return False
    with LOCK:
        STATE[keys[cmd]] = int(rest) if cmd == "upgrade-status" else rest
    say("OK")
    return True


def answer_for(body, host):
    """(status, reply text) of one request body."""
    with LOCK:
        state = dict(STATE)
    kind = _raw(body, "t")
    sn = _raw(body, "sn")
    if kind == "Query":
        ua = host if state["ua"] == "host" else state["ua"]
        ua_part = "" if ua == "-" else "<ua>%s</ua>" % escape(ua)
        return state["status"], "<root><sn>%s</sn>%s</root>" % (sn, ua_part)
    if kind == "Update":
        return state["status"], (
            "<root><sn>%s</sn><uf>%s</uf><url>https://%s/fw/%s.bin</url><vd>fixes</vd>"
            "<ev>%s</ev></root>" % (sn, escape(state["uf"]), escape(host), sn,
                                    escape(state["ev"])))
    return 400, "<root><r>Unknown</r></root>"


def handle(handler, say):
    """Serves POST /u; False for any other path."""
    if handler.path != "/u":
        return False
    length = int(handler.headers.get("Content-Length", "0") or 0)
    body = handler.rfile.read(length).decode("utf-8", "replace") if length else ""
    say("UPGRADE-TYPE %s" % handler.headers.get("Content-Type", "-"))
    say("UPGRADE %s" % " ".join(_raw(body, t) or "-" for t in ("t", "sn", "ev", "dt")))
    status, text = answer_for(body, handler.headers.get("Host", ""))
    data = text.encode()
    handler.send_response(status)
    handler.send_header("Content-Type", "text/xml")
    handler.send_header("Content-Length", str(len(data)))
    handler.end_headers()
    handler.wfile.write(data)
    return True
