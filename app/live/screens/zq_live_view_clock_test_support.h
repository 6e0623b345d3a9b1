#pragma once
// The live screen's tests that open other screens from it: a fixed wall
// clock in UTC, the toasts recorded, Wi-Fi reachable and a channel store of
// their own, all put back after the test.

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/qmtk_presenter.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"

namespace live_view_test {

class LiveOnAClockTest : public LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    if (const char *tz = std::getenv("TZ")) tz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    platform::Clock::install(clock_);
    clock_->setWall(1.7e9);  // 2023-11-14 22:13:20 UTC
    setQMTKPresenter(shown_);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  }
  // After the test's own: the live screen's, then the neighbours.
  void TearDown() override {
    LiveViewTest::TearDown();
    ZQChannelInfoManger::setShareInstance(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    setQMTKPresenter(nullptr);
    platform::Clock::install(nullptr);
    if (tz_)
      setenv("TZ", tz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<QMTKRecordingPresenter> shown_ = std::make_shared<QMTKRecordingPresenter>();
  ZQChannelInfoManger channels_;
  std::optional<std::string> tz_;
};

}  // namespace live_view_test
