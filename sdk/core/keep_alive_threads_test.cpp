// One keep-alive thread's passes over scripted device objects, run by the
// test (the thread is never started): what each sequence of keep-alive and
// renewal results does to the device's counts and stored status code, and
// which exception reaches the application.
#include "sdk/core/keep_alive_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/single_object.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {
namespace {

using namespace std::chrono_literals;

// A device whose keep-alive answers and renewal results are scripted.
class ScriptedDevice : public CNetZEZE {
 public:
  // One scripted reply to keepAlive: the result it returns and the status code text it writes into
  // the caller's string.
  struct Answer {
    int result;
    std::string code;
  };
  std::deque<Answer> answers;
  int renewResult = 0;
  bool wan = false;
  std::vector<std::string> renewals;

  // Replies are taken from the front, one a pass. Once the script is used up the device answers 0
  // with an empty code, so a test that scripts nothing has a device whose keep-alive succeeds on
  // each pass.
  int32_t keepAlive(std::string &code) override {
    Answer a = answers.empty() ? Answer{0, ""} : answers.front();
    if (!answers.empty()) answers.pop_front();
    code = a.code;
    return a.result;
  }
  int32_t reNewPassengerFlow() override { return note("passenger-flow"); }
  int32_t reNew_V30() override { return note("V30"); }
  int32_t reNewZezeAlarm() override { return note("alarm"); }
  int32_t reNewSubscribeSmart() override { return note("smart"); }
  int32_t reNewZezeAlarmV40() override { return note("V40"); }
  int32_t reNew() override {
    note("event");
    return renewResult;
  }
  bool isWanAlarmEnabled() override { return wan; }
  CLoginInfo getLoginInfo() override {
    CLoginInfo info;
    info.m_strServerIP = "192.0.2.7";
    return info;
  }

 private:
  // Records the call order and returns a nonzero result for the five renewals that hand it on. The
  // tests still expect a failure count of 0 and no report after such passes, so these results must
  // not count as keep-alive failures; only reNew's result is scripted.
  int32_t note(const char *what) {
    renewals.emplace_back(what);
    return 203;
  }
};

// Guards g_reports and g_values, which the exception report thread fills while the test's thread
// reads and clears them.
std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<std::pair<void *, int32_t>> g_reports;
// The records' values, in the reports' order.
std::vector<int32_t> g_values;
// Only its address matters: it serves as a handle that no device can have.
int g_marker = 0;

void OnException(void *handle, int32_t type, void *, void *,
                 TALVEX_EXCEPTION_OUTPUT_INFO_S *output) {
  // Both vectors grow under one hold of the lock, so index i in g_values belongs to index i in
  // g_reports. A report without a record is kept as -1.
  std::lock_guard<std::mutex> lock(g_mutex);
  g_reports.emplace_back(handle, type);
  g_values.push_back(output != nullptr ? output->dwValue : -1);
  g_cv.notify_all();
}

std::string CaptureLog(const std::function<void()> &fn) {
  testing::internal::CaptureStdout();
  fn();
  return testing::internal::GetCapturedStdout();
}

class KeepAliveThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk = CreateSingleObject();
    sdk->m_pExceptionReportThread = CExceptionReportThread::GetInstance();
    ASSERT_NE(sdk->m_pExceptionReportThread.load(), nullptr);
    // Needs the pointer published above; with a null one the call would answer kErrThreadNotExist
    // instead of 0.
    ASSERT_EQ(sdk->setExceptionCallBack(&OnException, nullptr), 0);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_reports.clear();
    g_values.clear();
  }
  void TearDown() override {
    {
      CWriteLockGuard guard(sdk->m_deviceLock);
      // The registry holds the reference each device was created with, so it is given back here
      // before the entries go.
      for (auto &entry : sdk->m_mapDevice) entry.second->ReleaseRef();
      sdk->m_mapDevice.clear();
    }
    // The pointer is cleared before the thread is released, and the singleton goes last because
    // both the registry and the pointer live in it.
    sdk->m_pExceptionReportThread = nullptr;
    CExceptionReportThread::ReleaseInstance();
    DestroySingleObject();
  }
  ScriptedDevice *watched() {
    // The new object's first reference passes to the registry. Registration is required as well as
    // addDevice, because a pass leaves out a watched device whose handle is not registered.
    auto *d = new ScriptedDevice();
    {
      CWriteLockGuard guard(sdk->m_deviceLock);
      sdk->m_mapDevice[d] = d;
    }
    EXPECT_EQ(thread.addDevice(d), 0);
    return d;
  }
  // The reports delivered so far (a marker queued behind them shows when).
  std::vector<std::pair<void *, int32_t>> reports() {
    TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
    // The marker goes through the same queue as the device reports, so once it has been delivered
    // the reports queued before it have been too.
    EXPECT_EQ(sdk->reportException(&g_marker, 1, &output), 0);
    std::unique_lock<std::mutex> lock(g_mutex);
    g_cv.wait_for(lock, 60s,
                  [] { return !g_reports.empty() && g_reports.back().first == &g_marker; });
    // Leaves out the last element, the marker; the values below are cut the same way so that they
    // stay in step.
    std::vector<std::pair<void *, int32_t>> got(g_reports.begin(), g_reports.end() - 1);
    values.assign(g_values.begin(), g_values.end() - 1);
    g_reports.clear();
    g_values.clear();
    return got;
  }
  // The values of the records reports() gave last.
  std::vector<int32_t> values;

  CSingleObject *sdk = nullptr;
  CKeepAliveThread thread;
};

