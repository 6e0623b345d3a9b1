// The quick-add model on recorded calls: region logins and their stored
// users, the device login's record and its outcomes, the push-error path,
// the logout. The wire is in zq_quick_add_device_model_sim_test.cpp.
#include "app/devices/zq_quick_add_device_model.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/device_manager/zq_device_manager_services.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/text/zq_string_ext.h"

namespace {

using zqdevices::ZQQuickAddDeviceCalls;
using Model = zqdevices::ZQQuickAddDeviceModel;

constexpr const char *kCn = "cn.quick.test";
constexpr const char *kFo = "fo.quick.test";

void *fakeHandle(intptr_t n) { return reinterpret_cast<void *>(n); }

class QuickAddModel : public ::testing::Test {
 protected:
  void SetUp() override {
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    storage_->defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value(kCn));
    storage_->defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value(kFo));
    calls_.storage = storage_.get();
    calls_.loginCloudEx = [this](const std::string &s, const std::string &u, const std::string &p,
                                 bool preset) {
      log.push_back("cloud " + s + " " + u + " " + p + (preset ? " 1" : " 0"));
      return cloudResult;
    };
    calls_.loginV2 = [this](tagTALVEXLoginV2Info *r) {
      record = *r;
      cloudInfo = *r->pstCloudInfo;
      log.push_back("login");
      std::snprintf(r->szDevIP, sizeof r->szDevIP, "10.1.2.3");
      r->dwDevPort = 8443;
      r->dwDevType = reportedType;
      return loginResult;
    };
    calls_.lastError = [this] { return lastError; };
    calls_.setDeviceType = [this](void *, int32_t t) {
      log.push_back("type " + std::to_string(t));
      return true;
    };
    calls_.setAlarmCallBack = [this](void *, TALVEX_AlarmMessCallBack, void *) {
      log.push_back("alarm");
      return true;
    };
    calls_.cloudDevConnMode = [](void *, uint32_t *m) {
      *m = 2;
      return true;
    };
    calls_.logout = [this](void *h) {
      log.push_back("logout " + std::to_string(reinterpret_cast<intptr_t>(h)));
      return logoutOk;
    };
    calls_.registerPush = [this](const std::string &h, uint64_t, std::function<void(int32_t)> e) {
      log.push_back("push " + h);
      if (pushError) e(pushError);
    };
    calls_.updateNoAccount = [this](const std::string &h, std::function<void(Model::User)> s) {
      log.push_back("update-user " + h);
      s(issued);
    };
    calls_.runInBackground = [](std::function<void()> t) { t(); };
    calls_.post = [this](const std::string &name, const std::string &id) {
      posted.push_back(name + (id.empty() ? "" : " " + id));
    };
    Model::useCalls(&calls_);
  }
  void TearDown() override { Model::useCalls(nullptr); }

  std::shared_ptr<ZQDeviceInfoBean> device(const std::string &host, bool zeze, int32_t kind) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->serverDomain = host;
    c->isFastAddDevice = true;
    c->serialNumber = "SN-Q";
    c->regCode = "ABCDEFGHJKLMNPQRSTUVWXYZ2";
    c->deviceUserName = "admin";
    c->dynamicPassword = "Secret99";
    c->connectModel = 3;
    c->DVRType = kind;
    d->setCloudDeviceInfo(c);
    d->setIsSupportZEZE(zeze);
    return d;
  }

  ScratchStorage scratch_;
  std::unique_ptr<ZQAppStorage> storage_;
  ZQQuickAddDeviceCalls calls_;
  std::vector<std::string> log, posted;
  void *cloudResult = fakeHandle(7);
  void *loginResult = fakeHandle(9);
  int32_t lastError = 0, reportedType = 1, pushError = 0;
  bool logoutOk = true;
  Model::User issued;
  tagTALVEXLoginV2Info record{};
  tagTALVEXCloudDevLoginInfo cloudInfo{};
};

