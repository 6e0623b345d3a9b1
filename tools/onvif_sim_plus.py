"""The maker's extension service (tpl messages, tplt types) of the simulated
ONVIF device; tools/onvif_sim.py mixes Ops into its handler.

Its 22 operations are journaled as "Plus" + the local name of the request
element (PlusCreateTrack, ..., PlusGetRelayOutputsRequest), so that they do
not meet the ONVIF operations of the same names; "faults" and "replies" use
the same names. Any request outside the tpl namespace is not served here.

Scenario keys (SCENARIO, merged into the simulator's scenario):
  plus_mask_options  {"max": n, "types": [PolygonType text, ...]}
  plus_masks         list of {"token" (or null), "points": [[x, y], ...]};
                     a point coordinate of null leaves the attribute out
  plus_track_max     MaximumNumberOfPTZTracks
  plus_tracks        list of track tokens (null: a track without token)
  plus_track_created token CreateTrack answers (null: no TrackToken)
  plus_search_token  token StartRecordingSearch answers (null: none)
  plus_search_polls  list of {"state", "results": [{"token", "start", "end"
                     (epoch seconds or null), "types": [...], "size"}]}; each
                     GetRecordingSearchResults takes the next one, the last
                     one repeats
  plus_encoder_options list of Encoding texts (null: no Options)
  plus_encoder       {"token", "name", "use", "encoding", "smoothy",
                     "bitratetype"} (null: no Configuration); a write stores
                     what it receives here
  plus_disks         list of {element: value}
  plus_inputs        list of input tokens (null: no Token), or a count
  plus_relays        list of {"token", "idle", "delay_ms"} (null "delay_ms"
                     or "idle": no Properties)
  plus_recording     what the last SetRecordingControl asked for
  plus_poll          polls taken since the last StartRecordingSearch
A request whose SOAP action (the Content-Type's action parameter) is not
the extension namespace + "/" + the operation gets ter:ActionNotSupported.
"""

import datetime

TPL = "http://www.onvif.org/ver10/plus/wsdl"
TPLT = "http://www.onvif.org/ver10/plus/schema"
TT = "http://www.onvif.org/ver10/schema"
NS = {"tpl": TPL, "tplt": TPLT}
Q = {"tpl": TPL, "tplt": TPLT, "tt": TT}

SCENARIO = {
    "plus_mask_options": {"max": 12, "types": ["Triangle", "Rectangle"]},
    "plus_masks": [],
    "plus_track_max": 1,
    "plus_tracks": [],
    "plus_track_created": "Track_1",
    "plus_search_token": "PlusSearch_1",
    "plus_search_polls": [{"state": "Completed", "results": []}],
    "plus_encoder_options": ["H265"],
    "plus_encoder": {"token": "VideoEncoder_1", "name": "enc1", "use": 1, "encoding": "H265",
                     "smoothy": 50, "bitratetype": "CBR"},
    "plus_disks": [],
    "plus_inputs": [],
    "plus_relays": [],
    "plus_recording": None,
    "plus_poll": 0,
}

OPS = ("CreateTrack", "OperateTrackRecord", "DeleteTrack", "GetTracks", "GetTrackOptions",
       "OperateTrack", "CreatePrivacyMask", "GetPrivacyMasks", "GetPrivacyMaskOptions",
       "SetPrivacyMask", "DeletePrivacyMask", "OperatePtzArea", "StartRecordingSearch",
       "GetRecordingSearchResults", "EndRecordingSearch", "GetVideoEncoderConfigurationOptions",
       "GetVideoEncoderConfiguration", "SetVideoEncoderConfiguration", "GetDisksInfo",
       "GetDigitalInputs", "GetRelayOutputsRequest", "SetRecordingControl")


def op_name(tag, name):
    """The journal's name of a request element."""
    if tag.startswith("{%s}" % TPL):
        return "Plus" + name
    return name