TEST_F(KeepAliveThreadTest, OutcomesOfKeepAliveSequences) {
  const int kSilent = 200;  // the HTTP layer's connect failure
  const struct {
    const char *name;
    std::vector<ScriptedDevice::Answer> answers;
    int reportedOnPass;  // 0: never
    int32_t type;
    int32_t failCount;  // after the passes, when not given up
    const char *stored;
    int32_t value = 0;  // of the record, when given up: the last failure's code
  } cases[] = {
      {"two failures then an answer", {{kSilent, ""}, {kSilent, ""}, {0, ""}}, 0, 0, 0, ""},
      {"three failures", {{kSilent, ""}, {kSilent, ""}, {kSilent, ""}}, 3, 32768, 0, "", kSilent},
      {"vanished counts as silent",
       {{101200, ""}, {101200, ""}, {101200, ""}},
       3,
       32768,
       0,
       "",
       101200},
      // A refused account is given up at once: each pass would cost it a try.
      {"refused", {{11201, ""}}, 1, 32768, 0, "", 11201},
      {"refused by HTTP authentication", {{401, ""}}, 1, 32768, 0, "", 401},
      {"locked", {{11211, ""}}, 1, 32768, 0, "", 11211},
      {"no user after two failures", {{kSilent, ""}, {kSilent, ""}, {5, ""}}, 3, 32768, 0, "", 5},
      {"not valid period", {{11209, ""}}, 1, 32771, 0, "", 11209},
      {"not valid time", {{11213, ""}}, 1, 32772, 0, "", 11213},
      {"same code", {{0, "A"}, {0, "A"}, {0, "A"}}, 0, 0, 0, "A"},
      {"empty code after a stored one", {{0, ""}, {0, "A"}, {0, ""}, {0, "A"}}, 0, 0, 0, "A"},
      {"another code: rebooted", {{0, "A"}, {0, "B"}}, 2, 32768, 0, "A"},
  };
  // One pass is run for each scripted answer, on a new device. For "three failures", passes 1 and
  // 2 must report nothing and pass 3 must give one report of type 32768 with value 200. Passes
  // count from 1, so a reportedOnPass of 0 never falls due.
  for (const auto &c : cases) {
    ScriptedDevice *d = watched();
    d->answers.assign(c.answers.begin(), c.answers.end());
    const size_t passes = c.answers.size();
    for (size_t pass = 1; pass <= passes; ++pass) {
      thread.runPass();
      const auto got = reports();
      const bool due = static_cast<int>(pass) == c.reportedOnPass;
      // An ASSERT, so that a missing report ends the test before got[0] and values[0] are read.
      ASSERT_EQ(got.size(), due ? 1u : 0u) << c.name << " pass " << pass;
      if (due) {
        EXPECT_EQ(got[0].first, d) << c.name;
        EXPECT_EQ(got[0].second, c.type) << c.name;
        EXPECT_EQ(values[0], c.value) << c.name;
      }
    }
    // Giving a device up also takes it out of the watched set, hence -1 for reported cases.
    EXPECT_EQ(thread.findDevice(d), c.reportedOnPass ? -1 : 0) << c.name;
    if (!c.reportedOnPass) {
      EXPECT_EQ(d->getKeepAliveFailCount(), c.failCount) << c.name;
    }
    // The code stored first survives: "another code: rebooted" still holds "A" after "B" arrived,
    // and an empty code does not overwrite "A".
    EXPECT_EQ(d->getKeepAliveData(), c.stored) << c.name;
    thread.deleteDevice(d);
  }
}

