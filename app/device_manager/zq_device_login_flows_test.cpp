#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"

using namespace device_test;

namespace {

struct Env {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  Env() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
  }
  ~Env() { ZQDeviceInfoBean::setEnvironment({}); }
};

struct LoginFlowTest : ::testing::Test {
  Env env;
  FakeWorld w;
  ZQDeviceInfoManager &m = *w.mgr;
};

// Show records of one function share: same account, same device, one
// channel each.
std::shared_ptr<ZQDeviceInfoBean> showRecord(int channel) {
  auto d = cloudDevice(100 + channel);
  auto c = d->cloudDeviceInfo();
  c->deviceJqName = "shared-jq";
  c->uid = "u1";
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  share->deviceShareType = 3;
  share->shareChlId = channel;
  d->setShareDeviceInfo(share);
  d->setSdkType("SDK3");
  return d;
}

}  // namespace

TEST_F(LoginFlowTest, CloudLoginByStateOfTheRecord) {
  struct Case {
    const char *name;
    std::string keepLiving;  // "-" : no cloud record
    int32_t loginCode;
    int32_t wantCode;
    bool wantLoggedIn;
  } cases[] = {
      {"no cloud record", "-", 0, -1000, false},
      {"online, logs in", "true", 0, 0, true},
      {"online, SDK refuses", "true", 11211, 11211, false},
      // An offline device must not read as a success to the caller.
      {"offline", "false", 0, ZQDeviceInfoManager::kDeviceOfflineCode, false},
      {"state absent", "", 0, ZQDeviceInfoManager::kDeviceOfflineCode, false},
      {"no product record, no keep-alive server", "none", 0, -1000, false},
  };
  for (auto &c : cases) {
    FakeWorld f;
    f.login->code = c.loginCode;
    auto d = c.keepLiving == "-" ? lanDevice(1) : cloudDevice(1);
    if (c.keepLiving == "none") {
      d->cloudDeviceInfo()->keepLiveServerAddress.clear();
    } else if (c.keepLiving != "-") {
      d->cloudDeviceInfo()->keepLivingState = c.keepLiving;
    }
    ZQError e;
    f.mgr->loginCloudDevice(d, e, false);
    EXPECT_EQ(e.code, c.wantCode) << c.name;
    EXPECT_EQ(d->isDeviceSDKLoggedIn(), c.wantLoggedIn) << c.name;
    if (c.keepLiving == "true") {
      EXPECT_TRUE(d->isUsingDevice()) << c.name;
    }
  }
}

TEST_F(LoginFlowTest, LocalLoginPathsAndThePlatformRetry) {
  struct Case {
    const char *name;
    std::string choice, detected;
    int32_t kind;
    std::map<std::string, int32_t> codes;
    std::vector<std::string> wantPaths;
    int32_t wantCode;  // in the error record, which starts at 77
  } cases[] = {
      {"SDK3 refuses with 20, kind unknown",
       "SDK3",
       "SDK3",
       6,
       {{"SDK3", 20}},
       {"SDK3", "VMSSDK"},
       77},
      {"SDK2 refuses with 19, kind unknown",
       "SDK2",
       "SDK2",
       6,
       {{"SDK2", 19}},
       {"SDK2", "VMSSDK"},
       77},
      {"20 on SDK2 is not retried", "SDK2", "SDK2", 6, {{"SDK2", 20}}, {"SDK2"}, 20},
      {"19 on SDK3 is not retried", "Default", "SDK3", 6, {{"SDK3", 19}}, {"SDK3"}, 19},
      {"known kind is not retried", "SDK3", "SDK3", 0, {{"SDK3", 20}}, {"SDK3"}, 20},
      {"retry fails too",
       "SDK3",
       "SDK3",
       6,
       {{"SDK3", 20}, {"VMSSDK", 31}},
       {"SDK3", "VMSSDK"},
       31},
      {"Default follows detection", "Default", "SDK2", 0, {}, {"SDK2"}, 77},
      // The platform always writes its code, also 0.
      {"platform", "Default", "VMSSDK", 0, {}, {"VMSSDK"}, 0},
  };
  for (auto &c : cases) {
    FakeWorld f;
    f.login->pathCodes = c.codes;
    auto d = lanDevice(8);
    d->localDeviceInfo()->sdkTypeProtocol = c.choice;
    d->localDeviceInfo()->DVRType = c.kind;
    d->setSdkType(c.detected);
    ZQError e;
    e.code = 77;
    f.mgr->loginLocalDevice(d, e, false);
    std::vector<std::string> paths;
    for (auto &call : f.login->calls)
      if (call.rfind("path ", 0) == 0) paths.push_back(call.substr(5, call.find(' ', 5) - 5));
    EXPECT_EQ(paths, c.wantPaths) << c.name;
    EXPECT_EQ(e.code, c.wantCode) << c.name;
  }
  FakeWorld f;
  ZQError e;
  auto cloudOnly = cloudDevice(9);
  f.mgr->loginLocalDevice(cloudOnly, e, false);
  EXPECT_EQ(e.code, -1000);
  EXPECT_EQ(e.message, "连接失败");
}

