"""PTZ, imaging, device I/O, replay, receiver and display operations of the
simulated ONVIF device (tools/onvif_sim.py mixes Services2 into its handler).

Operations of the PTZ service are journaled as "PTZ" + the local name
(PTZStop, PTZGetPresets, ...); the imaging service's Move, Stop and GetStatus
as "Imaging" + the local name, so that they do not meet the PTZ ones.

Scenario keys (SCENARIO2, merged into the simulator's scenario):
  ptz_node          {"token", "name", "max_presets", "home", "aux"}; "aux" is a
                    list of command texts or a count (names "tt:Aux<n>|On")
  ptz_position      [pan, tilt, zoom]; AbsoluteMove and GotoPreset set it
  ptz_move          [pan, tilt] move states ("IDLE", "MOVING")
  ptz_presets       list of {"token", "name", "pos" [x, y, z] or null}, or a
                    count of generated presets (tokens "1".."n")
  ptz_tours         list of {"token", "name", "auto", "spots": [{"preset",
                    "home", "speed", "stay"}]}, or a count of generated tours
                    with "ptz_tour_spots" spots each
  ptz_tour_state    {token: "Touring" | "Idle"} as OperatePresetTour left it
  ptz_aux_sent      the auxiliary commands received, in order
  imaging_xml       content of the ImagingSettings element; SetImagingSettings
                    stores what it receives, unchanged
  imaging           {element: value}: when given, the settings are these
                    plain elements until a SetImagingSettings
  imaging_options   {element: [min, max]}
  focus_speed       speed of the running continuous focus move, or null
  digital_inputs    list of tokens (null: an input without token)
  video_outputs     list of {"token" (or null), "ext" (XML or null)}
  video_output_cfgs {token: {"name", "use", "output", "ext"}}; a write stores
                    the configuration as received ("ext" the raw extension
                    XML), and "persist" its ForcePersistence text
  serial_ports      list of {"token" (or null), "type"}
  replay_uri        "%s" becomes the recording token
  receivers         {token: {"mode", "uri", "stream", "protocol", "ext"}}
  layouts           {video output: [{"pane", "area" [l, t, r, b] or null}]}
  pane_receivers    {"<video output>/<pane>": receiver token or null}
"""

import re
import xml.etree.ElementTree as ET

NS2 = {
    "tptz": "http://www.onvif.org/ver20/ptz/wsdl",
    "tmd": "http://www.onvif.org/ver10/deviceIO/wsdl",
    "trp": "http://www.onvif.org/ver10/replay/wsdl",
    "trv": "http://www.onvif.org/ver10/receiver/wsdl",
    "tls": "http://www.onvif.org/ver10/display/wsdl",
}
TT = "http://www.onvif.org/ver10/schema"
TIMG = "http://www.onvif.org/ver20/imaging/wsdl"
Q = dict(NS2, tt=TT, timg=TIMG)

IMAGING_XML = (
    "<tt:BacklightCompensation><tt:Mode>OFF</tt:Mode></tt:BacklightCompensation>"
    "<tt:Brightness>55</tt:Brightness><tt:ColorSaturation>45</tt:ColorSaturation>"
    "<tt:Contrast>60</tt:Contrast>"
    "<tt:Exposure><tt:Mode>AUTO</tt:Mode><tt:MinExposureTime>33</tt:MinExposureTime>"
    "</tt:Exposure>"
    "<tt:Focus><tt:AutoFocusMode>AUTO</tt:AutoFocusMode><tt:DefaultSpeed>0.5</tt:DefaultSpeed>"
    "</tt:Focus>"
    "<tt:IrCutFilter>AUTO</tt:IrCutFilter><tt:Sharpness>35</tt:Sharpness>"
    "<tt:WideDynamicRange><tt:Mode>ON</tt:Mode><tt:Level>70</tt:Level></tt:WideDynamicRange>"
    "<tt:WhiteBalance><tt:Mode>AUTO</tt:Mode></tt:WhiteBalance>"
    "<tt:Extension><tt:Extension><tt:Extension>"
    "<tt:Defogging><tt:Mode>OFF</tt:Mode><tt:Level>10</tt:Level></tt:Defogging>"
    "</tt:Extension></tt:Extension></tt:Extension>")

