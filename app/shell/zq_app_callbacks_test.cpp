/*
 * Calls the SDK callback functions directly, with made-up handles and records, and checks what
 * they log, post, log out and pass to the login switch. The callbacks find their devices through
 * process-wide services and hooks, which the fixture fills with fakes and resets afterwards.
 * Offline reports are finished on a queue, so a test must drain it before reading their effects.
 * Alarm, stream, log and login-switch reports are checked as soon as the call returns. A handle is
 * just an integer cast to a pointer, and a device must be listed before a report can be matched to
 * it.
 */
#include "app/shell/zq_app_callbacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"
#include "vextal/core/vextal_cloud_api.h"

using namespace device_test;

namespace {

// One shape serves both observed notifications: an offline report is checked by its deviceId, a
// stream or alarm report by handle, alarmType and state.
struct Posted {
  std::string name;
  std::string deviceId, handle, alarmType, state;
};

class FakeCloser : public ZQCloseVoiceDelegate {
 public:
  std::function<void()> onClose;
  std::vector<std::string> closed;
  void closeCollectionCellVoiceIntercomState(std::function<void()> completion) override {
    if (completion) completion();
  }
  // The hook runs before the device is recorded, so a test can sample other state at the very
  // moment of closing.
  void closeVoiceIntercomStateByDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    if (onClose) onClose();
    closed.push_back(d->deviceId());
  }
};

class SettingAlarms : public FakeAlarms {
 public:
  bool settingOk = true;
  std::vector<std::string> settingNames;
  // Answers before returning, so the alarm query that depends on the setting has been made, or
  // skipped, by the time the callback under test returns.
  void queryAlarmSettingWithDeviceName(const std::string &name,
                                       std::function<void(bool)> done) override {
    settingNames.push_back(name);
    done(settingOk);
  }
};

// The device manager on fakes behind the cloud account's services, the
// SDK logouts and the login switch recorded, the log and the default
// centre's notifications captured.
struct CallbacksTest : ::testing::Test {
  ScratchStorage s;
  // Member order matters here: the store is built on the scratch defaults above it, and the
  // manager reference below is bound to the world that owns it.
  ZQAppStorage store{*s.defaults};
  FakeWorld w;
  ZQDeviceInfoManager &m = *w.mgr;
  std::shared_ptr<SettingAlarms> alarms = std::make_shared<SettingAlarms>();
  std::mutex mu;
  std::vector<std::string> logs;
  std::vector<Posted> posted;
  std::vector<void *> sdk3Logouts;
  std::vector<int32_t> sdk2Logouts;
  // The answer of both logout hooks; a test sets it to false to play an SDK that refuses the
  // logout.
  bool logoutResult = true;
  struct Switch {
    ZQSdk3LoginCBInfo sdk3;
    ZQSdk2LoginCBInfo sdk2;
    void *cloudUser;
    std::shared_ptr<ZQDeviceInfoBean> controller;
  };
  std::vector<Switch> switches;
  std::vector<platform::ObserverToken> tokens;

