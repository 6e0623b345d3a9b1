// ZQTalvexSDK's platform session and tree: the rules as tables, then logins,
// logout and the tree's lists against tools/zeze_sim.py playing the
// platform of tools/zeze_sim_platform.json on 127.0.0.1.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "cloud/binding/net_t2u.h"
#include "cloud/libcloud/libcloud_test_support.h"
#include "cloud/sdk/cloud_settings.h"
#include "platform/foundation/log_lines_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using platform_test::LogLines;
using zeze_app_test::platformScenario;
using zeze_app_test::Posted;
using ZQTalvexSDK::Device;

TEST(VmsSdkRules, LoginAddressSwapsAroundTheFirstSlashAndIsCut) {
  const std::string longHost(70, 'h');
  const std::pair<std::string, std::string> cases[] = {
      {"10.1.1.5/8080", "8080/10.1.1.5"},
      {"10.1.1.5", "10.1.1.5"},
      {"", ""},
      {longHost, longHost.substr(0, 64)},
      {"a/" + longHost, (longHost + "/a").substr(0, 64)},
  };
  for (const auto &[stored, sent] : cases)
    EXPECT_EQ(ZQTalvexSDK::platformLoginAddress(stored), sent) << stored;
}

TEST(VmsSdkRules, ManagedDeviceTypeFromSubType) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 0}, {2, 6}, {3, 6},
                                               {4, 4}, {5, 2}, {6, 6}, {-1, 6}};
  for (const auto &[sub, type] : cases)
    EXPECT_EQ(ZQTalvexSDK::deviceTypeOfSubType(sub), type) << sub;
}

class VmsSdkLogin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(platformScenario());
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQChannelInfoManger::setShareInstance(&channels_);
    ZQPublicUtil::useStorage(&store_);
  }
  void TearDown() override {
    if (device_ && device_->userId2()) TALVEX_Logout(device_->userId2());
    ZQPublicUtil::useStorage(nullptr);
    ZQChannelInfoManger::setShareInstance(nullptr);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }
  Device device(const std::string &password = "op-Pass12") {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim_.port;
    l->deviceUserName = "operator";
    l->password = password;
    l->deviceName = "platform";
    l->rowid = 77;
    d->setLocalDeviceInfo(l);
    return d;
  }
  Device loggedIn() {
    device_ = device();
    ZQTalvexSDK::localLoginVMS(device_);
    EXPECT_NE(device_->userId2(), nullptr) << device_->lastErrorCode();
    return device_;
  }
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  ZQChannelInfoManger channels_;
  SimDevice sim_;
  Device device_;
};

TEST_F(VmsSdkLogin, LocalLoginMakesThePlatformRecordAndPosts) {
  LogLines log;
  Posted posted(zqnotice::kEventSdkDeviceLogin);
  auto d = loggedIn();
  ASSERT_NE(d->userId2(), nullptr);
  EXPECT_EQ(d->lastErrorCode(), 0);
  EXPECT_TRUE(d->alreadyLoginFlag());
  EXPECT_EQ(d->DVRType(), 2);
  EXPECT_EQ(d->sdkType(), "VMSSDK");
  EXPECT_TRUE(d->isDeviceSDKLoggedIn());
  ASSERT_EQ(posted.infos.size(), 1u);
  EXPECT_EQ(posted.infos[0].value("DeviceId").asString(), "77");
  EXPECT_FALSE(log.has("op-Pass12"));
}

TEST_F(VmsSdkLogin, CustomOrganisationsFollowTheAdminRule) {
  auto d = loggedIn();
  struct Case {
    const char *user;
    bool restricted;
  } cases[] = {{"operator", true}, {"Admin", true}, {"admin", false}, {"myadmin", false}};
  for (const auto &c : cases) {
    d->localDeviceInfo()->deviceUserName = c.user;
    auto orgs = ZQTalvexSDK::inVmsCustomOrgByDeviceInfo(d);
    if (!c.restricted) {
      EXPECT_TRUE(orgs.empty()) << c.user;
      continue;
    }
    // Organisation 4 holds two of the custom kind; 6 holds none.
    ASSERT_EQ(orgs.size(), 3u) << c.user;
    EXPECT_EQ(orgs[0]->orgId(), 7);
    EXPECT_EQ(orgs[0]->parentOrgId(), 4);
    EXPECT_EQ(orgs[0]->orgName(), "South gate");
    EXPECT_EQ(orgs[1]->orgId(), 8);
    EXPECT_EQ(orgs[2]->orgId(), 1);
    EXPECT_EQ(orgs[2]->parentOrgId(), 0);
    EXPECT_EQ(orgs[2]->orgName(), "root");
    for (const auto &o : orgs) EXPECT_EQ(o->vmsDeviceId(), "77");
  }
}

