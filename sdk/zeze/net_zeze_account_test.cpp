// One device object's requests against tools/zeze_sim.py, whose account
// locks after five refused requests: its password changed on the device,
// the families of the object (security, network) send it once between
// them, whatever asks, and the device's counters keep the tries left; so
// too when nothing was cut and the account was last proven long ago.
#include <gtest/gtest.h>

#include <atomic>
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

// The device object with its account gate in reach, to set the gate's
// clock on: "long ago" without waiting for it.
class GatedDevice : public CNetZEZE {
 public:
  using CNetZEZE::m_oAccountGate;
};

class NetZezeAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    dev_->m_oAccountGate.setClock(
        [this] { return std::chrono::steady_clock::now() + std::chrono::seconds(shift_.load()); });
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
  std::atomic<int64_t> shift_{0};  // seconds the gate's clock is ahead
  std::unique_ptr<GatedDevice> dev_ = std::make_unique<GatedDevice>();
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

TEST_F(NetZezeAccount, APasswordChangedLongAfterTheLastAnswerIsRefusedOnce) {
  // Nothing cut, nothing failed: the account was last proven a minute ago,
  // when the password is changed on the device and four requests start.
  sim_.config(R"({"password":"changed-while-quiet"})");
  shift_ = 60;
  fourAtOnce();
  EXPECT_EQ(sim_.refusedCount(), 1);
  EXPECT_EQ(sim_.remainLockTimes(), 4);
  EXPECT_EQ(sim_.lockedSeconds(), 0);
  std::string status;
  EXPECT_EQ(dev_->keepAlive(status), 401);
  EXPECT_EQ(sim_.refusedCount(), 1);

  // A device that answers at once: a burst just after an answer goes at
  // once, and all of it is answered.
  CLoginInfo typed = dev_->getLoginInfo();
  typed.m_strPassword = "changed-while-quiet";
  dev_->setLoginInfo(typed);
  ASSERT_EQ(dev_->keepAlive(status), 0);
  const size_t asked = sim_.requestCount();
  fourAtOnce();
  EXPECT_EQ(sim_.requestCount(), asked + 4);  // one each, no challenge round
  EXPECT_EQ(sim_.refusedCount(), 1);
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
