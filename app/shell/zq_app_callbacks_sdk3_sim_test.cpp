// The "SDK3" exception callback on the ZEZE device simulator
// (tools/zeze_sim.py): a device that stops answering is given up by the
// SDK's keep-alive, logged out, tried again and announced; once it answers
// again the next keep-alive tick logs it in. The SDK's type 1544 report
// posts its notice. The test runs the SDK's keep-alive passes itself.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/shell/zq_app_callbacks.h"
#include "platform/foundation/notification_center.h"
#include "sdk/api/talvex_test_support.h"

using namespace device_test;

namespace {

// Collects texts from notification observers under a lock, so that a test can wait for work done
// on another thread.
class Signal {
 public:
  void raise(std::string text) {
    std::lock_guard<std::mutex> g(m_);
    texts_.push_back(std::move(text));
    cv_.notify_all();
  }
  // The texts raised once `count` arrived; the bound only keeps a broken
  // run from hanging.
  std::vector<std::string> waitFor(size_t count) {
    std::unique_lock<std::mutex> g(m_);
    // The count is checked before sleeping, so a text raised earlier is not missed. After a
    // time-out the texts so far are returned and the caller's comparison fails. The list is never
    // emptied: a second wait for one text returns at once.
    cv_.wait_for(g, std::chrono::seconds(60), [&] { return texts_.size() >= count; });
    return texts_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> texts_;
};

// The manager's login facade on the real SDK, against whichever simulator
// runs now.
class Sdk3Login : public FakeLogin {
 public:
  // Not owned, and must be set before the first login; the fixture does so in its constructor.
  ns_RirIRE::zeze_test::SimDevice *sim = nullptr;
  void loginDevice(const std::shared_ptr<ZQDeviceInfoBean> &d, ZQError &e) override {
    {
      // The lock covers the record only. Holding it during the SDK login would block other users
      // of `m` for as long as a dead device takes to fail.
      std::lock_guard<std::mutex> g(m);
      calls.push_back("login " + d->deviceId());
    }
    tagTALVEXDevLoginInfoV30 login{};
    std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
    // Read at each login, so a simulator restarted on another port is reached without further
    // setup.
    login.dwPort = sim->port;
    std::snprintf(login.szUserName, sizeof login.szUserName, "admin");
    std::snprintf(login.szPassword, sizeof login.szPassword, "admin123");
    login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
    login.dwDeviceType = TALVEX_DEV_TYPE_NVR;
    tagTALVEXLoginLockInfo lock{};
    void *user = TALVEX_Login_V30(&login, &lock);
    // Stored even when null: a failed login thereby clears the old handle.
    d->setUserId1(user);
    e.code = user ? 0 : TALVEX_GetLastError();
  }
  void loginOnPath(const std::shared_ptr<ZQDeviceInfoBean> &d, ZQDeviceKind path,
                   ZQError &e) override {
    // This path fails without being recorded, so the "login" counts cover only attempts made
    // through the SDK.
    if (path == ZQDeviceKind::VMSSDK)
      e.code = -1;
    else
      loginDevice(d, e);
  }
  void logoutDevice(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    {
      std::lock_guard<std::mutex> g(m);
      calls.push_back("logout " + d->deviceId());
    }
    if (d->userId1()) TALVEX_Logout(d->userId1());
    // Cleared so that the fixture's destructor does not log the same handle out twice.
    d->setUserId1(nullptr);
  }
};

struct Sdk3CallbacksOnSim : ::testing::Test {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  ns_RirIRE::zeze_test::SimDevice sim;
  std::shared_ptr<Sdk3Login> login = std::make_shared<Sdk3Login>();
  // The function reads `login` through `this`, so `login` must stay declared above `w`, and `w`
  // above `m`, which refers into it.
  FakeWorld w{[this](ZQDeviceManagerServices &sv) { sv.login = login; }};
  ZQDeviceInfoManager &m = *w.mgr;
  Signal announced, alarms;
  std::vector<platform::ObserverToken> tokens;

