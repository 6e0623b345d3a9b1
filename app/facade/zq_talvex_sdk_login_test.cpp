// ZQTalvexSDK's set-up, logins, logout and channel lists: the rules as
// tables, then the calls against tools/zeze_sim.py on 127.0.0.1.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/log_lines_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using platform_test::LogLines;
using zeze_app_test::platformScenario;
using zeze_app_test::Posted;
using ZQTalvexSDK::Device;

struct Kind {
  int32_t dvrType;
  int32_t ipChanNum;
  bool acs;
};

Kind kindOf(const ZQDeviceInfoBean &d) { return {d.DVRType(), d.IPChanNum(), d.isACSDevice()}; }

TEST(TalvexSdkRules, LocalDeviceTypes) {
  struct Case {
    int32_t type;
    Kind kind;
  };
  // IPChanNum 0 is the record's start value: recorders do not set it.
  const Case cases[] = {{1, {0, 1, false}},   {2, {0, 1, false}},   {3, {0, 1, false}},
                        {4, {0, 1, true}},    {101, {1, 0, false}}, {102, {1, 0, false}},
                        {103, {1, 0, false}}, {0, {1, 0, false}},   {501, {1, 0, false}}};
  for (const auto &c : cases) {
    ZQDeviceInfoBean d;
    d.setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    ZQTalvexSDK::applyLocalDeviceType(d, c.type);
    Kind k = kindOf(d);
    EXPECT_EQ(k.dvrType, c.kind.dvrType) << c.type;
    EXPECT_EQ(k.ipChanNum, c.kind.ipChanNum) << c.type;
    EXPECT_EQ(k.acs, c.kind.acs) << c.type;
  }
}

TEST(TalvexSdkRules, CloudDeviceTypesDifferForZezeAndOnvif) {
  // A cloud record keeps its access-control kind in its stored type, so
  // only the two numbers move.
  struct Case {
    int32_t type;
    bool zeze;
    int32_t dvrType, ipChanNum;
  };
  const Case cases[] = {
      {1, true, 0, 1}, {3, false, 0, 1}, {101, true, 1, 0}, {103, false, 1, 0}, {4, false, 0, 1},
      {4, true, 1, 0}, {10, true, 0, 1}, {10, false, 1, 0}, {0, false, 1, 0},
  };
  for (const auto &c : cases) {
    ZQDeviceInfoBean d;
    d.setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    ZQTalvexSDK::applyCloudDeviceType(d, c.type, c.zeze);
    EXPECT_EQ(d.DVRType(), c.dvrType) << c.type << " zeze " << c.zeze;
    EXPECT_EQ(d.IPChanNum(), c.ipChanNum) << c.type << " zeze " << c.zeze;
  }
  // A ZEZE device's type comes from the record, not from the SDK.
  ZQDeviceInfoBean d;
  d.setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  d.setDVRType(0);
  EXPECT_EQ(ZQTalvexSDK::cloudZezeDeviceType(d), 1);
  d.setDVRType(1);
  EXPECT_EQ(ZQTalvexSDK::cloudZezeDeviceType(d), 101);
}

TEST(TalvexSdkRules, LoginAddressSwapsAroundTheFirstSlash) {
  const std::pair<std::string, std::string> cases[] = {
      {"192.168.1.20", "192.168.1.20"},
      {"192.168.1.20/dev7", "dev7/192.168.1.20"},
      {"a/b/c", "b/c/a"},
      {"", ""},
  };
  for (const auto &[stored, used] : cases) EXPECT_EQ(ZQTalvexSDK::loginAddress(stored), used);
}

