// The quick-add model on the wire: tools/cloud_sim.py serves the region
// (REST side and tunnel over HTTPS with a test CA) and knows the built-in
// no-account user; the device is a simulated ZEZE device on 127.0.0.1
// reached by its registration code through the real device SDK.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_quick_add_device_model.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/text/zq_string_ext.h"
#include "cloud/binding/net_t2u.h"
#include "cloud/libcloud/libcloud_test_support.h"
#include "cloud/sdk/cloud_settings.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using Model = zqdevices::ZQQuickAddDeviceModel;
constexpr const char *kRegCode = "QUICKADDREGISTERCODE00001";

class QuickAddModelSim : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ca_.ok) << "openssl could not make the certificates";
    ASSERT_TRUE(cloud_.start(ca_));
    ASSERT_TRUE(device_.start());
    ASSERT_TRUE(TALVEX_Init());
    ns_RirIRE::CCloudSettings s;
    s.caBundle = ca_.path("ca.pem");
    s.extraServiceHosts = {"127.0.0.1"};
    ns_RirIRE::SetCloudSettings(s);
    nett2u::setStunPorts(cloud_.stunPort, testsupport::unusedPort(SOCK_DGRAM));
    const std::string digest = ZQStringExt::md5String32(Model::kNoAccountPasswordDefault);
    const std::string port = std::to_string(device_.port);
    ASSERT_TRUE(
        cloud_.command(R"(rest {"accounts": {"aeqfdlhdq_fguohzu": {"password": ")" + digest +
                       R"(", "nat": {")" + kRegCode + R"(": [{"pl": "http;rtsp", "lp": ")" + port +
                       R"(;554", "np": "0;0", "ip": "127.0.0.1", "li": "127.0.0.1", "du": "admin",)"
                       R"( "sn": "SNQ1", "sip": "127.0.0.1", "os": "true"}]}}}})"));
    store_.defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value(cloud_.url()));
    store_.defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value("fo.quick.invalid"));
    calls_ = Model::platformCalls();
    calls_.storage = &store_;
    calls_.runInBackground = [](std::function<void()> t) { t(); };
    calls_.registerPush = [this](const std::string &host, uint64_t, auto) {
      pushes_.push_back(host);
    };
    Model::useCalls(&calls_);
  }
  void TearDown() override {
    for (const auto &d : devices_)
      if (void *h = d->userId1()) TALVEX_Logout(h);
    Model::useCalls(nullptr);
    EXPECT_TRUE(TALVEX_Cleanup());
    ns_RirIRE::SetCloudSettings(ns_RirIRE::CCloudSettings{});
  }
  std::shared_ptr<ZQDeviceInfoBean> device(const std::string &password) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->serverDomain = Model::chinaHost();
    c->isFastAddDevice = true;
    c->serialNumber = "SNQ1";
    c->regCode = kRegCode;
    c->deviceUserName = "admin";
    c->dynamicPassword = password;
    d->setCloudDeviceInfo(c);
    d->setIsSupportZEZE(true);
    devices_.push_back(d);
    return d;
  }

  lctest::TestCa ca_;
  lctest::CloudSim cloud_;
  ns_RirIRE::zeze_test::SimDevice device_;
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  zqdevices::ZQQuickAddDeviceCalls calls_;
  std::vector<std::string> pushes_;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> devices_;
};

TEST_F(QuickAddModelSim, RegionLoginThenTheDeviceByItsCode) {
  auto d = device("admin123");
  ASSERT_EQ(Model::quickLoginCloudDevice(d), 0) << d->lastErrorCode();
  // The first region login stored both regions' default users.
  ASSERT_TRUE(store_.readNoAccountUserInfoWithChina());
  ASSERT_TRUE(store_.readNoAccountUserInfoWithForeign());
  EXPECT_EQ(store_.readNoAccountUserInfoWithForeign()->username, "aeqfdlhdq_fguohzu");
  EXPECT_NE(store_.quickChinaHandle, nullptr);
  EXPECT_EQ(pushes_, std::vector<std::string>{Model::chinaHost()});
  EXPECT_NE(d->userId1(), nullptr);
  EXPECT_EQ(d->deviceIp(), "127.0.0.1");
  EXPECT_EQ(d->devicePort(), device_.port);
  EXPECT_EQ(d->DVRType(), 0);  // a ZEZE camera: type 1
  EXPECT_EQ(d->IPChanNum(), 1);
  EXPECT_TRUE(d->alreadyLoginFlag());
  Model::quickAddDeviceLogOut(d);
  EXPECT_EQ(d->userId1(), nullptr);
  EXPECT_EQ(d->lastErrorCode(), 0);
}

TEST_F(QuickAddModelSim, AUserTheServerNoLongerTakesFailsWithTheSdksCode) {
  Model::loginQuickAddDeviceWithNoAccountCloud(Model::chinaHost());
  void *region = store_.quickChinaHandle;
  ASSERT_NE(region, nullptr);
  // The server changed the no-account user's password since the login: the
  // device SDK asks for a new user itself ("UpdateNoAccount"), is refused
  // again and reports the cloud's refusal as 11201 (not 34), so the region
  // login stays for the next attempt.
  ASSERT_TRUE(cloud_.command(
      R"(rest {"accounts": {"aeqfdlhdq_fguohzu": {"password": "changed-on-the-server"}}})"));
  auto d = device("admin123");
  EXPECT_EQ(Model::quickLoginCloudDevice(d), 11201);
  EXPECT_EQ(d->lastErrorCode(), 11201);
  EXPECT_EQ(d->userId1(), nullptr);
  EXPECT_FALSE(d->alreadyLoginFlag());
  EXPECT_EQ(store_.quickChinaHandle, region);
  EXPECT_EQ(pushes_.size(), 1u);
}

TEST_F(QuickAddModelSim, PushError16FetchesAServerUserForTheNextRegionLogin) {
  // The request goes over the app's HTTP client to the region's REST side.
  platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(ca_.path("ca.pem"));
  config.timeoutSeconds = 5;
  ZQAfnetWorkManager manager(config);
  ZQAfnetWorkManager::useManager(&manager);
  zqcloud::ZQHttpApi::useStorage(&store_);
  ASSERT_TRUE(cloud_.command(R"(rest {"noaccount": {"u": "na-issued", "p": "na-issued-pw"}})"));
  calls_.registerPush = [this](const std::string &host, uint64_t, std::function<void(int32_t)> e) {
    pushes_.push_back(host);
    if (pushes_.size() == 1) e(16);
  };
  Model::loginQuickAddDeviceWithNoAccountCloud(Model::chinaHost());
  EXPECT_EQ(store_.quickChinaHandle, nullptr);  // forgotten at the push error
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [&] {
        auto u = store_.readNoAccountUserInfoWithChina();
        return u && u->username == "na-issued";
      },
      10));
  EXPECT_EQ(store_.readNoAccountUserInfoWithChina()->password, "na-issued-pw");
  EXPECT_EQ(store_.readNoAccountUserInfoWithForeign()->username, "aeqfdlhdq_fguohzu");
  // The simulator logs the request once it has answered it, which the
  // client may have read a moment before.
  EXPECT_TRUE(platform::mainQueue()->runUntil(
      [&] { return cloud_.proc.output().find(R"("t":"UpdateNoAccount")") != std::string::npos; },
      10));
  zqcloud::ZQHttpApi::useStorage(nullptr);
  ZQAfnetWorkManager::useManager(nullptr);
}

}  // namespace
