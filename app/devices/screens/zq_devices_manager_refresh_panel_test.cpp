// The devices manager's refresh against a host of its own: a second pull
// within six seconds ends at once without asking the manager, an added
// device asks again, and the manager's finished notice, from any queue,
// ends the refresh on the main queue.
#include "app/devices/screens/zq_devices_manager_refresh_panel.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/ui/main_queue_driver.h"

namespace zq_devices_manager_refresh_panel_test {

struct FakeHost : ZQDevicesManagerRefreshPanel::Host {
  int asked = 0, finished = 0;
  void refreshAsked() override { ++asked; }
  void refreshFinished() override { ++finished; }
};

class DevicesManagerRefreshPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    platform::Clock::install(clock_);
    services_.lastTime = [this] { return lastTime_; };
    services_.setLastTime = [this](double t) { lastTime_ = t; };
    services_.updateDeviceInfoListAndChannelList = [this] { ++requests_; };
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel_ = std::make_unique<ZQDevicesManagerRefreshPanel>(services_, std::move(host));
  }
  void TearDown() override {
    panel_.reset();
    platform::Clock::install(nullptr);
    BaseScreensTest::TearDown();
  }
  void post(const char *name) {
    std::thread([name] { platform::NotificationCenter::defaultCenter().post(name); }).join();
  }
  void pump() {
    platform::ui::pumpUntil([] { return false; }, 0.05);
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  ZQDevicesManagerServices services_;
  double lastTime_ = 0;
  int requests_ = 0;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQDevicesManagerRefreshPanel> panel_;
};

TEST_F(DevicesManagerRefreshPanel, ASecondPullWithinSixSecondsEndsAtOnceWithoutAsking) {
  ZQDevicesManagerRefreshPanel &p = *panel_;
  p.headerRereshingWithTimer();
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(host_->asked, 1);
  EXPECT_EQ(lastTime_, clock_->wallNow());
  EXPECT_TRUE(p.isRefreshing);
  clock_->advance(5.9);
  p.headerRereshingWithTimer();
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(host_->asked, 1);
  EXPECT_FALSE(p.isRefreshing);
  clock_->advance(0.1);
  p.headerRereshingWithTimer();
  EXPECT_EQ(requests_, 2);
}

TEST_F(DevicesManagerRefreshPanel, AnAddAsksAndTheFinishedNoticeEndsTheRefreshOnTheMainQueue) {
  ZQDevicesManagerRefreshPanel &p = *panel_;
  p.observe();
  post(zqnotice::kAddDeviceFinish);
  EXPECT_EQ(requests_, 0) << "not on the posting thread";
  pump();
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(host_->asked, 1);
  p.headerRereshingWithTimer();
  ASSERT_TRUE(p.isRefreshing);
  post(zqnotice::kUpdateDeviceInfoListFinish);
  pump();
  EXPECT_FALSE(p.isRefreshing);
  EXPECT_EQ(host_->finished, 1);
  panel_.reset();
  post(zqnotice::kUpdateDeviceInfoListFinish);
  pump();  // no panel to reach
}

}  // namespace zq_devices_manager_refresh_panel_test
