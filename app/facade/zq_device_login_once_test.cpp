// The device manager's logins over the real TALVEX_ stack against
// tools/zeze_sim.py, counting the requests whose credentials the device
// refused: a wrong password costs the account one try per login the user
// asks for, and the keep-alive rounds after it ask nothing more until the
// password changes or the account's lock is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_real_login_test_support.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_zeze_api.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace zq_device_login_once_test {

using ns_RirIRE::zeze_test::SimDevice;

std::shared_ptr<ZQDeviceInfoBean> storedDevice(int port, const std::string &password) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->ip = "127.0.0.1";
  l->port = port;
  l->deviceUserName = "admin";
  l->password = password;
  l->sdkTypeProtocol = "SDK3";
  l->deviceName = "sim " + std::to_string(port);
  d->setLocalDeviceInfo(l);
  return d;
}

// How many requests to `path` carried an answer to the device's challenge.
int answered(SimDevice &sim, const std::string &path) {
  int n = 0;
  for (const auto &a : sim.answeredUnder(path)) n += a.path == path ? 1 : 0;
  return n;
}

constexpr const char *kLoginPath = "/ZEZE/V1.0/System/Security/Login";
constexpr const char *kInfoPath = "/ZEZE/V1.0/System/IntegrationInfo";

class DeviceLoginOnce : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":2,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    device_test::beginRealLogins(store_);
    ZQDeviceManagerServices s = device_test::realLoginServices();
    s.uptimeSeconds = [this] { return now_; };
    mgr_ = std::make_unique<ZQDeviceInfoManager>(std::move(s));
  }
  void TearDown() override { device_test::endRealLogins(mgr_.get()); }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  SimDevice sim_;
  ZQChannelInfoManger channelStore_;
  std::unique_ptr<ZQDeviceInfoManager> mgr_;
  int64_t now_ = 1000;
};

}  // namespace zq_device_login_once_test

using zq_device_login_once_test::DeviceLoginOnce;

// The add by address: the detection asks the device what it is without the
// password; the login is the one request that answers its challenge, and
// the one that says how many tries are left.
TEST_F(DeviceLoginOnce, AWrongPasswordIsSentOnceForAnAdd) {
  using namespace zq_device_login_once_test;
  auto d = storedDevice(sim_.port, "wrong");
  ZQQueryDeviceLoginManager::queryDeviceInfo(d);
  EXPECT_TRUE(d->isSupportZEZE());
  EXPECT_EQ(d->sdkType(), "SDK3");
  ZQError e;
  mgr_->addDevice(d, &e);
  EXPECT_NE(e.code, 0);
  EXPECT_NE(e.message.find("您还能输入4次"), std::string::npos) << e.message;
  EXPECT_EQ(sim_.refusedCount(), 1);
  EXPECT_EQ(answered(sim_, kInfoPath), 0);
  EXPECT_EQ(answered(sim_, kLoginPath), 1);
}

// With the right password the device's integration page is read once the
// login has proved it: what the device is still comes into the record.
TEST_F(DeviceLoginOnce, TheRightPasswordReadsWhatTheDeviceIsAfterTheLogin) {
  using namespace zq_device_login_once_test;
  auto d = storedDevice(sim_.port, "admin123");
  ZQQueryDeviceLoginManager::queryDeviceInfo(d);
  EXPECT_TRUE(d->integrationInfoOwed());
  ZQError e;
  mgr_->addDevice(d, &e);
  ASSERT_EQ(e.code, 0) << e.message;
  EXPECT_FALSE(d->integrationInfoOwed());
  EXPECT_EQ(d->localDeviceInfo()->sdkVersion, "1.0.0;1.0.0;2.0.0");
  EXPECT_TRUE(d->isSupportFastplay());
  EXPECT_EQ(d->DVRType(), 1);
  EXPECT_EQ(d->sdkType(), "SDK3");
  EXPECT_EQ(d->channelList().size(), 2u);
  EXPECT_EQ(sim_.refusedCount(), 0);
  EXPECT_EQ(answered(sim_, kLoginPath), 1);
  EXPECT_EQ(answered(sim_, kInfoPath), 1);
}