  CallbacksTest() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    ZQCloudAccountServices cs;
    cs.devices = &m;
    cs.alarms = alarms;
    // Runs the task in place, so work meant for the background is over before the callback
    // returns.
    cs.runInBackground = [](ZQCloudAccountServices::Task t) { t(); };
    zqCloudAccountServices() = cs;
    auto &hooks = zqappcb::zqAppCallbackHooks();
    // These hooks see the logouts of logins still pending. A device that is already logged in is
    // logged out through the world's login fake instead, so the tests count the two separately.
    hooks.logoutSDK3 = [this](void *h) {
      sdk3Logouts.push_back(h);
      return logoutResult;
    };
    hooks.logoutSDK2 = [this](int32_t h) {
      sdk2Logouts.push_back(h);
      return logoutResult;
    };
    hooks.switchTurn = [this](const ZQSdk3LoginCBInfo &a, const ZQSdk2LoginCBInfo &b, void *u,
                              const std::shared_ptr<ZQDeviceInfoBean> &c) {
      switches.push_back({a, b, u, c});
    };
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      // Lines may come from the offline queue's thread as well as from the test's own, hence the
      // lock.
      std::lock_guard<std::mutex> g(mu);
      logs.push_back(line);
    });
    for (const char *name :
         {zqnotice::kEventSdkExceptionCallBack, zqnotice::kEventAlarmMessageExceptionCallback})
      tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [this](const platform::Notification &n) {
            std::lock_guard<std::mutex> g(mu);
            posted.push_back({n.name, n.userInfo.value("deviceId").asString(),
                              n.userInfo.value("handle").asString(),
                              n.userInfo.value("alarmType").asString(),
                              n.userInfo.value("state").asString()});
          }));
  }
  ~CallbacksTest() override {
    // Must come first: queued work can still reach the hooks, the log sink and the observers, and
    // these capture this fixture.
    zqappcb::offlineQueue()->waitUntilEmpty();
    tokens.clear();
    platform::Logger::setSink(nullptr);
    zqappcb::zqAppCallbackHooks() = {};
    zqCloudAccountServices() = ZQCloudAccountServices();
    ZQAppDelegate::sharedAppDelegate().setDelegate(nullptr);
    ZQDeviceInfoBean::setEnvironment({});
  }

  std::shared_ptr<ZQDeviceInfoBean> listed(std::shared_ptr<ZQDeviceInfoBean> d) {
    m.deviceInfoList.addObject(d);
    return d;
  }
  void drain() { zqappcb::offlineQueue()->waitUntilEmpty(); }
  // Counts lines, not occurrences: a line holding the text twice adds 1.
  int logsContaining(const std::string &part) {
    std::lock_guard<std::mutex> g(mu);
    int n = 0;
    for (auto &l : logs) n += l.find(part) != std::string::npos;
    return n;
  }
};

void *handle(uintptr_t v) { return reinterpret_cast<void *>(v); }

}  // namespace

// Of the five types, 0x8000, 0x8003 and 0x8004 take a device offline; 0x8001 and 7 merely leave a
// log line.
TEST_F(CallbacksTest, Sdk3ExceptionTypes) {
  struct Case {
    int32_t type;
    bool offline;
  } cases[] = {{0x8000, true}, {0x8001, false}, {0x8003, true}, {0x8004, true}, {7, false}};
  for (auto &c : cases) {
    auto d = listed(cloudDevice(c.type));
    d->setSdkType("SDK3");
    // Devices of earlier cases stay listed, so each case needs a handle of its own: type 0x8000
    // gives 0x9000, type 7 gives 0x1007.
    d->setUserId1(handle(0x1000 + c.type));
    logs.clear();
    posted.clear();
    // The fake's call list is not cleared between cases, so the check compares the growth and not
    // the total.
    const int logoutsBefore = w.login->count("logout");
    zqappcb::TALVEX_ExceptionCallBack(d->userId1(), c.type, handle(0x77), nullptr, nullptr);
    drain();
    // The type is logged in decimal, so 0x8000 appears as 32768, while the handles are logged in
    // hex.
    EXPECT_EQ(logsContaining("TALVEX_ExceptionCallBack[DevOffLine],SDK3type:" +
                             std::to_string(c.type) + ",userid:0x"),
              1)
        << c.type;
    EXPECT_EQ(logsContaining(",handle:0x77"), 1) << c.type;
    EXPECT_EQ(w.login->count("logout") - logoutsBefore, c.offline ? 1 : 0) << c.type;
    ASSERT_EQ(posted.size(), c.offline ? 1u : 0u) << c.type;
    if (c.offline) {
      EXPECT_EQ(posted[0].name, "EVENT_SDK_EXCEPTION_CALL_BACK");
      EXPECT_EQ(posted[0].deviceId, d->deviceId());
      // Logged in again by the fake, after the offline mark.
      EXPECT_EQ(d->userId1(), d.get());
    } else {
      EXPECT_EQ(logs.size(), 1u) << c.type;
    }
  }
}