SCENARIO2 = {
    "ptz_node": {"token": "PTZNode_1", "name": "ptz", "max_presets": 256, "home": True,
                 "aux": ["tt:Wiper|On", "tt:Wiper|Off"]},
    "ptz_position": [0.0, 0.0, 0.0],
    "ptz_move": ["IDLE", "IDLE"],
    "ptz_presets": [],
    "ptz_tours": [],
    "ptz_tour_spots": 2,
    "ptz_tour_state": {},
    "ptz_aux_sent": [],
    "imaging_xml": IMAGING_XML,
    "imaging_options": {"Brightness": [0, 100], "ColorSaturation": [0, 100],
                        "Contrast": [0, 100], "Sharpness": [0, 100]},
    "focus_speed": None,
    "digital_inputs": ["DigitalInput_1", "DigitalInput_2"],
    "video_outputs": [{"token": "VideoOutput_1", "ext": None}],
    "video_output_cfgs": {
        "VideoOutput_1": {"name": "out1", "use": 1, "output": "VideoOutput_1",
                          "ext": "<tt:SupportStandard>5</tt:SupportStandard>"}},
    "serial_ports": [{"token": "Serial_1", "type": "RS485HalfDuplex"}],
    "replay_uri": "rtsp://127.0.0.3:554/replay/%s",
    "receivers": {},
    "layouts": {},
    "pane_receivers": {},
}


