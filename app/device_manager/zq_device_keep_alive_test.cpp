#include <gtest/gtest.h>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"

using namespace device_test;

namespace {

struct KeepAliveTest : ::testing::Test {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  // Channel refreshes held here until released by hand.
  std::vector<ZQDeviceManagerServices::Task> channelQueue;
  std::unique_ptr<FakeWorld> w;
  ZQDeviceInfoManager *m = nullptr;

  KeepAliveTest() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    w = std::make_unique<FakeWorld>([this](ZQDeviceManagerServices &sv) {
      sv.runOnUpdateChannelQueue = [this](ZQDeviceManagerServices::Task t) {
        channelQueue.push_back(std::move(t));
      };
    });
    m = w->mgr.get();
  }
  ~KeepAliveTest() override { ZQDeviceInfoBean::setEnvironment({}); }

  // Login attempts of one device, on whichever path the flow took.
  int logins(const std::string &deviceId) {
    std::lock_guard<std::mutex> g(w->login->m);
    int n = 0;
    for (auto &c : w->login->calls)
      n += (c.rfind("login ", 0) == 0 || c.rfind("path ", 0) == 0) && c.size() > deviceId.size() &&
           c.compare(c.size() - deviceId.size() - 1, std::string::npos, " " + deviceId) == 0;
    return n;
  }

  std::shared_ptr<ZQDeviceInfoBean> listed(std::shared_ptr<ZQDeviceInfoBean> d) {
    m->deviceInfoList.addObject(d);
    return d;
  }
};

}  // namespace

TEST_F(KeepAliveTest, TickWhileAllDevicesLogOutOnlyLogs) {
  auto d = listed(lanDevice(1));
  m->markUsingDevice(d);
  m->isSyOfflineAllDev = true;
  m->keepAliveUsingDeviceInfos();
  EXPECT_TRUE(w->logged("[keepAlive][AllDev is Logouting]"));
  EXPECT_EQ(w->login->count("login"), 0);
}

TEST_F(KeepAliveTest, TickLogsInOnlyDevicesInUseThatAreLoggedOut) {
  auto inUse = listed(lanDevice(1));
  auto loggedIn = listed(lanDevice(2));
  auto idle = listed(lanDevice(3));
  m->markUsingDevice(inUse);
  m->markUsingDevice(loggedIn);
  loggedIn->setUserId(7);
  m->keepAliveUsingDeviceInfos();
  EXPECT_EQ(logins(inUse->deviceId()), 1);
  EXPECT_EQ(logins(loggedIn->deviceId()), 0);
  EXPECT_EQ(logins(idle->deviceId()), 0);
  EXPECT_FALSE(w->logged("[keepAlive][AllDev is Logouting]"));
}

TEST_F(KeepAliveTest, WithoutANetworkOnlyDevicesAddedByTheirAddressAreLoggedInAgain) {
  // No route beyond the LAN: a recorder there may still answer.
  store.networkStatus = 0;
  auto recorder = listed(lanDevice(1));
  auto cloud = listed(cloudDevice(2));
  m->markUsingDevice(recorder);
  m->markUsingDevice(cloud);
  m->keepAliveUsingDeviceInfos();
  EXPECT_EQ(logins(recorder->deviceId()), 1);
  EXPECT_EQ(logins(cloud->deviceId()), 0);
  store.networkStatus = 1;
  m->keepAliveUsingDeviceInfos();
  EXPECT_EQ(logins(cloud->deviceId()), 1);
}

TEST_F(KeepAliveTest, OfflineAllLogsEveryDeviceOutAndClearsTheFlag) {
  auto a = listed(lanDevice(1));
  auto b = listed(cloudDevice(2));
  a->setUserId(5);
  b->setUserId1(b.get());
  m->syOfflineAllDevice();
  EXPECT_EQ(w->login->count("logout"), 2);
  EXPECT_EQ(a->userId(), -1);
  EXPECT_EQ(b->userId1(), nullptr);
  EXPECT_FALSE(m->isSyOfflineAllDev);
}

TEST_F(KeepAliveTest, OfflineAllCutsTheCdnDemoAndMarksItUserNotOnline) {
  auto demo = listed(lanDevice(1, true));
  demo->localDeviceInfo()->isDemoSuppurtCdn = true;
  demo->setUserId(3);
  m->syOfflineAllDevice();
  EXPECT_EQ(w->login->count("logout " + demo->deviceId()), 1);
  EXPECT_EQ(demo->userId(), -1);
}

TEST_F(KeepAliveTest, RefreshWithoutCloudLoginFinishesAtOnceWhileChannelsStillRun) {
  w->loggedIn = false;
  listed(lanDevice(1));
  listed(lanDevice(2, true));
  auto q = cloudDevice(3);
  q->cloudDeviceInfo()->isFastAddDevice = true;
  listed(q);
  listed(cloudDevice(4));
  m->updateDeviceInfoListAndChannelList();
  EXPECT_EQ(w->postedCount("UPDATE_DEVICEINFOLIST_FINISH"), 1);
  // Two LAN rows (the demo's included) and one quick-add device; the cloud
  // device waits for the cloud refresh.
  EXPECT_EQ(channelQueue.size(), 3u);
  EXPECT_EQ(w->api->countRequests, 0);
  for (auto &t : channelQueue) t();
}