// A device the keep-alive gave up because its account was refused is not
// logged in again with the same password (the report's value says why);
// one given up for its silence is.
TEST_F(CallbacksTest, Sdk3OfflineOfARefusedAccountAsksTheDeviceNothing) {
  for (const int32_t value : {11201, 200}) {
    SCOPED_TRACE(value);
    // Two different devices, because the first stays listed with its login hold, which would
    // otherwise carry over into the second pass.
    auto d = listed(lanDevice(value == 11201 ? 41 : 42));
    d->localDeviceInfo()->password = "pw";
    d->setSdkType("SDK3");
    d->setUserId1(handle(static_cast<uintptr_t>(0x4000 + value)));
    // A login may be recorded as a path attempt or as a plain login, so the two counts are added;
    // the growth must be 0 for 11201 and 1 for 200.
    const int logins = w.login->count("path") + w.login->count("login");
    TALVEX_EXCEPTION_OUTPUT_INFO_S info{};
    info.dwValue = value;
    zqappcb::TALVEX_ExceptionCallBack(d->userId1(), 0x8000, nullptr, nullptr, &info);
    drain();
    EXPECT_EQ(w.login->count("path") + w.login->count("login") - logins, value == 11201 ? 0 : 1);
    // The refusal code stays on the device as its hold; silence leaves the hold at 0.
    EXPECT_EQ(d->loginHold().code, value == 11201 ? 11201 : 0);
  }
}

TEST_F(CallbacksTest, Sdk3OfflineClosesAnOpenIntercomBeforeTheLogout) {
  auto d = listed(cloudDevice(1));
  d->setSdkType("SDK3");
  d->setUserId1(handle(0x10));
  // A talk handle that is not null is what marks the intercom as open.
  d->setTalkHandle(handle(0x20));
  auto closer = std::make_shared<FakeCloser>();
  // Starts at -1 so that "closed before any logout", which gives 0, differs from "never closed".
  int logoutsAtClose = -1;
  closer->onClose = [&] { logoutsAtClose = w.login->count("logout"); };
  // The delegate is held weakly, so the local pointer must stay alive until the queue is drained.
  ZQAppDelegate::sharedAppDelegate().setDelegate(closer);
  zqappcb::TALVEX_ExceptionCallBack(handle(0x10), 0x8000, nullptr, nullptr, nullptr);
  drain();
  EXPECT_EQ(closer->closed, std::vector<std::string>{d->deviceId()});
  EXPECT_EQ(logoutsAtClose, 0);
  EXPECT_EQ(w.login->count("logout"), 1);
}

TEST_F(CallbacksTest, Sdk3AlarmTypePostsTheHandleAsDecimalText) {
  // No device is listed and the queue is not drained: this type posts the handle it was given
  // directly, before the callback returns.
  zqappcb::TALVEX_ExceptionCallBack(handle(123456789), 1544, nullptr, nullptr, nullptr);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].name, "EVENT_ALARM_MESSAGE_EXCEPTION_CALLBACK");
  EXPECT_EQ(posted[0].handle, "123456789");
  EXPECT_EQ(posted[0].alarmType, "1544");
}