// Each login's alarm callback posts the stream faults among the device's
// alarms and drops the rest.
TEST(TalvexSdkRules, AlarmCallbackForwardsPlayFaultsOnly) {
  using Callback = void (*)(void *, int32_t, tagTALVEXAlarmInfo, void *, int32_t, void *);
  struct Case {
    const char *login;
    Callback callback;
    intptr_t handle;
    bool userIsHandle;
    std::vector<uint32_t> forwarded, dropped;
  } cases[] = {
      {"device",
       ZQTalvexSDK::alarmMessageCallBack,
       0x1234,
       true,
       {401, 402, 404, 405, 407, 408, 412, 413, 1264, 1271, 1544},
       {0, 403, 406, 409, 1522, 1543, 1545}},
      {"platform",
       ZQTalvexSDK::alarmMessCallBackVMS,
       0x5678,
       false,
       {401, 402, 404, 405, 407, 408, 412, 413},
       {0, 403, 406, 409, 411, 414, 1544}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.login);
    Posted posted(zqnotice::kEventAlarmMessageExceptionCallback);
    void *handle = reinterpret_cast<void *>(c.handle);
    void *user = c.userIsHandle ? handle : nullptr;
    for (uint32_t type : c.dropped) {
      tagTALVEXAlarmInfo info{};
      info.dwAlarmType = type;
      c.callback(handle, 1, info, nullptr, 0, user);
    }
    EXPECT_TRUE(posted.infos.empty());
    for (uint32_t type : c.forwarded) {
      tagTALVEXAlarmInfo info{};
      info.dwAlarmType = type;
      c.callback(handle, 1, info, nullptr, 0, user);
    }
    ASSERT_EQ(posted.infos.size(), c.forwarded.size());
    for (size_t i = 0; i < c.forwarded.size(); ++i) {
      EXPECT_EQ(posted.infos[i].value("handle").asString(), std::to_string(c.handle));
      EXPECT_EQ(posted.infos[i].value("alarmType").asString(), std::to_string(c.forwarded[i]));
    }
  }
}

TEST(TalvexSdkRules, ClientIdentifierIsThePushTokenOrTheUserIdWithoutHyphens) {
  struct Case {
    std::string token, userId, id;
  };
  const Case cases[] = {
      {"tok-1", "a-b-c", "tok-1"},
      {"", "8f1e-22aa-93", "8f1e22aa93"},
      {"", "DefaultUID", "DefaultUID"},
      {"", "--", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(ZQTalvexSDK::clientIdentifier(c.token, c.userId), c.id);
}

class TalvexSdkLogin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQChannelInfoManger::setShareInstance(&channels_);
    ZQPublicUtil::useStorage(&store_);
  }
  void TearDown() override {
    ZQPublicUtil::useStorage(nullptr);
    ZQChannelInfoManger::setShareInstance(nullptr);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }
  Device device(const std::string &password = "admin123") {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim_.port;
    l->deviceUserName = "admin";
    l->password = password;
    l->sdkTypeProtocol = "SDK3";
    l->deviceName = "sim";
    l->rowid = 42;
    d->setLocalDeviceInfo(l);
    d->setIsSupportZEZE(true);
    return d;
  }
  void deviceType(int zezeType) {
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":)" +
                std::to_string(zezeType) + "}}}}");
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  ZQChannelInfoManger channels_;
  SimDevice sim_;
};

TEST_F(TalvexSdkLogin, LocalLoginMapsTheDeviceKindAndPosts) {
  struct Case {
    int zezeType;  // what the device says; the SDK numbers it 1, 101, 103 or 0
    Kind kind;
  };
  const Case cases[] = {
      {0, {0, 1, false}}, {1, {1, 0, false}}, {4, {1, 0, false}}, {2, {1, 0, false}}};
  for (const auto &c : cases) {
    deviceType(c.zezeType);
    Posted posted(zqnotice::kEventSdkDeviceLogin);
    auto d = device();
    ZQTalvexSDK::localLoginSDK3(d);
    ASSERT_NE(d->userId1(), nullptr) << c.zezeType;
    EXPECT_EQ(d->lastErrorCode(), 0);
    EXPECT_TRUE(d->alreadyLoginFlag());
    EXPECT_EQ(d->sdkType(), "SDK3");
    Kind k = kindOf(*d);
    EXPECT_EQ(k.dvrType, c.kind.dvrType) << c.zezeType;
    EXPECT_EQ(k.ipChanNum, c.kind.ipChanNum) << c.zezeType;
    EXPECT_EQ(k.acs, c.kind.acs) << c.zezeType;
    ASSERT_EQ(posted.infos.size(), 1u);
    EXPECT_EQ(posted.infos[0].value("DeviceId").asString(), "42");
    ZQTalvexSDK::logoutSDK3(d);
  }
}

