#include "discovery/probe_reply.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "discovery/message_id.h"

namespace discovery {
namespace {

const std::string B = kScopeBase;

TEST(ProbeReplyTest, PortOfXAddrs) {
  struct Case {
    const char *xaddrs;
    int port;
  } cases[] = {
      {"http://10.0.0.5/onvif/device_service", 80},
      {"http://10.0.0.5:8080/onvif/device_service", 8080},
      {"http://10.0.0.5:", 80},
      {"https://10.0.0.5:443/onvif", 443},
      {"https://10.0.0.5/onvif", 80},
      {"http://10.0.0.5:8000/a http://[fe80::1]:9/b", 8000},
      {"http://10.0.0.5:0/a", 80},
      {"http://10.0.0.5:65536/a", 80},
      {"http://10.0.0.5:99999999999999999999/a", 80},
      {"http://10.0.0.5:-5/a", 80},
      {"http://10.0.0.5:65535/a", 65535},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(PortOfText(PortTextOfXAddrs(c.xaddrs)), c.port) << c.xaddrs;
  }
}

TEST(ProbeReplyTest, TypeCodes) {
  struct Case {
    const char *scopes;
    int code;
  } cases[] = {
      {"onvif://www.onvif.org/type/IPC_ACS", 4},
      {"onvif://www.onvif.org/type/IPC", 1},
      {"onvif://www.onvif.org/type/FishEyeIPC", 2},
      {"onvif://www.onvif.org/type/IPC/Economic_FishEye", 3},
      {"onvif://www.onvif.org/type/Net_Video_Recorder", 101},
      {"onvif://www.onvif.org/type/Net_Video_Recorder_Backup", 102},
      {"onvif://www.onvif.org/name/My_Network_VMS", 501},
      {"onvif://www.onvif.org/type/Toaster", 0},
      {"", 0},
  };
  for (const Case &c : cases) {
    tagDiscoveryDevInfo info;
    FillDevInfo("10.0.0.9", "http://10.0.0.5/onvif", c.scopes, info);
    EXPECT_EQ(info.dwDeviceType, c.code) << c.scopes;
  }
}

TEST(ProbeReplyTest, RecordFromScopes) {
  const std::string name70(70, 'n');
  const std::string scopes = "urn:other:scope " + B + "/name/first " + B + "/name/second\t" + B +
                             "/hardware/HX-1 " + B + "/serial/SN42 " + B + "/macaddr/00:11 " + B +
                             "/version/V2 " + B + "/manufacturer/Acme%20Co " + B +
                             "/ActiveCode/AC9 " + B + "/CloudUserName/" + name70 + "\r\n";
  tagDiscoveryDevInfo info;
  memset(&info, 0x5A, sizeof(info));
  FillDevInfo("192.168.7.20", "http://10.9.9.9:8080/onvif/device_service", scopes.c_str(), info);
  EXPECT_STREQ(info.szAddress, "192.168.7.20");  // the sender, not the XAddrs host
  EXPECT_STREQ(info.szName, "first");
  EXPECT_STREQ(info.szModel, "HX-1");
  EXPECT_STREQ(info.szSerialNo, "SN42");
  EXPECT_STREQ(info.szMac, "00:11");
  EXPECT_STREQ(info.szVersion, "V2");
  EXPECT_STREQ(info.szManufacturer, "Acme%20Co");
  EXPECT_STREQ(info.szActiveCode, "AC9");
  EXPECT_EQ(std::string(info.szCloudUserName), name70.substr(0, 63));
  EXPECT_EQ(info.dwPort, 8080);
  EXPECT_EQ(info.dwDeviceType, 0);
  for (unsigned char b : info.byReserved) EXPECT_EQ(b, 0);
}

TEST(ProbeReplyTest, AddressEmptyWhenXAddrsNamesNothing) {
  tagDiscoveryDevInfo info;
  FillDevInfo("192.168.7.20", "http://:", (B + "/name/x").c_str(), info);
  EXPECT_STREQ(info.szAddress, "");
  EXPECT_EQ(info.dwPort, 80);
}

TEST(ProbeReplyTest, ScopeMapKeepsItemsWhole) {
  ScopeMap map;
  ParseScopeMap((B + "/name/a  junk " + B + "/type/IPC ").c_str(), map);
  EXPECT_EQ(map[B + "/name/"], B + "/name/a  junk");
  EXPECT_EQ(map[B + "/type/"], B + "/type/IPC");
  ScopeMap none;
  ParseScopeMap(nullptr, none);
  EXPECT_TRUE(none.empty());
}

TEST(MessageIdTest, ShapeAndRange) {
  EXPECT_EQ(FormatMessageID(8888, kModeAuto), "urn:uuid:8888-6-d68a-1dd2-11b2-a105-010203040506");
  for (int i = 0; i < 200; ++i) {
    const std::string id = NewMessageID(kModeRange);
    unsigned n = 0, mode = 0;
    ASSERT_EQ(sscanf(id.c_str(), "urn:uuid:%u-%u-", &n, &mode), 2) << id;
    EXPECT_GE(n, 8888u);
    EXPECT_LE(n, 17887u);
    EXPECT_EQ(mode, kModeRange);
    EXPECT_EQ(id.substr(id.size() - 12), "010203040506");
  }
}

}  // namespace
}  // namespace discovery