TEST_F(VmsSdkLogin, CustomOrganisationsOnTopHangUnderTheRootAndNoneGiveNothing) {
  auto d = loggedIn();
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/System/Org/OrgList?RootID=6": {"json":
    {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data":
      {"Num": 1, "Orgs": [{"ID": 12, "PID": 0, "Type": 2, "Name": "Top", "Time": 1}]}}}}}})");
  auto orgs = ZQTalvexSDK::inVmsCustomOrgByDeviceInfo(d);
  ASSERT_EQ(orgs.size(), 4u);
  EXPECT_EQ(orgs[2]->orgId(), 12);
  EXPECT_EQ(orgs[2]->parentOrgId(), 1);
  // Rights only to an organisation without custom ones: no lone root.
  sim_.config(R"({"family_state": {"security": {"rights": {"RolePermissions":
    [{"MajorPermission": 1, "MinorPermission": 2}], "Orgs": [9]}}}})");
  EXPECT_TRUE(ZQTalvexSDK::inVmsCustomOrgByDeviceInfo(d).empty());
}

TEST_F(VmsSdkLogin, WholeTreeAndManagedDevices) {
  auto d = loggedIn();
  auto orgs = ZQTalvexSDK::inVmsOrganizationListBydeviceInfo(d);
  ASSERT_EQ(orgs.size(), 6u);
  EXPECT_EQ(orgs[0]->orgName(), "Root");
  EXPECT_EQ(orgs[3]->orgId(), 7);
  EXPECT_EQ(orgs[3]->parentOrgId(), 4);

  auto devices = ZQTalvexSDK::inVmsDeviceInfoListBydeviceInfo(d, 255);
  // Device 8 is of a kind the tree does not show.
  struct Row {
    int32_t id, devType, stat;
  } rows[] = {{1, 1, 1}, {2, 0, 0}, {3, 6, 1}, {4, 6, 1}, {5, 4, 1}, {6, 2, 1}, {7, 6, 1}};
  ASSERT_EQ(devices.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(devices[i]->devId(), rows[i].id);
    EXPECT_EQ(devices[i]->devType(), rows[i].devType) << rows[i].id;
    EXPECT_EQ(devices[i]->devStat(), rows[i].stat) << rows[i].id;
    EXPECT_EQ(devices[i]->devName(), "Platform device " + std::to_string(rows[i].id));
    EXPECT_EQ(devices[i]->devDescr(), "device " + std::to_string(rows[i].id));
    EXPECT_EQ(devices[i]->vmsDeviceId(), "77");
  }
  EXPECT_EQ(devices[0]->orgId(), 4);
  EXPECT_EQ(devices[1]->orgId(), 7);
}

TEST_F(VmsSdkLogin, ChannelsCountTheirDistributionEntries) {
  auto d = loggedIn();
  auto channels = ZQTalvexSDK::inVmsChannelInfoListBydeviceInfo(d);
  struct Row {
    int32_t id, countURL;
    bool allow;
    int32_t stat;
  } rows[] = {
      {1, 2, false, 1}, {2, 0, true, 1}, {3, 0, false, 0}, {4, 1, false, 1}, {5, 0, false, 1}};
  ASSERT_EQ(channels.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto &c = channels[i];
    SCOPED_TRACE(rows[i].id);
    EXPECT_EQ(c->chlId(), rows[i].id);
    EXPECT_EQ(c->countURL(), rows[i].countURL);
    EXPECT_EQ(c->allowDistribution(), rows[i].allow);
    EXPECT_EQ(c->chlStat(), rows[i].stat);
    EXPECT_EQ(c->chlName(), "Platform cam " + std::to_string(rows[i].id));
    EXPECT_EQ(c->chlIndex(), rows[i].id - 1);
    EXPECT_EQ(c->cameraThumFile(), QMTKFileUtil::documentsPath() + "/CameraThumb/77/" +
                                       std::to_string(rows[i].id) + ".jpg");
  }
  EXPECT_TRUE(channels[0]->isSupportPTZ());
  EXPECT_FALSE(channels[1]->isSupportPTZ());
  EXPECT_EQ(channels[3]->devId(), 5);
  EXPECT_EQ(channels[3]->orgId(), 7);
  EXPECT_EQ(channels[2]->permission(), 1);

  // No distribution list at all: every channel ends with NO.
  sim_.config(R"({"family_state": {"network": {"cdn_channels": []}}})");
  for (const auto &c : ZQTalvexSDK::inVmsChannelInfoListBydeviceInfo(d)) {
    EXPECT_FALSE(c->allowDistribution()) << c->chlId();
    EXPECT_EQ(c->countURL(), 0);
  }
}

