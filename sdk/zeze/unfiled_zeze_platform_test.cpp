// The unfiled family's platform operations against the simulated device:
// device discovery, video channel pages by find type, renaming, device
// capabilities, channel permissions (user names percent-encoded), face
// feature galleries and a server's capability text: what each sends, every
// field it fills and its codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/records/talvex_platform_records.h"
#include "sdk/zeze/unfiled_zeze_platform.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Seen;

class UnfiledPlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    unf_.init(&cache_);
    unf_.setLoginInfo(sim_.loginInfo());
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"platform":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CUnfiledZEZE unf_;
  zeze_test::FamilyProbe probe_{sim_};
};

std::string writeFile(const std::string &content) {
  char name[] = "/tmp/galleyXXXXXX";
  const int fd = mkstemp(name);
  FILE *f = fdopen(fd, "wb");
  fwrite(content.data(), 1, content.size(), f);
  fclose(f);
  return name;
}

TEST_F(UnfiledPlatform, RequestsBodiesAndCodes) {
  tagTALVEXDiscoverDeviceCond disc{"192.0.2.1", "192.0.2.254", 3, 1};
  tagTALVEXDiscoverDeviceFindCond found{1, 3};
  std::list<tagTALVEXDiscoverDeviceInfo> devices;
  tagstTALVEXVideoChnFindCond page0{0, 0, 500, 0, 0};
  tagstTALVEXVideoChnFindCond page1{101, 2, 10, 0, 1};
  tagstTALVEXVideoChnFindCond page2{101, 0, 10, 0, 2};
  tagstTALVEXVideoChnFindCond page3{0, 2, 10, 0, 3};
  std::list<tagstTALVEXDevVideoChnInfo> chans;
  tagTALVEXChnModifyInfo rename{2, "Lobby"};
  tagTALVEXDevCapabilityInfo cap{1, 0, 0, 0};
  std::list<tagTALVEXDevCapabilityInfo> caps;
  CChnPermissionQryList perms;
  std::list<tagTALVEXFaceGalleyInfo> galleys;
  uint32_t galleyNum = 0;
  const std::string file = writeFile("feature bytes");
  std::list<tagTALVEXSystemCapabilityInfo> capText;
  int32_t size = 0;
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;
  };
  const Op ops[] = {
      {"discoverDevice", [&] { return unf_.discoverDevice(&disc); }, "PUT",
       "/ZEZE/V1.0/System/DiscoverDevice",
       R"({"BeginIP":"192.0.2.1","EndIP":"192.0.2.254","ServiceID":3,"AccessMode":1})"},
      {"findDiscoverDeviceInfoList",
       [&] { return unf_.findDiscoverDeviceInfoList(&found, devices); }, "GET",
       "/ZEZE/V1.0/System/DiscoverDevice?Type=1&ServiceID=3", ""},
      {"findVideoChnList 0", [&] { return unf_.findVideoChnList(&page0, chans); }, "GET",
       "/ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=0", ""},
      {"findVideoChnList 1", [&] { return unf_.findVideoChnList(&page1, chans); }, "GET",
       "/ZEZE/V1.0/Channels/System/VideoDetailInfos?DevID=101&OrgID=2&Limit=10&Offset=0", ""},
      {"findVideoChnList 2", [&] { return unf_.findVideoChnList(&page2, chans); }, "GET",
       "/ZEZE/V1.0/Channels/System/VideoDetailInfos?DevID=101&Limit=10&Offset=0", ""},
      {"findVideoChnList 3", [&] { return unf_.findVideoChnList(&page3, chans); }, "GET",
       "/ZEZE/V1.0/Channels/System/VideoDetailInfos?OrgID=2&Limit=10&Offset=0", ""},
      {"modifyChnInfo", [&] { return unf_.modifyChnInfo(&rename); }, "PUT",
       "/ZEZE/V1.0/System/DevChannel", R"({"Name":"Lobby","ID":2})"},
      {"getDevCap", [&] { return unf_.getDevCap(&cap); }, "GET",
       "/ZEZE/V1.0/Device/1/System/CapabilityInfo", ""},
      {"getDevCapList", [&] { return unf_.getDevCapList(caps); }, "GET",
       "/ZEZE/V1.0/Devices/System/CapabilityInfo?Limit=500&Offset=0", ""},
      {"getChlPermissionList", [&] { return unf_.getChlPermissionList("guard one", &perms); },
       "GET", "/ZEZE/V1.0/System/Security/User/ChannelPermission?UserName=guard%20one", ""},
      {"setFaceFeatureFile", [&] { return unf_.setFaceFeatureFile(3, file.c_str()); }, "POST",
       "/ZEZE/V1.0/Channels/3/Smart/FaceRecognition/FeatureGalleyFile", nullptr},
      {"getFaceFeatureList", [&] { return unf_.getFaceFeatureList(3, galleys, &galleyNum); }, "GET",
       "/ZEZE/V1.0/Channels/3/Smart/FaceRecognition/FeatureInfo", ""},
      {"deleteFaceFeatureFile", [&] { return unf_.deleteFaceFeatureFile(3); }, "DELETE",
       "/ZEZE/V1.0/Channels/3/Smart/FaceRecognition/FeatureGalleyFile", ""},
      {"getSystemCap",
       [&] {
         const int rc = unf_.getSystemCap(1, capText, &size);
         releaseSystemCapList(capText);
         return rc;
       },
       "GET", "/ZEZE/V1.0/System/CapabilityInfo?ServerID=1", ""},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    if (op.body == nullptr) continue;  // a multipart form
    if (*op.body) {
      EXPECT_EQ(s.compact(), op.body);
    } else {
      EXPECT_EQ(s.body, "");
    }
  }
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    knobs(R"("status":60005)");
    EXPECT_EQ(op.call(), 60005);
  }
  knobs(R"("status":null)");
  const size_t before = sim_.requestCount();
  tagstTALVEXVideoChnFindCond bad{0, 0, 10, 0, 4};
  EXPECT_EQ(unf_.findVideoChnList(&bad, chans), 102);
  EXPECT_EQ(unf_.setFaceFeatureFile(3, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
  std::remove(file.c_str());
}

TEST_F(UnfiledPlatform, ListsFillEveryFieldAndTheirCodes) {
  tagTALVEXDiscoverDeviceFindCond found{1, 3};
  std::list<tagTALVEXDiscoverDeviceInfo> devices;
  ASSERT_EQ(unf_.findDiscoverDeviceInfoList(&found, devices), 0);
  ASSERT_EQ(devices.size(), 1u);
  const tagTALVEXDiscoverDeviceInfo &d = devices.front();
  EXPECT_EQ(d.udwType, 1u);
  EXPECT_EQ(d.udwSubType, 2u);
  EXPECT_EQ(d.udwPort, 80u);
  EXPECT_EQ(d.bIsAdded, 0);
  EXPECT_STREQ(d.szIP, "192.0.2.21");
  EXPECT_STREQ(d.szDeviceModel, "IPC-9");
  EXPECT_STREQ(d.szSerialNumber, "SN21");
  EXPECT_STREQ(d.szFirmwareVersion, "F1");
  EXPECT_STREQ(d.szMac, "00:11:22:33:44:55");
  EXPECT_STREQ(d.szManufacturer, "Acme");
  EXPECT_STREQ(d.szUniCode, "U21");
  EXPECT_EQ(d.udwProtocolType, 1u);

  tagTALVEXChnModifyInfo rename{2, "Lobby"};
  ASSERT_EQ(unf_.modifyChnInfo(&rename), 0);
  tagstTALVEXVideoChnFindCond all{0, 0, 500, 0, 0};
  std::list<tagstTALVEXDevVideoChnInfo> chans;
  ASSERT_EQ(unf_.findVideoChnList(&all, chans), 0);
  ASSERT_EQ(chans.size(), 3u);
  const tagstTALVEXDevVideoChnInfo &c = *std::next(chans.begin());
  EXPECT_EQ(c.udwChannelID, 2u);
  EXPECT_STREQ(c.szName, "Lobby");
  EXPECT_EQ(c.udwStatus, 1u);
  EXPECT_STREQ(c.szGBID, "34020000000000000002");
  EXPECT_EQ(c.udwDevID, 102u);
  EXPECT_EQ(c.udwOrgID, 2u);
  EXPECT_EQ(c.udwChlIndex, 1u);
  EXPECT_STREQ(c.szDevName, "Dev 102");
  EXPECT_EQ(c.udwPermission, 15u);
  EXPECT_EQ(c.udwStreamNum, 3u);
  EXPECT_EQ(c.bPtzSupport, 0);
  EXPECT_EQ(c.udwAudioResID, 0u);
  EXPECT_EQ(c.udwOfflineReason, 0u);

  struct Case {
    const char *name, *state, *knobs;
    int rc;
    size_t size;
  } cases[] = {
      {"Num 0", "", R"("num_off":-3)", 11, 0},
      {"no list", "", R"("missing":["VideoDetailInfos"])", 204, 0},
      {"no VMSCommon in the middle",
       R"("video_channels":[{"ID":1,"VMSCommon":{}},{"ID":2},{"ID":3,"VMSCommon":{}}])", "", 204,
       1},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    if (*k.state) state(k.state);
    knobs(k.knobs);
    std::list<tagstTALVEXDevVideoChnInfo> l;
    EXPECT_EQ(unf_.findVideoChnList(&all, l), k.rc);
    EXPECT_EQ(l.size(), k.size);
  }
  knobs(R"("num_off":-1)");
  devices.clear();
  EXPECT_EQ(unf_.findDiscoverDeviceInfoList(&found, devices), 11);

  // Permissions: at most "Num", the name percent-encoded; 11 and 204.
  knobs(R"("num_off":-1)");
  CChnPermissionQryList perms;
  ASSERT_EQ(unf_.getChlPermissionList("guard one", &perms), 0);
  ASSERT_EQ(perms.m_lstChnPermission.size(), 1u);
  EXPECT_EQ(perms.m_lstChnPermission.front().dwID, 1);
  EXPECT_EQ(perms.m_lstChnPermission.front().dwPermission, 7);
  CChnPermissionQryList none;
  EXPECT_EQ(unf_.getChlPermissionList("nobody", &none), 11);
  knobs(R"("missing":["ChannelPermissionList"])");
  EXPECT_EQ(unf_.getChlPermissionList("guard one", &none), 204);
}

TEST_F(UnfiledPlatform, DeviceCapabilitiesInPages) {
  tagTALVEXDevCapabilityInfo one{1, 0, 0, 9};
  ASSERT_EQ(unf_.getDevCap(&one), 0);
  EXPECT_EQ(one.udwDevID, 1u);
  EXPECT_EQ(one.bIsFaceRecognitionSupported, 1);
  EXPECT_EQ(one.bIsFaceDetectionSupported, 1);
  EXPECT_EQ(one.bIsVehicleRecognitionSupported, 0);
  knobs(R"("missing":["SmartCapability"])");
  EXPECT_EQ(unf_.getDevCap(&one), 204);

  struct Case {
    const char *name, *state, *knobs;
    int rc;
    size_t size, pages;
  } cases[] = {
      {"1200 in three pages", R"("devices":1200)", "", 0, 1200, 3},
      {"Num 0 below Total", R"("devices":1200,"dev_caps_empty_from":500)", "", 0, 500, 2},
      {"Total 0", R"("devices":0)", "", 205, 0, 1},
      {"no Total", R"("devices":2)", R"("missing":["Total"])", 205, 0, 1},
      {"no list", R"("devices":2)", R"("missing":["DeviceCapabilityInfoList"])", 204, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    state(c.state);
    knobs(c.knobs);
    std::list<tagTALVEXDevCapabilityInfo> l;
    EXPECT_EQ(unf_.getDevCapList(l), c.rc);
    EXPECT_EQ(l.size(), c.size);
    EXPECT_EQ(
        sim_.requestsTo("/ZEZE/V1.0/Devices/System/CapabilityInfo").size() - (c.pages > 0 ? 1 : 0),
        c.pages);
    if (c.size == 1200) {
      EXPECT_EQ(l.back().udwDevID, 1200u);
    }
  }
}

TEST_F(UnfiledPlatform, GalleriesUploadAsFormAndListTheirHash) {
  const std::string content(1000, 'f');
  const std::string file = writeFile(content);
  ASSERT_EQ(unf_.setFaceFeatureFile(4, file.c_str()), 0);
  ASSERT_EQ(unf_.setFaceFeatureFile(4, file.c_str()), 0);
  std::list<tagTALVEXFaceGalleyInfo> galleys;
  uint32_t num = 0;
  ASSERT_EQ(unf_.getFaceFeatureList(4, galleys, &num), 0);
  EXPECT_EQ(num, 2u);
  ASSERT_EQ(galleys.size(), 2u);
  const tagTALVEXFaceGalleyInfo &g = galleys.back();
  EXPECT_STREQ(g.szGalleyID, "G2");
  EXPECT_EQ(g.udwGalleyType, 1u);
  EXPECT_EQ(g.udwFeatureFileDataLength, 1000u);
  EXPECT_STREQ(g.szFeatureVersion, "1.0");
  EXPECT_EQ(std::strlen(g.szFeatureFileDataMD5), 15u);  // the first 15 of 32
  // "GalleyNum" above the items: the count stays the device's.
  knobs(R"("num_off":2)");
  galleys.clear();
  ASSERT_EQ(unf_.getFaceFeatureList(4, galleys, &num), 0);
  EXPECT_EQ(num, 4u);
  EXPECT_EQ(galleys.size(), 2u);
  knobs(R"("num_off":0)");
  ASSERT_EQ(unf_.deleteFaceFeatureFile(4), 0);
  num = 0;
  EXPECT_EQ(unf_.getFaceFeatureList(4, galleys, &num), 11);
  std::remove(file.c_str());
}

TEST_F(UnfiledPlatform, CapabilityTextIsSizedByTheTextAndReleased) {
  const std::string text(300, 'c');
  struct Case {
    const char *name;
    std::string state;
    int rc;
    uint32_t bytes;
    int32_t size;
  } cases[] = {
      {"Size 100 of 300", R"("capability_text":{"1":")" + text + R"("},"capability_size":100)", 0,
       100, 100},
      {"Size beyond the text", R"("capability_text":{"1":"abc"},"capability_size":4000000000)", 0,
       4, -294967296},
      {"Size 0", R"("capability_size":0)", 205, 0, 0},
      {"beyond 1 MiB", R"("capability_text":{"1":")" + std::string(1200000, 'm') + R"("})", 0,
       1u << 20, 1200001},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(c.state);
    std::list<tagTALVEXSystemCapabilityInfo> l;
    int32_t size = 0;
    EXPECT_EQ(unf_.getSystemCap(1, l, &size), c.rc);
    EXPECT_EQ(size, c.size);
    if (c.bytes == 0) {
      EXPECT_TRUE(l.empty());
      continue;
    }
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l.front().udwSize, c.bytes);
    EXPECT_EQ(std::strlen(l.front().pszCapability), c.bytes - 1);
    releaseSystemCapList(l);
    EXPECT_TRUE(l.empty());
  }
}

}  // namespace
}  // namespace ns_RirIRE