TEST_F(CallbacksTest, Sdk3StreamEndPostsThePlayHandleForItsPane) {
  TALVEX_EXCEPTION_OUTPUT_INFO_S info{};
  // The pane is found by this play handle, so 987654 must be posted and not the 123456789 passed
  // as the first argument.
  info.pData = handle(987654);
  // This parameter comes out as the notification's state, here "1".
  info.dwParam[1] = 1;  // nothing came within the time-out
  zqappcb::TALVEX_ExceptionCallBack(handle(123456789), 1539, nullptr, nullptr, &info);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].name, "EVENT_ALARM_MESSAGE_EXCEPTION_CALLBACK");
  EXPECT_EQ(posted[0].handle, "987654");
  EXPECT_EQ(posted[0].alarmType, "1539");
  EXPECT_EQ(posted[0].state, "1");
  posted.clear();
  info.pData = nullptr;  // no stream named: no pane to stop
  zqappcb::TALVEX_ExceptionCallBack(handle(123456789), 1539, nullptr, nullptr, &info);
  EXPECT_TRUE(posted.empty());
}

// Sound it cannot play (1522) and pictures the decoder refuses (1545): the
// play handle is posted for its pane.
TEST_F(CallbacksTest, Sdk3SoundOrPicturesItCannotPlayPostThePlayHandleForItsPane) {
  for (int32_t type : {1522, 1545}) {
    SCOPED_TRACE(type);
    posted.clear();
    TALVEX_EXCEPTION_OUTPUT_INFO_S info{};
    info.pData = handle(987654);
    zqappcb::TALVEX_ExceptionCallBack(handle(123456789), type, nullptr, nullptr, &info);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, "EVENT_ALARM_MESSAGE_EXCEPTION_CALLBACK");
    EXPECT_EQ(posted[0].handle, "987654");
    EXPECT_EQ(posted[0].alarmType, std::to_string(type));
    posted.clear();
    info.pData = nullptr;  // no stream named: no pane to tell
    zqappcb::TALVEX_ExceptionCallBack(handle(123456789), type, nullptr, nullptr, &info);
    EXPECT_TRUE(posted.empty());
  }
}

TEST_F(CallbacksTest, Sdk3OfflineOfAPendingLoginEndsItAndClearsTheRecord) {
  auto d = listed(cloudDevice(5));
  ZQSdk3LoginCBInfo pending;
  pending.lpUserID = handle(0x55);
  pending.szName = "jq5";
  d->setPstLoginCBInfoSDK3(pending);
  struct Case {
    bool sdkLogsOut;
    int lines;
  } cases[] = {{true, 1}, {false, 0}};
  for (auto &c : cases) {
    // Set again in each pass, since handling the report clears it.
    d->setPstLoginCBInfoSDK3(pending);
    // A refused logout drops the log line but must still clear the record; otherwise the dead
    // login would look pending for good.
    logoutResult = c.sdkLogsOut;
    logs.clear();
    sdk3Logouts.clear();
    zqappcb::TALVEX_ExceptionCallBack(handle(0x55), 0x8003, nullptr, nullptr, nullptr);
    drain();
    EXPECT_EQ(sdk3Logouts, std::vector<void *>{handle(0x55)});
    EXPECT_EQ(logsContaining("[QPLLOGIN]CopyId CallBack LogOut (jq5)"), c.lines);
    EXPECT_EQ(d->pstLoginCBInfoSDK3().lpUserID, nullptr);
    EXPECT_TRUE(d->pstLoginCBInfoSDK3().szName.empty());
    // The device had not finished logging in, so there is no loss to announce.
    EXPECT_TRUE(posted.empty());
  }
}

TEST_F(CallbacksTest, OfflineReportOfAnUnknownHandleOnlyLogs) {
  auto d = listed(cloudDevice(1));
  d->setUserId1(handle(0x10));
  zqappcb::TALVEX_ExceptionCallBack(handle(0x99), 0x8000, nullptr, nullptr, nullptr);
  // Zero is also the SDK2 handle of an empty pending record, so a report for 0 must not match a
  // device that has no login under way. The next call tries 31, a plausible handle that nobody
  // holds.
  zqappcb::VEXTAL_ExceptionCallBack(0x8000, 0, 0, nullptr);
  zqappcb::VEXTAL_ExceptionCallBack(0x8000, 31, 0, nullptr);
  drain();
  EXPECT_TRUE(sdk3Logouts.empty());
  EXPECT_TRUE(sdk2Logouts.empty());
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(w.login->count("logout"), 0);
  EXPECT_EQ(d->userId1(), handle(0x10));
}