  Sdk3CallbacksOnSim() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    EXPECT_TRUE(sim.start());
    login->sim = &sim;
    // With manual keep-alive the passes run when a test calls runPass(), so the moment a device is
    // given up does not depend on timing.
    EXPECT_TRUE(ns_RirIRE::talvex_test::InitWithManualKeepAlive());
    EXPECT_TRUE(TALVEX_SetExceptionCallBack(&zqappcb::TALVEX_ExceptionCallBack, nullptr));
    ZQCloudAccountServices cs;
    // The callbacks look up devices through these global services, so they must point at this
    // fixture's manager.
    cs.devices = &m;
    zqCloudAccountServices() = cs;
    auto &centre = platform::NotificationCenter::defaultCenter();
    tokens.push_back(centre.addObserver(zqnotice::kEventSdkExceptionCallBack,
                                        [this](const platform::Notification &n) {
                                          announced.raise(n.userInfo.value("deviceId").asString());
                                        }));
    tokens.push_back(centre.addObserver(zqnotice::kEventAlarmMessageExceptionCallback,
                                        [this](const platform::Notification &n) {
                                          alarms.raise(n.userInfo.value("handle").asString() + " " +
                                                       n.userInfo.value("alarmType").asString());
                                        }));
  }
  ~Sdk3CallbacksOnSim() override {
    // Offline handling still queued uses the manager, the login and the observers, so it has to
    // finish before any of them is taken down.
    zqappcb::offlineQueue()->waitUntilEmpty();
    tokens.clear();
    // Logins still open are ended before the SDK is cleaned up.
    for (int64_t i = 0; i < m.deviceInfoList.count(); ++i)
      if (auto d = m.deviceInfoList.objectAtIndex(static_cast<unsigned long>(i)))
        if (d->userId1()) TALVEX_Logout(d->userId1());
    EXPECT_TRUE(TALVEX_Cleanup());
    // The globals outlive the fixture; resetting them drops their pointers to its manager and
    // store.
    zqCloudAccountServices() = ZQCloudAccountServices();
    ZQDeviceInfoBean::setEnvironment({});
  }

  std::shared_ptr<ZQDeviceInfoBean> recorderInUse() {
    auto d = lanDevice(1);
    d->localDeviceInfo()->sdkTypeProtocol = "SDK3";
    d->setSdkType("SDK3");
    // Listed before the login, because the exception callback finds a device by searching the
    // manager for its handle.
    m.deviceInfoList.addObject(d);
    m.markUsingDevice(d);
    ZQError e;
    login->loginDevice(d, e);
    EXPECT_EQ(e.code, 0);
    return d;
  }
  // Finds the keep-alive thread that watches this login; findDevice answers 0 for a hit. Null
  // means that no thread holds it.
  ns_RirIRE::CKeepAliveThread *watcher(void *user) {
    auto *sdk = ns_RirIRE::GetSingleObject();
    for (int i = 0; i < ns_RirIRE::kKeepAliveThreadCount; ++i)
      if (sdk->m_pKeepAliveThreads[i].findDevice(static_cast<ns_RirIRE::CZevAdoice *>(user)) == 0)
        return &sdk->m_pKeepAliveThreads[i];
    return nullptr;
  }
};

}  // namespace

TEST_F(Sdk3CallbacksOnSim, StoppedDeviceIsLoggedOutTriedAgainAndLoggedInOnALaterTick) {
  auto d = recorderInUse();
  auto *thread = watcher(d->userId1());
  ASSERT_NE(thread, nullptr);
  thread->runPass();  // answered
  sim.stop();
  for (int pass = 0; pass < 3; ++pass) thread->runPass();
  // The announcement is the last step of the offline handling, so once it arrives the logout and
  // the new attempt are done and can be counted without another wait.
  EXPECT_EQ(announced.waitFor(1), std::vector<std::string>{d->deviceId()});
  EXPECT_EQ(login->count("logout " + d->deviceId()), 1);
  EXPECT_EQ(login->count("login " + d->deviceId()), 2);  // the first, and the try again
  // The second login went to a stopped simulator and left a null handle.
  EXPECT_FALSE(d->isDeviceSDKLoggedIn());

  ASSERT_TRUE(sim.start());  // back, on a port of its own
  d->localDeviceInfo()->port = sim.port;
  m.keepAliveUsingDeviceInfos();
  EXPECT_TRUE(d->isDeviceSDKLoggedIn());
  EXPECT_EQ(login->count("login " + d->deviceId()), 3);
}

TEST_F(Sdk3CallbacksOnSim, AlarmTypeReportPostsItsNotice) {
  auto d = recorderInUse();
  TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
  // Type 1544 is not an offline type, so the device stays logged in and no keep-alive pass is
  // needed.
  ASSERT_EQ(ns_RirIRE::GetSingleObject()->reportException(d->userId1(), 1544, &output), 0);
  // The notice carries the login handle as a decimal number: a handle at 0x1000 would give "4096
  // 1544".
  const std::string handle =
      std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(d->userId1())));
  EXPECT_EQ(alarms.waitFor(1), std::vector<std::string>{handle + " 1544"});
}