// The add takes the route of every later login: the password the device
// refused is held back, an access-control device goes onto "SDK3", a
// platform (kind 2) onto its own path, a device of unknown kind that
// refuses with the "wrong kind" code is tried as a platform; and a
// detection the add has just run is not run twice.
TEST_F(LoginFlowTest, TheAddLogsInByTheRulesOfEveryLogin) {
  struct Case {
    const char *name;
    std::function<void(ZQDeviceInfoBean &)> prepare;
    std::map<std::string, int32_t> codes;
    std::vector<std::string> wantPaths;
    int32_t wantCode;
    int wantDetections;
  } cases[] = {
      {"held password",
       [](ZQDeviceInfoBean &d) {
         d.setLoginHold({11211, "locked", 0, std::hash<std::string>{}("pw")});
       },
       {},
       {},
       11211,
       0},
      {"access control", [](ZQDeviceInfoBean &d) { d.setIsACSDevice(true); }, {}, {"SDK3"}, 0, 1},
      {"platform", [](ZQDeviceInfoBean &d) { d.setDVRType(2); }, {}, {"VMSSDK"}, 0, 1},
      {"unknown kind refused as SDK2",
       [](ZQDeviceInfoBean &d) { d.setDVRType(6); },
       {{"SDK2", 19}},
       {"SDK2", "VMSSDK"},
       0,
       1},
      {"detected by the add",
       [](ZQDeviceInfoBean &d) { d.setIsDetectedForLogin(true); },
       {},
       {"SDK2"},
       0,
       0},
  };
  int row = 60;
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld f;
    f.login->pathCodes = c.codes;
    auto d = lanDevice(row++);
    d->localDeviceInfo()->password = "pw";
    d->localDeviceInfo()->sdkTypeProtocol = "SDK2";
    c.prepare(*d);
    ZQError e;
    f.mgr->addDevice(d, &e);
    std::vector<std::string> paths;
    for (auto &call : f.login->calls)
      if (call.rfind("path ", 0) == 0) paths.push_back(call.substr(5, call.find(' ', 5) - 5));
    EXPECT_EQ(paths, c.wantPaths);
    EXPECT_EQ(e.code, c.wantCode);
    EXPECT_EQ(static_cast<int>(f.login->detections.size()), c.wantDetections);
    EXPECT_FALSE(d->isDetectedForLogin());
    EXPECT_EQ(f.mgr->deviceInfoList.count(), c.wantCode == 0 ? 1 : 0);
    if (d->isACSDevice()) {
      EXPECT_EQ(d->sdkType(), "SDK3");
      EXPECT_EQ(d->localDeviceInfo()->sdkTypeProtocol, "SDK3");
      EXPECT_EQ(d->DVRType(), 0);
    }
  }
}

