"""Event, recording-search and analytics services of the simulated ONVIF
device (tools/onvif_sim.py mixes Ops into its request handler).

Scenario keys (merged into onvif_sim.SCENARIO):
  "notify": [{"topic", "message"}]  messages pushed in one Notify to the
      consumer of every Subscribe, only when the consumer address is a
      loopback address (127.0.0.0/8 or ::1); other consumers get nothing.
  "pull": [{"topic", "message"}]    messages a PullMessages hands out (at
      most MessageLimit, taken from the front); with none queued the pull is
      held for its Timeout and answered empty.
  "pull_only": true                 a device that hands out events only at
      pull points: Subscribe answers a wsa5:ActionNotSupported fault, the
      capabilities say so, and POST /__sim/notify queues its messages for
      the pull instead of pushing them.
  "pull_life": n                    seconds a pull point lives after its
      creation or a Renew, whatever the client asked (0: what it asked).
      A pull point lives only as long as that: PullMessages does not extend
      it, and a pull or Renew at one that is gone gets a fault.
  "pull_cap": n                     pull points alive at once (each lives for
      its InitialTerminationTime or until an Unsubscribe at its address);
      one more gets a ter:MaxPullPoints fault.
  "search_replies": [{"state", "results", "no_list"}]  the replies of
      GetRecordingSearchResults and GetEventSearchResults, one per poll in
      order for each search token, the last repeated. Recording results are
      {"token", "begin", "end"} (epoch seconds, null to leave out), event
      results {"token", "track", "time"}.
  "analytics": {"modules": [...], "rules": [...]} configurations
      {"name", "type", "simple": [[name, value]], "elements": [[name, xml]]};
      element XML is written into the reply as it stands.

POST /__sim/notify {"messages": [...]} sends one Notify of those messages to
the loopback consumer of every Subscribe so far, before it answers; with
"pull_only" it queues them for the next PullMessages instead.

Subscription and pull-point addresses name "report_host" like every other
address of the simulator. Journal entries of these operations carry the
request as sent, so wsa5:To and the other headers can be checked.
"""

import datetime
import ipaddress
import json
import re
import socket
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ET

NS = {
    "tev": "http://www.onvif.org/ver10/events/wsdl",
    "wsnt": "http://docs.oasis-open.org/wsn/b-2",
    "wsa5": "http://www.w3.org/2005/08/addressing",
    "tan": "http://www.onvif.org/ver20/analytics/wsdl",
    "tns1": "http://www.onvif.org/ver10/topics",
}
ALL_NS = dict(NS, tt="http://www.onvif.org/ver10/schema",
              tse="http://www.onvif.org/ver10/search/wsdl")

# Reply element prefixes (also for the scenario's "replies" overrides).
PREFIXES = {"Subscribe": "wsnt", "Renew": "wsnt", "Unsubscribe": "wsnt",
            "CreatePullPointSubscription": "tev", "PullMessages": "tev",
            "FindRecordings": "tse", "GetRecordingSearchResults": "tse", "FindEvents": "tse",
            "GetEventSearchResults": "tse", "EndSearch": "tse",
            "GetAnalyticsModules": "tan", "ModifyAnalyticsModules": "tan", "GetRules": "tan",
            "ModifyRules": "tan"}

DIALECT = "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet"

SCENARIO = {
    "notify": [],
    "pull": [],
    "pull_cap": 8,
    "pull_only": False,
    "pull_life": 0,
    "search_replies": [{"state": "Completed", "results": []}],
    "analytics": {"modules": [], "rules": []},
    # Runtime state, cleared with the scenario.
    "state_subscriptions": 0,
    "state_consumers": [],
    "state_pullpoints": [],
    "state_pull_made": 0,
    "state_searches": {},
}