// A stored device whose password no longer holds, or whose account is
// locked: one login, then the keep-alive rounds ask nothing until the
// password is changed or the lock's time is over.
TEST_F(DeviceLoginOnce, TheKeepAliveDoesNotRetryARefusedAccount) {
  using namespace zq_device_login_once_test;
  struct Case {
    const char *name;
    const char *login;  // the simulator's "login" settings
    const char *said;   // what the refusal says
    bool locked;
  };
  const Case cases[] = {
      {"wrong password", R"({"session":1001,"fail_status":11211,"remain_lock_times":5})",
       "您还能输入4次", false},
      {"locked account",
       R"({"session":1001,"fail_status":11211,"remain_lock_times":1,"lock_seconds":600})",
       "秒后再试", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    sim_.config(std::string(R"({"family_state":{"system":{"device_info":{"DeviceType":1},
        "channels":2,"sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}},"login":)") +
                c.login + "}");
    auto d = storedDevice(sim_.port, "wrong");
    mgr_->deviceAddToDeviceListWithDeviceInfo(d);
    ZQError e;
    mgr_->loginSyncDevice(d, &e);
    EXPECT_NE(e.code, 0);
    EXPECT_NE(e.message.find(c.said), std::string::npos) << e.message;
    ASSERT_EQ(sim_.refusedCount(), 1);
    const size_t asked = sim_.requestCount();

    // Three keep-alive rounds, a minute apart: nothing sent.
    for (int round = 0; round < 3; ++round) {
      now_ += 20;
      mgr_->reloginAllUsingDevice();
    }
    EXPECT_EQ(sim_.requestCount(), asked);
    EXPECT_EQ(d->lastErrorCode(), e.code);
    ZQError again;
    mgr_->loginSyncDevice(d, &again);
    EXPECT_EQ(again.code, e.code);
    EXPECT_NE(again.message.find(c.said), std::string::npos) << again.message;
    EXPECT_EQ(sim_.requestCount(), asked);

    if (c.locked) {
      // Past the lock's end the device is asked again.
      now_ += 600;
      mgr_->reloginAllUsingDevice();
      EXPECT_GT(sim_.requestCount(), asked);
    } else {
      // The user types the right password: the next round logs in.
      d->localDeviceInfo()->password = "admin123";
      mgr_->reloginAllUsingDevice();
      EXPECT_NE(d->userId1(), nullptr);
      EXPECT_EQ(sim_.refusedCount(), 1);
    }
    mgr_->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
    mgr_->deleteDevice(d, true);
  }
}

// Another maker's camera answers the ZEZE integration page with 404: it is
// logged in over ONVIF and asked no other ZEZE path by the app.
TEST_F(DeviceLoginOnce, APortWithoutZezeIsAskedNoZezePath) {
  using namespace zq_device_login_once_test;
  ns_RirIRE::onvif_test::OnvifSim camera;
  ASSERT_TRUE(camera.start());
  camera.config(R"({"zeze": false})");
  auto d = storedDevice(camera.port, ns_RirIRE::onvif_test::kSimPassword);
  ZQQueryDeviceLoginManager::queryDeviceInfo(d);
  EXPECT_TRUE(d->isZezeAbsent());
  EXPECT_FALSE(d->isSupportZEZE());
  EXPECT_FALSE(d->integrationInfoOwed());
  ZQError e;
  mgr_->addDevice(d, &e);
  ASSERT_EQ(e.code, 0) << e.message;
  ZQTalvexSDK::getDevManageInfoWithDeviceInfo(d);
  for (const auto &channel : d->channelList()) ZQTalvexSDK::queryEncodeFormatInfoSDK3(channel, d);
  int asked = -1;
  ZQZezeApi::queryDeviceInfoWithDeviceInfo(
      d, [&](int64_t code, const nlohmann::json &) { asked = static_cast<int>(code); });
  EXPECT_EQ(asked, -1);
  // The integration page the detection asked and the one the login asks
  // beside its version page, both answered 404; then nothing of the
  // maker's own (no key, no NAT address, no ZEZE channels or permissions).
  std::vector<std::string> maker;
  for (const auto &entry : camera.journal())
    if (entry.path.rfind("/ZEZE/", 0) == 0 || entry.path == "/Version.html")
      maker.push_back(entry.path);
  std::sort(maker.begin(), maker.end());
  EXPECT_EQ(maker, (std::vector<std::string>{"/Version.html", kInfoPath, kInfoPath}));
}

// The maker's camera whose integration page names no newer SDK: its ZEZE
// login proves the password, its page then says the app uses none of its
// ZEZE, and it is logged in over ONVIF with the proved password.
TEST_F(DeviceLoginOnce, ACameraLeftToOnvifIsLoggedInAgainOverOnvif) {
  using namespace zq_device_login_once_test;
  ns_RirIRE::onvif_test::OnvifSim camera;
  ASSERT_TRUE(camera.start());
  auto d = storedDevice(camera.port, ns_RirIRE::onvif_test::kSimPassword);
  ZQQueryDeviceLoginManager::queryDeviceInfo(d);
  EXPECT_TRUE(d->isSupportZEZE());
  ZQError e;
  mgr_->addDevice(d, &e);
  ASSERT_EQ(e.code, 0) << e.message;
  EXPECT_NE(d->userId1(), nullptr);
  EXPECT_FALSE(d->isSupportZEZE());
  // One ZEZE login: its challenge and its answer.
  EXPECT_EQ(camera.zezeCount("PUT /ZEZE/V1.0/System/Security/Login"), 2);
  EXPECT_GE(camera.count("GetScopes"), 1);
}

// A camera that challenges every path, its ZEZE pages among them, but
// serves no ZEZE login: the login the challenge suggested finds none (a
// 404), and the camera is logged in over ONVIF, each protocol asked once.
TEST_F(DeviceLoginOnce, AChallengeWithoutAZezeLoginIsLoggedInOverOnvif) {
  using namespace zq_device_login_once_test;
  ns_RirIRE::onvif_test::OnvifSim camera;
  ASSERT_TRUE(camera.start());
  camera.zezeConfig(
      R"({"routes": {"PUT /ZEZE/V1.0/System/Security/Login": {"status": 404, "body": "none"}}})");
  auto d = storedDevice(camera.port, ns_RirIRE::onvif_test::kSimPassword);
  ZQQueryDeviceLoginManager::queryDeviceInfo(d);
  EXPECT_TRUE(d->isSupportZEZE());
  // The requests of an ONVIF login, each sent once by one login.
  const char *const onvifLogin[] = {"GetScopes", "GetCapabilities", "GetServices"};
  std::vector<int> before;
  for (const char *op : onvifLogin) before.push_back(camera.count(op));
  ZQError e;
  mgr_->addDevice(d, &e);
  ASSERT_EQ(e.code, 0) << e.message;
  EXPECT_NE(d->userId1(), nullptr);
  EXPECT_FALSE(d->isSupportZEZE());
  EXPECT_TRUE(d->isZezeAbsent());
  // One ZEZE login: its challenge and its answer.
  EXPECT_EQ(camera.zezeCount("PUT /ZEZE/V1.0/System/Security/Login"), 2);
  EXPECT_GE(camera.count("GetScopes"), 1);
  // One ONVIF login: the one after the ZEZE login found none is kept.
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(camera.count(onvifLogin[i]) - before[i], 1) << onvifLogin[i];
}

// A port without ZEZE whose protocol is left to the app: another maker's
// ONVIF camera (its clock asked without credentials, whatever account its
// other requests take) opens with the newer SDK and logs in over ONVIF;
// the older SDK's SOAP camera, whose server faults the ONVIF element, is
// left to the older SDK.
TEST_F(DeviceLoginOnce, LeftToTheAppAPortWithoutZezeOpensByWhatItAnswers) {
  using namespace zq_device_login_once_test;
  struct Case {
    const char *what;
    const char *auth;  // the ONVIF camera's; null for the older SDK's camera
    const char *sdkType;
  } cases[] = {
      {"an ONVIF camera", "wsse", "SDK3"},
      {"an ONVIF camera that takes HTTP digest", "digest", "SDK3"},
      {"the older SDK's camera", nullptr, "SDK2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ns_RirIRE::onvif_test::OnvifSim onvif;
    testsupport::PeerProcess older;
    int port = 0;
    if (c.auth) {
      ASSERT_TRUE(onvif.start());
      onvif.config(std::string(R"({"zeze": false, "auth": ")") + c.auth + "\"}");
      port = onvif.port;
    } else {
      ASSERT_TRUE(older.start(
          {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/vextal_soap_cam.py"}));
      port = older.waitPort();
      ASSERT_GT(port, 0) << older.errors();
    }
    auto d = storedDevice(port, ns_RirIRE::onvif_test::kSimPassword);
    d->localDeviceInfo()->sdkTypeProtocol = "Default";
    ZQQueryDeviceLoginManager::queryDeviceInfo(d);
    EXPECT_TRUE(d->isZezeAbsent());
    EXPECT_FALSE(d->isSupportZEZE());
    EXPECT_EQ(d->sdkType(), c.sdkType);
    if (!c.auth) continue;
    ZQError e;
    mgr_->addDevice(d, &e);
    ASSERT_EQ(e.code, 0) << e.message;
    EXPECT_NE(d->userId1(), nullptr);
    EXPECT_GE(onvif.count("GetScopes"), 1);
    mgr_->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
  }
}

// A ZEZE device without the integration page (404 before any challenge) or
// one that refuses it in a ZEZE envelope: the envelope, or the challenge of
// its login asked without credentials, says it speaks ZEZE, and it is
// logged in over ZEZE with the password sent once, to the login.
TEST_F(DeviceLoginOnce, AZezeDeviceWithoutTheIntegrationPageIsLoggedInOverZeze) {
  using namespace zq_device_login_once_test;
  struct Case {
    const char *what, *page, *password;
    bool added;
  } cases[] = {
      {"404", R"({"status":404,"body":"none","noauth":true})", "admin123", true},
      {"StatusCode 8",
       R"({"noauth":true,"json":{"Response":{"ResponseCode":0,"StatusCode":8,
           "StatusString":"Not supported","Data":{}}}})",
       "admin123", true},
      {"404, a wrong password", R"({"status":404,"body":"none","noauth":true})", "wrong", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sim_.config(std::string(R"({"routes":{"GET )") + kInfoPath + R"(":)" + c.page + "}}");
    const int refusedBefore = sim_.refusedCount();
    const int loginsBefore = answered(sim_, kLoginPath);
    auto d = storedDevice(sim_.port, c.password);
    d->localDeviceInfo()->sdkTypeProtocol = "Default";
    ZQQueryDeviceLoginManager::queryDeviceInfo(d);
    EXPECT_FALSE(d->isZezeAbsent());
    EXPECT_TRUE(d->isSupportZEZE());
    EXPECT_EQ(d->sdkType(), "SDK3");
    ZQError e;
    mgr_->addDevice(d, &e);
    if (c.added) {
      EXPECT_EQ(e.code, 0) << e.message;
      EXPECT_NE(d->userId1(), nullptr);
      EXPECT_EQ(sim_.refusedCount(), refusedBefore);
    } else {
      EXPECT_NE(e.message.find("您还能输入"), std::string::npos) << e.message;
      EXPECT_EQ(sim_.refusedCount(), refusedBefore + 1);
    }
    EXPECT_EQ(answered(sim_, kLoginPath), loginsBefore + 1);
    mgr_->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
    mgr_->deleteDevice(d, false);
  }
}
