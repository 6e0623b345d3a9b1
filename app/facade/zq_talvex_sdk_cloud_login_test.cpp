// ZQTalvexSDK's cloud logins end to end: tools/cloud_sim.py serves the
// stored account and its devices over HTTPS (test CA), the device is a
// simulated ZEZE device with a dynamic password on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "cloud/binding/net_t2u.h"
#include "cloud/libcloud/libcloud_test_support.h"
#include "cloud/sdk/cloud_settings.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/notification_center.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using ZQTalvexSDK::Device;

class TalvexSdkCloudLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ca_.ok) << "openssl could not make the certificates";
    ASSERT_TRUE(cloud_.start(ca_));
    ASSERT_TRUE(dynamic_.start());
    dynamic_.config(R"({"dynamic": {"et": "1700000000", "ek": "k3y", "sn": "SN2"}})");
    ASSERT_TRUE(TALVEX_Init());
    ns_RirIRE::CCloudSettings s;
    s.caBundle = ca_.path("ca.pem");
    s.extraServiceHosts = {"127.0.0.1"};
    ns_RirIRE::SetCloudSettings(s);
    nett2u::setStunPorts(cloud_.stunPort, testsupport::unusedPort(SOCK_DGRAM));
    const std::string port = std::to_string(dynamic_.port);
    ASSERT_TRUE(cloud_.command(
        R"(rest {"accounts": {"alice": {"password": "pw-alice", "devices": [)"
        R"({"ip": "127.0.0.1", "n": "cam2", "n2": "Back", "t": "IPC", "sn": "SN2", "os": "true"}],)"
        R"( "nat": {"cam2": [{"pl": "http;rtsp", "lp": ")" +
        port +
        R"(;554", "np": "0;0", "ip": "127.0.0.1", "li": "127.0.0.1", "du": "admin",)"
        R"( "sn": "SN2", "sip": "127.0.0.1", "os": "true", "ek": "k3y",)"
        R"( "et": "1700000000", "sm": "A"}]}}}})"));

    ZQPublicUtil::useStorage(&store_);
    store_.writeAppModel(1);
    store_.defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value("https://" + cloud_.url()));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "u-1";
    user->username = "alice";
    user->password = "pw-alice";
    store_.writeUserInfo(user);
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventSdkDeviceLogin, [this](const platform::Notification &n) {
          posted_.push_back(n.userInfo.value("DeviceId").asString());
        });
  }
  void TearDown() override {
    // A login leaves work in the background (the pending time, the device's
    // record) that reads the scratch storage: it ends before the storage.
    platform::DispatchQueue::global()->waitUntilEmpty();
    for (const auto &d : devices_)
      if (void *h = d->userId1()) TALVEX_Logout(h);
    if (store_.cloudHandleSDK3) TALVEX_Logout(store_.cloudHandleSDK3);
    store_.cloudHandleSDK3 = nullptr;
    ZQPublicUtil::useStorage(nullptr);
    EXPECT_TRUE(TALVEX_Cleanup());
    ns_RirIRE::SetCloudSettings(ns_RirIRE::CCloudSettings{});
  }
  Device cloudDevice(const std::string &name, int32_t storedKind) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->deviceJqName = name;
    c->serialNumber = "SN-" + name;
    c->DVRType = storedKind;
    c->connectModel = 0;
    c->sdkTypeProtocol = "SDK3";
    d->setCloudDeviceInfo(c);
    d->setIsSupportZEZE(true);
    devices_.push_back(d);
    return d;
  }

  lctest::TestCa ca_;
  lctest::CloudSim cloud_;
  ns_RirIRE::zeze_test::SimDevice dynamic_;
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  std::vector<Device> devices_;
  platform::ObserverToken token_;
  std::vector<std::string> posted_;
};

TEST_F(TalvexSdkCloudLogin, AccountOnceThenDevicesWithTheRecordsKind) {
  struct Case {
    int32_t storedKind;  // a ZEZE device's kind is the app's own
    int32_t dvrType, ipChanNum;
  };
  void *account = nullptr;
  for (const Case c : {Case{0, 0, 1}, Case{1, 1, 0}}) {
    auto d = cloudDevice("cam2", c.storedKind);
    d->setLastErrorCode(77);
    ZQTalvexSDK::cloudLoginSDK3(d, "not", "used");
    ASSERT_NE(store_.cloudHandleSDK3, nullptr);
    if (!account) account = store_.cloudHandleSDK3;
    // The account logs in once and is kept.
    EXPECT_EQ(store_.cloudHandleSDK3, account);
    ASSERT_NE(d->userId1(), nullptr) << d->lastErrorCode();
    EXPECT_EQ(d->lastErrorCode(), 0);
    EXPECT_TRUE(d->alreadyLoginFlag());
    EXPECT_EQ(d->sdkType(), "SDK3");
    EXPECT_EQ(d->DVRType(), c.dvrType);
    EXPECT_EQ(d->IPChanNum(), c.ipChanNum);
    EXPECT_EQ(d->port(), dynamic_.port);
    EXPECT_EQ(d->devicePort(), dynamic_.port);
    EXPECT_EQ(d->ip(), "127.0.0.1");
    EXPECT_EQ(d->deviceIp(), "127.0.0.1");
  }
  EXPECT_EQ(posted_, (std::vector<std::string>{"SN-cam2", "SN-cam2"}));
  // The stored account keeps its password; only the SDK's copy is wiped.
  EXPECT_EQ(store_.readUserInfo()->password, "pw-alice");
}

TEST_F(TalvexSdkCloudLogin, RefusedDeviceWithAnAccountStillPosts) {
  auto d = cloudDevice("cam9", 0);
  ZQTalvexSDK::cloudLoginSDK3(d, "", "");
  ASSERT_NE(store_.cloudHandleSDK3, nullptr);
  EXPECT_EQ(d->userId1(), nullptr);
  EXPECT_NE(d->lastErrorCode(), 0);
  EXPECT_FALSE(d->alreadyLoginFlag());
  EXPECT_EQ(posted_, std::vector<std::string>{"SN-cam9"});
}

TEST_F(TalvexSdkCloudLogin, NoAccountWithoutAStoredPassword) {
  auto user = std::make_shared<ZQUserInfoBean>();
  user->username = "alice";
  store_.writeUserInfo(user);
  ZQTalvexSDK::loginCloudSDK3();
  EXPECT_EQ(store_.cloudHandleSDK3, nullptr);
  auto d = cloudDevice("cam2", 0);
  ZQTalvexSDK::cloudLoginSDK3(d, "", "");
  EXPECT_EQ(d->userId1(), nullptr);
  EXPECT_TRUE(posted_.empty());
}

}  // namespace
