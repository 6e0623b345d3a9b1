"""The seeds of the ONVIF device object's fuzzers (onvif_device_fuzz_targets.h); make_seeds.py
writes them.

onvifdevice: byte 0 the operation (the order of devicePaths()), byte 1 the
             replies' head shape (as soapreply's), then the reply bodies in
             the order the requests go out, each ended by a line "%%". An
             operation on a channel first takes the three replies that build
             the channel table (video sources, audio sources, profiles), one
             of the video wall the capabilities that give its addresses.
             Each operation has its camera's replies, a cut one and a fault.
eventserver: byte 0 (bits 0-1 piece size 1/64/1460/65536), then a pushed
             HTTP request: Notify messages with one, two or no messages,
             Expect: 100-continue, chunked, oversized lengths, not SOAP.
"""

import onvif_seeds as o

PATHS = ["channels", "media2channels", "scopes", "deviceinfo", "ntp", "stream", "replay",
         "ptzpresets", "ptzcruises", "ptzstatus", "ptzmove", "ptztracks", "image", "focus", "osd",
         "osdex", "encodecap", "streaminfo", "masks", "motion", "tamper", "crossline", "intrusion",
         "network", "ports", "time", "alarmoutputs", "alarminputs", "disks", "records",
         "eventrecords", "pullalarms", "videooutputs", "wallpanes"]
CHANNELS = {"alarmoutputs", "alarminputs", "stream", "replay", "ptzpresets", "ptzcruises",
            "ptzstatus", "ptzmove",
            "ptztracks", "image", "focus", "osd", "osdex", "encodecap", "streaminfo", "masks",
            "motion", "tamper", "crossline", "intrusion", "records", "eventrecords"}

# The reader fuzzers' prefixes and those of search, replay, the maker's
# extension and notifications.
NS = dict(o.NS, tse="http://www.onvif.org/ver10/search/wsdl",
          trp="http://www.onvif.org/ver10/replay/wsdl", tpl="http://www.onvif.org/ver10/plus/wsdl",
          tplt="http://www.onvif.org/ver10/plus/schema", wsnt="http://docs.oasis-open.org/wsn/b-2",
          tev="http://www.onvif.org/ver10/events/wsdl", wsa5="http://www.w3.org/2005/08/addressing",
          tns1="http://www.onvif.org/ver10/topics")


def envelope(body):
    ns = " ".join('xmlns:%s="%s"' % (p, u) for p, u in NS.items() if p != "env")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<env:Envelope xmlns:env="%s" %s><env:Body>%s</env:Body></env:Envelope>'
            % (NS["env"], ns, body))
WALL = {"videooutputs", "wallpanes"}
R = o.REPLIES
END = "\n%%\n"

AUDIO_SOURCES = ('<trt:GetAudioSourcesResponse><trt:AudioSources token="AudioSource_1">'
                 "<tt:Channels>1</tt:Channels></trt:AudioSources></trt:GetAudioSourcesResponse>")
SETUP = [R["videosources"], AUDIO_SOURCES, R["profiles"]]


def uri(response, text):
    return ("<trt:%s><trt:MediaUri><tt:Uri>%s</tt:Uri><tt:InvalidAfterConnect>false"
            "</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false</tt:InvalidAfterReboot>"
            "<tt:Timeout>PT0S</tt:Timeout></trt:MediaUri></trt:%s>" % (response, text, response))


def event_result(t, start):
    return ("<tt:Result><tt:RecordingToken>Rec_A</tt:RecordingToken><tt:TrackToken>Video"
            "</tt:TrackToken><tt:Time>%s</tt:Time><tt:Event><wsnt:Topic Dialect=\"http://www.onvif."
            "org/ver10/tev/topicExpression/ConcreteSet\">tns1:RecordingHistory/Track/State"
            "</wsnt:Topic><wsnt:Message><tt:Message UtcTime=\"%s\"><tt:Data><tt:SimpleItem "
            "Name=\"IsDataPresent\" Value=\"%s\"/></tt:Data></tt:Message></wsnt:Message></tt:Event>"
            "<tt:StartStateEvent>false</tt:StartStateEvent></tt:Result>" % (t, t, start))