TEST_F(KeepAliveTest, RefreshWithCloudLoginStartsTheCloudList) {
  m->updateDeviceInfoListAndChannelList();
  EXPECT_EQ(w->api->countRequests, 1);
}

TEST_F(KeepAliveTest, LoginCallbackRecordLookups) {
  auto a = listed(cloudDevice(1));
  auto b = listed(cloudDevice(2));
  ZQSdk3LoginCBInfo s3;
  s3.lpUserID = b.get();
  b->setPstLoginCBInfoSDK3(s3);
  ZQSdk2LoginCBInfo s2;
  s2.lpUserID = 42;
  a->setPstLoginCBInfoSDK2(s2);
  struct Case {
    const char *name;
    std::shared_ptr<ZQDeviceInfoBean> got, want;
  } cases[] = {
      {"sdk3 handle", m->deviceInfoBypstLoginCBInfoSDK3(b.get()), b},
      {"sdk3 null", m->deviceInfoBypstLoginCBInfoSDK3(nullptr), nullptr},
      {"sdk3 unknown", m->deviceInfoBypstLoginCBInfoSDK3(a.get()), nullptr},
      {"sdk2 handle", m->deviceInfoBypstLoginCBInfoSDK2(42), a},
      {"sdk2 zero", m->deviceInfoBypstLoginCBInfoSDK2(0), nullptr},
      {"sdk2 unknown", m->deviceInfoBypstLoginCBInfoSDK2(43), nullptr},
  };
  for (auto &c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// A password the device refused is not tried again by the keep-alive's
// round; the person asking again (a save, a pane's 重试) tries it once, and
// a second refusal holds it back again.
TEST_F(KeepAliveTest, ARefusedPasswordIsTriedAgainOnlyWhenThePersonAsks) {
  auto d = listed(lanDevice(1));
  d->localDeviceInfo()->password = "pw";
  d->localDeviceInfo()->sdkTypeProtocol = "SDK3";
  m->markUsingDevice(d);
  w->login->code = 11201;
  m->keepAliveUsingDeviceInfos();
  ASSERT_EQ(logins(d->deviceId()), 1);
  EXPECT_EQ(d->loginHold().code, 11201);
  for (int tick = 0; tick < 3; ++tick) m->keepAliveUsingDeviceInfos();
  EXPECT_EQ(logins(d->deviceId()), 1);

  ZQError e;
  m->loginAskedByUser(d, &e);
  EXPECT_EQ(logins(d->deviceId()), 2);
  EXPECT_EQ(e.code, 11201);
  m->keepAliveUsingDeviceInfos();
  EXPECT_EQ(logins(d->deviceId()), 2);

  // Set back on the device: the person's next try logs it in.
  w->login->code = 0;
  e = {};
  m->loginAskedByUser(d, &e);
  EXPECT_EQ(logins(d->deviceId()), 3);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(d->loginHold().code, 0);
  EXPECT_TRUE(d->isDeviceSDKLoggedIn());
}

// A device that offered only Basic, without its owner's word to send the
// password unencrypted, is not asked again by the keep-alive's round: the
// same refusal would come. The person deciding (the word given on the edit
// screen, a save) logs it in once more.
TEST_F(KeepAliveTest, ABasicOnlyRefusalWaitsForThePersonToDecide) {
  auto d = listed(lanDevice(2));
  d->localDeviceInfo()->password = "pw";
  d->localDeviceInfo()->sdkTypeProtocol = "SDK3";
  m->markUsingDevice(d);
  w->login->code = 11220;
  m->keepAliveUsingDeviceInfos();
  ASSERT_EQ(logins(d->deviceId()), 1);
  EXPECT_EQ(d->loginHold().code, 11220);
  // Its panes and row name the Basic refusal, not a wrong password.
  EXPECT_NE(m->loginRefusalTextOf(d).find("Basic"), std::string::npos) << m->loginRefusalTextOf(d);
  for (int tick = 0; tick < 3; ++tick) m->keepAliveUsingDeviceInfos();
  EXPECT_EQ(logins(d->deviceId()), 1);
  w->login->code = 0;
  ZQError e;
  m->loginAskedByUser(d, &e);
  EXPECT_EQ(logins(d->deviceId()), 2);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(d->loginHold().code, 0);
}

// A device the SDK gave up because its account was refused (or locked, or
// a newer-SDK request's HTTP authentication refused) is not logged in again
// with the same password, and says what the person can do; one given up
// for anything else is logged in again.
TEST_F(KeepAliveTest, ADeviceGivenUpForItsAccountIsNotAskedAgain) {
  const struct {
    int32_t code;
    bool sdk3;
    int logins;
  } cases[] = {{11201, false, 0}, {11211, false, 0}, {401, true, 0},
               {200, false, 1},   {0, false, 1},     {401, false, 1}};
  int row = 10;
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.sdk3 ? " SDK3" : ""));
    auto d = listed(lanDevice(row++));
    d->localDeviceInfo()->password = "pw";
    if (c.sdk3) d->settleSdkKind({.found = ZQDeviceKind::SDK3});
    m->markUsingDevice(d);
    m->holdRefusedAccount(d, c.code);
    m->keepAliveUsingDeviceInfos();
    EXPECT_EQ(logins(d->deviceId()), c.logins);
    if (c.logins == 0) {
      EXPECT_EQ(m->loginRefusalTextOf(d), "密码错误，请编辑设备修改密码");
    }
  }
}