TEST_F(VmsSdkLogin, OrganisationChannelIdsAndTheCapBeforeAllocating) {
  LogLines log;
  auto d = loggedIn();
  EXPECT_EQ(ZQTalvexSDK::inVmscustomOrgChlIDsByDeviceInfo(d, 7), (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(ZQTalvexSDK::inVmscustomOrgChlIDsByDeviceInfo(d, 8), (std::vector<int32_t>{1}));
  EXPECT_TRUE(ZQTalvexSDK::inVmscustomOrgChlIDsByDeviceInfo(d, 99).empty());
  EXPECT_TRUE(log.has("[QueryVmsCustomOrg][TALVEX_GetOrgChnInfo][Fir][orgID:99]"));
  // A platform that counts more ids than the app makes room for gets the
  // capped room and the SDK's too-small answer, not a larger allocation.
  std::string ids;
  for (int i = 1; i <= 70000; ++i) ids += (i > 1 ? "," : "") + std::to_string(i);
  sim_.config(R"({"family_state": {"org": {"org_channels": {"20": [)" + ids + "]}}}}");
  EXPECT_TRUE(ZQTalvexSDK::inVmscustomOrgChlIDsByDeviceInfo(d, 20).empty());
  EXPECT_TRUE(log.has("[QueryVmsCustomOrg][TALVEX_GetOrgChnInfo][Sec][orgID:20][error:130]"));
}

TEST_F(VmsSdkLogin, SeamLogsThePlatformInAndOutAndServesItsLists) {
  ZQDeviceManagerServices services;
  installFacadeSeams(services);
  ASSERT_NE(services.channelServices.vms, nullptr);
  auto d = device();
  device_ = d;
  ZQError e;
  services.login->loginOnPath(d, "VMSSDK", e);
  EXPECT_EQ(e.code, 0) << e.message;
  ASSERT_NE(d->userId2(), nullptr);
  EXPECT_EQ(services.channelServices.vms->inVmsChannelInfoListBydeviceInfo(d).size(), 5u);
  EXPECT_EQ(d->lastErrorCode(), 0);
  EXPECT_EQ(services.channelServices.vms->inVmsCustomOrgByDeviceInfo(d).size(), 3u);
  services.login->logoutDevice(d);
  EXPECT_EQ(d->userId2(), nullptr);
  // Without a login the lists answer nothing and say so.
  EXPECT_TRUE(services.channelServices.vms->inVmsOrganizationListBydeviceInfo(d).empty());
  EXPECT_EQ(d->lastErrorCode(), -1);

  auto refused = device("wrong");
  ZQError r;
  services.login->loginOnPath(refused, "VMSSDK", r);
  EXPECT_NE(r.code, 0);
  EXPECT_FALSE(r.message.empty());
}

// Cloud logins: tools/cloud_sim.py serves the stored account and its
// devices over HTTPS (test CA); the platform is a simulated ZEZE device with
// a dynamic password on 127.0.0.1.
class VmsSdkCloudLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ca_.ok) << "openssl could not make the certificates";
    ASSERT_TRUE(cloud_.start(ca_));
    ASSERT_TRUE(platform_.start());
    platform_.config(platformScenario());
    platform_.config(R"({"dynamic": {"et": "1700000000", "ek": "k3y", "sn": "SN5"}})");
    ASSERT_TRUE(TALVEX_Init());
    ns_RirIRE::CCloudSettings s;
    s.caBundle = ca_.path("ca.pem");
    s.extraServiceHosts = {"127.0.0.1"};
    ns_RirIRE::SetCloudSettings(s);
    nett2u::setStunPorts(cloud_.stunPort, testsupport::unusedPort(SOCK_DGRAM));
    const std::string port = std::to_string(platform_.port);
    ASSERT_TRUE(cloud_.command(
        R"(rest {"accounts": {"alice": {"password": "pw-alice", "devices": [)"
        R"({"ip": "127.0.0.1", "n": "vms5", "n2": "Site", "t": "VMS", "sn": "SN5", "os": "true"}],)"
        R"( "nat": {"vms5": [{"pl": "http;rtsp", "lp": ")" +
        port +
        R"(;554", "np": "0;0", "ip": "127.0.0.1", "li": "127.0.0.1", "du": "operator",)"
        R"( "sn": "SN5", "sip": "127.0.0.1", "os": "true", "ek": "k3y",)"
        R"( "et": "1700000000", "sm": "A"}]}}}})"));
    ZQPublicUtil::useStorage(&store_);
    store_.writeAppModel(1);
    store_.defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value("https://" + cloud_.url()));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "u-1";
    user->username = "alice";
    user->password = "pw-alice";
    store_.writeUserInfo(user);
  }
  void TearDown() override {
    for (const auto &d : devices_)
      if (void *h = d->userId2()) TALVEX_Logout(h);
    if (store_.cloudHandleVMS) TALVEX_Logout(store_.cloudHandleVMS);
    store_.cloudHandleVMS = nullptr;
    ZQPublicUtil::useStorage(nullptr);
    EXPECT_TRUE(TALVEX_Cleanup());
    ns_RirIRE::SetCloudSettings(ns_RirIRE::CCloudSettings{});
  }
  Device cloudDevice(const std::string &name) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->deviceJqName = name;
    c->serialNumber = "SN-" + name;
    c->connectModel = 0;
    d->setCloudDeviceInfo(c);
    devices_.push_back(d);
    return d;
  }

  lctest::TestCa ca_;
  lctest::CloudSim cloud_;
  SimDevice platform_;
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  std::vector<Device> devices_;
};

