// The device keep-alive threads from start to the application's exception
// callback, against simulated devices whose keep-alive replies are scripted
// or which are stopped. The test runs the passes itself: the threads' own
// interval is set out of reach, so nothing depends on time.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/api/talvex_test_support.h"
#include "sdk/core/keep_alive_threads.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

const char *const kKeepAlivePath = "/ZEZE/V1.0/System/Security/KeepAlive";
const char *const kLoginPath = "/ZEZE/V1.0/System/Security/Login";
int g_marker = 0;

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<std::pair<void *, int32_t>> g_reports;

void OnException(void *handle, int32_t type, void *, void *, TALVEX_EXCEPTION_OUTPUT_INFO_S *) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_reports.emplace_back(handle, type);
  g_cv.notify_all();
}

// Queues a marker behind whatever was reported so far and waits for it;
// the reports delivered before it, marker left out.
std::vector<std::pair<void *, int32_t>> ReportsSoFar() {
  TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
  EXPECT_EQ(GetSingleObject()->reportException(&g_marker, 1, &output), 0);
  std::unique_lock<std::mutex> lock(g_mutex);
  g_cv.wait_for(lock, 60s,
                [] { return !g_reports.empty() && g_reports.back().first == &g_marker; });
  std::vector<std::pair<void *, int32_t>> got;
  for (auto &r : g_reports) {
    if (r.first != &g_marker) got.push_back(r);
  }
  g_reports.clear();
  return got;
}

class KeepAliveFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests run every pass themselves.
    ASSERT_TRUE(talvex_test::InitWithManualKeepAlive());
    ASSERT_TRUE(TALVEX_SetExceptionCallBack(&OnException, nullptr));
    std::lock_guard<std::mutex> lock(g_mutex);
    g_reports.clear();
  }
  void TearDown() override { EXPECT_TRUE(TALVEX_Cleanup()); }

  void *login(zeze_test::SimDevice &sim) { return talvex_test::LoginZezeRecorder(sim); }

  // The thread the login handed the device to.
  CKeepAliveThread *watcher(void *user) {
    CSingleObject *sdk = GetSingleObject();
    for (int i = 0; i < kKeepAliveThreadCount; ++i) {
      if (sdk->m_pKeepAliveThreads[i].findDevice(static_cast<CZevAdoice *>(user)) == 0) {
        return &sdk->m_pKeepAliveThreads[i];
      }
    }
    return nullptr;
  }

  // Moves the device to thread 0, where the test can put devices side by side.
  CKeepAliveThread *onFirstThread(void *user) {
    CSingleObject *sdk = GetSingleObject();
    auto *device = static_cast<CZevAdoice *>(user);
    EXPECT_EQ(sdk->deleteKeepAliveDevice(device), 0);
    EXPECT_EQ(sdk->m_pKeepAliveThreads[0].addDevice(device), 0);
    return &sdk->m_pKeepAliveThreads[0];
  }
};

TEST_F(KeepAliveFlow, ChangedStatusCodeGivesUpTheDeviceOnTheNextPassAndItIsNotAskedAgain) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"keepalive": [{"device_status": "boot-1"}, {"device_status": "boot-1"},
                                {"device_status": "boot-2"}]})");
  void *user = login(sim);
  ASSERT_NE(user, nullptr);
  CKeepAliveThread *thread = watcher(user);
  ASSERT_NE(thread, nullptr);

  thread->runPass();  // first code: only stored
  thread->runPass();  // the same again
  EXPECT_TRUE(ReportsSoFar().empty());
  EXPECT_EQ(static_cast<CZevAdoice *>(user)->getKeepAliveData(), "boot-1");
  thread->runPass();  // another code: the device rebooted
  const auto got = ReportsSoFar();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, user);
  EXPECT_EQ(got[0].second, 32768);
  EXPECT_EQ(thread->findDevice(static_cast<CZevAdoice *>(user)), -1);

  const size_t asked = sim.requestsTo(kKeepAlivePath).size();
  EXPECT_EQ(asked, 3u);
  thread->runPass();
  EXPECT_EQ(sim.requestsTo(kKeepAlivePath).size(), asked);
  // The login itself stays until the application ends it.
  EXPECT_TRUE(TALVEX_Logout(user));
}

