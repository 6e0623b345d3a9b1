#include "discovery/discovery_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "soapH.h"

namespace discovery {
namespace {

// A datagram as a device writes it: its own prefixes, either addressing.
std::string Envelope(const std::string &element, const std::string &body,
                     const std::string &header = "<a:RelatesTo>urn:uuid:r</a:RelatesTo>",
                     const char *addressing = "http://schemas.xmlsoap.org/ws/2004/08/addressing") {
  return std::string(
             "<?xml version=\"1.0\"?><e:Envelope "
             "xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:a=\"") +
         addressing +
         "\" xmlns:b=\"http://www.w3.org/2005/08/addressing\" "
         "xmlns:x=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><e:Header>" +
         header + "</e:Header><e:Body><x:" + element + ">" + body + "</x:" + element +
         "></e:Body></e:Envelope>";
}

TEST(DiscoveryMessages, EveryNameIsDispatchedInItsOwnType) {
  const struct {
    const char *element;
    const char *body;
    MessageName name;
  } cases[] = {
      {"Hello", "<x:Types>dn:NetworkVideoTransmitter</x:Types>", MessageName::kHello},
      {"Bye", "", MessageName::kBye},
      {"Probe", "<x:Types>dn:NetworkVideoTransmitter</x:Types>", MessageName::kProbe},
      {"ProbeMatches", "<x:ProbeMatch><x:XAddrs>http://h/</x:XAddrs></x:ProbeMatch>",
       MessageName::kProbeMatches},
      {"CorvaneProbe", "", MessageName::kCorvaneProbe},
      {"CorvaneProbeMatches", "", MessageName::kCorvaneProbeMatches},
      {"Resolve", "", MessageName::kResolve},
      {"ResolveMatches", "", MessageName::kResolveMatches},
      {"SetDeviceAddrReq",
       "<x:OpUserInfo><x:UserName>u</x:UserName><x:MsgSeq>7</x:MsgSeq></x:OpUserInfo>"
       "<x:DeviceAddrInfo><x:DeviceIpaddr>10.0.0.2</x:DeviceIpaddr></x:DeviceAddrInfo>",
       MessageName::kSetDeviceAddrReq},
      {"SetDeviceAddrRsp",
       "<x:DeviceInfo><x:DeviceSerialNo>SN1</x:DeviceSerialNo></x:DeviceInfo><x:result>256</"
       "x:result>",
       MessageName::kSetDeviceAddrRsp},
      {"SetDefaultCfgReq", "", MessageName::kSetDefaultCfgReq},
      {"SetDefaultCfgRsp", "<x:result>1</x:result>", MessageName::kSetDefaultCfgRsp},
      {"SetDefaultPasswdReq", "<x:PasswordAuthCode>c</x:PasswordAuthCode>",
       MessageName::kSetDefaultPasswdReq},
      {"SetDefaultPasswdRsp", "<x:Unlisted>skipped</x:Unlisted>",
       MessageName::kSetDefaultPasswdRsp},
  };
  for (const auto &c : cases) {
    const std::string datagram = Envelope(c.element, c.body);
    ReceivedMessage m;
    ASSERT_EQ(DispatchMessage(datagram.data(), datagram.size(), m), SOAP_OK) << c.element;
    EXPECT_EQ(m.name, c.name) << c.element;
    EXPECT_STREQ(MessageElementName(m.name), c.element);
    EXPECT_TRUE(m.bHasBody) << c.element;
    EXPECT_EQ(m.strRelatesTo, "urn:uuid:r") << c.element;
  }
  ReceivedMessage m;
  std::string datagram = Envelope("SetDeviceAddrRsp",
                                  "<x:DeviceInfo><x:DeviceSerialNo>SN1</x:DeviceSerialNo>"
                                  "</x:DeviceInfo><x:result>256</x:result>");
  ASSERT_EQ(DispatchMessage(datagram.data(), datagram.size(), m), SOAP_OK);
  EXPECT_TRUE(m.bHasDeviceInfo);
  EXPECT_EQ(m.strDeviceSerialNo, "SN1");
  EXPECT_TRUE(m.bHasResult);
  EXPECT_EQ(m.dwResult, 256);
}

TEST(DiscoveryMessages, UnknownAndUnreadableAreDropped) {
  ReceivedMessage m;
  std::string datagram = Envelope("Announce", "");
  EXPECT_EQ(DispatchMessage(datagram.data(), datagram.size(), m), SOAP_NO_METHOD);
  EXPECT_EQ(m.name, MessageName::kNone);
  datagram = "<not-soap/>";
  EXPECT_NE(DispatchMessage(datagram.data(), datagram.size(), m), SOAP_OK);
  datagram = Envelope("ProbeMatches", "<x:ProbeMatch><x:XAddrs>unclosed</x:ProbeMatch>");
  EXPECT_NE(DispatchMessage(datagram.data(), datagram.size(), m), SOAP_OK);
  EXPECT_EQ(m.name, MessageName::kNone);
}

TEST(DiscoveryMessages, RelatesToOfEitherAddressing) {
  const struct {
    std::string header;
    const char *addressing;
    bool has;
    const char *relates;
  } cases[] = {
      {"<a:RelatesTo>urn:uuid:old</a:RelatesTo>",
       "http://schemas.xmlsoap.org/ws/2004/08/addressing", true, "urn:uuid:old"},
      {"<b:RelatesTo>urn:uuid:new</b:RelatesTo>", "urn:other", true, "urn:uuid:new"},
      // The 2004/08 one wins when both are there.
      {"<b:RelatesTo>urn:uuid:new</b:RelatesTo><a:RelatesTo>urn:uuid:old</a:RelatesTo>",
       "http://schemas.xmlsoap.org/ws/2004/08/addressing", true, "urn:uuid:old"},
      {"<a:MessageID>urn:uuid:x</a:MessageID>", "http://schemas.xmlsoap.org/ws/2004/08/addressing",
       false, ""},
  };
  for (const auto &c : cases) {
    const std::string datagram = Envelope("ProbeMatches", "", c.header, c.addressing);
    ReceivedMessage m;
    ASSERT_EQ(DispatchMessage(datagram.data(), datagram.size(), m), SOAP_OK) << c.header;
    EXPECT_TRUE(m.bHasHeader);
    EXPECT_EQ(m.bHasRelatesTo, c.has) << c.header;
    EXPECT_EQ(m.strRelatesTo, c.relates) << c.header;
  }
}

TEST(DiscoveryMessages, PacketKindsRoundTrip) {
  ExtensionRequest request;
  request.strUserName = "admin";
  request.dwMsgSeq = 9;
  request.strDeviceSerialNo = "SN42";
  request.strDeviceIpaddr = "192.168.1.20";
  request.strPasswordAuthCode = "code";
  const struct {
    int kind;
    MessageName name;
    const char *action;
  } cases[] = {
      {kPacketProbe, MessageName::kProbe, "/Probe<"},
      {kPacketSetDeviceAddr, MessageName::kSetDeviceAddrReq, "/SetDeviceAddrReq<"},
      {kPacketSetDefaultPasswd, MessageName::kSetDefaultPasswdReq, "/SetDefaultPasswdReq<"},
      {kPacketSetDefaultCfg, MessageName::kSetDefaultCfgReq, "/SetDefaultCfgReq<"},
      // The extension probe carries the Probe action.
      {kPacketCorvaneProbe, MessageName::kCorvaneProbe, "/Probe<"},
  };
  for (const auto &c : cases) {
    std::string datagram;
    ASSERT_TRUE(BuildPacket("urn:uuid:m", c.kind, &request, datagram)) << c.kind;
    EXPECT_NE(datagram.find(std::string(kDiscoveryNs) + c.action), std::string::npos) << datagram;
    EXPECT_NE(datagram.find(">urn:uuid:m<"), std::string::npos);
    EXPECT_NE(datagram.find(">urn:schemas-xmlsoap-org:ws:2005:04:discovery<"), std::string::npos);
    ReceivedMessage m;
    ASSERT_EQ(DispatchMessage(datagram.data(), datagram.size(), m), SOAP_OK) << datagram;
    EXPECT_EQ(m.name, c.name) << datagram;
  }
  std::string datagram;
  ASSERT_TRUE(BuildPacket("urn:uuid:m", kPacketSetDeviceAddr, &request, datagram));
  EXPECT_NE(datagram.find(">192.168.1.20<"), std::string::npos) << datagram;
  EXPECT_NE(datagram.find(">SN42<"), std::string::npos);
  EXPECT_NE(datagram.find("MsgSeq>9<"), std::string::npos);
  EXPECT_FALSE(BuildPacket("urn:uuid:m", 5, &request, datagram));
  EXPECT_FALSE(BuildPacket("urn:uuid:m", -1, nullptr, datagram));
}

}  // namespace
}  // namespace discovery
