"""The seeds of the ONVIF reader fuzzers (onvif_fuzz_targets.h); make_seeds.py writes them.

soapreply: byte 0 the reply kind (the order of replyKinds()), byte 1 the
           head's shape (bits 0-1 status 200/500/400/200, bit 2 no
           Content-Length, bits 4-5 piece size 13/512/4096/65536), then
           the reply body: camera replies of each kind, cut short, with
           elements missing, oversized, SOAP 1.2 and 1.1 faults, a reply
           with a document type.
onvifxml:  byte 0 (bit 0 a 64-byte load limit), then an XML text.
videoout:  tt:VideoOutCapabilities fragments.
ruleshape: rule element-item contents (tt:Polyline, tt:PolygonConfiguration).
probe:     WS-Discovery ProbeMatches datagrams (answering MessageID
           urn:uuid:6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f, or another).
"""

KINDS = ["capabilities", "services", "deviceinfo", "scopes", "systemtime", "network", "profiles",
         "profiles2", "streamuri", "streamuri2", "videosources", "videosourcecfgs",
         "encoderoptions", "encodercfg", "osds", "ptzoptions", "ptzpresets", "ptznode",
         "ptzstatus", "imaging", "imagingoptions", "analyticsmodules", "rules", "videooutputs",
         "videooutputcfg", "receiver", "layout"]

NS = {
    "env": "http://www.w3.org/2003/05/soap-envelope",
    "tt": "http://www.onvif.org/ver10/schema",
    "tds": "http://www.onvif.org/ver10/device/wsdl",
    "trt": "http://www.onvif.org/ver10/media/wsdl",
    "tr2": "http://www.onvif.org/ver20/media/wsdl",
    "tptz": "http://www.onvif.org/ver20/ptz/wsdl",
    "timg": "http://www.onvif.org/ver20/imaging/wsdl",
    "tan": "http://www.onvif.org/ver20/analytics/wsdl",
    "tmd": "http://www.onvif.org/ver10/deviceIO/wsdl",
    "trv": "http://www.onvif.org/ver10/receiver/wsdl",
    "tls": "http://www.onvif.org/ver10/display/wsdl",
    "ter": "http://www.onvif.org/ver10/error",
}
HOST = "http://192.168.1.64"
PROBE_ID = "urn:uuid:6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f"


def envelope(body):
    ns = " ".join('xmlns:%s="%s"' % (p, u) for p, u in NS.items() if p != "env")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<env:Envelope xmlns:env="%s" %s><env:Body>%s</env:Body></env:Envelope>'
            % (NS["env"], ns, body))


def fault12(subcodes, reason):
    inner = ""
    for sub in reversed(subcodes):
        inner = "<env:Subcode><env:Value>%s</env:Value>%s</env:Subcode>" % (sub, inner)
    return envelope("<env:Fault><env:Code><env:Value>env:Sender</env:Value>%s</env:Code>"
                    '<env:Reason><env:Text xml:lang="en">%s</env:Text></env:Reason></env:Fault>'
                    % (inner, reason))


FAULT11 = ('<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">'
           "<s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>Sender not authorized"
           "</faultstring></s:Fault></s:Body></s:Envelope>")


def xaddr(name, path):
    return "<tt:%s><tt:XAddr>%s%s</tt:XAddr></tt:%s>" % (name, HOST, path, name)


def rng(name, lo, hi):
    return "<tt:%s><tt:Min>%s</tt:Min><tt:Max>%s</tt:Max></tt:%s>" % (name, lo, hi, name)


def resolution(w, h, elem="tt:Resolution"):
    return "<%s><tt:Width>%d</tt:Width><tt:Height>%d</tt:Height></%s>" % (elem, w, h, elem)


VIDEO_OUT_CAPS = ("<tt:VideoOutCapabilities><tt:PaneCapabilities><tt:DefaultPane>4</tt:DefaultPane>"
                  "<tt:SupportMaxPane>16</tt:SupportMaxPane>"
                  + "".join("<tt:SupportPane>%d</tt:SupportPane>" % n for n in (1, 4, 9, 16))
                  + "</tt:PaneCapabilities><tt:StandardCapabilities>"
                  "<tt:DefaultStandard>1</tt:DefaultStandard>"
                  + "".join("<tt:SupportStandard>%d</tt:SupportStandard>" % n for n in (1, 2, 5))
                  + "</tt:StandardCapabilities></tt:VideoOutCapabilities>")
POLYLINE = '<tt:Polyline><tt:Point x="10" y="20"/><tt:Point x="300" y="400"/></tt:Polyline>'
POLYGON = ('<tt:PolygonConfiguration><tt:Polygon><tt:Point x="0" y="0"/><tt:Point x="100" y="0"/>'
           '<tt:Point x="100" y="100"/><tt:Point x="0" y="100"/></tt:Polygon>'
           "</tt:PolygonConfiguration>")