TEST_F(LoginFlowTest, CommonLoginRefusesWhatItCannotLogIn) {
  auto busy = lanDevice(10);
  busy->loginLock.lock();
  auto loggedIn = lanDevice(11);
  loggedIn->setUserId1(loggedIn.get());
  auto both = lanDevice(12);
  both->setCloudDeviceInfo(cloudRecord(12));
  auto listed = lanDevice(13);
  m.deviceInfoList.addObject(listed);
  struct Case {
    const char *name;
    std::shared_ptr<ZQDeviceInfoBean> device;
    bool insert;
    int32_t loginCode;
    int32_t wantCode;
    int wantChannelReads;
  } cases[] = {
      {"busy", busy, false, 0, -1000, 0},
      // Already logged in is no success: the caller did not log it in.
      {"already logged in", loggedIn, false, 0, -1000, 0},
      {"invalid", both, false, 0, -1000, 0},
      {"already listed while adding", listed, true, 0, -1000, 0},
      {"login fails", lanDevice(14), false, 11211, 11211, 0},
      {"logs in", lanDevice(15), false, 0, 0, 1},
      {"cloud device logs in", cloudDevice(16), false, 0, 0, 1},
  };
  for (auto &c : cases) {
    w.login->code = c.loginCode;
    int before = w.login->count("channels");
    const int statusBefore = w.postedCount("DEVICE_STATUS_CHANGED");
    ZQError e;
    if (c.insert)
      m.loginSyncDevice(c.device, &e, true, true);
    else
      m.loginSyncDevice(c.device, &e);
    EXPECT_EQ(e.code, c.wantCode) << c.name;
    if (c.wantCode == -1000) {
      EXPECT_EQ(e.message, "未知错误") << c.name;
    }
    EXPECT_EQ(w.login->count("channels") - before, c.wantChannelReads) << c.name;
    // Only a login that went through tells the configuration page.
    EXPECT_EQ(w.postedCount("DEVICE_STATUS_CHANGED") - statusBefore, c.wantCode == 0 ? 1 : 0)
        << c.name;
    if (c.device != busy) {
      EXPECT_FALSE(c.device->loginLock.isLocked()) << c.name;
    }
  }
  EXPECT_TRUE(busy->loginLock.isLocked());  // still the other login's
  EXPECT_EQ(w.login->count("bind"), 2);
}

TEST_F(LoginFlowTest, AccessControlDeviceIsForcedOntoSdk3) {
  auto d = cloudDevice(2);
  d->cloudDeviceInfo()->sdkTypeProtocol = "SDK2";
  d->cloudDeviceInfo()->DVRType = 10;  // marks an access-control device
  ZQError e;
  m.loginCloudDevice(d, e, true);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(d->sdkType(), "SDK3");
  EXPECT_EQ(d->cloudDeviceInfo()->sdkTypeProtocol, "SDK3");
}

TEST_F(LoginFlowTest, PathChoiceChangedDuringLoginUndoesIt) {
  struct Case {
    const char *name;
    std::string before, during, detected;
    bool changed;
  } cases[] = {
      {"Default to SDK2 under an SDK3 login", "Default", "SDK2", "SDK3", true},
      {"Default to the detected kind", "Default", "SDK3", "SDK3", false},
      {"the detected kind to Default", "SDK3", "Default", "SDK3", false},
      {"SDK3 to SDK2", "SDK3", "SDK2", "SDK3", true},
      {"unchanged", "SDK2", "SDK2", "SDK3", false},
  };
  for (auto &c : cases) {
    FakeWorld f;
    auto d = cloudDevice(3);
    d->setSdkType(c.detected);
    d->cloudDeviceInfo()->sdkTypeProtocol = c.before;
    f.login->duringLogin = [&] { d->cloudDeviceInfo()->sdkTypeProtocol = c.during; };
    ZQError e;
    f.mgr->loginCloudDevice(d, e, true);
    EXPECT_EQ(e.code, c.changed ? -1 : 0) << c.name;
    EXPECT_EQ(d->isDeviceSDKLoggedIn(), !c.changed) << c.name;
    EXPECT_EQ(f.login->count("logout"), c.changed ? 1 : 0) << c.name;
    // Kept in use so that the next keep-alive round logs it in anew.
    if (c.changed) {
      EXPECT_TRUE(d->isUsingDevice()) << c.name;
    }
  }
}

