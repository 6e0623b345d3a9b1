#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/service/keep_alive_thread.h"

using namespace ns_RirIRE;

namespace {

// Scripted cloud: the accounts logged in, the client ID, and per account the
// delay its keep-alive answers with (0: the call fails).
// The lock is for the tests that run the thread.
struct Cloud {
  std::mutex mtx;
  std::vector<std::pair<void *, uint32_t>> accounts;
  std::string clientId;
  std::vector<std::pair<void *, std::string>> calls;
  std::atomic<int> checks{0};
};
Cloud *g_cloud = nullptr;

int fakeKeepAlive(void *handle, char *clientId, uint32_t *next) {
  std::lock_guard<std::mutex> lock(g_cloud->mtx);
  g_cloud->calls.emplace_back(handle, clientId);
  for (const auto &a : g_cloud->accounts) {
    if (a.first == handle && a.second != 0) {
      *next = a.second;
      return 1;
    }
  }
  return 0;
}

class KeepAliveRtmp : public ::testing::Test {
 protected:
  void SetUp() override {
    g_cloud = &cloud_;
    SetRtmpKeepAliveCall(&fakeKeepAlive);
    thread_.setLoginSource([this](const CKeepAliveRTMP::Visitor &visit) {
      std::vector<std::pair<void *, uint32_t>> accounts;
      std::string clientId;
      {
        std::lock_guard<std::mutex> lock(cloud_.mtx);
        accounts = cloud_.accounts;
        clientId = cloud_.clientId;
      }
      for (const auto &a : accounts) visit(a.first, clientId);
      ++cloud_.checks;
    });
  }
  void TearDown() override {
    SetRtmpKeepAliveCall(nullptr);
    g_cloud = nullptr;
  }
  // Handles called at `now`, in call order.
  std::vector<void *> at(double now) {
    cloud_.calls.clear();
    thread_.checkOnce(now);
    std::vector<void *> out;
    for (const auto &c : cloud_.calls) out.push_back(c.first);
    return out;
  }

  Cloud cloud_;
  CKeepAliveRTMP thread_;
  int a_ = 0, b_ = 0;
  void *A = &a_, *B = &b_;
};

TEST_F(KeepAliveRtmp, NoLoginOrNoClientIdMeansNoCall) {
  EXPECT_TRUE(at(0).empty());
  EXPECT_TRUE(at(1000).empty());
  cloud_.accounts = {{A, 20}};
  EXPECT_TRUE(at(1001).empty());
  cloud_.clientId = "phone";
  EXPECT_EQ(at(1002), std::vector<void *>{A});
  EXPECT_EQ(cloud_.calls[0].second, "phone");
}

TEST_F(KeepAliveRtmp, EveryAccountAtItsOwnDelay) {
  cloud_.clientId = "phone";
  cloud_.accounts = {{A, 20}, {B, 5}};
  const std::pair<double, std::vector<void *>> steps[] = {
      {0, {A, B}}, {1, {}},  {4.9, {}},    {5, {B}}, {10, {B}},
      {15, {B}},   {19, {}}, {20, {A, B}}, {24, {}}, {25, {B}},
  };
  for (const auto &s : steps) {
    std::vector<void *> want = s.second;
    EXPECT_EQ(at(s.first), want) << s.first;
  }
}

TEST_F(KeepAliveRtmp, FailedCallKeepsTheDelayAndClockSetBackWaits) {
  cloud_.clientId = "phone";
  cloud_.accounts = {{A, 10}};
  EXPECT_EQ(at(100), std::vector<void *>{A});
  cloud_.accounts = {{A, 0}};  // from now on the calls fail
  EXPECT_TRUE(at(109).empty());
  EXPECT_EQ(at(110), std::vector<void *>{A});
  EXPECT_TRUE(at(119).empty());
  EXPECT_EQ(at(120), std::vector<void *>{A});
  // The clock goes back: nothing until it has passed the mark by the delay.
  EXPECT_TRUE(at(50).empty());
  EXPECT_TRUE(at(129).empty());
  EXPECT_EQ(at(130), std::vector<void *>{A});
  // An account that logged out and in again starts afresh.
  cloud_.accounts.clear();
  EXPECT_TRUE(at(131).empty());
  cloud_.accounts = {{A, 10}};
  EXPECT_EQ(at(132), std::vector<void *>{A});
}

// With no account the thread sleeps until a login wakes it (at most a
// minute, beyond the wait here), and then calls for the new account at once;
// the wake is kept when it comes before the thread sleeps.
TEST_F(KeepAliveRtmp, ALoginWakesAThreadWithoutAccounts) {
  cloud_.clientId = "phone";
  thread_.Start(true);
  while (cloud_.checks.load() == 0) std::this_thread::yield();
  {
    std::lock_guard<std::mutex> lock(cloud_.mtx);
    cloud_.accounts = {{A, 20}};
  }
  thread_.accountAdded();
  bool called = false;
  for (int i = 0; i < 2000 && !called; ++i) {
    {
      std::lock_guard<std::mutex> lock(cloud_.mtx);
      called = !cloud_.calls.empty();
    }
    if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  thread_.Stop();
  EXPECT_TRUE(called);
}

TEST_F(KeepAliveRtmp, ThreadStartsAndStops) {
  cloud_.clientId = "phone";
  thread_.Start(true);
  EXPECT_TRUE(thread_.IsRunning());
  thread_.Stop();
  EXPECT_FALSE(thread_.IsRunning());
}

}  // namespace