TEST_F(CallbacksTest, Sdk2ExceptionHandlesOnlyOfflineType) {
  auto d = listed(lanDevice(3));
  d->setSdkType("SDK2");
  d->setUserId(12);
  // The handle belongs to a listed device, so it is the type alone that makes this report ignored;
  // unlike SDK3, it does not even leave the offline log line.
  zqappcb::VEXTAL_ExceptionCallBack(0x8001, 12, 0, nullptr);
  drain();
  EXPECT_EQ(w.login->count("logout"), 0);
  EXPECT_EQ(logsContaining("[DevOffLine][SDK2]"), 0);
  zqappcb::VEXTAL_ExceptionCallBack(0x8000, 12, 0, nullptr);
  drain();
  EXPECT_EQ(logsContaining("[NVRAuthFailed:lan 3][DevOffLine][SDK2][dUserid:12][dp:0x"), 1);
  EXPECT_EQ(logsContaining("][lUserID:12]"), 1);
  EXPECT_EQ(w.login->count("logout 3"), 1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].deviceId, d->deviceId());
}

TEST_F(CallbacksTest, Sdk2OfflineOfAPendingLoginEndsItAndClearsTheRecord) {
  auto d = listed(cloudDevice(6));
  ZQSdk2LoginCBInfo pending;
  pending.lpUserID = 44;
  d->setPstLoginCBInfoSDK2(pending);
  zqappcb::VEXTAL_ExceptionCallBack(0x8000, 44, 0, nullptr);
  drain();
  EXPECT_EQ(sdk2Logouts, std::vector<int32_t>{44});
  // No name was put in the pending record, so the jq6 in this line comes from the device.
  EXPECT_EQ(logsContaining("[QPLLOGIN]CopyId CallBack LogOut SDK2(jq6)"), 1);
  // An SDK2 handle is an integer, so cleared means 0 here where the SDK3 record has null.
  EXPECT_EQ(d->pstLoginCBInfoSDK2().lpUserID, 0);
  EXPECT_TRUE(posted.empty());
}

TEST_F(CallbacksTest, OfflineReportsAreHandledInReportOrderOffTheReportingThread) {
  auto a = listed(lanDevice(1));
  auto b = listed(lanDevice(2));
  a->setUserId(1);
  b->setUserId(2);
  // The first login holds its thread; the second report still returns at
  // once, and its device waits its turn.
  std::mutex gate;
  // Held by the test's own thread: if a report were handled inside the callback, its login would
  // wait here for a lock that the same thread can no longer release, and the test would hang.
  gate.lock();
  w.login->duringLogin = [&] { std::lock_guard<std::mutex> g(gate); };
  zqappcb::VEXTAL_ExceptionCallBack(0x8000, 1, 0, nullptr);
  zqappcb::VEXTAL_ExceptionCallBack(0x8000, 2, 0, nullptr);
  // Must come before the drain, which waits for the login that waits for this lock.
  gate.unlock();
  drain();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].deviceId, a->deviceId());
  EXPECT_EQ(posted[1].deviceId, b->deviceId());
}

