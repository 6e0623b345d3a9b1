// The recordings screen's play panel without a screen: a device command
// runs off the main thread and its view step comes back on the main queue
// while the panel lives; a command that ends after the panel is gone
// reaches nothing.
#include "app/playback/recordings/zq_recordings_play_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "platform/foundation/main_queue.h"

namespace recordings_play_panel_test {

// Only the device command is driven here: nothing else may be asked.
struct Host : ZQRecordingsPlayHost {
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return nullptr; }
  Pane selectedPane() override { return nullptr; }
  ZQLiveCollectionViewCell *selectedCell() override { return nullptr; }
  std::shared_ptr<ZQRecordDataBeanDelegate> paneDelegate() override { return nullptr; }
  bool disappearing() override { return false; }
  void streamChangeEnded() override {}
};

// The main queue drained until every copy of the view step is gone: the
// command has ended and its step has run or been dropped.
bool drainUntilGone(const std::weak_ptr<int> &step) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!step.expired() && std::chrono::steady_clock::now() < giveUp) {
    platform::mainQueue()->drain();
    std::this_thread::yield();
  }
  platform::mainQueue()->drain();
  return step.expired();
}

TEST(RecordingsPlayPanel, ADeviceCommandRunsOffTheMainThreadAndItsStepComesBackOnIt) {
  ZQRecordingsPlayPanel play(std::make_unique<Host>());
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ranOn;
  bool stepOnMain = false;
  auto token = std::make_shared<int>(0);
  const std::weak_ptr<int> step = token;
  play.deviceCommand([&ranOn] { ranOn = std::this_thread::get_id(); },
                     [token = std::move(token), &stepOnMain, main] {
                       stepOnMain = std::this_thread::get_id() == main;
                     });
  ASSERT_TRUE(drainUntilGone(step));
  EXPECT_NE(ranOn, std::thread::id());
  EXPECT_NE(ranOn, main);
  EXPECT_TRUE(stepOnMain);
}

TEST(RecordingsPlayPanel, ACommandEndingAfterThePanelIsGoneReachesNothing) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool stepRan = false;
  auto token = std::make_shared<int>(0);
  const std::weak_ptr<int> step = token;
  {
    ZQRecordingsPlayPanel play(std::make_unique<Host>());
    play.deviceCommand([released] { released.wait(); },
                       [token = std::move(token), &stepRan] { stepRan = true; });
  }
  release.set_value();
  ASSERT_TRUE(drainUntilGone(step));
  EXPECT_FALSE(stepRan);
}

}  // namespace recordings_play_panel_test
