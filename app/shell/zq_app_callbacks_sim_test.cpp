// The callbacks on the VMP recorder simulator (tools/vmp_sim.py): a
// recorder that stops answering is reported by the SDK, logged out, tried
// again and announced; back again, the next keep-alive tick logs it in;
// its alarm reports make the app ask the alarm engine.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/facade/zq_sdk.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/shell/zq_app_callbacks.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/notification_center.h"
#include "vextal/base/vextal_sdk_ops_api.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/core/vmp_sim_ops_test_support.h"
#include "vextal/soap/soap_cam_test_support.h"
#include "vextal/vmp/vmp_if.h"

using namespace device_test;

namespace {

// Initialising this constant registers the environment before main runs. GoogleTest takes
// ownership of the object, so nothing here deletes it.
const auto *const kStopRtsp =
    ::testing::AddGlobalTestEnvironment(new vextal::soap::testing::StopRtspClient);

// Waits for something another thread does; the bound only keeps a broken
// run from hanging.
class Signal {
 public:
  // A count, unlike a flag, lets a test ask for a second event, and a raise that comes before the
  // wait is still seen.
  void raise() {
    std::lock_guard<std::mutex> g(m_);
    ++count_;
    cv_.notify_all();
  }
  bool reached(int count) {
    std::lock_guard<std::mutex> g(m_);
    return count_ >= count;
  }
  // The predicate is checked before sleeping and after each wake, so an early raise returns at
  // once. False means 60 seconds passed without reaching the count.
  bool waitFor(int count) {
    std::unique_lock<std::mutex> g(m_);
    return cv_.wait_for(g, std::chrono::seconds(60), [&] { return count_ >= count; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int count_ = 0;
};

// The manager's login facade on the real SDK.
class SdkLogin : public FakeLogin {
 public:
  // The lock covers just the call list, so a slow login does not block a thread that records
  // another call. A handle above 0 is success; otherwise the SDK's last error becomes the code and
  // the handle is set to -1, which the `> 0` checks below read as no session.
  void loginDevice(const std::shared_ptr<ZQDeviceInfoBean> &d, ZQError &e) override {
    {
      std::lock_guard<std::mutex> g(m);
      calls.push_back("login " + d->deviceId());
    }
    e.code = sdk2_test::logIn(*d) > 0 ? 0 : VEXTAL_GetLastError();
    if (e.code != 0) d->setUserId(-1);
  }
  // The VMSSDK path is refused without being recorded; other paths go through loginDevice and so
  // count as a "login" call.
  void loginOnPath(const std::shared_ptr<ZQDeviceInfoBean> &d, ZQDeviceKind path,
                   ZQError &e) override {
    if (path == ZQDeviceKind::VMSSDK)
      e.code = -1;
    else
      loginDevice(d, e);
  }
  // The call is recorded even when there is no session to end. Setting the handle to -1 afterwards
  // keeps a second logout, or the fixture's clean-up, from passing the same handle to the SDK
  // again.
  void logoutDevice(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    {
      std::lock_guard<std::mutex> g(m);
      calls.push_back("logout " + d->deviceId());
    }
    if (d->userId() > 0) VEXTAL_Logout(d->userId());
    d->setUserId(-1);
  }
};

class SignalAlarms : public FakeAlarms {
 public:
  Signal asked;
  void queryAlarmSettingWithDeviceName(const std::string &,
                                       std::function<void(bool)> done) override {
    done(true);
  }
  // The device is stored before the signal is raised. A test that has returned from waitFor(1) can
  // therefore read it without a lock, as the signal's mutex orders the two.
  void queryAlarmEventAndPostNoticeWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    device = d;
    asked.raise();
  }
  std::shared_ptr<ZQDeviceInfoBean> device;
};

// Shortens the process-wide reply wait for one scope. The destructor puts back the default
// constant, not the value found on entry, and it runs even when an ASSERT leaves the test early,
// so later tests keep the normal wait.
struct ShortReplyWait {
  ShortReplyWait() { vextal::vmp::VMP_ReplyWaitMs() = 250; }
  ~ShortReplyWait() { vextal::vmp::VMP_ReplyWaitMs() = vextal::vmp::kReplyWaitMs; }
};

struct CallbacksOnSim : ::testing::Test {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  // The two fakes must stay declared above the world: members are built in declaration order, and
  // the world's set-up lambda copies these pointers while it is being constructed.
  std::shared_ptr<SdkLogin> login = std::make_shared<SdkLogin>();
  std::shared_ptr<SignalAlarms> alarms = std::make_shared<SignalAlarms>();
  FakeWorld w{[this](ZQDeviceManagerServices &sv) {
    sv.login = login;
    sv.alarms = alarms;
  }};
  ZQDeviceInfoManager &m = *w.mgr;
  std::unique_ptr<vextal::testing::VmpOpsSim> sim = std::make_unique<vextal::testing::VmpOpsSim>();
  Signal announced;
  std::string announcedId;
  platform::ObserverToken token;

  CallbacksOnSim() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    // The SDK client outlives a single test, so it is initialised just when none exists yet.
    if (vextal::SDK_Client() == nullptr) {
      EXPECT_EQ(ZQSDK::init(), 0);
    }
    ZQCloudAccountServices cs;
    cs.devices = &m;
    cs.alarms = alarms;
    zqCloudAccountServices() = cs;
    EXPECT_EQ(VEXTAL_SetExceptionCallBack(0, nullptr, &zqappcb::VEXTAL_ExceptionCallBack, nullptr),
              1);
    EXPECT_EQ(VEXTAL_SetAlarmCallBack(&zqappcb::VEXTAL_AlarmMessCallBack), 1);
    token = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventSdkExceptionCallBack, [this](const platform::Notification &n) {
          // The id is written before the raise, so a test that saw the signal reads a finished
          // string.
          announcedId = n.userInfo.value("deviceId").asString();
          announced.raise();
        });
  }
  // Queued offline work is drained first because it still uses the services and the environment
  // reset below. The remaining sessions are then ended while the list is intact, and the callbacks
  // are removed last so that no report arrives for a fixture that is gone.
  ~CallbacksOnSim() override {
    zqappcb::offlineQueue()->waitUntilEmpty();
    for (int64_t i = 0; i < m.deviceInfoList.count(); ++i)
      if (auto d = m.deviceInfoList.objectAtIndex(static_cast<unsigned long>(i)))
        if (d->userId() > 0) VEXTAL_Logout(d->userId());
    VEXTAL_SetExceptionCallBack(0, nullptr, nullptr, nullptr);
    VEXTAL_SetAlarmCallBack(nullptr);
    zqCloudAccountServices() = ZQCloudAccountServices();
    ZQDeviceInfoBean::setEnvironment({});
  }