def profile1(token):
    return ('<trt:Profiles token="%s" fixed="true"><tt:Name>main</tt:Name>'
            '<tt:VideoSourceConfiguration token="VSC_1"><tt:Name>vsc</tt:Name>'
            "<tt:UseCount>2</tt:UseCount><tt:SourceToken>VideoSource_1</tt:SourceToken>"
            '<tt:Bounds x="0" y="0" width="1920" height="1080"/></tt:VideoSourceConfiguration>'
            '<tt:AudioSourceConfiguration token="ASC_1"><tt:Name>asc</tt:Name>'
            "<tt:UseCount>1</tt:UseCount><tt:SourceToken>AudioSource_1</tt:SourceToken>"
            "</tt:AudioSourceConfiguration>"
            '<tt:VideoEncoderConfiguration token="VEC_1"><tt:Name>e</tt:Name>'
            "<tt:UseCount>1</tt:UseCount><tt:Encoding>H264</tt:Encoding>%s"
            "<tt:Quality>4</tt:Quality><tt:RateControl><tt:FrameRateLimit>25</tt:FrameRateLimit>"
            "<tt:EncodingInterval>1</tt:EncodingInterval><tt:BitrateLimit>4096</tt:BitrateLimit>"
            "</tt:RateControl><tt:H264><tt:GovLength>50</tt:GovLength>"
            "<tt:H264Profile>High</tt:H264Profile></tt:H264><tt:Multicast><tt:Address>"
            "<tt:Type>IPv4</tt:Type><tt:IPv4Address>239.0.0.9</tt:IPv4Address></tt:Address>"
            "<tt:Port>5004</tt:Port><tt:TTL>3</tt:TTL><tt:AutoStart>false</tt:AutoStart>"
            "</tt:Multicast><tt:SessionTimeout>PT1M</tt:SessionTimeout>"
            "</tt:VideoEncoderConfiguration>"
            '<tt:AudioEncoderConfiguration token="AEC_1"><tt:Name>a</tt:Name>'
            "<tt:UseCount>1</tt:UseCount><tt:Encoding>G711</tt:Encoding>"
            "<tt:Bitrate>64</tt:Bitrate><tt:SampleRate>8</tt:SampleRate><tt:Multicast>"
            "<tt:Address><tt:Type>IPv4</tt:Type></tt:Address><tt:Port>0</tt:Port><tt:TTL>0</tt:TTL>"
            "<tt:AutoStart>false</tt:AutoStart></tt:Multicast>"
            "<tt:SessionTimeout>PT1M</tt:SessionTimeout></tt:AudioEncoderConfiguration>"
            '<tt:VideoAnalyticsConfiguration token="VAC_1"><tt:Name>va</tt:Name>'
            "<tt:UseCount>1</tt:UseCount><tt:AnalyticsEngineConfiguration>"
            "</tt:AnalyticsEngineConfiguration><tt:RuleEngineConfiguration>"
            "</tt:RuleEngineConfiguration></tt:VideoAnalyticsConfiguration>"
            '<tt:PTZConfiguration token="PTZ_1"><tt:Name>ptz</tt:Name><tt:UseCount>1</tt:UseCount>'
            "<tt:NodeToken>PTZNode_1</tt:NodeToken></tt:PTZConfiguration></trt:Profiles>"
            % (token, resolution(1920, 1080)))


def profile2(token):
    return ('<tr2:Profiles token="%s" fixed="false"><tr2:Name>sub</tr2:Name><tr2:Configurations>'
            '<tr2:VideoSource token="VSC_1"><tt:Name>vsc</tt:Name><tt:UseCount>2</tt:UseCount>'
            "<tt:SourceToken>VideoSource_1</tt:SourceToken>"
            '<tt:Bounds x="0" y="0" width="1920" height="1080"/></tr2:VideoSource>'
            '<tr2:VideoEncoder token="VEC_2" GovLength="50"><tt:Name>e</tt:Name>'
            "<tt:UseCount>1</tt:UseCount><tt:Encoding>H265</tt:Encoding>%s"
            '<tt:RateControl ConstantBitRate="true"><tt:FrameRateLimit>12.5</tt:FrameRateLimit>'
            "<tt:BitrateLimit>1024</tt:BitrateLimit></tt:RateControl><tt:Quality>4</tt:Quality>"
            "</tr2:VideoEncoder>"
            '<tr2:AudioEncoder token="AE_1"><tt:Name>a</tt:Name><tt:UseCount>1</tt:UseCount>'
            "<tt:Encoding>MP4A-LATM</tt:Encoding><tt:Bitrate>64</tt:Bitrate>"
            "<tt:SampleRate>16</tt:SampleRate></tr2:AudioEncoder>"
            '<tr2:PTZ token="PTZ_1"><tt:Name>ptz</tt:Name><tt:UseCount>1</tt:UseCount>'
            "<tt:NodeToken>PTZNode_1</tt:NodeToken></tr2:PTZ>"
            "</tr2:Configurations></tr2:Profiles>" % (token, resolution(640, 360)))


def vector(elem, x, y, z):
    return ('<%s><tt:PanTilt x="%s" y="%s" space="http://www.onvif.org/ver10/tptz/PanTiltSpaces/'
            'PositionGenericSpace"/><tt:Zoom x="%s"/></%s>' % (elem, x, y, z, elem))


def space(kind, uri, lo, hi, two):
    y = "<tt:YRange><tt:Min>%s</tt:Min><tt:Max>%s</tt:Max></tt:YRange>" % (lo, hi) if two else ""
    return ("<tt:%s><tt:URI>http://www.onvif.org/ver10/tptz/%s</tt:URI><tt:XRange><tt:Min>%s"
            "</tt:Min><tt:Max>%s</tt:Max></tt:XRange>%s</tt:%s>" % (kind, uri, lo, hi, y, kind))