TEST_F(LoginFlowTest, ShowRecordsShareOneControlRecord) {
  auto a = showRecord(1), b = showRecord(2);
  auto ca = m.getCurrentControlInfoWithShowInfo(a);
  auto cb = m.getCurrentControlInfoWithShowInfo(b);
  ASSERT_TRUE(ca);
  EXPECT_EQ(ca, cb);
  EXPECT_EQ(m.shareControlInfoList.count(), 1);
  EXPECT_EQ(ca->shareDeviceInfo()->deviceShareType, 1u);
  EXPECT_EQ(ca->shareDeviceInfo()->showInfoArray->count(), 2);
  // A switched path leaves the old control for one of its own.
  b->setSdkType("SDK2");
  auto cb2 = m.getCurrentControlInfoWithShowInfo(b);
  EXPECT_NE(cb2, ca);
  EXPECT_EQ(ca->shareDeviceInfo()->showInfoArray->count(), 1);
  EXPECT_EQ(m.shareControlInfoList.count(), 2);
}

TEST_F(LoginFlowTest, SecondShowRecordFindsTheControlLoggingIn) {
  auto a = showRecord(1), b = showRecord(2);
  ZQError eb;
  bool once = false;
  w.login->duringLogin = [&] {
    if (std::exchange(once, true)) return;
    m.loginFuncShareDevice(b, eb);
  };
  ZQError ea;
  m.loginFuncShareDevice(a, ea);
  EXPECT_EQ(ea.code, 0);
  EXPECT_EQ(eb.code, -1);
  EXPECT_EQ(eb.message, "funcSharelogging");
  EXPECT_EQ(w.login->count("login"), 1);
  auto control = m.getCurrentControlInfoWithShowInfo(a);
  EXPECT_TRUE(control->isDeviceSDKLoggedIn());
  EXPECT_TRUE(b->isDeviceSDKLoggedIn());  // handed the control's result
  // The login keeps the control's lock for the reload that asked.
  EXPECT_TRUE(control->loginLock.isLocked());
  // A later show record copies the result without a login of its own.
  auto c = showRecord(3);
  ZQError ec;
  m.loginFuncShareDevice(c, ec);
  EXPECT_EQ(ec.code, 0);
  EXPECT_TRUE(c->isDeviceSDKLoggedIn());
  EXPECT_EQ(w.login->count("login"), 1);
}

// A show record is made without a kind: the detection on its cloud record
// gives it one before its path is read, and the login takes that path.
TEST_F(LoginFlowTest, ShowRecordIsDetectedBeforeItsPathIsRead) {
  struct DetectingLogin : FakeLogin {
    void queryDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
      FakeLogin::queryDeviceInfo(d);
      d->settleSdkKind({.found = ZQDeviceKind::SDK3});
    }
  };
  auto login = std::make_shared<DetectingLogin>();
  FakeWorld f([&](ZQDeviceManagerServices &s) { s.login = login; });
  auto show = showRecord(1);
  show->setSdkKind(ZQDeviceKind::None);
  ZQError e;
  f.mgr->loginFuncShareDevice(show, e);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(login->detections, std::vector<std::string>{show->deviceId()});
  EXPECT_EQ(show->sdkKind(), ZQDeviceKind::SDK3);
  EXPECT_EQ(f.mgr->getCurrentControlInfoWithShowInfo(show)->sdkKind(), ZQDeviceKind::SDK3);
  EXPECT_TRUE(f.logged("[DeviceLogin][Feature sharing device][SDK3][name:" + show->getDeviceName() +
                       "][start]"));
}

TEST_F(LoginFlowTest, ReloadHandsTheLocksOverAmongShowRecords) {
  auto a = showRecord(1), b = showRecord(2);
  std::vector<int32_t> ra, rb;
  bool once = false;
  w.login->duringLogin = [&] {
    if (std::exchange(once, true)) return;
    m.reloadDeviceAndChannelList(b, true, [&](int32_t r) { rb.push_back(r); });
    // b waits on a's login and keeps its own lock until that ends.
    EXPECT_TRUE(b->loginLock.isLocked());
  };
  m.reloadDeviceAndChannelList(a, true, [&](int32_t r) { ra.push_back(r); });
  EXPECT_EQ(ra, std::vector<int32_t>{0});
  EXPECT_EQ(rb, std::vector<int32_t>{2});
  auto control = m.getCurrentControlInfoWithShowInfo(a);
  EXPECT_FALSE(a->loginLock.isLocked());
  EXPECT_FALSE(b->loginLock.isLocked());
  EXPECT_FALSE(control->loginLock.isLocked());
  EXPECT_EQ(w.postedCount(zqnotice::kEventReloadDeviceEnd), 2);
}