def esc(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def op_name(tag, name):
    """The journal's name of a request element."""
    if tag.startswith("{%s}" % NS2["tptz"]):
        return "PTZ" + name
    if tag.startswith("{%s}" % TIMG) and name in ("Move", "Stop", "GetStatus"):
        return "Imaging" + name
    return name


PREFIXES = {
    "timg": ("GetImagingSettings", "SetImagingSettings", "GetOptions"),
    "tmd": ("GetDigitalInputs", "GetVideoOutputs", "GetVideoOutputConfiguration",
            "SetVideoOutputConfiguration", "GetSerialPorts", "GetSerialPortConfiguration"),
    "trp": ("GetReplayUri",),
    "trv": ("GetReceiver", "DeleteReceiver", "ConfigureReceiver"),
    "tls": ("GetLayout", "SetLayout", "GetPaneConfiguration"),
}


def reply_name(op):
    """(prefix, local name) of the response to a journaled operation, or None."""
    if op.startswith("PTZ"):
        return "tptz", op[3:]
    if op.startswith("Imaging") and op != "ImagingSettings":
        return "timg", op[len("Imaging"):]
    for prefix, ops in PREFIXES.items():
        if op in ops:
            return prefix, op
    return None


def inner_xml(body, local):
    """The raw content of the first element named `local` in a request."""
    m = re.search(r"<(?:[\w.-]+:)?%s(?:\s[^>]*)?>(.*?)</(?:[\w.-]+:)?%s>" % (local, local),
                  body, re.S)
    return m.group(1) if m else None


def fnum(v):
    return ("%.6f" % float(v)).rstrip("0").rstrip(".") or "0"


def vector_xml(elem, pos):
    return ('<%s><tt:PanTilt x="%s" y="%s" space="http://www.onvif.org/ver10/tptz/PanTiltSpaces/'
            'PositionGenericSpace"/><tt:Zoom x="%s"/></%s>'
            % (elem, fnum(pos[0]), fnum(pos[1]), fnum(pos[2]), elem))


class Services2:
    """Operation handlers; `self` is the simulator's request handler."""

    # ---- helpers --------------------------------------------------------------
    def body_text(self):
        return self.dev.journal[-1]["body"]

    def ptz_reply(self, op, content=""):
        self.reply(op, content, prefix="tptz")

    def presets(self):
        with self.dev.lock:
            p = self.dev.scn["ptz_presets"]
            if isinstance(p, int):
                p = [{"token": str(i), "name": "preset%d" % i, "pos": [i / 1000.0, 0, 0]}
                     for i in range(1, p + 1)]
                self.dev.scn["ptz_presets"] = p
            return p

    def tours(self):
        with self.dev.lock:
            t = self.dev.scn["ptz_tours"]
            if isinstance(t, int):
                n = int(self.dev.scn["ptz_tour_spots"])
                t = [{"token": str(i), "name": "tour%d" % i, "auto": False,
                      "spots": [{"preset": str(j), "speed": 0.5, "stay": "PT10S"}
                                for j in range(1, n + 1)]}
                     for i in range(1, t + 1)]
                self.dev.scn["ptz_tours"] = t
            return t

    def fault_invalid(self):
        return self.send_fault("InvalidArgVal")

    # ---- PTZ: node, options, moves, status ------------------------------------
    def op_PTZGetNode(self, req, _):
        n = self.dev.scn["ptz_node"]
        aux = n.get("aux", [])
        if isinstance(aux, int):
            aux = ["tt:Aux%d|On" % i for i in range(1, aux + 1)]
        self.ptz_reply("GetNode",
                       '<tptz:PTZNode token="%s" FixedHomePosition="false"><tt:Name>%s</tt:Name>'
                       "<tt:SupportedPTZSpaces><tt:AbsolutePanTiltPositionSpace><tt:URI>"
                       "http://www.onvif.org/ver10/tptz/PanTiltSpaces/PositionGenericSpace"
                       "</tt:URI><tt:XRange><tt:Min>-1</tt:Min><tt:Max>1</tt:Max></tt:XRange>"
                       "<tt:YRange><tt:Min>-1</tt:Min><tt:Max>1</tt:Max></tt:YRange>"
                       "</tt:AbsolutePanTiltPositionSpace></tt:SupportedPTZSpaces>"
                       "<tt:MaximumNumberOfPresets>%d</tt:MaximumNumberOfPresets>"
                       "<tt:HomeSupported>%s</tt:HomeSupported>%s</tptz:PTZNode>"
                       % (esc(n["token"]), esc(n["name"]), n["max_presets"],
                          str(n["home"]).lower(),
                          "".join("<tt:AuxiliaryCommands>%s</tt:AuxiliaryCommands>" % esc(a)
                                  for a in aux)))

    def op_PTZGetConfigurationOptions(self, req, _):
        def space(kind, uri, lo, hi, two):
            y = ("<tt:YRange><tt:Min>%s</tt:Min><tt:Max>%s</tt:Max></tt:YRange>" % (lo, hi)
                 if two else "")
            return ("<tt:%s><tt:URI>http://www.onvif.org/ver10/tptz/%s</tt:URI><tt:XRange>"
                    "<tt:Min>%s</tt:Min><tt:Max>%s</tt:Max></tt:XRange>%s</tt:%s>"
                    % (kind, uri, lo, hi, y, kind))
        spaces = (space("AbsolutePanTiltPositionSpace", "PanTiltSpaces/PositionGenericSpace",
                        -1, 1, True)
                  + space("AbsoluteZoomPositionSpace", "ZoomSpaces/PositionGenericSpace", 0, 1,
                          False)
                  + space("ContinuousPanTiltVelocitySpace",
                          "PanTiltSpaces/VelocityGenericSpace", -1, 1, True)
                  + space("ContinuousZoomVelocitySpace", "ZoomSpaces/VelocityGenericSpace", -1,
                          1, False)
                  + space("PanTiltSpeedSpace", "PanTiltSpaces/GenericSpeedSpace", 0, 1, False)
                  + space("ZoomSpeedSpace", "ZoomSpaces/ZoomGenericSpeedSpace", 0, 1, False))
        self.ptz_reply("GetConfigurationOptions",
                       "<tptz:PTZConfigurationOptions><tt:Spaces>%s</tt:Spaces>"
                       "<tt:PTZTimeout><tt:Min>PT1S</tt:Min><tt:Max>PT1M</tt:Max></tt:PTZTimeout>"
                       "<tt:PTControlDirection><tt:EFlip><tt:Mode>OFF</tt:Mode><tt:Mode>ON"
                       "</tt:Mode></tt:EFlip><tt:Reverse><tt:Mode>AUTO</tt:Mode><tt:Mode>OFF"
                       "</tt:Mode><tt:Mode>ON</tt:Mode></tt:Reverse></tt:PTControlDirection>"
                       "</tptz:PTZConfigurationOptions>" % spaces)

    def op_PTZAbsoluteMove(self, req, _):
        pt = req.find("tptz:Position/tt:PanTilt", Q)
        zoom = req.find("tptz:Position/tt:Zoom", Q)
        with self.dev.lock:
            pos = list(self.dev.scn["ptz_position"])
            if pt is not None:
                pos[0], pos[1] = float(pt.get("x", 0)), float(pt.get("y", 0))
            if zoom is not None:
                pos[2] = float(zoom.get("x", 0))
            self.dev.scn["ptz_position"] = pos
        self.ptz_reply("AbsoluteMove")

    def op_PTZContinuousMove(self, req, _):
        pt = req.find("tptz:Velocity/tt:PanTilt", Q)
        zoom = req.find("tptz:Velocity/tt:Zoom", Q)
        moving = lambda e, *keys: (e is not None
                                   and any(float(e.get(k, 0)) != 0 for k in keys))
        with self.dev.lock:
            self.dev.scn["ptz_move"] = ["MOVING" if moving(pt, "x", "y") else "IDLE",
                                        "MOVING" if moving(zoom, "x") else "IDLE"]
        self.ptz_reply("ContinuousMove")

    def op_PTZStop(self, req, _):
        with self.dev.lock:
            move = list(self.dev.scn["ptz_move"])
            if req.findtext("tptz:PanTilt", "true", Q) == "true":
                move[0] = "IDLE"
            if req.findtext("tptz:Zoom", "true", Q) == "true":
                move[1] = "IDLE"
            self.dev.scn["ptz_move"] = move
        self.ptz_reply("Stop")

    def op_PTZGetStatus(self, req, _):
        with self.dev.lock:
            pos = self.dev.scn["ptz_position"]
            move = self.dev.scn["ptz_move"]
        self.ptz_reply("GetStatus",
                       "<tptz:PTZStatus>%s<tt:MoveStatus><tt:PanTilt>%s</tt:PanTilt><tt:Zoom>%s"
                       "</tt:Zoom></tt:MoveStatus><tt:UtcTime>2024-01-01T00:00:00Z</tt:UtcTime>"
                       "</tptz:PTZStatus>" % (vector_xml("tt:Position", pos), move[0], move[1]))

    # ---- PTZ: presets, home, auxiliary ---------------------------------------
    def op_PTZSetPreset(self, req, _):
        token = req.findtext("tptz:PresetToken", "", Q)
        name = req.findtext("tptz:PresetName", "", Q)
        presets = self.presets()
        with self.dev.lock:
            if not token:
                token = "sim%d" % (len(presets) + 1)
            pos = list(self.dev.scn["ptz_position"])
            kept = [p for p in presets if p["token"] != token]
            self.dev.scn["ptz_presets"] = kept + [{"token": token, "name": name, "pos": pos}]
        self.ptz_reply("SetPreset", "<tptz:PresetToken>%s</tptz:PresetToken>" % esc(token))

    def op_PTZGetPresets(self, req, _):
        out = ""
        for p in self.presets():
            pos = vector_xml("tt:PTZPosition", p["pos"]) if p.get("pos") is not None else ""
            out += ('<tptz:Preset token="%s"><tt:Name>%s</tt:Name>%s</tptz:Preset>'
                    % (esc(p["token"]), esc(p["name"]), pos))
        self.ptz_reply("GetPresets", out)

    def op_PTZGotoPreset(self, req, _):
        token = req.findtext("tptz:PresetToken", "", Q)
        for p in self.presets():
            if p["token"] == token:
                with self.dev.lock:
                    if p.get("pos") is not None:
                        self.dev.scn["ptz_position"] = list(p["pos"])
                return self.ptz_reply("GotoPreset")
        self.fault_invalid()

    def op_PTZRemovePreset(self, req, _):
        token = req.findtext("tptz:PresetToken", "", Q)
        presets = self.presets()
        with self.dev.lock:
            self.dev.scn["ptz_presets"] = [p for p in presets if p["token"] != token]
        self.ptz_reply("RemovePreset")

    def op_PTZGotoHomePosition(self, req, _):
        with self.dev.lock:
            self.dev.scn["ptz_position"] = [0.0, 0.0, 0.0]
        self.ptz_reply("GotoHomePosition")

    def op_PTZSetHomePosition(self, req, _):
        self.ptz_reply("SetHomePosition")

    def op_PTZSendAuxiliaryCommand(self, req, _):
        data = req.findtext("tptz:AuxiliaryData", "", Q)
        with self.dev.lock:
            self.dev.scn["ptz_aux_sent"] = self.dev.scn["ptz_aux_sent"] + [data]
        self.ptz_reply("SendAuxiliaryCommand",
                       "<tptz:AuxiliaryResponse>OK</tptz:AuxiliaryResponse>")

    # ---- PTZ: preset tours ----------------------------------------------------
    def op_PTZCreatePresetTour(self, req, _):
        tours = self.tours()
        with self.dev.lock:
            token = str(max([int(t["token"]) for t in tours if t["token"].isdigit()] + [0]) + 1)
            self.dev.scn["ptz_tours"] = tours + [{"token": token, "name": "", "auto": False,
                                                  "spots": []}]
        self.ptz_reply("CreatePresetTour",
                       "<tptz:PresetTourToken>%s</tptz:PresetTourToken>" % token)

    def op_PTZGetPresetTours(self, req, _):
        out = ""
        with self.dev.lock:
            state = dict(self.dev.scn["ptz_tour_state"])
        for t in self.tours():
            spots = ""
            for s in t["spots"]:
                if s.get("home"):
                    detail = "<tt:Home>true</tt:Home>"
                else:
                    detail = "<tt:PresetToken>%s</tt:PresetToken>" % esc(s.get("preset", ""))
                speed = ('<tt:Speed><tt:PanTilt x="%s" y="%s"/></tt:Speed>'
                         % (s["speed"], s["speed"]) if s.get("speed") is not None else "")
                stay = ("<tt:StayTime>%s</tt:StayTime>" % s["stay"]
                        if s.get("stay") is not None else "")
                spots += ("<tt:TourSpot><tt:PresetDetail>%s</tt:PresetDetail>%s%s</tt:TourSpot>"
                          % (detail, speed, stay))
            out += ('<tptz:PresetTour token="%s"><tt:Name>%s</tt:Name><tt:Status><tt:State>%s'
                    "</tt:State></tt:Status><tt:AutoStart>%s</tt:AutoStart>"
                    "<tt:StartingCondition/>%s</tptz:PresetTour>"
                    % (esc(t["token"]), esc(t["name"]), state.get(t["token"], "Idle"),
                       str(t.get("auto", False)).lower(), spots))
        self.ptz_reply("GetPresetTours", out)

    def op_PTZModifyPresetTour(self, req, _):
        t = req.find("tptz:PresetTour", Q)
        if t is None:
            return self.fault_invalid()
        spots = []
        for s in t.findall("tt:TourSpot", Q):
            pt = s.find("tt:Speed/tt:PanTilt", Q)
            spots.append({"preset": s.findtext("tt:PresetDetail/tt:PresetToken", "", Q),
                          "speed": pt.get("x") if pt is not None else None,
                          "stay": s.findtext("tt:StayTime", None, Q)})
        tour = {"token": t.get("token", ""), "name": t.findtext("tt:Name", "", Q),
                "auto": t.findtext("tt:AutoStart", "false", Q) == "true", "spots": spots}
        tours = self.tours()
        if not any(x["token"] == tour["token"] for x in tours):
            return self.fault_invalid()
        with self.dev.lock:
            self.dev.scn["ptz_tours"] = [tour if x["token"] == tour["token"] else x
                                         for x in tours]
        self.ptz_reply("ModifyPresetTour")

    def op_PTZOperatePresetTour(self, req, _):
        token = req.findtext("tptz:PresetTourToken", "", Q)
        op = req.findtext("tptz:Operation", "", Q)
        with self.dev.lock:
            state = dict(self.dev.scn["ptz_tour_state"])
            state[token] = "Touring" if op == "Start" else "Idle"
            self.dev.scn["ptz_tour_state"] = state
        self.ptz_reply("OperatePresetTour")

    def op_PTZRemovePresetTour(self, req, _):
        token = req.findtext("tptz:PresetTourToken", "", Q)
        tours = self.tours()
        with self.dev.lock:
            self.dev.scn["ptz_tours"] = [t for t in tours if t["token"] != token]
        self.ptz_reply("RemovePresetTour")

    # ---- imaging ------------------------------------------------------------------
    def op_GetImagingSettings(self, req, _):
        with self.dev.lock:
            xml = self.dev.scn["imaging_xml"]
            # A plain {element: value} table, as older scenarios give it.
            plain = self.dev.scn.get("imaging")
            if plain:
                xml = "".join("<tt:%s>%s</tt:%s>" % (k, v, k) for k, v in plain.items())
        self.reply("GetImagingSettings",
                   "<timg:ImagingSettings>%s</timg:ImagingSettings>" % xml, prefix="timg")

    def op_SetImagingSettings(self, req, _):
        xml = inner_xml(self.body_text(), "ImagingSettings")
        if xml is None:
            return self.fault_invalid()
        with self.dev.lock:
            self.dev.scn["imaging_xml"] = xml
            self.dev.scn.pop("imaging", None)
        self.reply("SetImagingSettings", "", prefix="timg")

    def op_GetOptions(self, req, _):
        rng = "".join("<tt:%s><tt:Min>%s</tt:Min><tt:Max>%s</tt:Max></tt:%s>" % (k, v[0], v[1], k)
                      for k, v in self.dev.scn["imaging_options"].items())
        self.reply("GetOptions", "<timg:ImagingOptions>%s</timg:ImagingOptions>" % rng,
                   prefix="timg")

    def op_ImagingMove(self, req, _):
        speed = req.findtext("timg:Focus/tt:Continuous/tt:Speed", None, Q)
        with self.dev.lock:
            self.dev.scn["focus_speed"] = float(speed) if speed is not None else None
        self.reply("Move", "", prefix="timg")

    def op_ImagingStop(self, req, _):
        with self.dev.lock:
            self.dev.scn["focus_speed"] = None
        self.reply("Stop", "", prefix="timg")

    # ---- device I/O -----------------------------------------------------------------
    def op_GetDigitalInputs(self, req, _):
        self.reply("GetDigitalInputs", "".join(
            '<tmd:DigitalInputs%s IdleState="closed"/>'
            % ("" if t is None else ' token="%s"' % esc(t))
            for t in self.dev.scn["digital_inputs"]), prefix="tmd")

    def op_GetVideoOutputs(self, req, _):
        out = ""
        for o in self.dev.scn["video_outputs"]:
            token = "" if o.get("token") is None else ' token="%s"' % esc(o["token"])
            ext = "<tt:Extension>%s</tt:Extension>" % o["ext"] if o.get("ext") else ""
            out += ("<tmd:VideoOutputs%s><tt:Layout/><tt:RefreshRate>60</tt:RefreshRate>%s"
                    "</tmd:VideoOutputs>" % (token, ext))
        self.reply("GetVideoOutputs", out, prefix="tmd")

    def op_GetVideoOutputConfiguration(self, req, _):
        token = req.findtext("tmd:VideoOutputToken", "", Q)
        c = self.dev.scn["video_output_cfgs"].get(token)
        if c is None:
            return self.fault_invalid()
        self.reply("GetVideoOutputConfiguration",
                   '<tmd:VideoOutputConfiguration token="%s"><tt:Name>%s</tt:Name><tt:UseCount>%d'
                   "</tt:UseCount><tt:OutputToken>%s</tt:OutputToken>%s"
                   "</tmd:VideoOutputConfiguration>"
                   % (esc(c.get("token", token)), esc(c["name"]), c["use"], esc(c["output"]),
                      c.get("ext") or ""), prefix="tmd")

    def op_SetVideoOutputConfiguration(self, req, _):
        c = req.find("tmd:Configuration", Q)
        if c is None:
            return self.fault_invalid()
        body = self.body_text()
        raw = inner_xml(body, "Configuration") or ""
        ext = re.sub(r"^.*</(?:[\w.-]+:)?OutputToken>", "", raw, flags=re.S)
        output = c.findtext("tt:OutputToken", "", Q)
        with self.dev.lock:
            cfgs = dict(self.dev.scn["video_output_cfgs"])
            cfgs[output] = {"token": c.get("token", ""), "name": c.findtext("tt:Name", "", Q),
                            "use": int(c.findtext("tt:UseCount", "0", Q)), "output": output,
                            "ext": ext,
                            "persist": req.findtext("tmd:ForcePersistence", "", Q)}
            self.dev.scn["video_output_cfgs"] = cfgs
        self.reply("SetVideoOutputConfiguration", "", prefix="tmd")

    def op_GetSerialPorts(self, req, _):
        self.reply("GetSerialPorts", "".join(
            "<tmd:SerialPort%s/>" % ("" if p.get("token") is None else ' token="%s"'
                                     % esc(p["token"]))
            for p in self.dev.scn["serial_ports"]), prefix="tmd")

    def op_GetSerialPortConfiguration(self, req, _):
        token = req.findtext("tmd:SerialPortToken", "", Q)
        for p in self.dev.scn["serial_ports"]:
            if p.get("token") == token:
                return self.reply(
                    "GetSerialPortConfiguration",
                    '<tmd:SerialPortConfiguration token="%s" type="%s"><tmd:BaudRate>9600'
                    "</tmd:BaudRate><tmd:ParityBit>None</tmd:ParityBit><tmd:CharacterLength>8"
                    "</tmd:CharacterLength><tmd:StopBit>1</tmd:StopBit>"
                    "</tmd:SerialPortConfiguration>" % (esc(token), p["type"]), prefix="tmd")
        self.fault_invalid()

    # ---- replay ------------------------------------------------------------------------
    def op_GetReplayUri(self, req, _):
        token = req.findtext("trp:RecordingToken", "", Q)
        self.reply("GetReplayUri", "<trp:Uri>%s</trp:Uri>"
                   % esc(self.dev.scn["replay_uri"].replace("%s", token)), prefix="trp")

    # ---- receiver ----------------------------------------------------------------------
    def op_GetReceiver(self, req, _):
        token = req.findtext("trv:ReceiverToken", "", Q)
        r = self.dev.scn["receivers"].get(token)
        if r is None:
            return self.fault_invalid()
        self.reply("GetReceiver",
                   "<trv:Receiver><tt:Token>%s</tt:Token><tt:Configuration><tt:Mode>%s</tt:Mode>"
                   "<tt:MediaUri>%s</tt:MediaUri><tt:StreamSetup><tt:Stream>%s</tt:Stream>"
                   "<tt:Transport><tt:Protocol>%s</tt:Protocol></tt:Transport></tt:StreamSetup>"
                   "</tt:Configuration></trv:Receiver>"
                   % (esc(token), r["mode"], esc(r["uri"]), r["stream"], r["protocol"]),
                   prefix="trv")

    def op_DeleteReceiver(self, req, _):
        token = req.findtext("trv:ReceiverToken", "", Q)
        with self.dev.lock:
            receivers = dict(self.dev.scn["receivers"])
            found = receivers.pop(token, None)
            self.dev.scn["receivers"] = receivers
        if found is None:
            return self.fault_invalid()
        self.reply("DeleteReceiver", "", prefix="trv")

    def op_ConfigureReceiver(self, req, _):
        token = req.findtext("trv:ReceiverToken", "", Q)
        c = req.find("trv:Configuration", Q)
        if c is None:
            return self.fault_invalid()
        raw = inner_xml(self.body_text(), "Configuration") or ""
        ext = re.sub(r"^.*</(?:[\w.-]+:)?StreamSetup>", "", raw, flags=re.S)
        with self.dev.lock:
            receivers = dict(self.dev.scn["receivers"])
            receivers[token] = {"mode": c.findtext("tt:Mode", "", Q),
                                "uri": c.findtext("tt:MediaUri", "", Q),
                                "stream": c.findtext("tt:StreamSetup/tt:Stream", "", Q),
                                "protocol": c.findtext("tt:StreamSetup/tt:Transport/tt:Protocol",
                                                       "", Q),
                                "ext": ext}
            self.dev.scn["receivers"] = receivers
        self.reply("ConfigureReceiver", "", prefix="trv")

    # ---- display -----------------------------------------------------------------------
    def op_GetLayout(self, req, _):
        vo = req.findtext("tls:VideoOutput", "", Q)
        panes = self.dev.scn["layouts"].get(vo)
        if panes is None:
            return self.reply("GetLayout", "", prefix="tls")
        out = ""
        for p in panes:
            area = p.get("area")
            area_xml = ('<tt:Area left="%s" top="%s" right="%s" bottom="%s"/>' % tuple(area)
                        if area is not None else "")
            out += "<tt:PaneLayout><tt:Pane>%s</tt:Pane>%s</tt:PaneLayout>" % (
                esc(p["pane"]), area_xml)
        self.reply("GetLayout", "<tls:Layout>%s</tls:Layout>" % out, prefix="tls")

    def op_SetLayout(self, req, _):
        vo = req.findtext("tls:VideoOutput", "", Q)
        panes = []
        for p in req.findall("tls:Layout/tt:PaneLayout", Q):
            a = p.find("tt:Area", Q)
            area = ([a.get(k) for k in ("left", "top", "right", "bottom")]
                    if a is not None else None)
            panes.append({"pane": p.findtext("tt:Pane", "", Q), "area": area})
        with self.dev.lock:
            layouts = dict(self.dev.scn["layouts"])
            layouts[vo] = panes
            self.dev.scn["layouts"] = layouts
        self.reply("SetLayout", "", prefix="tls")

    def op_GetPaneConfiguration(self, req, _):
        key = "%s/%s" % (req.findtext("tls:VideoOutput", "", Q), req.findtext("tls:Pane", "", Q))
        if key not in self.dev.scn["pane_receivers"]:
            return self.fault_invalid()
        receiver = self.dev.scn["pane_receivers"][key]
        token = ("<tt:ReceiverToken>%s</tt:ReceiverToken>" % esc(receiver)
                 if receiver is not None else "")
        self.reply("GetPaneConfiguration",
                   "<tls:PaneConfiguration><tt:PaneName>pane</tt:PaneName>%s<tt:Token>%s"
                   "</tt:Token></tls:PaneConfiguration>" % (token, esc(key)), prefix="tls")