PTZ_SPACES = ("<tt:Spaces>"
              + space("AbsolutePanTiltPositionSpace", "PanTiltSpaces/PositionGenericSpace", -1, 1, True)
              + space("AbsoluteZoomPositionSpace", "ZoomSpaces/PositionGenericSpace", 0, 1, False)
              + space("ContinuousPanTiltVelocitySpace", "PanTiltSpaces/VelocityGenericSpace", -1, 1, True)
              + space("ContinuousZoomVelocitySpace", "ZoomSpaces/VelocityGenericSpace", -1, 1, False)
              + space("PanTiltSpeedSpace", "PanTiltSpaces/GenericSpeedSpace", 0, 1, False)
              + space("ZoomSpeedSpace", "ZoomSpaces/ZoomGenericSpeedSpace", 0, 1, False)
              + "</tt:Spaces>")


def config(elem, name, ctype, simple, elements):
    params = "".join('<tt:SimpleItem Name="%s" Value="%s"/>' % nv for nv in simple)
    params += "".join('<tt:ElementItem Name="%s">%s</tt:ElementItem>' % nx for nx in elements)
    return ('<tan:%s Name="%s" Type="%s"><tt:Parameters>%s</tt:Parameters></tan:%s>'
            % (elem, name, ctype, params, elem))


def osd(token, kind, text):
    return ('<trt:OSDs token="%s"><tt:VideoSourceConfigurationToken>VSC_1'
            "</tt:VideoSourceConfigurationToken><tt:Type>Text</tt:Type><tt:Position>"
            '<tt:Type>Custom</tt:Type><tt:Pos x="-0.9" y="0.8"/></tt:Position><tt:TextString>'
            "<tt:Type>%s</tt:Type>%s<tt:FontSize>32</tt:FontSize></tt:TextString></trt:OSDs>"
            % (token, kind, "<tt:PlainText>%s</tt:PlainText>" % text if text else
               "<tt:DateFormat>yyyy-MM-dd</tt:DateFormat><tt:TimeFormat>HH:mm:ss</tt:TimeFormat>"))