// The cases follow the checks in order: the handle must belong to a listed device, the device must
// be logged in, and its setting query must succeed. Each failure ends with its own log line and no
// alarm query.
TEST_F(CallbacksTest, Sdk2AlarmAsksTheAlarmEngine) {
  auto on = listed(lanDevice(1));
  on->setUserId(21);
  auto off = listed(lanDevice(2));
  off->setUserId(22);
  struct Case {
    const char *name;
    int32_t user;
    bool loggedIn, settingOk;
    int queries;
    const char *line;
  } cases[] = {
      {"unknown", 99, true, true, 0, "[lUserID:99][dwChannelID:3][Device does not exist]"},
      {"logged out", 22, false, true, 0, "[DN:lan 2][Device is offline]"},
      {"logged in", 21, true, true, 1, nullptr},
      {"setting fails", 21, true, false, 0,
       "[DN:lan 1][Query Alert Advanced Configuration Failed]"},
  };
  for (auto &c : cases) {
    alarms->queries = 0;
    alarms->settingOk = c.settingOk;
    alarms->settingNames.clear();
    logs.clear();
    // A platform record counts its own handle only: its SDK2 handle alone
    // is no login.
    off->setDVRType(c.loggedIn ? 0 : 2);
    zqappcb::VEXTAL_AlarmMessCallBack(c.user, 3, nullptr, 0);
    EXPECT_EQ(alarms->queries, c.queries) << c.name;
    if (c.line) {
      EXPECT_EQ(logsContaining(c.line), 1) << c.name;
    }
    // The setting is asked just for the logged-in device 21, even when the answer is a failure;
    // handles 99 and 22 are turned away before that step.
    EXPECT_EQ(alarms->settingNames.size(), c.user == 21 ? 1u : 0u) << c.name;
  }
}

TEST_F(CallbacksTest, SwitchTurnReadsTheRecordWithinItsArrays) {
  auto quick = listed(cloudDevice(7));
  quick->cloudDeviceInfo()->isFastAddDevice = true;
  // As long as the record's whole name array, so the quick-added device matches only if all 260
  // characters are read and reading stops there.
  quick->cloudDeviceInfo()->regCode = std::string(260, 'R');
  tagTALVEXDevLoginCBInfo rec;
  // Fills the numeric fields too, so the handle and port are set after it; the other order would
  // overwrite them.
  std::memset(&rec, 'R', sizeof rec);  // no terminator in any text
  rec.lpUserID = handle(0x70);
  rec.dwDevPort = 6000;
  zqappcb::TALVEX_SwitchTurnCallBack(nullptr, &rec, nullptr);
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].sdk3.lpUserID, handle(0x70));
  // With no terminator, the array's size is the sole limit: 260 for the name and 64 for the
  // address. A plain C-string read would run on into the next field.
  EXPECT_EQ(switches[0].sdk3.szName.size(), 260u);
  EXPECT_EQ(switches[0].sdk3.szDevIP.size(), 64u);
  EXPECT_EQ(switches[0].sdk3.dwDevPort, 6000u);
  EXPECT_EQ(switches[0].sdk2.lpUserID, 0);
  EXPECT_EQ(switches[0].controller, quick);
  EXPECT_EQ(logsContaining("[QPLLOGIN]CallBack P2P SDK3 = jq7 RRR"), 1);

  auto cloud = listed(cloudDevice(8));
  cloud->setSdkType("SDK3");
  // Zeroing ends each text properly, so this second half covers an ordinary short name, matched to
  // a device that was not quick-added.
  std::memset(&rec, 0, sizeof rec);
  std::strcpy(rec.szName, "jq8");
  zqappcb::TALVEX_SwitchTurnCallBack(handle(0x1), &rec, nullptr);
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[1].controller, cloud);
  EXPECT_EQ(switches[1].cloudUser, handle(0x1));
  EXPECT_EQ(logsContaining("[QPLLOGIN]CallBack P2P SDK3 = jq8 jq8(jq8)"), 1);
}