def reply_name(op):
    """(prefix, local name) of the response to a journaled operation, or None."""
    if not op.startswith("Plus"):
        return None
    name = op[len("Plus"):]
    if name == "GetRelayOutputsRequest":
        name = "GetRelayOutputs"
    return "tpl", name


def fault_action():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<env:Envelope xmlns:env='
            '"http://www.w3.org/2003/05/soap-envelope" xmlns:ter="http://www.onvif.org/ver10/error">'
            "<env:Body><env:Fault><env:Code><env:Value>env:Sender</env:Value><env:Subcode>"
            "<env:Value>ter:ActionNotSupported</env:Value></env:Subcode></env:Code><env:Reason>"
            '<env:Text xml:lang="en">Wrong action</env:Text></env:Reason></env:Fault></env:Body>'
            "</env:Envelope>")


def esc(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def iso(seconds):
    return datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc).strftime(
        "%Y-%m-%dT%H:%M:%SZ")


class Ops:
    """Operation handlers; `self` is onvif_sim's request handler."""

    def plus_reply(self, op, content=""):
        # SOAP 1.2 carries the action in the Content-Type; a request sent
        # with any other action than namespace + operation is refused.
        name = reply_name("Plus" + op)[1]
        action = '"%s/%s"' % (TPL, name)
        if action not in self.headers.get("Content-Type", ""):
            return self.send(400, fault_action())
        self.reply("Plus" + op, content)

    def plus_scn(self, key):
        with self.dev.lock:
            return self.dev.scn.get(key)

    # ---- tracks ------------------------------------------------------------
    def op_PlusCreateTrack(self, req, _):
        token = self.plus_scn("plus_track_created")
        self.plus_reply("CreateTrack", "" if token is None
                        else "<tpl:TrackToken>%s</tpl:TrackToken>" % esc(token))

    def op_PlusOperateTrackRecord(self, req, _):
        self.plus_reply("OperateTrackRecord")

    def op_PlusDeleteTrack(self, req, _):
        self.plus_reply("DeleteTrack")

    def op_PlusGetTracks(self, req, _):
        out = []
        for token in self.plus_scn("plus_tracks"):
            attr = "" if token is None else ' token="%s"' % esc(token)
            out.append("<tpl:Track%s><tplt:Status><tplt:State>Idle</tplt:State></tplt:Status>"
                       "<tplt:AutoStart>false</tplt:AutoStart></tpl:Track>" % attr)
        self.plus_reply("GetTracks", "".join(out))

    def op_PlusGetTrackOptions(self, req, _):
        self.plus_reply("GetTrackOptions",
                        "<tpl:Options><tplt:MaximumNumberOfPTZTracks>%d"
                        "</tplt:MaximumNumberOfPTZTracks><tplt:PTZTrackOperation>Start"
                        "</tplt:PTZTrackOperation><tplt:AutoStart>false</tplt:AutoStart>"
                        "</tpl:Options>" % self.plus_scn("plus_track_max"))

    def op_PlusOperateTrack(self, req, _):
        self.plus_reply("OperateTrack")

    # ---- privacy masks and the PTZ area -------------------------------------
    def op_PlusCreatePrivacyMask(self, req, _):
        self.plus_reply("CreatePrivacyMask",
                        "<tpl:PrivacyMaskToken>Mask_new</tpl:PrivacyMaskToken>")

    def op_PlusGetPrivacyMasks(self, req, _):
        out = []
        for mask in self.plus_scn("plus_masks"):
            attr = "" if mask.get("token") is None else ' token="%s"' % esc(mask["token"])
            points = []
            for x, y in mask["points"]:
                xa = "" if x is None else ' x="%s"' % x
                ya = "" if y is None else ' y="%s"' % y
                points.append("<tt:Point%s%s/>" % (xa, ya))
            out.append("<tpl:PrivacyMask%s><tplt:VideoSourceConfigurationToken>VSC_1"
                       "</tplt:VideoSourceConfigurationToken><tplt:Type>Rectangle</tplt:Type>"
                       "<tplt:MaskArea>%s</tplt:MaskArea></tpl:PrivacyMask>"
                       % (attr, "".join(points)))
        self.plus_reply("GetPrivacyMasks", "".join(out))

    def op_PlusGetPrivacyMaskOptions(self, req, _):
        opts = self.plus_scn("plus_mask_options")
        if opts is None:
            return self.plus_reply("GetPrivacyMaskOptions")
        types = "".join("<tplt:PolygonType>%s</tplt:PolygonType>" % t for t in opts["types"])
        self.plus_reply("GetPrivacyMaskOptions",
                        "<tpl:Options><tplt:MaximumNumberOfPrivacyMasks>%d"
                        "</tplt:MaximumNumberOfPrivacyMasks>%s</tpl:Options>"
                        % (opts["max"], types))

    def op_PlusSetPrivacyMask(self, req, _):
        self.plus_reply("SetPrivacyMask")

    def op_PlusDeletePrivacyMask(self, req, _):
        self.plus_reply("DeletePrivacyMask")

    def op_PlusOperatePtzArea(self, req, _):
        self.plus_reply("OperatePtzArea")

    # ---- recording search -------------------------------------------------
    def op_PlusStartRecordingSearch(self, req, _):
        with self.dev.lock:
            self.dev.scn["plus_poll"] = 0
            token = self.dev.scn.get("plus_search_token")
        self.plus_reply("StartRecordingSearch", "" if token is None
                        else "<tpl:SearchToken>%s</tpl:SearchToken>" % esc(token))

    def op_PlusGetRecordingSearchResults(self, req, _):
        with self.dev.lock:
            polls = self.dev.scn["plus_search_polls"]
            index = self.dev.scn["plus_poll"]
            self.dev.scn["plus_poll"] = index + 1
            poll = polls[min(index, len(polls) - 1)]
        out = []
        for r in poll.get("results", []):
            parts = []
            if r.get("token") is not None:
                parts.append("<tplt:RecordingToken>%s</tplt:RecordingToken>" % esc(r["token"]))
            if r.get("start") is not None:
                parts.append("<tplt:TimePeriod><tplt:StartTime>%s</tplt:StartTime>"
                             "<tplt:EndTime>%s</tplt:EndTime></tplt:TimePeriod>"
                             % (iso(r["start"]), iso(r["end"])))
            parts += ["<tplt:RecordingType>%s</tplt:RecordingType>" % esc(t)
                      for t in r.get("types", [])]
            if r.get("size") is not None:
                parts.append("<tplt:RecordingSize>%d</tplt:RecordingSize>" % r["size"])
            out.append("<tplt:Result>%s</tplt:Result>" % "".join(parts))
        self.plus_reply("GetRecordingSearchResults",
                        "<tpl:ResultList><tplt:SearchState>%s</tplt:SearchState>%s"
                        "</tpl:ResultList>" % (poll["state"], "".join(out)))

    def op_PlusEndRecordingSearch(self, req, _):
        self.plus_reply("EndRecordingSearch")

    # ---- video encoder configuration ---------------------------------------
    def op_PlusGetVideoEncoderConfigurationOptions(self, req, _):
        encs = self.plus_scn("plus_encoder_options")
        if encs is None:
            return self.plus_reply("GetVideoEncoderConfigurationOptions")
        self.plus_reply("GetVideoEncoderConfigurationOptions",
                        "<tpl:Options>%s<tplt:Smoothy><tt:Min>0</tt:Min><tt:Max>100</tt:Max>"
                        "</tplt:Smoothy><tplt:EncodeCap>cap</tplt:EncodeCap></tpl:Options>"
                        % "".join("<tplt:Encoding>%s</tplt:Encoding>" % e for e in encs))

    def op_PlusGetVideoEncoderConfiguration(self, req, _):
        enc = self.plus_scn("plus_encoder")
        if enc is None:
            return self.plus_reply("GetVideoEncoderConfiguration")
        parts = ["<tt:Name>%s</tt:Name><tt:UseCount>%d</tt:UseCount>"
                 % (esc(enc["name"]), enc["use"])]
        if enc.get("encoding") is not None:
            parts.append("<tplt:Encoding>%s</tplt:Encoding>" % enc["encoding"])
        if enc.get("smoothy") is not None:
            parts.append("<tplt:Smoothy>%s</tplt:Smoothy>" % enc["smoothy"])
        if enc.get("bitratetype") is not None:
            parts.append("<tplt:Bitratetype>%s</tplt:Bitratetype>" % esc(enc["bitratetype"]))
        self.plus_reply("GetVideoEncoderConfiguration",
                        '<tpl:Configuration token="%s">%s</tpl:Configuration>'
                        % (esc(enc["token"]), "".join(parts)))

    def op_PlusSetVideoEncoderConfiguration(self, req, _):
        cfg = req.find("tpl:Configuration", Q)
        if cfg is not None:
            with self.dev.lock:
                self.dev.scn["plus_encoder"] = {
                    "token": cfg.get("token"),
                    "name": cfg.findtext("tt:Name", None, Q),
                    "use": int(cfg.findtext("tt:UseCount", "0", Q) or 0),
                    "encoding": cfg.findtext("tplt:Encoding", None, Q),
                    "smoothy": cfg.findtext("tplt:Smoothy", None, Q),
                    "bitratetype": cfg.findtext("tplt:Bitratetype", None, Q)}
        self.plus_reply("SetVideoEncoderConfiguration")

    # ---- disks, alarm inputs and outputs, manual record ----------------------
    def op_PlusGetDisksInfo(self, req, _):
        out = []
        for disk in self.plus_scn("plus_disks"):
            out.append("<tpl:DisksInfo>%s</tpl:DisksInfo>" % "".join(
                "<tplt:%s>%s</tplt:%s>" % (k, esc(v), k) for k, v in disk.items()))
        self.plus_reply("GetDisksInfo", "".join(out))

    def op_PlusGetDigitalInputs(self, req, _):
        inputs = self.plus_scn("plus_inputs")
        if isinstance(inputs, int):
            inputs = ["AlarmIn_%d" % (i + 1) for i in range(inputs)]
        out = []
        for token in inputs:
            tok = "" if token is None else "<tplt:Token>%s</tplt:Token>" % esc(token)
            out.append("<tpl:DigitalInput>%s<tplt:IdleState>open</tplt:IdleState>"
                       "<tplt:Enable>true</tplt:Enable></tpl:DigitalInput>" % tok)
        self.plus_reply("GetDigitalInputs", "".join(out))

    def op_PlusGetRelayOutputsRequest(self, req, _):
        out = []
        for relay in self.plus_scn("plus_relays"):
            attr = "" if relay.get("token") is None else ' token="%s"' % esc(relay["token"])
            props = ""
            if relay.get("idle") is not None and relay.get("delay_ms") is not None:
                props = ("<tt:Properties><tt:Mode>Monostable</tt:Mode><tt:DelayTime>PT%.3fS"
                         "</tt:DelayTime><tt:IdleState>%s</tt:IdleState></tt:Properties>"
                         % (relay["delay_ms"] / 1000.0, relay["idle"]))
            out.append("<tpl:RelayOutputs%s>%s</tpl:RelayOutputs>" % (attr, props))
        self.plus_reply("GetRelayOutputsRequest", "".join(out))

    def op_PlusSetRecordingControl(self, req, _):
        rc = req.find("tpl:RecordingControl", Q)
        with self.dev.lock:
            self.dev.scn["plus_recording"] = None if rc is None else {
                "source": rc.findtext("tplt:VideoSourceToken", None, Q),
                "store": rc.findtext("tplt:RecordStoreType", None, Q),
                "enable": rc.findtext("tplt:RecordingStoreEnable", None, Q)}
        self.plus_reply("SetRecordingControl")