TEST_F(VmsSdkCloudLogin, AccountHandleOnceThenThePlatformsHandle) {
  LogLines log;
  Posted posted(zqnotice::kEventSdkDeviceLogin);
  void *account = nullptr;
  for (int i = 0; i < 2; ++i) {
    auto d = cloudDevice("vms5");
    d->setLastErrorCode(77);
    ZQTalvexSDK::cloudLoginVMS(d, "not", "used");
    ASSERT_NE(store_.cloudHandleVMS, nullptr);
    if (!account) account = store_.cloudHandleVMS;
    EXPECT_EQ(store_.cloudHandleVMS, account);
    ASSERT_NE(d->userId2(), nullptr) << d->lastErrorCode();
    EXPECT_EQ(d->lastErrorCode(), 0);
    EXPECT_TRUE(d->alreadyLoginFlag());
    EXPECT_EQ(d->DVRType(), 2);
    // The cloud login leaves the kind of SDK as it was.
    EXPECT_EQ(d->sdkType(), "");
  }
  ASSERT_EQ(posted.infos.size(), 2u);
  EXPECT_EQ(posted.infos[0].value("DeviceId").asString(), devices_[0]->deviceId());
  EXPECT_TRUE(log.has("[QPLLOGIN]LoginInfo.Type = "));
  EXPECT_TRUE(log.has("  VMS(vms5)"));
  EXPECT_FALSE(log.has("pw-alice"));
  EXPECT_EQ(store_.readUserInfo()->password, "pw-alice");
}

TEST_F(VmsSdkCloudLogin, PendingDaylightSavingRuleIsSentOnceAndForgotten) {
  ZQSystemTimeBean rule;
  rule.isTimeConfigEnable = true;
  rule.startTimeValue = std::make_shared<ZQDSTTimeConfigBean>();
  rule.startTimeValue->month = 3;
  rule.endTimeValue = std::make_shared<ZQDSTTimeConfigBean>();
  rule.endTimeValue->month = 10;
  const std::string key = store_.readUserId() + "vms5";
  store_.defaults().set(key, yyArchive(rule));
  ASSERT_NE(store_.readSystemTimeBeanWithDeviceJqName("vms5"), nullptr);
  auto d = cloudDevice("vms5");
  ZQTalvexSDK::cloudLoginVMS(d, "", "");
  ASSERT_NE(d->userId2(), nullptr) << d->lastErrorCode();
  // It goes out on a background queue.
  EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return !store_.defaults().has(key); }, 30));
}

TEST_F(VmsSdkCloudLogin, RefusedPlatformKeepsTheCodeAndPostsNothing) {
  Posted posted(zqnotice::kEventSdkDeviceLogin);
  auto d = cloudDevice("vms9");
  ZQTalvexSDK::cloudLoginVMS(d, "", "");
  ASSERT_NE(store_.cloudHandleVMS, nullptr);
  EXPECT_EQ(d->userId2(), nullptr);
  EXPECT_NE(d->lastErrorCode(), 0);
  EXPECT_FALSE(d->alreadyLoginFlag());
  EXPECT_TRUE(posted.infos.empty());
}

TEST_F(VmsSdkCloudLogin, NoSignedInUserChangesNothing) {
  LogLines log;
  store_.writeUserInfo(nullptr);
  auto d = cloudDevice("vms5");
  d->setLastErrorCode(77);
  ZQTalvexSDK::cloudLoginVMS(d, "", "");
  EXPECT_EQ(store_.cloudHandleVMS, nullptr);
  EXPECT_EQ(d->userId2(), nullptr);
  EXPECT_EQ(d->lastErrorCode(), 77);
  EXPECT_TRUE(log.has("[VMS]Failed to log in to cloud account"));
}

}  // namespace
