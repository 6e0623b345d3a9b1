// One device object's requests against tools/zeze_sim.py, whose account
// locks after five refused requests: its password changed on the device,
// the families of the object (security, network) send it once between
// them, whatever asks, and the device's counters keep the tries left.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

constexpr const char *kKeepAlive = "/ZEZE/V1.0/System/Security/KeepAlive";

class NetZezeAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"login":{"session":1001,"fail_status":11211,"remain_lock_times":5,
        "lock_seconds":600}})");
    info_ = sim_.loginInfo();
    ASSERT_EQ(dev_->login(info_, 0, nullptr), 0);
    std::string status;
    ASSERT_EQ(dev_->keepAlive(status), 0);
  }
  // Four requests at once, from two families: keep-alives and NAT reads.
  void fourAtOnce() {
    std::vector<std::thread> panes;
    for (int i = 0; i < 4; ++i)
      panes.emplace_back([this, i] {
        std::string status;
        if (i % 2)
          dev_->keepAlive(status);
        else
          dev_->getNatIPAddr();
      });
    for (auto &p : panes) p.join();
  }

  zeze_test::SimDevice sim_;
  CLoginInfo info_;
  std::unique_ptr<CNetZEZE> dev_ = std::make_unique<CNetZEZE>();
};

TEST_F(NetZezeAccount, AChangedPasswordIsRefusedOnceForEveryRequestOfTheDevice) {
  sim_.config(R"({"password":"changed-on-the-device"})");
  // The streams cut: four panes and timers ask at once, one request learns.
  dev_->streamsCut();
  fourAtOnce();
  EXPECT_EQ(sim_.refusedCount(), 1);
  // Nothing more goes with that password, from any family.
  const size_t asked = sim_.requestCount();
  std::string status;
  EXPECT_EQ(dev_->keepAlive(status), 401);
  EXPECT_NE(dev_->getNatIPAddr(), 0);
  fourAtOnce();
  EXPECT_EQ(sim_.requestCount(), asked);
  EXPECT_EQ(sim_.refusedCount(), 1);
  EXPECT_EQ(sim_.lockedSeconds(), 0);

  // The password the person typed goes at once.
  CLoginInfo typed = dev_->getLoginInfo();
  typed.m_strPassword = "changed-on-the-device";
  dev_->setLoginInfo(typed);
  EXPECT_EQ(dev_->keepAlive(status), 0);
  EXPECT_EQ(sim_.refusedCount(), 1);
  EXPECT_GT(sim_.requestsTo(kKeepAlive).size(), 0u);
}

TEST_F(NetZezeAccount, ADeviceBackFromAwayIsAskedByOneRequestFirst) {
  // Away for a second: a keep-alive finds nobody there.
  sim_.post("/__sim/reboot", R"({"seconds": 2})");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (sim_.refusedCount() >= 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::string status;
  EXPECT_NE(dev_->keepAlive(status), 0);
  // Back once its control endpoint answers again.
  while (sim_.refusedCount() < 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(sim_.refusedCount(), 0);
  // Back with another password: of four requests at once, one is refused.
  sim_.config(R"({"password":"changed-while-away"})");
  fourAtOnce();
  EXPECT_EQ(sim_.refusedCount(), 1);
  EXPECT_EQ(sim_.lockedSeconds(), 0);
}

}  // namespace
}  // namespace ns_RirIRE
