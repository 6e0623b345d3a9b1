// The flat logins over ONVIF against tools/onvif_sim.py: TALVEX_Login_V30
// with protocol 0 and TALVEX_LoginV2 with the direct types, on each of the
// maker's scope sets and a foreign maker's scopes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sdk/api/talvex_test_support.h"
#include "sdk/onvif/onvif_sim_test_support.h"

using namespace ns_RirIRE;

namespace {

// A name scope that login refuses: in the case table below it makes all three login attempts
// return null with error 20.
const char *const kVms = R"({"scopes": [["Fixed", "onvif://www.onvif.org/name/Network_VMS"]]})";

TEST(OnvifLoginFlow, FlatLoginsOnEachScopeSet) {
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(TALVEX_Init());
  // Each row is run through three logins: one TALVEX_Login_V30 and one TALVEX_LoginV2 per direct
  // type. devType is compared only after a successful TALVEX_LoginV2, so the 0 in the kVms row is
  // just a filler.
  const struct {
    const char *config;
    int32_t devType;  // reported by TALVEX_LoginV2
    int32_t error;    // 0: the login succeeds
  } cases[] = {
      {R"({"maker_paths": true, "scope_set": "maker_nvr"})", 101, 0},
      {R"({"maker_paths": true, "scope_set": "maker_ipc"})", 0, 0},
      {"{}", 0, 0},
      {kVms, 0, 20},
  };
  for (const auto &c : cases) {
    sim.reset();
    sim.config(c.config);
    tagTALVEXDevLoginInfoV30 login{};
    std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
    login.dwPort = sim.port;
    std::snprintf(login.szUserName, sizeof login.szUserName, "%s", onvif_test::kSimUser);
    std::snprintf(login.szPassword, sizeof login.szPassword, "%s", onvif_test::kSimPassword);
    login.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
    tagTALVEXLoginLockInfo lock{};
    void *user = TALVEX_Login_V30(&login, &lock);
    if (c.error != 0) {
      EXPECT_EQ(user, nullptr) << c.config;
      EXPECT_EQ(TALVEX_GetLastError(), c.error) << c.config;
    } else {
      ASSERT_NE(user, nullptr) << c.config << " " << TALVEX_GetLastError();
      EXPECT_TRUE(TALVEX_Logout(user));
    }

    for (int32_t type : {TALVEX_LOGIN_DIRECT, TALVEX_LOGIN_DIRECT_V2}) {
      tagTALVEXLoginV2Info v2{};
      v2.dwLoginType = type;
      std::snprintf(v2.szDevIP, sizeof v2.szDevIP, "127.0.0.1");
      std::snprintf(v2.szUserName, sizeof v2.szUserName, "%s", onvif_test::kSimUser);
      std::snprintf(v2.szPassword, sizeof v2.szPassword, "%s", onvif_test::kSimPassword);
      v2.dwDevPort = sim.port;
      void *handle = TALVEX_LoginV2(&v2);
      if (c.error != 0) {
        EXPECT_EQ(handle, nullptr) << c.config << " type " << type;
        EXPECT_EQ(TALVEX_GetLastError(), c.error) << c.config << " type " << type;
        // A refused login gave no handle, so the device type check and the logout are skipped and
        // the next type is tried.
        continue;
      }
      ASSERT_NE(handle, nullptr) << c.config << " type " << type << " " << TALVEX_GetLastError();
      EXPECT_EQ(v2.dwDevType, c.devType) << c.config;
      EXPECT_TRUE(TALVEX_Logout(handle));
    }
  }
  EXPECT_TRUE(TALVEX_Cleanup());
}

// Returns the user handle, or null when the login fails. The caller must pass the handle to
// TALVEX_Logout; the lock information is discarded on return.
void *loginOnvif(const onvif_test::OnvifSim &sim) {
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
  login.dwPort = sim.port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "%s", onvif_test::kSimUser);
  std::snprintf(login.szPassword, sizeof login.szPassword, "%s", onvif_test::kSimPassword);
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
  tagTALVEXLoginLockInfo lock{};
  return TALVEX_Login_V30(&login, &lock);
}