TEST_F(QuickAddModel, FirstRegionLoginStoresBothDefaultUsersThenLogsInOnce) {
  const std::string digest = ZQStringExt::md5String32(Model::kNoAccountPasswordDefault);
  Model::loginQuickAddDeviceWithNoAccountCloud(kFo);
  ASSERT_TRUE(storage_->readNoAccountUserInfoWithChina());
  ASSERT_TRUE(storage_->readNoAccountUserInfoWithForeign());
  EXPECT_EQ(storage_->readNoAccountUserInfoWithChina()->username, "aeqfdlhdq_fguohzu");
  EXPECT_EQ(storage_->readNoAccountUserInfoWithForeign()->password, digest);
  EXPECT_EQ(log, (std::vector<std::string>{"cloud fo.quick.test aeqfdlhdq_fguohzu " + digest + " 1",
                                           "push fo.quick.test"}));
  EXPECT_EQ(storage_->quickForeHandle, fakeHandle(7));
  EXPECT_EQ(storage_->quickChinaHandle, nullptr);
  log.clear();
  Model::loginQuickAddDeviceWithNoAccountCloud(kFo);  // logged in: nothing sent
  Model::loginQuickAddDeviceWithNoAccountCloud("elsewhere.test");
  EXPECT_TRUE(log.empty());
}

TEST_F(QuickAddModel, TheNoAccountPasswordIsASecureStoreSetting) {
  ZQKeyChain::save(Model::kNoAccountPasswordService, platform::Value("  Other-Pass-1 "));
  EXPECT_EQ(Model::defaultUser()->password, ZQStringExt::md5String32("Other-Pass-1"));
  EXPECT_EQ(std::string(Model::kNoAccountPasswordDefault).size(), 13u);
}

TEST_F(QuickAddModel, FailedRegionLoginStillRegistersPushAndDeviceLoginGetsMinusOne) {
  cloudResult = nullptr;
  auto d = device(kCn, false, 0);
  d->setLastErrorCode(5);
  EXPECT_EQ(Model::quickLoginCloudDevice(d), -1);
  EXPECT_EQ(log, (std::vector<std::string>{log[0], "push cn.quick.test"}));
  EXPECT_EQ(d->lastErrorCode(), 5);
  EXPECT_EQ(d->userId1(), nullptr);
  EXPECT_TRUE(posted.empty());
  log.clear();
  EXPECT_EQ(Model::quickLoginCloudDevice(device("nowhere.test", false, 0)), -1);
  EXPECT_TRUE(log.empty());
}

TEST_F(QuickAddModel, DeviceLoginFillsTheTypeFourRecordAndTheDevice) {
  auto d = device(kCn, true, 2);
  d->cloudDeviceInfo()->deviceUserName = std::string(80, 'u');  // cut to 63
  EXPECT_EQ(Model::quickLoginCloudDevice(d), 0);
  EXPECT_EQ(record.dwLoginType, 4);
  EXPECT_EQ(record.lpUserID, fakeHandle(7));
  EXPECT_EQ(std::string(record.szUserName), std::string(63, 'u'));
  EXPECT_STREQ(record.szPassword, "Secret99");
  EXPECT_STREQ(record.szRegisterCode, "ABCDEFGHJKLMNPQRSTUVWXYZ2");
  EXPECT_EQ(cloudInfo.dwConnectMode, 3);
  EXPECT_EQ(cloudInfo.dwLoginProto, 1);
  EXPECT_EQ(d->userId1(), fakeHandle(9));
  EXPECT_EQ(d->deviceIp(), "10.1.2.3");
  EXPECT_EQ(d->devicePort(), 8443);
  EXPECT_EQ(d->DVRType(), 1);  // ZEZE platform: logs in as 101
  EXPECT_TRUE(d->alreadyLoginFlag());
  EXPECT_EQ(d->lastErrorCode(), 0);
  EXPECT_NE(std::find(log.begin(), log.end(), "type 101"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "alarm"), log.end());
  EXPECT_EQ(posted, std::vector<std::string>{"EVENT_SDK_DEVICE_LOGIN " + d->deviceId()});
}