TEST_F(LoginFlowTest, FailedShareLoginReleasesEveryLock) {
  auto a = showRecord(1);
  w.login->code = 11211;
  int32_t result = -1;
  m.reloadDeviceAndChannelList(a, false, [&](int32_t r) { result = r; });
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(a->loginLock.isLocked());
  EXPECT_FALSE(m.getCurrentControlInfoWithShowInfo(a)->loginLock.isLocked());
}

TEST_F(LoginFlowTest, ControlIsLoggedOutWithItsLastShowRecord) {
  auto a = showRecord(1), b = showRecord(2);
  ZQError e;
  m.loginFuncShareDevice(a, e);
  m.getCurrentControlInfoWithShowInfo(a)->loginLock.unlock();
  m.loginFuncShareDevice(b, e);
  auto control = m.getCurrentControlInfoWithShowInfo(a);
  ASSERT_TRUE(b->isDeviceSDKLoggedIn());
  m.syLogoutDevice(a, nullptr);
  EXPECT_FALSE(a->isDeviceSDKLoggedIn());
  EXPECT_TRUE(control->isDeviceSDKLoggedIn());
  EXPECT_EQ(w.login->count("logout"), 0);
  m.syLogoutDevice(b, nullptr);
  EXPECT_FALSE(control->isDeviceSDKLoggedIn());
  EXPECT_EQ(w.login->count("logout"), 1);
  EXPECT_EQ(m.shareControlInfoList.count(), 0);
}

TEST_F(LoginFlowTest, LogoutDropsEveryHandleAndKeepsTheCode) {
  auto d = lanDevice(4);
  d->setUserId(7);
  d->setUserId1(d.get());
  d->setLastErrorCode(23);
  ZQError e;
  m.syLogoutDevice(d, &e);
  EXPECT_EQ(d->userId(), -1);
  EXPECT_EQ(d->userId1(), nullptr);
  EXPECT_EQ(e.code, 23);
  EXPECT_EQ(w.login->count("logout"), 1);
  d->setUserId(8);
  auto queued = std::make_shared<ZQError>();
  m.logoutDevice(d, queued);
  EXPECT_EQ(d->userId(), -1);
  EXPECT_EQ(queued->code, 23);
  EXPECT_EQ(w.login->count("logout"), 2);
  EXPECT_EQ(w.postedCount("DEVICE_STATUS_CHANGED"), 2) << "each logout tells the page";
  m.syLogoutDevice(d, &e);  // nothing held: nothing called
  EXPECT_EQ(w.login->count("logout"), 2);
  EXPECT_EQ(w.postedCount("DEVICE_STATUS_CHANGED"), 2);
  EXPECT_TRUE(w.logged("[syLogoutDevice][dev has logouted]"));
}

TEST_F(LoginFlowTest, ReloadAllUsingDeviceSkipsDemoAndLogsInTheRest) {
  ZQError e;
  auto lan = lanDevice(5);
  m.addDevice(lan, &e);
  ASSERT_EQ(e.code, 0);
  auto demo = lanDevice(6, true);
  m.deviceInfoList.addObject(demo);
  auto cloud = cloudDevice(7);
  m.deviceInfoList.addObject(cloud);
  m.syLogoutDevice(lan, nullptr);
  int before = w.login->count("login") + w.login->count("path");
  m.reloadAllUsingDevice();
  EXPECT_EQ(w.login->count("login") + w.login->count("path"), before + 2);
  EXPECT_TRUE(lan->isDeviceSDKLoggedIn());
  EXPECT_TRUE(cloud->isDeviceSDKLoggedIn());
  EXPECT_FALSE(demo->isDeviceSDKLoggedIn());
}