# The body of each kind's reply, as a camera gives it.
REPLIES = {
    "capabilities": "<tds:GetCapabilitiesResponse><tds:Capabilities>"
                    + xaddr("Analytics", "/onvif/analytics") + xaddr("Device", "/onvif/device_service")
                    + xaddr("Events", "/onvif/event") + xaddr("Imaging", "/onvif/imaging")
                    + xaddr("Media", "/onvif/media") + xaddr("PTZ", "/onvif/ptz")
                    + "<tt:Extension>" + xaddr("DeviceIO", "/onvif/deviceio")
                    + xaddr("Display", "/onvif/display") + xaddr("Search", "/onvif/search")
                    + xaddr("Replay", "/onvif/replay") + xaddr("Receiver", "/onvif/receiver")
                    + "</tt:Extension></tds:Capabilities></tds:GetCapabilitiesResponse>",
    "services": "<tds:GetServicesResponse>" + "".join(
        "<tds:Service><tds:Namespace>%s</tds:Namespace><tds:XAddr>%s%s</tds:XAddr>"
        "<tds:Version><tt:Major>2</tt:Major><tt:Minor>%d</tt:Minor></tds:Version></tds:Service>"
        % (ns, HOST, path, minor) for ns, path, minor in (
            ("http://www.onvif.org/ver10/device/wsdl", "/onvif/device_service", 40),
            ("http://www.onvif.org/ver10/media/wsdl", "/onvif/media", 60),
            ("http://www.onvif.org/ver20/media/wsdl", "/onvif/media2", 0)))
                + "</tds:GetServicesResponse>",
    "deviceinfo": "<tds:GetDeviceInformationResponse><tds:Manufacturer>Talvex</tds:Manufacturer>"
                  "<tds:Model>TV-IPC-4</tds:Model><tds:FirmwareVersion>V5.1.0 build 240101"
                  "</tds:FirmwareVersion><tds:SerialNumber>TX0001IPC</tds:SerialNumber>"
                  "<tds:HardwareId>1.0</tds:HardwareId></tds:GetDeviceInformationResponse>",
    "scopes": "<tds:GetScopesResponse>" + "".join(
        "<tds:Scopes><tt:ScopeDef>%s</tt:ScopeDef><tt:ScopeItem>onvif://www.onvif.org/%s"
        "</tt:ScopeItem></tds:Scopes>" % s for s in (
            ("Fixed", "type/video_encoder"), ("Fixed", "hardware/TV-IPC-4"),
            ("Configurable", "name/Front%20Door"), ("Configurable", "location/porch")))
              + "</tds:GetScopesResponse>",
    "systemtime": "<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime>"
                  "<tt:DateTimeType>NTP</tt:DateTimeType><tt:DaylightSavings>true"
                  "</tt:DaylightSavings><tt:TimeZone><tt:TZ>CET-1CEST,M3.5.0,M10.5.0/3</tt:TZ>"
                  "</tt:TimeZone><tt:UTCDateTime><tt:Time><tt:Hour>11</tt:Hour><tt:Minute>5"
                  "</tt:Minute><tt:Second>30</tt:Second></tt:Time><tt:Date><tt:Year>2024"
                  "</tt:Year><tt:Month>6</tt:Month><tt:Day>30</tt:Day></tt:Date></tt:UTCDateTime>"
                  "<tt:LocalDateTime><tt:Time><tt:Hour>13</tt:Hour><tt:Minute>5</tt:Minute>"
                  "<tt:Second>30</tt:Second></tt:Time><tt:Date><tt:Year>2024</tt:Year><tt:Month>6"
                  "</tt:Month><tt:Day>30</tt:Day></tt:Date></tt:LocalDateTime>"
                  "</tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>",
    "network": '<tds:GetNetworkInterfacesResponse><tds:NetworkInterfaces token="eth0">'
               "<tt:Enabled>true</tt:Enabled><tt:Info><tt:Name>eth0</tt:Name>"
               "<tt:HwAddress>00:11:22:33:44:55</tt:HwAddress><tt:MTU>1500</tt:MTU></tt:Info>"
               "<tt:IPv4><tt:Enabled>true</tt:Enabled><tt:Config><tt:Manual><tt:Address>"
               "192.168.1.64</tt:Address><tt:PrefixLength>24</tt:PrefixLength></tt:Manual>"
               "<tt:DHCP>false</tt:DHCP></tt:Config></tt:IPv4></tds:NetworkInterfaces>"
               "</tds:GetNetworkInterfacesResponse>",
    "profiles": "<trt:GetProfilesResponse>" + profile1("Profile_1") + profile1("Profile_2")
                + "</trt:GetProfilesResponse>",
    "profiles2": "<tr2:GetProfilesResponse>" + profile2("Profile_1") + profile2("Profile_2")
                 + "</tr2:GetProfilesResponse>",
    "streamuri": "<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>rtsp://192.168.1.64:554/"
                 "Streaming/Channels/101?transportmode=unicast&amp;profile=Profile_1</tt:Uri>"
                 "<tt:InvalidAfterConnect>false</tt:InvalidAfterConnect><tt:InvalidAfterReboot>"
                 "false</tt:InvalidAfterReboot><tt:Timeout>PT0S</tt:Timeout></trt:MediaUri>"
                 "</trt:GetStreamUriResponse>",
    "streamuri2": "<tr2:GetStreamUriResponse><tr2:Uri>rtsp://[fe80::1]:8554/live/sub</tr2:Uri>"
                  "</tr2:GetStreamUriResponse>",
    "videosources": "<trt:GetVideoSourcesResponse>" + "".join(
        '<trt:VideoSources token="VideoSource_%d"><tt:Framerate>25</tt:Framerate>%s'
        "</trt:VideoSources>" % (i, resolution(1920, 1080)) for i in (1, 2))
                    + "</trt:GetVideoSourcesResponse>",
    "videosourcecfgs": "<trt:GetVideoSourceConfigurationsResponse>"
                       '<trt:Configurations token="VSC_1" ViewMode="tt:Fisheye"><tt:Name>v'
                       "</tt:Name><tt:UseCount>1</tt:UseCount><tt:SourceToken>VideoSource_1"
                       '</tt:SourceToken><tt:Bounds x="0" y="0" width="2048" height="2048"/>'
                       "</trt:Configurations></trt:GetVideoSourceConfigurationsResponse>",
    "encoderoptions": "<trt:GetVideoEncoderConfigurationOptionsResponse><trt:Options>"
                      + rng("QualityRange", 1, 6) + "<tt:JPEG>" + resolution(1920, 1080, "tt:ResolutionsAvailable")
                      + rng("FrameRateRange", 1, 30) + rng("EncodingIntervalRange", 1, 1)
                      + "</tt:JPEG><tt:H264>" + resolution(1920, 1080, "tt:ResolutionsAvailable")
                      + resolution(1280, 720, "tt:ResolutionsAvailable")
                      + rng("GovLengthRange", 1, 300) + rng("FrameRateRange", 1, 25)
                      + rng("EncodingIntervalRange", 1, 2)
                      + "<tt:H264ProfilesSupported>Main</tt:H264ProfilesSupported>"
                      "<tt:H264ProfilesSupported>High</tt:H264ProfilesSupported></tt:H264>"
                      "<tt:Extension><tt:H264>" + resolution(1920, 1080, "tt:ResolutionsAvailable")
                      + rng("GovLengthRange", 1, 300) + rng("FrameRateRange", 1, 25)
                      + rng("EncodingIntervalRange", 1, 2)
                      + "<tt:H264ProfilesSupported>High</tt:H264ProfilesSupported>"
                      + rng("BitrateRange", 64, 16384) + "</tt:H264></tt:Extension></trt:Options>"
                      "</trt:GetVideoEncoderConfigurationOptionsResponse>",
    "encodercfg": '<trt:GetVideoEncoderConfigurationResponse><trt:Configuration token="VEC_1">'
                  "<tt:Name>e</tt:Name><tt:UseCount>1</tt:UseCount><tt:Encoding>H264</tt:Encoding>"
                  + resolution(1920, 1080) + "<tt:Quality>4.5</tt:Quality><tt:RateControl>"
                  "<tt:FrameRateLimit>25</tt:FrameRateLimit><tt:EncodingInterval>1"
                  "</tt:EncodingInterval><tt:BitrateLimit>4096</tt:BitrateLimit></tt:RateControl>"
                  "<tt:H264><tt:GovLength>50</tt:GovLength><tt:H264Profile>Main</tt:H264Profile>"
                  "</tt:H264><tt:Multicast><tt:Address><tt:Type>IPv4</tt:Type><tt:IPv4Address>"
                  "239.0.0.9</tt:IPv4Address></tt:Address><tt:Port>5004</tt:Port><tt:TTL>3"
                  "</tt:TTL><tt:AutoStart>false</tt:AutoStart></tt:Multicast>"
                  "<tt:SessionTimeout>PT1M</tt:SessionTimeout></trt:Configuration>"
                  "</trt:GetVideoEncoderConfigurationResponse>",
    "osds": "<trt:GetOSDsResponse>" + osd("OSD_1", "Plain", "Front Door") + osd("OSD_2", "DateAndTime", "")
            + "</trt:GetOSDsResponse>",
    "ptzoptions": "<tptz:GetConfigurationOptionsResponse><tptz:PTZConfigurationOptions>"
                  + PTZ_SPACES + "<tt:PTZTimeout><tt:Min>PT1S</tt:Min><tt:Max>PT1M</tt:Max>"
                  "</tt:PTZTimeout><tt:PTControlDirection><tt:EFlip><tt:Mode>OFF</tt:Mode>"
                  "<tt:Mode>ON</tt:Mode></tt:EFlip><tt:Reverse><tt:Mode>AUTO</tt:Mode>"
                  "<tt:Mode>OFF</tt:Mode><tt:Mode>ON</tt:Mode></tt:Reverse>"
                  "</tt:PTControlDirection></tptz:PTZConfigurationOptions>"
                  "</tptz:GetConfigurationOptionsResponse>",
    "ptzpresets": "<tptz:GetPresetsResponse>" + "".join(
        '<tptz:Preset token="%d"><tt:Name>preset %d</tt:Name>%s</tptz:Preset>'
        % (i, i, vector("tt:PTZPosition", "0.%d" % i, "-0.5", "0.1")) for i in range(1, 4))
                  + '<tptz:Preset token="4"/></tptz:GetPresetsResponse>',
    "ptznode": '<tptz:GetNodeResponse><tptz:PTZNode token="PTZNode_1" FixedHomePosition="false">'
               "<tt:Name>ptz</tt:Name><tt:SupportedPTZSpaces>"
               + PTZ_SPACES[len("<tt:Spaces>"):-len("</tt:Spaces>")]
               + "</tt:SupportedPTZSpaces><tt:MaximumNumberOfPresets>256"
               "</tt:MaximumNumberOfPresets><tt:HomeSupported>true</tt:HomeSupported>"
               "<tt:AuxiliaryCommands>tt:Wiper|On</tt:AuxiliaryCommands>"
               "<tt:AuxiliaryCommands>tt:Wiper|Off</tt:AuxiliaryCommands></tptz:PTZNode>"
               "</tptz:GetNodeResponse>",
    "ptzstatus": "<tptz:GetStatusResponse><tptz:PTZStatus>" + vector("tt:Position", "0.25", "-0.5", "0.75")
                 + "<tt:MoveStatus><tt:PanTilt>IDLE</tt:PanTilt><tt:Zoom>MOVING</tt:Zoom>"
                 "</tt:MoveStatus><tt:UtcTime>2024-06-30T11:05:30Z</tt:UtcTime></tptz:PTZStatus>"
                 "</tptz:GetStatusResponse>",
    "imaging": "<timg:GetImagingSettingsResponse><timg:ImagingSettings>"
               "<tt:BacklightCompensation><tt:Mode>OFF</tt:Mode></tt:BacklightCompensation>"
               "<tt:Brightness>50</tt:Brightness><tt:ColorSaturation>55</tt:ColorSaturation>"
               "<tt:Contrast>45</tt:Contrast><tt:Exposure><tt:Mode>AUTO</tt:Mode></tt:Exposure>"
               "<tt:Focus><tt:AutoFocusMode>MANUAL</tt:AutoFocusMode></tt:Focus>"
               "<tt:IrCutFilter>AUTO</tt:IrCutFilter><tt:Sharpness>60</tt:Sharpness>"
               "<tt:WideDynamicRange><tt:Mode>ON</tt:Mode><tt:Level>50</tt:Level>"
               "</tt:WideDynamicRange><tt:WhiteBalance><tt:Mode>AUTO</tt:Mode></tt:WhiteBalance>"
               "<tt:Extension><tt:Extension><tt:Defogging><tt:Mode>AUTO</tt:Mode>"
               "<tt:Level>0.5</tt:Level></tt:Defogging></tt:Extension></tt:Extension>"
               "</timg:ImagingSettings></timg:GetImagingSettingsResponse>",
    "imagingoptions": "<timg:GetOptionsResponse><timg:ImagingOptions>"
                      + rng("Brightness", 0, 100) + rng("ColorSaturation", 0, 100)
                      + rng("Contrast", 0, 100) + "<tt:IrCutFilterModes>ON</tt:IrCutFilterModes>"
                      "<tt:IrCutFilterModes>OFF</tt:IrCutFilterModes>"
                      "<tt:IrCutFilterModes>AUTO</tt:IrCutFilterModes>" + rng("Sharpness", 0, 100)
                      + "</timg:ImagingOptions></timg:GetOptionsResponse>",
    "analyticsmodules": "<tan:GetAnalyticsModulesResponse>"
                        + config("AnalyticsModule", "MyCellMotion", "tt:CellMotionEngine",
                                 [("Sensitivity", "60"), ("Enable", "true")],
                                 [("Layout", '<tt:CellLayout Columns="22" Rows="18">'
                                   '<tt:Transformation><tt:Translate x="-1" y="-1"/>'
                                   '<tt:Scale x="0.09" y="0.11"/></tt:Transformation>'
                                   "</tt:CellLayout>")])
                        + config("AnalyticsModule", "LineDetector", "tt:LineDetectorEngine",
                                 [("Enable", "false")], [])
                        + "</tan:GetAnalyticsModulesResponse>",
    "rules": "<tan:GetRulesResponse>"
             + config("Rule", "CrossLine1", "tt:LineDetector",
                      [("Direction", "Any"), ("Sensitivity", "50")], [("Segments", POLYLINE)])
             + config("Rule", "Intrusion1", "tt:FieldDetector", [("Percent", "30")],
                      [("Field", POLYGON)])
             + "</tan:GetRulesResponse>",
    "videooutputs": '<tmd:GetVideoOutputsResponse><tmd:VideoOutputs token="VideoOutput_1">'
                    "<tt:Layout/><tt:RefreshRate>60</tt:RefreshRate><tt:Extension>"
                    + VIDEO_OUT_CAPS + "</tt:Extension></tmd:VideoOutputs>"
                    '<tmd:VideoOutputs token="VideoOutput_2"><tt:Layout/></tmd:VideoOutputs>'
                    "</tmd:GetVideoOutputsResponse>",
    "videooutputcfg": "<tmd:GetVideoOutputConfigurationResponse>"
                      '<tmd:VideoOutputConfiguration token="VOC_1"><tt:Name>out</tt:Name>'
                      "<tt:UseCount>1</tt:UseCount><tt:OutputToken>VideoOutput_1</tt:OutputToken>"
                      "<tt:ReplayConfig><tt:BeginTime>1719745530</tt:BeginTime><tt:EndTime>"
                      "1719749130</tt:EndTime></tt:ReplayConfig></tmd:VideoOutputConfiguration>"
                      "</tmd:GetVideoOutputConfigurationResponse>",
    "receiver": "<trv:GetReceiverResponse><trv:Receiver><tt:Token>Receiver_1</tt:Token>"
                "<tt:Configuration><tt:Mode>AlwaysConnect</tt:Mode><tt:MediaUri>"
                "rtsp://192.168.1.70/live</tt:MediaUri><tt:StreamSetup><tt:Stream>RTP-Unicast"
                "</tt:Stream><tt:Transport><tt:Protocol>RTSP</tt:Protocol></tt:Transport>"
                "</tt:StreamSetup></tt:Configuration></trv:Receiver></trv:GetReceiverResponse>",
    "layout": "<tls:GetLayoutResponse><tls:Layout>" + "".join(
        '<tt:PaneLayout><tt:Pane>Pane_%d</tt:Pane><tt:Area bottom="%s" top="%s" right="%s" '
        'left="%s"/></tt:PaneLayout>' % a for a in (
            (1, "-1", "0", "0", "-1"), (2, "-1", "0", "1", "0"), (3, "0", "1", "1e10", "NaN")))
              + "</tls:Layout></tls:GetLayoutResponse>",
}

