#pragma once
// The live screen's spine and play-time tests over the screen fixture: the
// test clock, device paths that open every stream at once (and write each
// call down), the toasts written down, the launch helpers and the play-time
// tool back to their plain state, and the screen's appearance by hand.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/kit/screens/zq_screen_test_support.h"
#include "app/live/zq_live_favorites.h"
#include "app/live/zq_live_paths.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"

namespace live_spine_test {

using live_view_test::Cell;
using live_view_test::Cells;
using live_view_test::Channel;
using live_view_test::Channels;
using live_view_test::Device;

class LiveSpineTest : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    live_view_test::LiveViewTest::SetUp();
    platform::Clock::install(clock_);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    setQMTKPresenter(toasts_);
    resetZQLaunchNeighbours();
    ZQLiveViewController::resetOncePerRunForTests();
    ZQLiveFavorites::clearAutoFavorites();
    ZQLiveFavorites::clearTempFavorites();
    tool().clearAllBlock();
    tool().stopCountPlayTime();
    tool().resetTime();
  }
  void TearDown() override {
    tool().clearAllBlock();
    tool().stopCountPlayTime();
    tool().resetTime();
    settle();
    screen_.reset();
    for (const auto &id : storedDevices_)
      ZQChannelInfoManger::sharedInstance().deleteChannelInfoListByDeviceId(id);
    ZQLiveFavorites::clearAutoFavorites();
    ZQLiveFavorites::clearTempFavorites();
    resetZQLaunchNeighbours();
    live_view_test::LiveViewTest::TearDown();
    setQMTKPresenter(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    platform::Clock::install(nullptr);
  }

  static ZQPlayTimeAlertTool &tool() { return ZQPlayTimeAlertTool::shareInstance(); }

  // Channels of a LAN device that holds a login, also in the channel store
  // (which the favourites restore channels from).
  Channels loggedInChannels(int count, int32_t rowid = 1) {
    Channels channels = lanChannels(count, rowid);
    auto device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channels.front()->deviceId());
    device->setUserId(1);
    ZQChannelInfoManger::sharedInstance().addChannelInfoList(channels);
    storedDevices_.push_back(device->deviceId());
    return channels;
  }

  // A new screen: the one before goes first (the window that goes with it
  // holds it as a child).
  ZQLiveViewController &openScreen(QSize size,
                                   std::function<void(ZQLiveViewController &)> prepare = {}) {
    settle();
    screen_.reset();
    return makeScreen(size, std::move(prepare));
  }

  void appear() { screen_test::appear(*screen_); }
  void disappear() { screen_test::disappear(*screen_); }
  void advance(double seconds) { platform::mainQueue()->advanceClock(*clock_, seconds); }
  // The work the screen sent to the global queue and the model's streams
  // side has ended, and what it sent back to the main queue has run.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      if (screen_ && screen_->liveModel) {
        EXPECT_TRUE(screen_->liveModel->waitUntilIdle(20));
      }
      platform::mainQueue()->drain();
    }
  }
  std::vector<std::string> toastTexts() const { return screen_test::toastTexts(*toasts_); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  std::vector<std::string> storedDevices_;
};

}  // namespace live_spine_test