// Another maker's camera, logged in over ONVIF, serves none of the ZEZE
// pages: its login still reads what it is (a camera of one channel) and is
// logged in, and its ZEZE device page is never asked.
TEST_F(TalvexSdkLogin, LocalLoginOfAnOnvifCameraWithoutZeze) {
  ns_RirIRE::onvif_test::OnvifSim camera;
  ASSERT_TRUE(camera.start());
  camera.config(R"({"zeze": false})");
  Posted posted(zqnotice::kEventSdkDeviceLogin);
  auto d = device(ns_RirIRE::onvif_test::kSimPassword);
  d->localDeviceInfo()->port = camera.port;
  d->setIsSupportZEZE(false);
  ZQTalvexSDK::localLoginSDK3(d);
  ASSERT_NE(d->userId1(), nullptr) << d->lastErrorCode();
  EXPECT_EQ(d->lastErrorCode(), 0);
  EXPECT_TRUE(d->alreadyLoginFlag());
  const Kind k = kindOf(*d);
  EXPECT_EQ(k.dvrType, 0);
  EXPECT_EQ(k.ipChanNum, 1);
  EXPECT_EQ(posted.infos.size(), 1u);
  for (const auto &e : camera.journal()) EXPECT_NE(e.path, "/ZEZE/V1.0/System/DeviceInfo");
  ZQTalvexSDK::logoutSDK3(d);
}

// ---- what both logins do: a refused login and the one logout -----------------

using ZQTalvexSDK::Login;

const char *nameOf(Login login) { return login == Login::Platform ? "platform" : "device"; }

// A device on tools/zeze_sim.py and a platform on another one playing
// tools/zeze_sim_platform.json; every test runs over both.
class TalvexSdkBothLogins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    ASSERT_TRUE(platformSim_.start());
    platformSim_.config(platformScenario());
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQChannelInfoManger::setShareInstance(&channels_);
    ZQPublicUtil::useStorage(&store_);
  }
  void TearDown() override {
    ZQPublicUtil::useStorage(nullptr);
    ZQChannelInfoManger::setShareInstance(nullptr);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }
  static constexpr Login kLogins[] = {Login::Device, Login::Platform};

  // The record of that login's row: the device's (id 42, "sim") or the
  // platform's (id 77, "platform").
  Device device(Login login, const std::string &password = "") {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    if (login == Login::Platform) {
      l->port = platformSim_.port;
      l->deviceUserName = "operator";
      l->password = password.empty() ? "op-Pass12" : password;
      l->deviceName = "platform";
      l->rowid = 77;
    } else {
      l->port = sim_.port;
      l->deviceUserName = "admin";
      l->password = password.empty() ? "admin123" : password;
      l->sdkTypeProtocol = "SDK3";
      l->deviceName = "sim";
      l->rowid = 42;
      d->setIsSupportZEZE(true);
    }
    d->setLocalDeviceInfo(l);
    return d;
  }
  void logIn(Login login, const Device &d) {
    if (login == Login::Platform)
      ZQTalvexSDK::localLoginVMS(d);
    else
      ZQTalvexSDK::localLoginSDK3(d);
  }
  Device loggedIn(Login login) {
    auto d = device(login);
    logIn(login, d);
    EXPECT_NE(ZQTalvexSDK::loginHandle(*d, login), nullptr) << d->lastErrorCode();
    return d;
  }
  // A login a login switch may leave beside the record's: the same
  // device's second, or another platform's.
  void *secondLogin(Login login) {
    const bool platform = login == Login::Platform;
    if (platform) {
      EXPECT_TRUE(otherPlatform_.start());
      otherPlatform_.config(platformScenario());
    }
    tagTALVEXDevLoginInfoV30 rec{};
    tagTALVEXLoginLockInfo lock{};
    std::snprintf(rec.szIPAddr, sizeof rec.szIPAddr, "127.0.0.1");
    std::snprintf(rec.szUserName, sizeof rec.szUserName, platform ? "operator" : "admin");
    std::snprintf(rec.szPassword, sizeof rec.szPassword, platform ? "op-Pass12" : "admin123");
    rec.dwPort = platform ? otherPlatform_.port : sim_.port;
    rec.dwLoginProto = 1;
    if (platform) rec.dwDeviceType = 501;
    return TALVEX_Login_V30(&rec, &lock);
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  ZQChannelInfoManger channels_;
  SimDevice sim_;
  SimDevice platformSim_;
  SimDevice otherPlatform_;
};