# A kind's reply with one element left out (the first of these found).
MISSING = {
    "capabilities": "<tt:Media>", "services": "<tds:XAddr>", "deviceinfo": "<tds:Model>",
    "scopes": "<tt:ScopeItem>", "systemtime": "<tt:Date>", "network": "<tt:IPv4>",
    "profiles": "<tt:Resolution>", "profiles2": "<tt:Encoding>", "streamuri": "<tt:Uri>",
    "streamuri2": "<tr2:Uri>", "videosources": "<tt:Resolution>", "videosourcecfgs": "<tt:Bounds",
    "encoderoptions": "<tt:H264>", "encodercfg": "<tt:Resolution>", "osds": "<tt:Position>",
    "ptzoptions": "<tt:Spaces>", "ptzpresets": "<tt:Name>", "ptznode": "<tt:SupportedPTZSpaces>",
    "ptzstatus": "<tt:Position>", "imaging": "<tt:Brightness>", "imagingoptions": "<tt:Brightness>",
    "analyticsmodules": "<tt:Parameters>", "rules": "<tt:ElementItem", "videooutputs": "<tt:Extension>",
    "videooutputcfg": "<tt:OutputToken>", "receiver": "<tt:Configuration>", "layout": "<tt:Area",
}


def drop_first(body, tag):
    """The body with the first element opened by `tag` (and its content) cut out."""
    at = body.find(tag)
    if at < 0:
        return body
    name = tag[1:].rstrip(">")
    end = body.find("/>", at)
    close = body.find("</%s>" % name, at)
    if close < 0 or (0 <= end < close and body.find(">", at) == end + 1):
        return body[:at] + body[end + 2:]
    return body[:at] + body[close + len(name) + 3:]


