// The process-wide service instances: a server whose body has ended by
// itself is replaced by the next request for it.
#include "sdk/service/service_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ns_RirIRE {
namespace {

std::atomic<bool> g_failWait{false};
std::atomic<int> g_made{0};

// A server that runs until stopped, or ends at once while g_failWait is set
// (as a listener does when its wait fails).
class FlakyServer : public JThread {
 public:
  ~FlakyServer() override { Stop(); }
  static FlakyServer *make() {
    auto *server = new FlakyServer();
    if (server->Start(true) != 0) {
      delete server;
      return nullptr;
    }
    ++g_made;
    return server;
  }

 protected:
  void *Thread() override {
    while (IsRunning() && !g_failWait) timeWait(5);
    return nullptr;
  }
};

using Instance = CServiceInstance<FlakyServer>;

TEST(ServiceInstanceRestart, AServerThatEndedByItselfIsMadeAgainOnTheNextRequest) {
  g_failWait = false;
  g_made = 0;
  FlakyServer *first = Instance::GetOrMake(&FlakyServer::make);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Instance::GetOrMake(&FlakyServer::make), first);  // still serving: kept
  EXPECT_EQ(g_made.load(), 1);

  g_failWait = true;
  for (int i = 0; i < 5000 && first->IsRunning(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(first->IsRunning());
  g_failWait = false;
  FlakyServer *second = Instance::GetOrMake(&FlakyServer::make);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(g_made.load(), 2);
  EXPECT_TRUE(second->IsRunning());
  EXPECT_TRUE(Instance::Release());
  EXPECT_EQ(Instance::Peek(), nullptr);
}

}  // namespace
}  // namespace ns_RirIRE