TEST_F(CallbacksTest, CloudLoginHandsTheSdk2LoginOverUnderTheSwitchLock) {
  auto cloud = listed(cloudDevice(9));
  cloud->setSdkType("SDK2");
  bool lockedDuring = false;
  // Replaces the fixture's hook to look at the lock from inside the switch. The captured locals
  // are still alive because the callback runs it before returning.
  zqappcb::zqAppCallbackHooks().switchTurn = [&](const ZQSdk3LoginCBInfo &a,
                                                 const ZQSdk2LoginCBInfo &b, void *u,
                                                 const std::shared_ptr<ZQDeviceInfoBean> &c) {
    lockedDuring = cloud->sdk2SwitchLock.isLocked();
    switches.push_back({a, b, u, c});
  };
  tagVEXTALDevLoginCBInfo rec{};
  rec.lpUserID = 17;
  std::strcpy(rec.szName, "jq9");
  // Again no terminator, so the address must stop at the array's 64 characters.
  std::memset(rec.szDevIP, '1', sizeof rec.szDevIP);
  zqappcb::VEXTAL_CloudLoginCallBack(0, &rec, nullptr);
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_TRUE(lockedDuring);
  // The lock has to be free once the callback returns, or the next switch on this device would
  // block.
  EXPECT_FALSE(cloud->sdk2SwitchLock.isLocked());
  EXPECT_EQ(switches[0].sdk2.lpUserID, 17);
  EXPECT_EQ(switches[0].sdk2.szDevIP.size(), 64u);
  EXPECT_EQ(switches[0].sdk3.lpUserID, nullptr);
  EXPECT_EQ(switches[0].controller, cloud);
  EXPECT_EQ(logsContaining("[QPLLOGIN]CallBack P2P SDK2 = jq9 jq9"), 1);
}

TEST_F(CallbacksTest, AppLogKeepsTheSourceFileName) {
  zqappcb::VEXTAL_AppLogCallBack(5, "/a/b/vmp_client.cpp", 42, "text");
  // Null file and text are treated as empty, which leaves the double spaces in the expected line.
  zqappcb::VEXTAL_AppLogCallBack(0, nullptr, 1, nullptr);
  EXPECT_EQ(logsContaining("SDK2:ulRet:5 vmp_client.cpp 42 text \n"), 1);
  EXPECT_EQ(logsContaining("SDK2:ulRet:0  1  \n"), 1);
}

// The controller is not in the manager's list; the callback can reach it, and through it the
// sibling shares, by way of the reported share's controlInfo.
TEST_F(CallbacksTest, OfflineFunctionShareLogsOutEveryShareOfItsControllerButLogsInOnlyItself) {
  auto control = cloudDevice(10);
  auto cs = std::make_shared<ZQShareDeviceInfoBean>();
  cs->deviceShareType = 1;
  control->setShareDeviceInfo(cs);
  control->setSdkType("SDK3");
  control->setUserId1(handle(0xc0));
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> shows;
  for (int i = 0; i < 3; ++i) {
    auto show = listed(cloudDevice(11 + i));
    auto share = std::make_shared<ZQShareDeviceInfoBean>();
    share->deviceShareType = 3;
    share->controlInfo = control;
    show->setShareDeviceInfo(share);
    show->setSdkType("SDK3");
    // The shares get 0xc1, 0xc2 and 0xc3, next to the controller's 0xc0, so the report for 0xc1
    // names the first share.
    show->setUserId1(handle(0xc0 + 1 + i));
    cs->showInfoArray->addObject(show);
    shows.push_back(show);
  }
  // The re-login of the reported share fails: what stays logged in is what
  // the walk left.
  w.login->code = 11600;
  zqappcb::TALVEX_ExceptionCallBack(handle(0xc1), 0x8000, nullptr, nullptr, nullptr);
  drain();
  for (auto &show : shows) EXPECT_EQ(show->userId1(), nullptr) << show->deviceId();
  // The siblings lose their sessions along with the first share but are not logged in again by
  // this report.
  EXPECT_EQ(w.login->count("login " + shows[1]->deviceId()), 0);
  EXPECT_EQ(w.login->count("login " + shows[2]->deviceId()), 0);
  // The controller's array of shares is emptied as they are logged out.
  EXPECT_EQ(cs->showInfoArray->count(), 0);
  // Three shares went offline, yet one notification is posted, for the share the SDK named.
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].deviceId, shows[0]->deviceId());
}