// The application logs a given-up device out and in again, and its logout
// may come after the new login: that login opens a session of its own
// rather than being handed the object about to be logged out.
TEST_F(KeepAliveFlow, LoginAfterAGivenUpDeviceOpensANewSession) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"keepalive": [{"device_status": "boot-1"}, {"device_status": "boot-2"}]})");
  void *old = login(sim);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(login(sim), old);  // still in use: the same session
  CKeepAliveThread *thread = watcher(old);
  ASSERT_NE(thread, nullptr);
  thread->runPass();
  thread->runPass();  // rebooted
  ASSERT_EQ(ReportsSoFar().size(), 1u);
  const size_t logins = sim.requestsTo(kLoginPath).size();

  void *fresh = login(sim);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_GT(sim.requestsTo(kLoginPath).size(), logins);  // asked the device
  EXPECT_NE(watcher(fresh), nullptr);
  // The old one's logout leaves the new session watched.
  EXPECT_TRUE(TALVEX_Logout(old));
  EXPECT_NE(watcher(fresh), nullptr);
  EXPECT_TRUE(TALVEX_Logout(fresh));
}

TEST_F(KeepAliveFlow, SilentDeviceIsGivenUpOnTheThirdFailedPassNotBefore) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  void *user = login(sim);
  ASSERT_NE(user, nullptr);
  CKeepAliveThread *thread = watcher(user);
  ASSERT_NE(thread, nullptr);
  thread->runPass();  // answered
  sim.stop();
  for (int failed = 1; failed <= 2; ++failed) {
    thread->runPass();
    EXPECT_TRUE(ReportsSoFar().empty()) << failed;
    EXPECT_EQ(static_cast<CZevAdoice *>(user)->getKeepAliveFailCount(), failed);
    EXPECT_EQ(thread->findDevice(static_cast<CZevAdoice *>(user)), 0);
  }
  thread->runPass();
  const auto got = ReportsSoFar();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, user);
  EXPECT_EQ(got[0].second, 32768);
  EXPECT_EQ(thread->findDevice(static_cast<CZevAdoice *>(user)), -1);
  EXPECT_TRUE(TALVEX_Logout(user));
}

TEST_F(KeepAliveFlow, RefusedUserAndInvalidAccountGiveUpAtOnce) {
  const struct {
    const char *step;
    int32_t type;
  } cases[] = {
      {R"({"response_code": 5})", 32768},
      {R"({"status_code": 11209})", 32771},
      {R"({"status_code": 11213})", 32772},
  };
  for (const auto &c : cases) {
    zeze_test::SimDevice sim;
    ASSERT_TRUE(sim.start());
    sim.config(std::string(R"({"keepalive": [)") + c.step + "]}");
    void *user = login(sim);
    ASSERT_NE(user, nullptr);
    CKeepAliveThread *thread = watcher(user);
    ASSERT_NE(thread, nullptr);
    thread->runPass();
    const auto got = ReportsSoFar();
    ASSERT_EQ(got.size(), 1u) << c.step;
    EXPECT_EQ(got[0].first, user) << c.step;
    EXPECT_EQ(got[0].second, c.type) << c.step;
    EXPECT_EQ(thread->findDevice(static_cast<CZevAdoice *>(user)), -1) << c.step;
    EXPECT_TRUE(TALVEX_Logout(user));
  }
}

TEST_F(KeepAliveFlow, DeviceLoggedOutDuringAPassIsSkipped) {
  zeze_test::SimDevice first, second;
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(second.start());
  // Either would be given up at once if its outcome were handled.
  first.config(R"({"keepalive": [{"status_code": 11209}]})");
  second.config(R"({"keepalive": [{"status_code": 11209}]})");
  void *a = login(first);
  void *b = login(second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  CKeepAliveThread *thread = onFirstThread(a);
  ASSERT_EQ(onFirstThread(b), thread);
  // Both are logged out once the pass's first request has come back.
  int calls = 0;
  thread->m_afterRequests = [&](CKeepAliveDevice &) {
    if (calls++ != 0) return;
    EXPECT_TRUE(TALVEX_Logout(a));
    EXPECT_TRUE(TALVEX_Logout(b));
  };
  thread->runPass();
  thread->m_afterRequests = nullptr;
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(ReportsSoFar().empty());
  // The one asked first got its request; the other was never contacted.
  EXPECT_EQ(first.requestsTo(kKeepAlivePath).size() + second.requestsTo(kKeepAlivePath).size(), 1u);
  EXPECT_EQ(thread->deviceCount(), 0);
}

TEST_F(KeepAliveFlow, TheThreadBodyRunsThePassesItself) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"keepalive": [{"response_code": 5}]})");
  void *user = login(sim);
  ASSERT_NE(user, nullptr);
  CKeepAliveThread *thread = watcher(user);
  ASSERT_NE(thread, nullptr);
  thread->m_udwInterval = 0;
  std::unique_lock<std::mutex> lock(g_mutex);
  ASSERT_TRUE(g_cv.wait_for(lock, 60s, [] { return !g_reports.empty(); }));
  EXPECT_EQ(g_reports[0].first, user);
  EXPECT_EQ(g_reports[0].second, 32768);
  lock.unlock();
  EXPECT_TRUE(TALVEX_Logout(user));
}

}  // namespace