TEST_F(QuickAddModel, DeviceKindFollowsTheReportedType) {
  struct Case {
    bool zeze;
    int32_t stored, reported;
    int32_t dvr, channels;
    bool acs;
  } cases[] = {
      {false, 1, 1, 0, 1, false},  {false, 1, 3, 0, 1, false},   {false, 0, 4, 0, 1, true},
      {false, 0, 10, 1, 0, false}, {false, 0, 101, 1, 0, false}, {false, 0, 77, 1, 0, false},
      {true, 0, 55, 0, 1, false},  {true, 1, 4, 1, 0, false},
  };
  for (const Case &c : cases) {
    reportedType = c.reported;
    auto d = device(c.zeze ? kCn : kFo, c.zeze, c.stored);
    ASSERT_EQ(Model::quickLoginCloudDevice(d), 0);
    EXPECT_EQ(d->DVRType(), c.dvr) << c.reported;
    EXPECT_EQ(d->IPChanNum(), c.channels) << c.reported;
    // A cloud record keeps no access-control mark of its own: only its
    // kind, a camera with one channel.
    EXPECT_FALSE(d->isACSDevice()) << c.reported;
    (void)c.acs;
  }
}

TEST_F(QuickAddModel, Error34RenewsTheRegionLoginAndIsReturned) {
  Model::loginQuickAddDeviceWithNoAccountCloud(kCn);
  log.clear();
  loginResult = nullptr;
  lastError = 34;
  cloudResult = fakeHandle(8);
  auto d = device(kCn, false, 0);
  EXPECT_EQ(Model::quickLoginCloudDevice(d), 34);
  EXPECT_EQ(d->lastErrorCode(), 34);
  EXPECT_EQ(storage_->quickChinaHandle, fakeHandle(8));
  EXPECT_EQ(log.size(), 3u);  // login, cloud, push
  EXPECT_EQ(log[0], "login");
  EXPECT_EQ(log[1].rfind("cloud cn.quick.test", 0), 0u);
}

TEST_F(QuickAddModel, LastErrorIsReadOnlyAfterAFailedLogin) {
  Model::loginQuickAddDeviceWithNoAccountCloud(kCn);
  lastError = 34;  // left from an older failure: a success ignores it
  auto d = device(kCn, false, 0);
  EXPECT_EQ(Model::quickLoginCloudDevice(d), 0);
  EXPECT_EQ(storage_->quickChinaHandle, fakeHandle(7));
  loginResult = nullptr;
  lastError = 0;  // a failure with no code is still a failure
  EXPECT_EQ(Model::quickLoginCloudDevice(d), -1);
  EXPECT_EQ(d->userId1(), nullptr);
}

TEST_F(QuickAddModel, PushError16FetchesAServerUserForTheNextLogin) {
  pushError = 16;
  issued = std::make_shared<ZQFastAddDeviceUserInfoBean>();
  issued->username = "na-issued";
  issued->password = "na-issued-pass";
  Model::loginQuickAddDeviceWithNoAccountCloud(kFo);
  EXPECT_EQ(storage_->quickForeHandle, nullptr);
  EXPECT_EQ(storage_->readNoAccountUserInfoWithForeign()->username, "na-issued");
  EXPECT_EQ(storage_->readNoAccountUserInfoWithChina()->username, "aeqfdlhdq_fguohzu");
  pushError = 0;
  log.clear();
  Model::loginQuickAddDeviceWithNoAccountCloud(kFo);
  EXPECT_EQ(log[0], "cloud fo.quick.test na-issued na-issued-pass 1");
  // A reply without data leaves no user: the default comes back next time.
  pushError = 21;
  storage_->quickForeHandle = nullptr;
  Model::loginQuickAddDeviceWithNoAccountCloud(kFo);
  EXPECT_EQ(storage_->quickForeHandle, nullptr);
  issued = nullptr;
  Model::updateFastAddDeviceAccountWithServerHost(kFo);
  EXPECT_FALSE(storage_->readNoAccountUserInfoWithForeign());
  Model::loginQuickAddDeviceWithNoAccountCloud(kCn);
  EXPECT_EQ(storage_->readNoAccountUserInfoWithForeign()->username, "aeqfdlhdq_fguohzu");
}

