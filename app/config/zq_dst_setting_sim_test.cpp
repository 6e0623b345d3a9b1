// The daylight-saving rule against the ZEZE device simulator: the Wi-Fi
// set-up's save reaches an online camera (read back through the flat
// interface); an offline camera keeps it pending until its next login, which
// sends it and forgets it. Plus the phone-wide rule and "ADDDEVICE".
#include <gtest/gtest.h>

#include "app/config/zq_dst_setting.h"
#include "app/config/zq_dst_tables.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

class DSTSettingSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim.start());
    ZQPublicUtil::useStorage(&store);
    services = ZQDSTServices::app();
    services.storage = &store;
    services.zone = [] { return int64_t{21}; };
  }
  void TearDown() override {
    if (camera && camera->userId1()) TALVEX_Logout(camera->userId1());
    ZQPublicUtil::useStorage(nullptr);
  }

  // A camera on the simulator, found on the LAN, of the newer protocol.
  std::shared_ptr<ZQDeviceInfoBean> makeCamera(const std::string &serial) {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->ip = "127.0.0.1";
    row->port = sim.port;
    row->deviceUserName = "admin";
    row->password = "admin123";
    row->sdkTypeProtocol = "Default";
    row->serialNumber = serial;
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setLocalDeviceInfo(row);
    device->setIsSupportZEZE(true);
    device->setSdkType("SDK3");
    return device;
  }

  // A rule unlike the simulator's own.
  static ZQSystemTimeBean chosenRule() {
    ZQSystemTimeBean rule = *zqDSTDefaultRule(0);
    EXPECT_EQ(zqDSTApplyBoundaries(rule, {3, 1, 0, 2}, {10, 0, 6, 3}), ZQDSTChoice::Accepted);
    EXPECT_TRUE(zqDSTApplyOffsetRow(rule, 3));
    return rule;
  }

  static void expectDeviceRule(void *handle) {
    tagTALVEXDSTCfgInfo dst{};
    ASSERT_TRUE(TALVEX_GetDSTCfgInfo(handle, &dst));
    EXPECT_EQ(dst.bEnabled, 1);
    EXPECT_EQ(dst.stDSTBeginTime.dwMonth, 4);
    EXPECT_EQ(dst.stDSTBeginTime.dwWeekNum, 2);
    EXPECT_EQ(dst.stDSTBeginTime.dwWeekDay, 0);
    EXPECT_EQ(dst.stDSTBeginTime.dwHour, 2);
    EXPECT_EQ(dst.stDSTEndTime.dwMonth, 11);
    EXPECT_EQ(dst.stDSTEndTime.dwWeekNum, 1);
    EXPECT_EQ(dst.stDSTEndTime.dwWeekDay, 6);
    EXPECT_EQ(dst.stDSTEndTime.dwHour, 3);
    EXPECT_EQ(dst.dwDSTBias, 120);
  }

  ns_RirIRE::zeze_test::SimDevice sim;
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  ZQDSTServices services;
  std::shared_ptr<ZQDeviceInfoBean> camera;
};

}  // namespace

TEST_F(DSTSettingSim, FirstUseShowsTheDefaultAndASavedRuleComesBackWithThePhonesZone) {
  auto shown = zqDSTLoadRule(services);
  EXPECT_EQ(shown->zone, 21);
  EXPECT_EQ(zqDSTBoundaryText(*shown->startTime()), "Mar last Sun 01:00");
  EXPECT_EQ(zqDSTBoundaryText(*shown->endTime()), "Oct last Sun 02:00");
  EXPECT_EQ(shown->timeOffset, 60);
  ZQSystemTimeBean rule = chosenRule();
  rule.isTimeConfigEnable = false;
  zqDSTStoreRule(services, rule);
  auto again = zqDSTLoadRule(services);
  EXPECT_EQ(again->zone, 21);
  EXPECT_FALSE(again->isTimeConfigEnable);
  EXPECT_EQ(zqDSTBoundaryText(*again->startTime()), "Apr 2nd Sun 02:00");
  EXPECT_EQ(again->timeOffset, 120);
}

TEST_F(DSTSettingSim, OnlineCameraTakesTheRuleAtOnce) {
  camera = makeCamera("DST-ONLINE");
  // Shown online through an SDK3 login of its own.
  ZQTalvexSDK::localLoginSDK3(camera);
  platform::DispatchQueue::global()->waitUntilEmpty();
  ASSERT_NE(camera->userId1(), nullptr);
  ASSERT_TRUE(camera->isShowDeviceOnLine());
  const std::string key = zqDSTPendingKey(services, *camera);
  EXPECT_EQ(key, "DefaultUIDDST-ONLINE");

  zqDSTSendRuleToDevice(services, chosenRule(), camera);
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_FALSE(store.defaults().has(key));
  // An "SDK3" camera stays logged in.
  ASSERT_NE(camera->userId1(), nullptr);
  expectDeviceRule(camera->userId1());
}

TEST_F(DSTSettingSim, OfflineCameraKeepsTheRulePendingUntilItsNextLogin) {
  camera = makeCamera("DST-OFFLINE");
  ASSERT_FALSE(camera->isShowDeviceOnLine());
  const std::string key = zqDSTPendingKey(services, *camera);
  zqDSTSendRuleToDevice(services, chosenRule(), camera);
  platform::DispatchQueue::global()->waitUntilEmpty();
  ASSERT_TRUE(store.defaults().has(key));
  EXPECT_TRUE(sim.answeredUnder("/ZEZE/V1.0/System/Time").empty());

  ZQTalvexSDK::localLoginSDK3(camera);
  ASSERT_NE(camera->userId1(), nullptr);
  // The login path sends the pending rule on a background queue.
  EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return !store.defaults().has(key); }, 30));
  platform::DispatchQueue::global()->waitUntilEmpty();
  expectDeviceRule(camera->userId1());
}

TEST_F(DSTSettingSim, AFailedSendKeepsTheRulePending) {
  camera = makeCamera("DST-REFUSED");
  ZQTalvexSDK::localLoginSDK3(camera);
  platform::DispatchQueue::global()->waitUntilEmpty();
  ASSERT_NE(camera->userId1(), nullptr);
  auto real = services.setDeviceSystemTime;
  services.setDeviceSystemTime = [](const ZQSystemTimeBean &, const ZQDSTServices::Device &d) {
    d->setLastErrorCode(60002);
    return false;
  };
  zqDSTSendRuleToDevice(services, chosenRule(), camera);
  platform::DispatchQueue::global()->waitUntilEmpty();
  auto pending = store.readSystemTimeBeanWithDeviceJqName("DST-REFUSED");
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(zqDSTBoundaryText(*pending->startTime()), "Apr 2nd Sun 02:00");
}

TEST(DSTAddDevice, UserInfoCarriesTheTypedAccountOrEmptyTexts) {
  platform::UserInfo typed = zqDSTAddDeviceInfo(true, "admin", "pw");
  const platform::Value &inner = typed.value("sender.userInfo");
  EXPECT_TRUE(inner["isLocalDevice"].asBool());
  EXPECT_EQ(inner["userName"].asString(), "admin");
  EXPECT_EQ(inner["password"].asString(), "pw");
  platform::UserInfo none = zqDSTAddDeviceInfo(false, "", "");
  const platform::Value &empty = none.value("sender.userInfo");
  EXPECT_FALSE(empty["isLocalDevice"].asBool());
  EXPECT_EQ(empty["userName"].type(), platform::Value::Type::String);
  EXPECT_EQ(empty["userName"].asString(), "");
}