# The replies each operation's requests get, after the channel table's.
OPS = {
    "channels": SETUP + [R["ptzoptions"]] * 4,
    "media2channels": [R["services"], R["profiles2"]],
    "scopes": [R["scopes"].replace("type/video_encoder", "type/Net_Video_Recorder"),
               R["capabilities"], R["services"]],
    "deviceinfo": [R["deviceinfo"], R["scopes"], R["network"], R["deviceinfo"]],
    "ntp": ["<tds:GetNTPResponse><tds:NTPInformation><tt:FromDHCP>false</tt:FromDHCP>"
            "<tt:NTPManual><tt:Type>IPv4</tt:Type><tt:IPv4Address>192.168.1.1</tt:IPv4Address>"
            "</tt:NTPManual><tt:NTPManual><tt:Type>DNS</tt:Type><tt:DNSname>pool.ntp.org"
            "</tt:DNSname></tt:NTPManual></tds:NTPInformation></tds:GetNTPResponse>"],
    "stream": [R["streamuri"], R["streamuri"].replace("101", "102"),
               uri("GetSnapshotUriResponse", "http://192.168.1.64/onvif/snapshot?ch=1"),
               R["streamuri"], "<trt:SetSynchronizationPointResponse/>"],
    "replay": ["<trp:GetReplayUriResponse><trp:Uri>rtsp://192.168.1.64:554/replay/Rec_A</trp:Uri>"
               "</trp:GetReplayUriResponse>"],
    "ptzpresets": [R["ptzpresets"]],
    "ptzcruises": ["<tptz:GetPresetToursResponse>" + "".join(
        '<tptz:PresetTour token="%d"><tt:Name>tour %d</tt:Name><tt:Status><tt:State>Idle'
        "</tt:State></tt:Status><tt:AutoStart>false</tt:AutoStart><tt:StartingCondition>"
        "<tt:RecurringTime>1</tt:RecurringTime></tt:StartingCondition>%s</tptz:PresetTour>"
        % (i, i, "".join("<tt:TourSpot><tt:PresetDetail><tt:PresetToken>%d</tt:PresetToken>"
                         "</tt:PresetDetail><tt:StayTime>PT%dS</tt:StayTime></tt:TourSpot>"
                         % (p, 5 * p) for p in (1, 2, 3))) for i in (1, 2))
                   + "</tptz:GetPresetToursResponse>"],
    "ptzstatus": [R["ptzstatus"]],
    "ptzmove": [R["ptznode"], R["ptzoptions"], "<tptz:ContinuousMoveResponse/>",
                "<tptz:StopResponse/>"],
    "ptztracks": ["<tpl:GetTrackOptionsResponse><tpl:Options><tplt:MaximumNumberOfPTZTracks>4"
                  "</tplt:MaximumNumberOfPTZTracks></tpl:Options></tpl:GetTrackOptionsResponse>",
                  '<tpl:GetTracksResponse><tpl:Track token="Track_1"/><tpl:Track token="Track_2"/>'
                  "</tpl:GetTracksResponse>"],
    "image": [R["imagingoptions"], R["imaging"]],
    "focus": [R["imaging"]] * 3,
    "osd": [R["osds"]] * 2,
    "osdex": [R["osds"]],
    "encodecap": [R["encoderoptions"]],
    "streaminfo": [R["encoderoptions"], R["encodercfg"]],
    "masks": ["<tpl:GetPrivacyMaskOptionsResponse><tpl:Options><tplt:MaximumNumberOfPrivacyMasks>4"
              "</tplt:MaximumNumberOfPrivacyMasks></tpl:Options></tpl:GetPrivacyMaskOptionsResponse>",
              '<tpl:GetPrivacyMasksResponse><tpl:PrivacyMask token="Mask_1">'
              "<tplt:VideoSourceConfigurationToken>VSC_1</tplt:VideoSourceConfigurationToken>"
              "<tplt:MaskArea>" + "".join('<tt:Point x="%s" y="%s"/>' % p for p in (
                  ("-0.5", "0.5"), ("0.5", "0.5"), ("0.5", "-0.5"), ("-0.5", "-0.5")))
              + "</tplt:MaskArea></tpl:PrivacyMask></tpl:GetPrivacyMasksResponse>"],
    "motion": [R["rules"], R["analyticsmodules"]],
    "tamper": [R["rules"].replace("CrossLine1", "Tamper1"),
               R["analyticsmodules"].replace("MyCellMotion", "MyTamper")],
    "crossline": [R["rules"], R["analyticsmodules"]],
    "intrusion": [R["rules"], R["analyticsmodules"]],
    "network": [R["network"]],
    "ports": ["<tds:GetNetworkProtocolsResponse>" + "".join(
        "<tds:NetworkProtocols><tt:Name>%s</tt:Name><tt:Enabled>true</tt:Enabled>"
        "<tt:Port>%d</tt:Port></tds:NetworkProtocols>" % p for p in (
            ("HTTP", 80), ("HTTPS", 443), ("RTSP", 554))) + "</tds:GetNetworkProtocolsResponse>"],
    "time": [R["systemtime"]],
    "alarmoutputs": ['<tpl:GetRelayOutputsResponse><tpl:RelayOutputs token="AlarmOutput_1">'
                     "<tt:Properties><tt:Mode>Bistable</tt:Mode><tt:DelayTime>PT5S</tt:DelayTime>"
                     "<tt:IdleState>open</tt:IdleState></tt:Properties></tpl:RelayOutputs>"
                     "</tpl:GetRelayOutputsResponse>",
                     '<tds:GetRelayOutputsResponse><tds:RelayOutputs token="AlarmOutput_1">'
                     "<tt:Properties><tt:Mode>Monostable</tt:Mode><tt:DelayTime>PT2S</tt:DelayTime>"
                     "<tt:IdleState>closed</tt:IdleState></tt:Properties></tds:RelayOutputs>"
                     "</tds:GetRelayOutputsResponse>"],
    "alarminputs": ['<tpl:GetDigitalInputsResponse><tpl:DigitalInput token="AlarmIn_1"/>'
                    "</tpl:GetDigitalInputsResponse>",
                    '<tmd:GetDigitalInputsResponse><tmd:DigitalInputs token="AlarmIn_1" '
                    'IdleState="closed"/><tmd:DigitalInputs token="AlarmIn_2" IdleState="open"/>'
                    "</tmd:GetDigitalInputsResponse>"],
    "disks": ["<tpl:GetDisksInfoResponse>" + "".join(
        "<tpl:DisksInfo><tplt:DiskCabinetIndex>0</tplt:DiskCabinetIndex><tplt:SlotIndex>%d"
        "</tplt:SlotIndex><tplt:TotalCapacity>%d</tplt:TotalCapacity><tplt:UsedCapacity>%d"
        "</tplt:UsedCapacity><tplt:Status>%s</tplt:Status><tplt:Manufacturer>WD"
        "</tplt:Manufacturer></tpl:DisksInfo>" % d for d in (
            (1, 2000000, 150000, "Normal"), (2, 4000000, 0, "Unformatted")))
              + "</tpl:GetDisksInfoResponse>"],
    "records": ["<tse:FindEventsResponse><tse:SearchToken>Search_1</tse:SearchToken>"
                "</tse:FindEventsResponse>",
                "<tse:GetEventSearchResultsResponse><tse:ResultList><tt:SearchState>Completed"
                "</tt:SearchState>" + event_result("1970-01-01T00:01:40Z", "true")
                + event_result("1970-01-01T00:03:20Z", "false")
                + "</tse:ResultList></tse:GetEventSearchResultsResponse>",
                "<tse:EndSearchResponse><tse:Endpoint>1970-01-01T00:03:20Z</tse:Endpoint>"
                "</tse:EndSearchResponse>"],
    "eventrecords": ["<tpl:StartRecordingSearchResponse><tpl:SearchToken>Search_2"
                     "</tpl:SearchToken></tpl:StartRecordingSearchResponse>",
                     "<tpl:GetRecordingSearchResultsResponse><tpl:ResultList><tplt:SearchState>"
                     "Completed</tplt:SearchState></tpl:ResultList>"
                     "</tpl:GetRecordingSearchResultsResponse>",
                     "<tpl:EndRecordingSearchResponse/>"],
    "pullalarms": ["<tev:CreatePullPointSubscriptionResponse><tev:SubscriptionReference>"
                   "<wsa5:Address>http://192.168.1.64/onvif/Subscription?Idx=0</wsa5:Address>"
                   "</tev:SubscriptionReference><wsnt:CurrentTime>2024-06-30T11:05:30Z"
                   "</wsnt:CurrentTime><wsnt:TerminationTime>2024-06-30T11:15:30Z"
                   "</wsnt:TerminationTime></tev:CreatePullPointSubscriptionResponse>",
                   "<tev:PullMessagesResponse><tev:CurrentTime>2024-06-30T11:05:31Z</tev:CurrentTime>"
                   "<tev:TerminationTime>2024-06-30T11:15:31Z</tev:TerminationTime>"
                   + "".join('<wsnt:NotificationMessage><wsnt:Topic Dialect="http://www.onvif.org/'
                             'ver10/tev/topicExpression/ConcreteSet">%s</wsnt:Topic><wsnt:Message>'
                             '<tt:Message UtcTime="2024-06-30T11:05:31Z" PropertyOperation='
                             '"Changed"><tt:Source><tt:SimpleItem Name="%s" Value="%s"/>'
                             '</tt:Source><tt:Data><tt:SimpleItem Name="%s" Value="true"/>'
                             "</tt:Data></tt:Message></wsnt:Message></wsnt:NotificationMessage>"
                             % m for m in (
                                 ("tns1:VideoSource/MotionAlarm", "Source", "VideoSource_1", "State"),
                                 ("tns1:Device/Trigger/DigitalInput", "InputToken", "AlarmIn_1",
                                  "LogicalState"),
                                 ("tns1:RuleEngine/TamperDetector/Tamper", "VideoSourceConfigurationToken",
                                  "VSC_1", "IsTamper")))
                   + "</tev:PullMessagesResponse>",
                   "<wsnt:UnsubscribeResponse/>"],
    "videooutputs": [R["videooutputs"]] * 2,
    "wallpanes": [R["layout"], R["videooutputcfg"], R["layout"],
                  "<tls:GetPaneConfigurationResponse><tls:PaneConfiguration><tt:PaneName>Pane_1"
                  "</tt:PaneName><tt:ReceiverToken>Receiver_1</tt:ReceiverToken>"
                  "<tt:Token>Pane_1</tt:Token></tls:PaneConfiguration>"
                  "</tls:GetPaneConfigurationResponse>", R["receiver"]],
}