  // Logs in through the test helper and not through the facade, so this first login is absent from
  // the facade's call list. The device is listed and marked in use beforehand, ready for a report
  // that names its handle.
  std::shared_ptr<ZQDeviceInfoBean> recorderInUse() {
    auto d = sdk2_test::deviceAt(sim->web, 1, "recorder");
    m.deviceInfoList.addObject(d);
    m.markUsingDevice(d);
    EXPECT_GT(sdk2_test::logIn(*d), 0) << VEXTAL_GetLastError();
    return d;
  }
};

}  // namespace

TEST_F(CallbacksOnSim, StoppedRecorderIsLoggedOutTriedAgainAndLoggedInOnALaterTick) {
  auto d = recorderInUse();
  // Copied now because the logout sets the device's handle to -1, while the loop must go on naming
  // the original session.
  const int32_t id = d->userId();
  sim.reset();  // the recorder stops
  {
    // The inner scope ends the short wait before the second simulator is contacted, so the new
    // login gets the normal reply time.
    ShortReplyWait shortWait;
    // Six failed rounds count it lost. A round the SDK's own keep-alive
    // thread runs at the same time makes ours return at once, so the test
    // goes on until the loss is announced rather than counting its calls.
    for (int round = 0; round < 200 && !announced.reached(1); ++round) {
      vextal::VMP_KeepAliveJob(static_cast<uint32_t>(id));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop can also end by its bound of 200 rounds; this wait then leaves a slow announcement
    // up to 60 more seconds.
    ASSERT_TRUE(announced.waitFor(1));
  }
  EXPECT_EQ(announcedId, d->deviceId());
  EXPECT_EQ(login->count("logout " + d->deviceId()), 1);
  // This one login is the retry, which fails because no recorder answers. The successful login on
  // the later tick brings the count to 2.
  EXPECT_EQ(login->count("login " + d->deviceId()), 1);
  EXPECT_FALSE(d->isDeviceSDKLoggedIn());

  // Back again (on a port of its own): the keep-alive tick logs it in.
  sim = std::make_unique<vextal::testing::VmpOpsSim>();
  d->localDeviceInfo()->port = sim->web;
  m.keepAliveUsingDeviceInfos();
  EXPECT_TRUE(d->isDeviceSDKLoggedIn());
  EXPECT_EQ(login->count("login " + d->deviceId()), 2);
}

TEST_F(CallbacksOnSim, RecorderAlarmAsksTheAlarmEngine) {
  auto d = recorderInUse();
  ASSERT_EQ(VEXTAL_BindAlarm(d->userId()), 1);
  sim->push(7);
  // The report arrives on another thread, so the device may be read only after this wait succeeds.
  ASSERT_TRUE(alarms->asked.waitFor(1));
  EXPECT_EQ(alarms->device, d);
  VEXTAL_UnbindAlarm(d->userId());
}

TEST_F(CallbacksOnSim, RegistrationInstallsTheSdk2CallbacksAndLogsOnlyFailures) {
  // Capturing starts before the registration, otherwise a failure line would be missed and the
  // zero counts below would prove nothing.
  sdk2_test::LogLines lines;
  ZQAppDelegate::sharedAppDelegate().setSDKCallBack();
  auto *client = vextal::SDK_Client();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->exceptionCb.load(), &zqappcb::VEXTAL_ExceptionCallBack);
  EXPECT_EQ(client->alarmCb.load(), &zqappcb::VEXTAL_AlarmMessCallBack);
  EXPECT_EQ(client->appLogCb.load(), &zqappcb::VEXTAL_AppLogCallBack);
  EXPECT_EQ(client->cloudLoginCb.load(), &zqappcb::VEXTAL_CloudLoginCallBack);
  for (const char *line :
       {"VEXTAL_SetExceptionCallBack failed", "VEXTAL_SetAlarmCallBack failed",
        "VEXTAL_SetAppLogCallBack failed", "VEXTAL_SetCloudLoginCallBack failed"})
    EXPECT_EQ(lines.count(line), 0u) << line;
  // The fixture's destructor clears the exception and alarm callbacks but not these two, so the
  // test removes them itself.
  VEXTAL_SetAppLogCallBack(nullptr);
  VEXTAL_SetCloudLoginCallBack(nullptr, nullptr);
}