// The channel list of an ONVIF login: an array one short gives 18 and the
// count; then the ONVIF channels, with the maker's channel details laid over
// them by position when the device answers ZEZE, never more than the array.
TEST(OnvifLoginFlow, ChannelListWithZezeNames) {
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(TALVEX_Init());
  const std::string zezePath = "/ZEZE/V1.0/Channels/System/ChannelDetailInfos";
  // Ends with two objects still open, the outer one and Response. The last two braces of each page
  // in the table close them.
  const std::string envelope = R"({"Response":{"ResponseCode":0,"StatusCode":0,"Data":)";
  // Both pages give the second channel DeviceType 1, yet ptz2 is 0 with Status 2 and 1 with Status
  // 1, so the PTZ flag depends on the status as well. The last page lists three channels against
  // two video sources, and the count must stay 2 with "Extra" dropped.
  const struct {
    std::string zeze;  // the ZEZE channel list page, "" for none
    int32_t count;     // after the full call
    const char *name1;
    int32_t status2;
    int32_t ptz2;
  } cases[] = {
      {"", 2, "", 0, 0},
      {envelope + R"({"DetailInfos":[{"ID":7,"Name":"Gate","Status":1},)" +
           R"({"ID":8,"Name":"Yard","Status":2,"DeviceType":1}]}}})",
       2, "Gate", 2, 0},
      {envelope + R"({"DetailInfos":[{"ID":7,"Name":"Gate","Status":1},)" +
           R"({"ID":8,"Name":"Yard","Status":1,"DeviceType":1},{"ID":9,"Name":"Extra"}]}}})",
       2, "Gate", 1, 1},
  };
  for (const auto &c : cases) {
    sim.reset();
    // The object is left open so that a pages entry can be appended; the brace added in the config
    // call closes it. With an empty zeze no pages key is sent, and the expected name is empty.
    std::string config = R"({"video_sources": ["VideoSource_1", "VideoSource_2"])";
    if (!c.zeze.empty()) config += R"(, "pages": {")" + zezePath + R"(": )" + c.zeze + "}";
    sim.config(config + "}");
    void *user = loginOnvif(sim);
    ASSERT_NE(user, nullptr) << TALVEX_GetLastError();

    // One element more than the two channels the device has. The third stays zeroed and shows
    // whether the query wrote beyond the count.
    tagTALVEXVideoChlDetailInfoEx list[3] = {};
    // count goes in as the array's capacity and comes back as the number of channels: 1 in, 2 out.
    // The refused call must also leave list[0] untouched, hence the channel ID of 0.
    int32_t count = 1;
    EXPECT_FALSE(TALVEX_QueryVideoChlDetailListEx(user, &count, list));
    EXPECT_EQ(TALVEX_GetLastError(), 18);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list[0].dwChannelID, 0);

    count = 2;
    ASSERT_TRUE(TALVEX_QueryVideoChlDetailListEx(user, &count, list)) << TALVEX_GetLastError();
    EXPECT_EQ(count, c.count) << c.zeze;
    // The IDs stay 1 and 2 even when the ZEZE page says 7 and 8: the page fills in names, status
    // and PTZ support, but doesn't renumber the channels.
    EXPECT_EQ(list[0].dwChannelID, 1);
    EXPECT_EQ(list[0].dwStreamNum, 2);
    EXPECT_EQ(list[1].dwChannelID, 2);
    EXPECT_EQ(list[1].dwStreamNum, 0);
    EXPECT_STREQ(list[0].szChnName, c.name1) << c.zeze;
    EXPECT_EQ(list[1].enStatus, c.status2) << c.zeze;
    EXPECT_EQ(list[1].bPtzSupported, c.ptz2) << c.zeze;
    EXPECT_EQ(list[2].dwChannelID, 0) << "written past the count";
    EXPECT_TRUE(TALVEX_Logout(user));
  }
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