TEST_F(KeepAliveThreadTest, GivenUpDeviceIsNotAskedAgainAndFailuresAreNotRenewed) {
  ScriptedDevice *d = watched();
  // The first answer succeeds, the second gives the device up and the third is bait: it must still
  // be in the script after the last pass.
  d->answers = {{0, ""}, {11209, ""}, {0, ""}};
  thread.runPass();
  EXPECT_EQ(d->renewals,
            (std::vector<std::string>{"passenger-flow", "V30", "alarm", "smart", "V40", "event"}));
  // Cleared so that the next check sees only what the failing pass renewed.
  d->renewals.clear();
  thread.runPass();
  EXPECT_TRUE(d->renewals.empty());
  thread.runPass();
  EXPECT_EQ(d->answers.size(), 1u);  // the third answer was never asked for
  EXPECT_EQ(reports().size(), 1u);
}

TEST_F(KeepAliveThreadTest, WanRenewFailuresCountToThreeAndAreNeverReported) {
  ScriptedDevice *d = watched();
  d->wan = true;
  d->renewResult = 1;
  // Keep-alive itself succeeds here, since no answers are scripted; only the event renewal fails
  // and moves this separate count.
  for (int expected : {1, 2, 3}) {
    thread.runPass();
    EXPECT_EQ(d->getWanAlarmFailCount(), expected);
  }
  // The count already stands at 3, so this fourth failure logs the device's login address and
  // leaves the count where it is.
  const std::string log = CaptureLog([&] { thread.runPass(); });
  EXPECT_NE(log.find("wan Alarm keepalive faild device: 192.0.2.7"), std::string::npos) << log;
  EXPECT_EQ(d->getWanAlarmFailCount(), 3);
  d->renewResult = 0;
  thread.runPass();
  EXPECT_EQ(d->getWanAlarmFailCount(), 0);
  // Without the WAN connection a failed renewal leaves the count at 0.
  d->wan = false;
  d->renewResult = 1;
  thread.runPass();
  EXPECT_EQ(d->getWanAlarmFailCount(), 0);
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(thread.findDevice(d), 0);
}

TEST_F(KeepAliveThreadTest, WatchedSetOperationsAndTheirLogLines) {
  ScriptedDevice *d = watched();
  // Adding a device twice is refused with -1. Finding a watched device writes the same log text,
  // while finding an absent one writes nothing.
  std::string log = CaptureLog([&] { EXPECT_EQ(thread.addDevice(d), -1); });
  EXPECT_NE(log.find("The keep device is exist, userID"), std::string::npos);
  log = CaptureLog([&] { EXPECT_EQ(thread.findDevice(d), 0); });
  EXPECT_NE(log.find("The keep device is exist, userID"), std::string::npos);
  EXPECT_EQ(thread.deleteDevice(d), 0);
  log = CaptureLog([&] { EXPECT_EQ(thread.findDevice(d), -1); });
  EXPECT_TRUE(log.empty()) << log;
  log = CaptureLog([&] { EXPECT_EQ(thread.deleteDevice(d), -1); });
  EXPECT_NE(log.find("The keep device is not exit, userID"), std::string::npos);
  // A device whose handle is no longer registered is left out of the pass
  // and stays watched.
  EXPECT_EQ(thread.addDevice(d), 0);
  {
    CWriteLockGuard guard(sdk->m_deviceLock);
    sdk->m_mapDevice.erase(d);
  }
  // A failing answer that would be taken from the script if the pass asked the device; it must
  // still be there afterwards.
  d->answers = {{5, ""}};
  thread.runPass();
  EXPECT_EQ(d->answers.size(), 1u);
  EXPECT_EQ(thread.findDevice(d), 0);
  EXPECT_TRUE(reports().empty());
  // The entry was erased above, so TearDown no longer sees this device and the registry's
  // reference has to be given back here.
  d->ReleaseRef();
}

}  // namespace
}  // namespace ns_RirIRE