TEST_F(TalvexSdkBothLogins, RefusedLocalLoginKeepsTheCodeAndPostsNothing) {
  for (Login login : kLogins) {
    SCOPED_TRACE(nameOf(login));
    Posted posted(zqnotice::kEventSdkDeviceLogin);
    auto d = device(login, "wrong");
    logIn(login, d);
    EXPECT_EQ(ZQTalvexSDK::loginHandle(*d, login), nullptr);
    EXPECT_NE(d->lastErrorCode(), 0);
    EXPECT_FALSE(d->alreadyLoginFlag());
    EXPECT_NE(d->sdkType(), login == Login::Platform ? "VMSSDK" : "SDK3");
    EXPECT_TRUE(posted.infos.empty());
    // The password stays in the app's row; only the SDK's copy is wiped.
    EXPECT_EQ(d->localDeviceInfo()->password, "wrong");
  }
}

// The logout clears the login's handle, the switch's second handle and the
// channels' handles of that login at once, posts once, and both handles are
// gone from the SDK; the other login's pane handles stay.
TEST_F(TalvexSdkBothLogins, LogoutLogsBothHandlesOutAndClearsThePanes) {
  for (Login login : kLogins) {
    SCOPED_TRACE(nameOf(login));
    const bool platform = login == Login::Platform;
    auto d = loggedIn(login);
    void *old = ZQTalvexSDK::loginHandle(*d, login);
    void *second = secondLogin(login);
    ASSERT_NE(second, nullptr);
    // The SDK hands the same device's second login its first handle back.
    if (platform) {
      ASSERT_NE(second, old);
    }
    ZQSdk3LoginCBInfo cb;
    cb.lpUserID = second;
    cb.szName = d->localDeviceInfo()->deviceName;
    d->setPstLoginCBInfoSDK3(cb);
    d->setAuthDic({{"realm", "r"}});
    int dummy[2];
    std::vector<std::shared_ptr<ZQChannelInfoBean>> list;
    for (int i = 1; i <= 2; ++i) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      c->setDeviceId(platform ? "77" : "42");
      c->channelDetailInfo()->setChannelIndex(i);
      c->previewInfoBean()->setStreamHandle1(&dummy[0]);
      c->previewInfoBean()->setStreamHandle2(&dummy[1]);
      c->previewInfoBean()->setCopyStreamHandle2(&dummy[1]);
      list.push_back(c);
    }
    channels_.addChannelInfoList(list);

    Posted posted(zqnotice::kEventSdkDeviceLogout);
    ZQTalvexSDK::logout(login, d);
    EXPECT_EQ(ZQTalvexSDK::loginHandle(*d, login), nullptr);
    EXPECT_FALSE(d->alreadyLoginFlag());
    EXPECT_EQ(d->lastErrorCode(), 0);
    EXPECT_TRUE(d->authDic().empty());
    EXPECT_EQ(d->pstLoginCBInfoSDK3().lpUserID, nullptr);
    EXPECT_TRUE(d->pstLoginCBInfoSDK3().szName.empty());
    EXPECT_EQ(posted.infos.size(), 1u);
    for (const auto &c : list) {
      auto pane = c->previewInfoBean();
      EXPECT_EQ(platform ? pane->streamHandle2() : pane->streamHandle1(), nullptr);
      EXPECT_EQ(pane->copyStreamHandle2(), nullptr);
      // The other login's handles are not this one's.
      if (platform)
        EXPECT_EQ(pane->streamHandle1(), &dummy[0]);
      else
        EXPECT_EQ(pane->streamHandle2(), &dummy[1]);
    }
    // The SDK knows neither login any more.
    EXPECT_FALSE(TALVEX_Logout(old));
    EXPECT_FALSE(TALVEX_Logout(second));
  }
}

