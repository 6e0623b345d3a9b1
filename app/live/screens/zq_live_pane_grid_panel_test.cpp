// The pane grid panel against a host of its own: a pane-count choice asks
// the screen for nothing before its pause, and a pause that ends after the
// panel is gone reaches nothing.
#include "app/live/screens/zq_live_pane_grid_panel.h"
#include "app/live/screens/zq_live_panel_links_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/live/zq_live_model.h"
#include "app/panes/zq_video_screen_modes.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/view_controller.h"

namespace zq_live_pane_grid_panel_test {

// What the panel asked of its screen, kept past the host's life.
using Calls = std::vector<std::string>;

// A screen without a model or views: each question the panel asks is
// written down.
class FakeHost : public ZQLivePaneGridPanel::Host {
 public:
  FakeHost(platform::ui::ViewController &screen, std::shared_ptr<Calls> calls)
      : screen_(screen), calls_(std::move(calls)) {}
  platform::ui::ViewController &screen() override { return screen_; }
  ZQLiveCollectionViewCellDelegate *paneDelegate() override { return nullptr; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override {
    calls_->push_back("liveModel");
    return nullptr;
  }
  ZQLivePaneGridPanel::Views views() override { return {}; }
  std::recursive_mutex &paneCountLock() override { return lock_; }
  bool turnedBefore() override { return false; }
  void reloadAllView() override {}

 private:
  platform::ui::ViewController &screen_;
  std::shared_ptr<Calls> calls_;
  std::recursive_mutex lock_;
};

class LivePaneGridPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    zqSetVideoLandScreen(false);
    platform::Clock::install(clock_);
  }
  void TearDown() override { platform::Clock::install(nullptr); }
  std::unique_ptr<ZQLivePaneGridPanel> make() {
    // What it tells the page and the layout is written down with the
    // host's answers.
    links_.commands.calls = calls_.get();
    return std::make_unique<ZQLivePaneGridPanel>(std::make_unique<FakeHost>(screen_, calls_),
                                                 state_, links_.links);
  }
  void advance(double seconds) { platform::mainQueue()->advanceClock(*clock_, seconds); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  platform::ui::ViewController screen_;
  std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
  zq_live::ZQLiveScreenState state_;
  zq_live_panel_links_test::FakeLinks links_;
};

TEST_F(LivePaneGridPanel, ACountChoiceWaitsForItsPauseAndFindsAPanelGoneBeforeItsEnd) {
  std::unique_ptr<ZQLivePaneGridPanel> panel = make();
  panel->onScreenCountButtonClick(9);
  advance(0.04);
  EXPECT_TRUE(calls_->empty());
  advance(0.01);
  // Without a model the choice goes no further than asking for it.
  EXPECT_EQ(*calls_, Calls{"liveModel"});

  calls_->clear();
  panel->onScreenCountButtonClick(16);
  panel.reset();
  advance(0.05);
  EXPECT_TRUE(calls_->empty());
}

}  // namespace zq_live_pane_grid_panel_test