def device_seed(path, bodies, shape=0):
    return bytes([PATHS.index(path), shape]) + END.join(bodies).encode()


def device_seeds():
    out = {}
    for path, replies in OPS.items():
        setup = SETUP if path in CHANNELS else [R["capabilities"]] if path in WALL else []
        bodies = [envelope(b) for b in setup + replies]
        out[path] = device_seed(path, bodies)
        last = bodies[-1]
        out[path + "_cut"] = device_seed(path, bodies[:-1] + [last[:len(last) * 2 // 3]], 0x10)
        out[path + "_fault"] = device_seed(
            path, [envelope(b) for b in setup] + [o.fault12(["ter:ActionNotSupported"], "No")], 1)
    # Channels from a fisheye's profiles that name no source, and one whose
    # sources and profiles disagree.
    out["channels_nosource"] = device_seed("channels", [envelope(b) for b in (
        R["videosources"], AUDIO_SOURCES,
        R["profiles"].replace("<tt:SourceToken>VideoSource_1</tt:SourceToken>", ""))])
    out["channels_pieces"] = device_seed("stream", [envelope(b) for b in SETUP + OPS["stream"]],
                                         0x04)
    return out


def notify_request(body, extra=(), length=True):
    head = ["POST /onvif/notify HTTP/1.1", "Host: 192.0.2.1:52000",
            "Content-Type: application/soap+xml; charset=utf-8"] + list(extra)
    if length:
        head.append("Content-Length: %d" % len(body.encode()))
    return ("\r\n".join(head) + "\r\n\r\n" + body).encode()


def notify(items):
    return envelope("<wsnt:Notify>" + "".join(items) + "</wsnt:Notify>").replace(
        "<env:Envelope ", '<env:Envelope xmlns:wsa5="http://www.w3.org/2005/08/addressing" '
                          'xmlns:tns1="http://www.onvif.org/ver10/topics" ', 1)


def item(topic, message, subscription=None):
    sub = ("<wsnt:SubscriptionReference><wsa5:Address>%s</wsa5:Address>"
           "</wsnt:SubscriptionReference>" % subscription) if subscription else ""
    return ('<wsnt:NotificationMessage>%s<wsnt:Topic Dialect="http://www.onvif.org/ver10/tev/'
            'topicExpression/ConcreteSet">%s</wsnt:Topic><wsnt:Message>%s</wsnt:Message>'
            "</wsnt:NotificationMessage>" % (sub, topic, message))


def motion(state, source="VideoSource_1"):
    return ('<tt:Message UtcTime="2024-06-30T11:05:30Z" PropertyOperation="Changed"><tt:Source>'
            '<tt:SimpleItem Name="VideoSourceToken" Value="%s"/></tt:Source><tt:Data>'
            '<tt:SimpleItem Name="State" Value="%s"/></tt:Data></tt:Message>' % (source, state))


def server_seeds():
    one = notify([item("tns1:VideoSource/MotionAlarm", motion("true"),
                       "http://192.0.2.5/onvif/Subscription?Idx=1")])
    two = notify([item("tns1:RuleEngine/CellMotionDetector/Motion", motion("false")),
                  item("tns1:Device/Trigger/DigitalInput", motion("true", "AlarmIn_1"))])
    chunked = "%x\r\n%s\r\n0\r\n\r\n" % (len(one.encode()), one)
    return {
        "one": b"\x02" + notify_request(one),
        "two": b"\x03" + notify_request(two),
        "pieces": b"\x00" + notify_request(one),
        "none": b"\x02" + notify_request(notify([])),
        "expect": b"\x01" + notify_request(one, ["Expect: 100-continue"]),
        "expect_large": b"\x02" + notify_request("", ["Expect: 100-continue",
                                                      "Content-Length: 99999999999"], False),
        "chunked": b"\x02" + notify_request(chunked, ["Transfer-Encoding: chunked"], False),
        "cut": b"\x02" + notify_request(one)[:400],
        "no_length": b"\x02" + notify_request(one, ["Connection: close"], False),
        "not_soap": b"\x02" + notify_request("<html>hello</html>"),
        "get": b"\x02" + b"GET / HTTP/1.1\r\nHost: x\r\n\r\n",
        "doctype": b"\x02" + notify_request('<!DOCTYPE x [<!ENTITY a "b">]>' + one.split("\n", 1)[1]),
    }


def groups():
    return {"onvifdevice": device_seeds(), "eventserver": server_seeds()}