def esc(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def iso(seconds):
    return datetime.datetime.fromtimestamp(int(seconds), datetime.timezone.utc).strftime(
        "%Y-%m-%dT%H:%M:%SZ")


def duration_seconds(text, default):
    m = re.fullmatch(r"PT(?:(\d+)H)?(?:(\d+)M)?(?:(\d+(?:\.\d+)?)S)?", (text or "").strip())
    if not m or not any(m.groups()):
        return default
    h, mi, s = m.groups()
    return int(h or 0) * 3600 + int(mi or 0) * 60 + float(s or 0)


def is_loopback(address):
    host = urllib.parse.urlsplit(address).hostname or ""
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def notification_items(messages, subscription):
    out = ""
    for m in messages:
        out += "<wsnt:NotificationMessage>"
        if subscription:
            out += ("<wsnt:SubscriptionReference><wsa5:Address>%s</wsa5:Address>"
                    "</wsnt:SubscriptionReference>" % esc(subscription))
        out += ('<wsnt:Topic Dialect="%s">%s</wsnt:Topic><wsnt:Message>%s</wsnt:Message>'
                "</wsnt:NotificationMessage>" % (DIALECT, esc(m["topic"]), m["message"]))
    return out


def push_notify(consumer, body):
    """POSTs one Notify to the consumer; the SDK's server answers nothing and
    closes, so whatever comes back is read and dropped."""
    parts = urllib.parse.urlsplit(consumer)
    data = body.encode()
    head = ("POST %s HTTP/1.1\r\nHost: %s\r\nContent-Type: application/soap+xml; charset=utf-8"
            "\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
            % (parts.path or "/", parts.netloc, len(data))).encode()
    try:
        with socket.create_connection((parts.hostname, parts.port or 80), timeout=5) as s:
            s.sendall(head + data)
            s.settimeout(5)
            while s.recv(4096):
                pass
    except OSError:
        pass


class Ops:
    """Operation handlers; `self` is onvif_sim's request handler."""

    def ev_envelope(self, body):
        ns = " ".join('xmlns:%s="%s"' % (p, u) for p, u in ALL_NS.items())
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<env:Envelope xmlns:env='
                '"http://www.w3.org/2003/05/soap-envelope" %s><env:Body>%s</env:Body>'
                "</env:Envelope>" % (ns, body))

    def ev_reply(self, prefix, op, content):
        self.send(200, self.ev_envelope("<%s:%sResponse>%s</%s:%sResponse>"
                                        % (prefix, op, content, prefix, op)))

    def ev_fault(self, subcode, reason):
        body = ('<env:Fault><env:Code><env:Value>env:Receiver</env:Value><env:Subcode>'
                "<env:Value>ter:%s</env:Value></env:Subcode></env:Code><env:Reason>"
                '<env:Text xml:lang="en">%s</env:Text></env:Reason></env:Fault>'
                % (subcode, esc(reason)))
        self.send(500, self.ev_envelope(body).replace(
            "<env:Envelope ", '<env:Envelope xmlns:ter="http://www.onvif.org/ver10/error" ', 1))

    # ---- pushed subscriptions ---------------------------------------------
    def op_Subscribe(self, req, _):
        with self.dev.lock:
            pull_only = self.dev.scn.get("pull_only")
        if pull_only:
            return self.send_fault("ActionNotSupported")
        consumer = req.findtext("wsnt:ConsumerReference/wsa5:Address", "", NS).strip()
        with self.dev.lock:
            scn = self.dev.scn
            scn["state_subscriptions"] += 1
            address = self.addr("/onvif/Subscription?Idx=%d" % scn["state_subscriptions"])
            scn["state_consumers"].append([consumer, address])
            messages = list(scn.get("notify", []))
        now = time.time()
        self.ev_reply("wsnt", "Subscribe",
                      "<wsnt:SubscriptionReference><wsa5:Address>%s</wsa5:Address>"
                      "</wsnt:SubscriptionReference><wsnt:CurrentTime>%s</wsnt:CurrentTime>"
                      "<wsnt:TerminationTime>%s</wsnt:TerminationTime>"
                      % (esc(address), iso(now), iso(now + 3600)))
        if messages and is_loopback(consumer):
            body = self.ev_envelope("<wsnt:Notify>%s</wsnt:Notify>"
                                    % notification_items(messages, address))
            threading.Thread(target=push_notify, args=(consumer, body), daemon=True).start()

    def op_Renew(self, req, _):
        now = time.time()
        if self.path.startswith("/onvif/PullPoint"):
            asked = duration_seconds(req.findtext("wsnt:TerminationTime", "", NS), 60)
            with self.dev.lock:
                point = self.live_pull_point(now)
                if point is not None:
                    point["until"] = now + (self.dev.scn.get("pull_life") or asked)
                    until = point["until"]
            if point is None:
                return self.ev_fault("InvalidArgVal", "No such pull point")
            return self.ev_reply("wsnt", "Renew", "<wsnt:TerminationTime>%s</wsnt:TerminationTime>"
                                 "<wsnt:CurrentTime>%s</wsnt:CurrentTime>"
                                 % (iso(until), iso(now)))
        self.ev_reply("wsnt", "Renew", "<wsnt:TerminationTime>%s</wsnt:TerminationTime>"
                      "<wsnt:CurrentTime>%s</wsnt:CurrentTime>" % (iso(now + 3600), iso(now)))

    def op_Unsubscribe(self, req, _):
        # A pull point's cancellation frees its place at once.
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        if self.path.startswith("/onvif/PullPoint") and query.get("Idx"):
            with self.dev.lock:
                scn = self.dev.scn
                scn["state_pullpoints"] = [p for p in scn["state_pullpoints"]
                                           if str(p["idx"]) != query["Idx"][0]]
        self.ev_reply("wsnt", "Unsubscribe", "")

    def sim_notify(self, raw):
        """POST /__sim/notify {"messages": [{"topic", "message"}]}: one Notify
        to the loopback consumer of every subscription made so far, sent
        before the answer {"sent": n}."""
        try:
            messages = json.loads(raw or b"{}").get("messages", [])
        except ValueError:
            return self.send(400, "{}", "application/json")
        with self.dev.lock:
            if self.dev.scn.get("pull_only"):
                self.dev.scn["pull"] = list(self.dev.scn.get("pull", [])) + messages
                return self.send(200, json.dumps({"sent": 0, "queued": len(messages)}),
                                 "application/json")
            consumers = list(self.dev.scn["state_consumers"])
        sent = 0
        for consumer, address in consumers:
            if not is_loopback(consumer):
                continue
            push_notify(consumer, self.ev_envelope("<wsnt:Notify>%s</wsnt:Notify>"
                                                   % notification_items(messages, address)))
            sent += 1
        self.send(200, json.dumps({"sent": sent}), "application/json")

    # ---- pull points --------------------------------------------------------
    def op_CreatePullPointSubscription(self, req, _):
        life = duration_seconds(req.findtext("tev:InitialTerminationTime", "", NS), 60)
        now = time.time()
        with self.dev.lock:
            scn = self.dev.scn
            life = scn.get("pull_life") or life
            alive = [p for p in scn["state_pullpoints"] if p["until"] > now]
            if len(alive) >= scn.get("pull_cap", 8):
                scn["state_pullpoints"] = alive
                full = True
            else:
                full = False
                idx = scn.get("state_pull_made", 0) + 1
                scn["state_pull_made"] = idx
                alive.append({"idx": idx, "until": now + life})
                scn["state_pullpoints"] = alive
        if full:
            return self.ev_fault("MaxPullPoints", "Too many pull points")
        self.ev_reply("tev", "CreatePullPointSubscription",
                      "<tev:SubscriptionReference><wsa5:Address>%s</wsa5:Address>"
                      "</tev:SubscriptionReference><wsnt:CurrentTime>%s</wsnt:CurrentTime>"
                      "<wsnt:TerminationTime>%s</wsnt:TerminationTime>"
                      % (esc(self.addr("/onvif/PullPoint?Idx=%d" % idx)), iso(now),
                         iso(now + life)))

    def live_pull_point(self, now):
        """The pull point this request's address names while it lives (the
        caller holds the lock); None when it is gone or never was."""
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        idx = (query.get("Idx") or [""])[0]
        for p in self.dev.scn["state_pullpoints"]:
            if str(p["idx"]) == idx and p["until"] > now:
                return p
        return None

    def op_PullMessages(self, req, _):
        wait = duration_seconds(req.findtext("tev:Timeout", "", NS), 0)
        try:
            limit = int(req.findtext("tev:MessageLimit", "0", NS))
        except ValueError:
            limit = 0
        until = None
        end = time.time() + wait
        while True:
            now = time.time()
            with self.dev.lock:
                if self.path.startswith("/onvif/PullPoint"):
                    point = self.live_pull_point(now)
                    if point is None:
                        break
                    until = point["until"]
                queue = self.dev.scn.get("pull", [])
                taken, self.dev.scn["pull"] = queue[:max(limit, 0)], queue[max(limit, 0):]
            # Held until a message comes or the wait is over, as a device
            # hands out an event the moment it happens.
            if taken or now >= end:
                break
            time.sleep(0.05)
        if self.path.startswith("/onvif/PullPoint") and until is None:
            return self.ev_fault("InvalidArgVal", "No such pull point")
        now = time.time()
        self.ev_reply("tev", "PullMessages",
                      "<tev:CurrentTime>%s</tev:CurrentTime><tev:TerminationTime>%s"
                      "</tev:TerminationTime>%s" % (iso(now), iso(until or now + 60),
                                                    notification_items(taken, "")))

    # ---- recording search ---------------------------------------------------
    def search_start(self, op, kind):
        with self.dev.lock:
            searches = self.dev.scn["state_searches"]
            token = "%s_%d" % (kind, len(searches) + 1)
            searches[token] = 0
        self.reply(op, "<tse:SearchToken>%s</tse:SearchToken>" % token, "tse")

    def search_next(self, req):
        token = req.findtext("tse:SearchToken", "", ALL_NS)
        with self.dev.lock:
            scn = self.dev.scn
            replies = scn.get("search_replies") or [{"state": "Completed"}]
            n = scn["state_searches"].get(token, 0)
            scn["state_searches"][token] = n + 1
            return replies[min(n, len(replies) - 1)]

    def op_FindRecordings(self, req, _):
        self.search_start("FindRecordings", "RecordingSearch")

    def op_FindEvents(self, req, _):
        self.search_start("FindEvents", "EventSearch")

    def op_GetRecordingSearchResults(self, req, _):
        r = self.search_next(req)
        if r.get("no_list"):
            return self.reply("GetRecordingSearchResults", "", "tse")
        items = ""
        for res in r.get("results", []):
            items += "<tt:RecordingInformation>"
            if res.get("token") is not None:
                items += "<tt:RecordingToken>%s</tt:RecordingToken>" % esc(res["token"])
            if res.get("begin") is not None:
                items += "<tt:EarliestRecording>%s</tt:EarliestRecording>" % iso(res["begin"])
            if res.get("end") is not None:
                items += "<tt:LatestRecording>%s</tt:LatestRecording>" % iso(res["end"])
            items += "</tt:RecordingInformation>"
        self.reply("GetRecordingSearchResults",
                   "<tse:ResultList><tt:SearchState>%s</tt:SearchState>%s</tse:ResultList>"
                   % (r.get("state", "Completed"), items), "tse")

    def op_GetEventSearchResults(self, req, _):
        r = self.search_next(req)
        if r.get("no_list"):
            return self.reply("GetEventSearchResults", "", "tse")
        items = ""
        for res in r.get("results", []):
            items += "<tt:Result>"
            if res.get("token") is not None:
                items += "<tt:RecordingToken>%s</tt:RecordingToken>" % esc(res["token"])
            if res.get("track") is not None:
                items += "<tt:TrackToken>%s</tt:TrackToken>" % esc(res["track"])
            items += "<tt:Time>%s</tt:Time></tt:Result>" % iso(res.get("time", 0))
        self.reply("GetEventSearchResults",
                   "<tse:ResultList><tt:SearchState>%s</tt:SearchState>%s</tse:ResultList>"
                   % (r.get("state", "Completed"), items), "tse")

    def op_EndSearch(self, req, _):
        self.reply("EndSearch", "<tse:Endpoint>%s</tse:Endpoint>" % iso(time.time()), "tse")

    # ---- analytics ----------------------------------------------------------
    def configs_xml(self, elem, configs):
        out = ""
        for c in configs:
            params = "".join('<tt:SimpleItem Name="%s" Value="%s"/>' % (esc(n), esc(v))
                             for n, v in c.get("simple", []))
            params += "".join('<tt:ElementItem Name="%s">%s</tt:ElementItem>' % (esc(n), x)
                              for n, x in c.get("elements", []))
            if c.get("no_parameters"):
                inner = ""
            else:
                inner = "<tt:Parameters>%s</tt:Parameters>" % params
            out += '<tan:%s Name="%s" Type="%s">%s</tan:%s>' % (
                elem, esc(c.get("name", "")), esc(c.get("type", "")), inner, elem)
        return out

    def op_GetAnalyticsModules(self, req, _):
        with self.dev.lock:
            modules = list(self.dev.scn.get("analytics", {}).get("modules", []))
        self.ev_reply("tan", "GetAnalyticsModules", self.configs_xml("AnalyticsModule", modules))

    def op_GetRules(self, req, _):
        with self.dev.lock:
            rules = list(self.dev.scn.get("analytics", {}).get("rules", []))
        self.ev_reply("tan", "GetRules", self.configs_xml("Rule", rules))

    def op_ModifyAnalyticsModules(self, req, _):
        self.ev_reply("tan", "ModifyAnalyticsModules", "")

    def op_ModifyRules(self, req, _):
        self.ev_reply("tan", "ModifyRules", "")