TEST_F(TalvexSdkBothLogins, LogoutOfAHandleTheSdkRefusesStillClearsAndPosts) {
  for (Login login : kLogins) {
    SCOPED_TRACE(nameOf(login));
    LogLines log;
    auto d = loggedIn(login);
    void *handle = ZQTalvexSDK::loginHandle(*d, login);
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(TALVEX_Logout(handle));  // the SDK will refuse the facade's logout
    d->setAlreadyLoginFlag(true);
    Posted posted(zqnotice::kEventSdkDeviceLogout);
    ZQTalvexSDK::logout(login, d);
    EXPECT_EQ(ZQTalvexSDK::loginHandle(*d, login), nullptr);
    EXPECT_FALSE(d->alreadyLoginFlag());
    EXPECT_EQ(d->lastErrorCode(), 0);
    EXPECT_EQ(posted.infos.size(), 1u);
    EXPECT_TRUE(log.has("[name:" + d->localDeviceInfo()->deviceName + "][logoutFaild][error:"));
    EXPECT_TRUE(log.has(login == Login::Platform ? "][vms]" : "][sdk3]"));
  }
}

TEST_F(TalvexSdkLogin, ChannelListSkipsRemovedChannelsAndAppliesPermissions) {
  sim_.config(R"({"family_state":{
    "system":{"device_info":{"DeviceType":1},"channels":[
      {"ID":1,"Status":1,"Name":"Gate","PtzSupport":1,"StreamNums":3,"DeviceType":0,
       "AllowDistribution":1},
      {"ID":2,"Status":0,"Name":"门口","PtzSupport":0,"StreamNums":2,"DeviceType":1,
       "AllowDistribution":0},
      {"ID":3,"Status":2,"Name":"Gone","PtzSupport":0,"StreamNums":2,"DeviceType":0},
      {"ID":4,"Status":3,"Name":"Odd","PtzSupport":0,"StreamNums":1,"DeviceType":0}]},
    "platform":{"permissions":{"admin":[{"ID":1,"Permission":7},{"ID":4,"Permission":1}]}}}})");
  auto d = device();
  ZQTalvexSDK::localLoginSDK3(d);
  ASSERT_NE(d->userId1(), nullptr);
  d->setLiveStreamType(2);
  d->setRecordingStreamType(1);
  d->setLinkMode(3);
  ZQTalvexSDK::Channels out;
  ZQTalvexSDK::queryChannerListSDK3(out, d);
  EXPECT_EQ(d->lastErrorCode(), 0);
  struct Want {
    int32_t index;
    int32_t status;
    bool ptz;
    int32_t streams;
    int32_t permission;
    bool distribution;
    std::string name;
  };
  const Want want[] = {{1, 1, true, 3, 7, true, "Gate"},
                       {2, 0, true, 2, -1, false, "门口"},
                       {4, 0, false, 1, 1, false, "Odd"}};
  ASSERT_EQ(out.size(), std::size(want));
  const std::string thumbs = platform::Paths::documentsPath() + "/CameraThumb/42/";
  for (size_t i = 0; i < std::size(want); ++i) {
    const auto &c = out[i];
    const auto detail = c->channelDetailInfo();
    EXPECT_EQ(detail->channelIndex(), want[i].index);
    EXPECT_EQ(detail->statusCode(), want[i].status) << want[i].index;
    EXPECT_EQ(detail->isSupportPTZ(), want[i].ptz) << want[i].index;
    EXPECT_EQ(detail->streamNum(), want[i].streams);
    EXPECT_EQ(detail->DVRType(), 1);
    EXPECT_FALSE(detail->isCacheInfo());
    EXPECT_EQ(detail->channelName(), want[i].name);
    EXPECT_EQ(detail->allowDistribution(), want[i].distribution);
    EXPECT_EQ(detail->cameraThumFile(), thumbs + std::to_string(want[i].index) + ".jpg");
    EXPECT_EQ(c->permission(), want[i].permission) << want[i].index;
    EXPECT_EQ(c->deviceId(), "42");
    EXPECT_EQ(c->storedAllowDistribution(), want[i].distribution);
    EXPECT_EQ(c->previewInfoBean()->liveStreamType(), 2);
    EXPECT_EQ(c->previewInfoBean()->recordingStreamType(), 1);
    EXPECT_EQ(c->previewInfoBean()->linkMode(), 3);
  }
  ZQTalvexSDK::logoutSDK3(d);
}