def seed(kind, body, shape=0):
    return bytes([KINDS.index(kind), shape]) + body.encode()


def soap_seeds():
    out = {}
    for kind, body in REPLIES.items():
        full = envelope(body)
        out[kind] = seed(kind, full)
        out[kind + "_cut"] = seed(kind, full[:len(full) * 2 // 3], shape=0x04)
        out[kind + "_missing"] = seed(kind, envelope(drop_first(body, MISSING[kind])), shape=0x30)
    # Pieces of 13 bytes, no length: the document-type scan over pieces.
    out["scopes_pieces"] = seed("scopes", envelope(REPLIES["scopes"]), shape=0x04)
    out["fault_auth"] = seed("capabilities", fault12(["ter:NotAuthorized"], "Sender not authorized"), 1)
    out["fault_noprofile"] = seed("streamuri", fault12(["ter:InvalidArgVal", "ter:NoProfile"],
                                                       "No such profile"), 1)
    out["fault_action"] = seed("ptzpresets", fault12(["ter:ActionNotSupported"], "Not supported"), 2)
    out["fault11"] = seed("deviceinfo", FAULT11, 1)
    out["fault_no_reason"] = seed("rules", envelope("<env:Fault><env:Code><env:Value>env:Receiver"
                                                    "</env:Value></env:Code></env:Fault>"), 1)
    out["doctype"] = seed("deviceinfo", '<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaa">]>'
                          + envelope(REPLIES["deviceinfo"]).split("\n", 1)[1], shape=0x04)
    out["empty_body"] = seed("profiles", envelope("<trt:GetProfilesResponse/>"))
    out["wrong_reply"] = seed("profiles", envelope(REPLIES["deviceinfo"]))
    out["not_xml"] = seed("capabilities", "<html><body>404 Not Found</body></html>", 2)
    # Oversized: many of the repeated element, within the fuzzers' input cap.
    out["scopes_many"] = seed("scopes", envelope("<tds:GetScopesResponse>" + (
        "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef><tt:ScopeItem>onvif://www.onvif.org/x"
        "</tt:ScopeItem></tds:Scopes>" * 500) + "</tds:GetScopesResponse>"), shape=0x20)
    out["presets_many"] = seed("ptzpresets", envelope("<tptz:GetPresetsResponse>" + "".join(
        '<tptz:Preset token="%d"><tt:Name>p%d</tt:Name></tptz:Preset>' % (i, i)
        for i in range(600)) + "</tptz:GetPresetsResponse>"), shape=0x20)
    out["profiles_long_name"] = seed("profiles", envelope(REPLIES["profiles"].replace(
        "<tt:Name>main</tt:Name>", "<tt:Name>" + "N" * 20000 + "</tt:Name>", 1)), shape=0x30)
    out["rules_many_points"] = seed("rules", envelope(REPLIES["rules"].replace(
        POLYGON, "<tt:Polygon>" + '<tt:Point x="1" y="2"/>' * 400 + "</tt:Polygon>")), shape=0x20)
    out["videooutputs_other_prefix"] = seed("videooutputs", envelope(
        REPLIES["videooutputs"].replace(VIDEO_OUT_CAPS, VIDEO_OUT_CAPS.replace("tt:", "x:"))))
    out["deep"] = seed("capabilities", envelope("<tds:GetCapabilitiesResponse>" + "<tt:A>" * 200
                                                + "</tt:A>" * 200 + "</tds:GetCapabilitiesResponse>"))
    return out


XML = {
    "element": "\x00" + POLYLINE,
    "namespaced": "\x00" + '<a:Root xmlns:a="urn:a" a:Name="n"><a:Data><Source Name="x" Value="1"/>'
                           "</a:Data>text words here<b:Other/></a:Root>",
    "two_roots": "\x00" + "<tt:A>1</tt:A><tt:B>2</tt:B>",
    "text_around": "\x00" + "lead <tt:A/> trail",
    "comment_cdata": "\x00" + "<!-- c --><tt:A><![CDATA[<x>]]></tt:A>",
    "pi": "\x00" + '<?xml version="1.0"?><tt:A x="1"/>',
    "doctype": "\x00" + '<!DOCTYPE a [<!ENTITY e "x">]><a>&e;</a>',
    "entities": "\x00" + "<a b=\"&lt;&amp;&#65;&#x42;\">&quot;&apos;&#0;</a>",
    "unclosed": "\x00" + "<tt:A><tt:B>",
    "over_limit": "\x01" + "<tt:A>" + "x" * 100 + "</tt:A>",
    "at_limit": "\x01" + "<a>" + "x" * 54 + "</a>",
    "xmlns_attr": "\x00" + '<tt:A xmlns:tt="urn:tt" xmlns="urn:d" tt:x="1" y="2"/>',
    "undeclared": "\x00" + '<q:A q:x="1"/>',
    "deep": "\x00" + "<a>" * 300 + "</a>" * 300,
    "event_message": "\x00" + '<tt:Message UtcTime="2024-06-30T11:05:30Z" PropertyOperation="Changed">'
                              '<tt:Source><tt:SimpleItem Name="VideoSourceToken" Value="VS_1"/>'
                              '</tt:Source><tt:Data><tt:SimpleItem Name="IsMotion" Value="true"/>'
                              "</tt:Data></tt:Message>",
    "empty": "\x00",
}

VIDEO_OUT = {
    "full": VIDEO_OUT_CAPS,
    "no_default_pane": VIDEO_OUT_CAPS.replace("<tt:DefaultPane>4</tt:DefaultPane>", ""),
    "no_standard": VIDEO_OUT_CAPS[:VIDEO_OUT_CAPS.index("<tt:StandardCapabilities>")]
                   + "</tt:VideoOutCapabilities>",
    "many": VIDEO_OUT_CAPS.replace("<tt:SupportPane>16</tt:SupportPane>",
                                   "<tt:SupportPane>16</tt:SupportPane>" * 40).replace(
        "<tt:SupportStandard>5</tt:SupportStandard>", "<tt:SupportStandard>5</tt:SupportStandard>" * 40),
    "huge_values": VIDEO_OUT_CAPS.replace(">16<", ">99999999999999999999<").replace(">4<", ">-4<"),
    "other_prefix": VIDEO_OUT_CAPS.replace("tt:", "tds:"),
    "cut": VIDEO_OUT_CAPS[:120],
    "empty_values": VIDEO_OUT_CAPS.replace(">4<", "><").replace(">1<", "> <"),
    "standard_outside": "<tt:VideoOutCapabilities><tt:PaneCapabilities><tt:DefaultPane>1"
                        "</tt:DefaultPane><tt:SupportMaxPane>4</tt:SupportMaxPane>"
                        "</tt:PaneCapabilities></tt:VideoOutCapabilities><tt:StandardCapabilities>"
                        "<tt:DefaultStandard>1</tt:DefaultStandard></tt:StandardCapabilities>",
}

RULE_SHAPE = {
    "polyline": POLYLINE,
    "polygon": POLYGON,
    "open_close": '<tt:Polyline><tt:Point x="1" y="2"></tt:Point><tt:Point x="3" y="4"/></tt:Polyline>',
    "prefixless": '<Polyline><Point x="5" y="6"/></Polyline>',
    "many_points": "<tt:Polygon>" + "".join('<tt:Point x="%d" y="%d"/>' % (i, i) for i in range(64))
                   + "</tt:Polygon>",
    "bad_numbers": '<tt:Polyline><tt:Point x="99999999999" y="-x"/><tt:Point x="" y="0x10"/></tt:Polyline>',
    "no_attrs": "<tt:Polyline><tt:Point/><tt:Point/></tt:Polyline>",
    "nested": '<tt:Point x="1" y="1"><tt:Point x="2" y="2"/></tt:Point>',
    "cut": POLYGON[:70],
    "empty": "",
}


def probe_answer(relates, xaddrs, matches=1, extra_header=""):
    match = ("<d:ProbeMatch><a:EndpointReference><a:Address>urn:uuid:cafe</a:Address>"
             "</a:EndpointReference><d:Types>dn:NetworkVideoTransmitter</d:Types>"
             "<d:Scopes>onvif://www.onvif.org/type/video_encoder onvif://www.onvif.org/name/cam"
             "</d:Scopes>%s<d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch>"
             % ("<d:XAddrs>%s</d:XAddrs>" % xaddrs if xaddrs is not None else ""))
    relates_el = "<a:RelatesTo>%s</a:RelatesTo>" % relates if relates is not None else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope" '
            'xmlns:a="http://schemas.xmlsoap.org/ws/2004/08/addressing" '
            'xmlns:d="http://schemas.xmlsoap.org/ws/2005/04/discovery" '
            'xmlns:dn="http://www.onvif.org/ver10/network/wsdl"><s:Header>'
            "<a:MessageID>urn:uuid:0000-1111</a:MessageID>%s<a:To>"
            "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</a:To>"
            "<a:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches</a:Action>%s"
            "</s:Header><s:Body><d:ProbeMatches>%s</d:ProbeMatches></s:Body></s:Envelope>"
            % (relates_el, extra_header, match * matches))


PROBE = {
    "answer": probe_answer(PROBE_ID, "http://192.168.1.64:8899/onvif/device_service "
                                     "http://[fe80::1]/onvif/device_service"),
    "two_matches": probe_answer(PROBE_ID, "http://10.0.0.5/onvif/device_service", matches=2),
    "no_xaddrs": probe_answer(PROBE_ID, None),
    "empty_xaddrs": probe_answer(PROBE_ID, "  \t "),
    "other_probe": probe_answer("urn:uuid:stale", "http://10.1.1.1/wrong"),
    "no_relates": probe_answer(None, "http://10.1.1.1/onvif/device_service"),
    "user_info": probe_answer(PROBE_ID, "http://u:p@[2001:db8::5]:80/onvif/device_service?x=1#f"),
    "no_scheme": probe_answer(PROBE_ID, "192.168.1.64/onvif/device_service"),
    "cut": probe_answer(PROBE_ID, "http://192.168.1.64/onvif/device_service")[:500],
    "doctype": '<!DOCTYPE s [<!ENTITY x "y">]>' + probe_answer(PROBE_ID, "http://a/b").split("\n", 1)[1],
    "soap11": probe_answer(PROBE_ID, "http://192.168.1.64/onvif/device_service").replace(
        "http://www.w3.org/2003/05/soap-envelope", "http://schemas.xmlsoap.org/soap/envelope/"),
    "many_matches": probe_answer(PROBE_ID, "http://10.0.0.5/onvif/device_service", matches=100),
}


def groups():
    enc = lambda d: {k: v if isinstance(v, bytes) else v.encode() for k, v in d.items()}
    return {"soapreply": soap_seeds(), "onvifxml": enc(XML), "videoout": enc(VIDEO_OUT),
            "ruleshape": enc(RULE_SHAPE), "probe": enc(PROBE)}
