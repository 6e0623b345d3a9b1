#include "app/devices/zq_device_network_tester.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/devices/zq_device_network_delete_test_support.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

using Phase = ZQDeviceNetworkTest::Phase;

class NetworkTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::install(clock);
    device = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->serialNumber = "SN-1";
    cloud->keepLiveServerAddress = "ka1.example.test";
    device->setCloudDeviceInfo(cloud);
    services = std::make_shared<FakeNetworkTestServices>();
    test = std::make_unique<ZQDeviceNetworkTest>(services, device);
  }
  void TearDown() override {
    test.reset();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }
  void ticks(int n) { platform::mainQueue()->advanceClock(*clock, 1.5 * n); }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::shared_ptr<FakeNetworkTestServices> services;
  std::unique_ptr<ZQDeviceNetworkTest> test;
};

TEST(NetworkTestFormulas, SpeedAndDelayAreReadInSinglePrecision) {
  const std::vector<std::pair<std::string, int64_t>> speeds = {
      {"10000", 8294}, {"9645", 7999}, {"5000", 4147},      {"0", 0}, {"1", 0}, {"abc", 0},
      {"-50", 0},      {"nan", 0},     {"1e30", 1000000000}};
  for (const auto &[size, kbps] : speeds)
    EXPECT_EQ(ZQDeviceNetworkTest::uploadSpeedForSize(size), kbps) << size;
  EXPECT_EQ(ZQDeviceNetworkTest::delayLabelText(ZQDeviceNetworkTest::delayForText("23.45")),
            "23.5 ms");
  EXPECT_EQ(ZQDeviceNetworkTest::delayLabelText(0), "--");
  EXPECT_EQ(ZQDeviceNetworkTest::uploadLabelText(8294), "> 8000 Kbps");
  EXPECT_EQ(ZQDeviceNetworkTest::uploadLabelText(8000), "8000 Kbps");
  EXPECT_EQ(ZQDeviceNetworkTest::uploadLabelText(0), "--");
}

TEST_F(NetworkTestTest, ARunShowsEachValueAtTheFirstTickAfterItArrived) {
  struct Case {
    const char *delay;  // nullptr: the delay request fails
    const char *size;
    const char *delayText, *uploadText;
  };
  const Case cases[] = {{"23.45", "10000", "23.5 ms", "> 8000 Kbps"},
                        {"12", "5000", "12.0 ms", "4147 Kbps"},
                        {nullptr, "5000", "--", "4147 Kbps"},
                        {"0", "5000", "--", "4147 Kbps"}};
  for (const auto &c : cases) {
    services->delay = c.delay ? std::optional<std::string>(c.delay) : std::nullopt;
    services->resultSize = c.size;
    services->calls.clear();
    test->start();
    EXPECT_EQ(test->view().phase, Phase::Running);
    EXPECT_FALSE(test->view().buttonsEnabled);
    EXPECT_EQ(test->view().startText, "测速中，请稍候...");
    // The slot comes after the first tick: the second polls, the third
    // shows the answer.
    ticks(2);
    EXPECT_EQ(test->view().phase, Phase::Done) << c.size;
    EXPECT_EQ(test->view().delayText, c.delayText);
    EXPECT_EQ(test->view().uploadText, c.uploadText);
    EXPECT_EQ(test->view().startText, "重新测速");
    EXPECT_TRUE(test->view().buttonsEnabled);
    EXPECT_FALSE(test->hasTimer());
    EXPECT_EQ(services->count("burst SN-1 1440 3600 5 udp://10.0.0.9:5000"), 1);
    EXPECT_EQ(services->count("result tid-1 ka1.example.test"), 2);
  }
}

TEST_F(NetworkTestTest, WithoutResultTheRunEndsAtTheTwelfthTickOnlineOrNot) {
  for (int offline : {0, 1}) {
    services->calls.clear();
    services->url = "  ";  // a blank address: no device call
    services->resultSize = "0";
    services->networkStatus = offline ? 0 : 2;
    test->start();
    ticks(10);
    EXPECT_EQ(test->view().phase, Phase::Running);
    EXPECT_EQ(test->progress(), 11);
    ticks(1);
    EXPECT_EQ(test->view().phase, Phase::Done);
    EXPECT_EQ(test->progress(), 12);
    EXPECT_EQ(test->view().uploadText, "--");
    EXPECT_EQ(services->count("burst"), 0);
    EXPECT_EQ(services->count("result"), offline ? 0 : 11);
    EXPECT_EQ(services->count("toast 网络不可用，请检查网络设置"), offline ? 12 : 0);
    ticks(3);
    EXPECT_EQ(test->progress(), 12);
  }
}

TEST_F(NetworkTestTest, ClosingStopsPollsAndLateRepliesChangeNothing) {
  services->holdResults = true;
  test->start();
  ticks(2);
  test->close();
  EXPECT_FALSE(test->hasTimer());
  EXPECT_EQ(services->count("result"), 2);
  services->releaseResults();
  ticks(5);
  EXPECT_EQ(services->count("result"), 2);
  EXPECT_EQ(test->uploadTime(), 0);
  EXPECT_EQ(test->view().phase, Phase::Closed);
  test->start();
  EXPECT_EQ(test->view().phase, Phase::Closed);
}

TEST_F(NetworkTestTest, SlotErrorsAndARefusingDeviceEndTheRun) {
  struct Case {
    int code, status;
    bool burstRefused;
    const char *toast;
  };
  const Case cases[] = {{30, 1, false, "toast 测试失败，5秒后再试"},
                        {36, 1, false, "toast 当前服务器忙，请稍后再试"},
                        {0, 2, false, "error 网络超时"},
                        {0, 0, true, nullptr}};
  for (const auto &c : cases) {
    services->calls.clear();
    services->slotError = c.code || c.status ? std::optional<int>(c.code) : std::nullopt;
    services->slotStatus = c.status;
    services->burstOk = !c.burstRefused;
    test->start();
    platform::mainQueue()->drain();
    EXPECT_EQ(test->view().phase, Phase::Done);
    EXPECT_EQ(test->view().delayText, "12.0 ms");
    EXPECT_EQ(test->view().uploadText, "--");
    EXPECT_FALSE(test->hasTimer());
    if (c.toast) {
      EXPECT_EQ(services->count(c.toast), 1);
    }
  }
}

TEST_F(NetworkTestTest, CredentialsGoOnlyToAnAllowedKeepAliveServer) {
  device->cloudDeviceInfo()->keepLiveServerAddress = "evil.example.test";
  test->start();
  EXPECT_EQ(services->count("delay SN-1 <service area>"), 1);
  EXPECT_EQ(services->count("slot SN-1 <service area>"), 1);
  ticks(2);
  EXPECT_EQ(services->count("evil"), 0);
  EXPECT_EQ(services->count("result tid-1 <service area>"), 2);
}

TEST_F(NetworkTestTest, ASecondStartWhileRunningMakesNoSecondTimer) {
  services->resultSize = "0";
  test->start();
  test->start();
  EXPECT_EQ(services->count("slot"), 1);
  ticks(11);
  EXPECT_EQ(services->count("result"), 11);
  EXPECT_EQ(test->view().phase, Phase::Done);
}

}  // namespace