TEST_F(TalvexSdkLogin, ChannelListBeyondTheFirstRoomIsReadAgain) {
  // Every fifth channel of the simulator's recorder is removed (status 2).
  sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":130}}})");
  auto d = device();
  ZQTalvexSDK::localLoginSDK3(d);
  ASSERT_NE(d->userId1(), nullptr);
  ZQTalvexSDK::Channels out;
  ZQTalvexSDK::queryChannerListSDK3(out, d);
  EXPECT_EQ(d->lastErrorCode(), 0);
  ASSERT_EQ(out.size(), 104u);
  EXPECT_EQ(out.front()->channelDetailInfo()->channelIndex(), 1);
  EXPECT_EQ(out.back()->channelDetailInfo()->channelIndex(), 129);
  ZQTalvexSDK::logoutSDK3(d);
}

TEST_F(TalvexSdkLogin, FailedChannelListLeavesTheListAlone) {
  auto d = device();
  ZQTalvexSDK::localLoginSDK3(d);
  ASSERT_NE(d->userId1(), nullptr);
  sim_.config(
      R"({"routes":{"GET /ZEZE/V1.0/Channels/System/ChannelDetailInfos":{"status":500,"body":"x"}}})");
  ZQTalvexSDK::Channels out{std::make_shared<ZQChannelInfoBean>()};
  ZQTalvexSDK::queryChannerListSDK3(out, d);
  EXPECT_NE(d->lastErrorCode(), 0);
  EXPECT_EQ(out.size(), 1u);
  ZQTalvexSDK::logoutSDK3(d);
}

TEST_F(TalvexSdkLogin, CloudLoginWithoutAnAccountPostsNothing) {
  Posted posted(zqnotice::kEventSdkDeviceLogin);
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->deviceJqName = "cam1";
  d->setCloudDeviceInfo(cloud);
  d->setLastErrorCode(77);
  // No stored account: nothing to log in with.
  ZQTalvexSDK::cloudLoginSDK3(d, "ignored", "ignored");
  EXPECT_EQ(store_.cloudHandleSDK3, nullptr);
  EXPECT_EQ(d->userId1(), nullptr);
  EXPECT_EQ(d->lastErrorCode(), 77);
  EXPECT_TRUE(posted.infos.empty());
}

TEST_F(TalvexSdkLogin, SetClientIdIsAccepted) {
  store_.writePushToken(std::string("token-1"));
  EXPECT_TRUE(ZQTalvexSDK::setClientID());
}

}  // namespace