TEST_F(QuickAddModel, LogoutOfBothHandlesKeepsTheRegionLogin) {
  auto d = device(kCn, false, 0);
  ASSERT_EQ(Model::quickLoginCloudDevice(d), 0);
  ZQSdk3LoginCBInfo second;
  second.lpUserID = fakeHandle(11);
  d->setPstLoginCBInfoSDK3(second);
  log.clear();
  posted.clear();
  Model::quickAddDeviceLogOut(d);
  EXPECT_EQ(log, (std::vector<std::string>{"logout 9", "logout 11"}));
  EXPECT_EQ(d->userId1(), nullptr);
  EXPECT_FALSE(d->alreadyLoginFlag());
  EXPECT_EQ(d->pstLoginCBInfoSDK3().lpUserID, nullptr);
  EXPECT_EQ(posted, std::vector<std::string>{"EVENT_SDK_DEVICE_LOGOUT"});
  EXPECT_EQ(storage_->quickChinaHandle, fakeHandle(7));
  // A refused logout keeps the handle and stores the SDK's code.
  d->setUserId1(fakeHandle(12));
  logoutOk = false;
  lastError = 23;
  Model::quickAddDeviceLogOut(d);
  EXPECT_EQ(d->userId1(), fakeHandle(12));
  EXPECT_EQ(d->lastErrorCode(), 23);
}

TEST_F(QuickAddModel, TheNameGoesToTheServerInTheBackgroundOnce) {
  std::vector<std::function<void()>> queued;
  calls_.runInBackground = [&queued](std::function<void()> t) { queued.push_back(std::move(t)); };
  calls_.updateDeviceName = [this](const ZQCloudDeviceInfoBean &r, const std::string &name,
                                   std::function<void(bool, const QMTKHttpResponse &)> done) {
    log.push_back("rename " + r.serialNumber + " " + name);
    done(false, QMTKHttpResponse{});  // a failure is only logged
  };
  auto d = device(kCn, false, 0);
  d->cloudDeviceInfo()->deviceName = "Porch";
  Model::updateQuickAddDeviceToCloudWithDevInfo(d);
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(queued.size(), 1u);
  queued[0]();
  EXPECT_EQ(log, std::vector<std::string>{"rename SN-Q Porch"});
}

TEST_F(QuickAddModel, InstalledIntoTheDeviceManagersSeams) {
  ZQDeviceManagerServices s;
  zqdevices::installQuickAddDeviceModel(s);
  ASSERT_TRUE(s.quickAdd);
  ASSERT_TRUE(s.channelServices.quickAdd);
  // Both sides name the regions by the service areas' hosts.
  ZQDeviceManagerServices::applySettings(s, storage_->defaults());
  EXPECT_EQ(s.quickAddChinaHost, kCn);
  EXPECT_EQ(s.quickAddForeignHost, kFo);
  EXPECT_EQ(Model::chinaHost(), kCn);
  // The cloud client picks the same region's user for a host.
  zqcloud::ZQHttpApi::useStorage(storage_.get());
  auto foreign = std::make_shared<ZQFastAddDeviceUserInfoBean>();
  foreign->username = "fo-user";
  storage_->writeNoAccountUserInfoWithForeing(foreign);
  EXPECT_EQ(zqcloud::ZQHttpApi::noAccountUserForServer(s.quickAddForeignHost)->username, "fo-user");
  EXPECT_EQ(Model::regionUser(s.quickAddForeignHost)->username, "fo-user");
  zqcloud::ZQHttpApi::useStorage(nullptr);
  s.quickAdd->loginQuickAddDeviceWithNoAccountCloud(kCn);
  EXPECT_EQ(storage_->quickChinaHandle, fakeHandle(7));
  EXPECT_EQ(s.channelServices.quickAdd->quickLoginCloudDevice(device(kCn, false, 0)), 0);
}

}  // namespace
