// The live screen's fisheye panel on a host and views of its own: the fisheye view
// and the panel's button, which the screen's widgets hold, reach nothing of
// a panel that is gone before them.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_fish_eye_panel.h"
#include "app/live/screens/zq_live_panel_links_test_support.h"

namespace zq_live_fish_eye_panel_test {

struct Calls {
  int barUpdates = 0, slides = 0;
};

class FakeFishEyeHost : public ZQLiveFishEyePanel::Host {
 public:
  explicit FakeFishEyeHost(QWidget *screen) : screen_(screen) {}
  QWidget *panelParent() override { return screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return nullptr; }

 private:
  QWidget *screen_;
};

// The other panels as the fisheye panel reaches them, no pane playing; the
// grid's side-panel slides are counted.
struct FakeLinks : zq_live_panel_links_test::FakeLinks {
  struct SlideCounting : zq_live_panel_links_test::FakeCommands {
    std::shared_ptr<Calls> calls_;
    void showView(QWidget *, bool, bool) override { ++calls_->slides; }
  } grid;
  FakeLinks(QWidget *middle, std::shared_ptr<Calls> calls) {
    views.middleView = middle;
    selection.livePane = false;
    grid.calls_ = std::move(calls);
    links.grid = &grid;
  }
};

class LiveFishEyePanelTest : public ::testing::Test {
 protected:
  // The screen state the panel reads, as its screen's would be.
  zq_live::ZQLiveScreenState state_;
  zq_live::ZQLiveScreenState::Token observing_ = 0;
  void SetUp() override {
    screen_.resize(390, 844);
    middle_ = new QWidget(&screen_);
    middle_->setGeometry(0, 400, 390, 60);
  }
  void TearDown() override { state_.setLandscape(false); }
  std::unique_ptr<ZQLiveFishEyePanel> makePanel() {
    // The bar's refresh is heard where the screen's tools' state hears it.
    if (!observing_)
      observing_ = state_.observe([calls = calls_](zq_live::ZQLiveStateChange change) {
        if (change == zq_live::ZQLiveStateChange::PaneTools) ++calls->barUpdates;
      });
    if (!links_) links_ = std::make_unique<FakeLinks>(middle_, calls_);
    return std::make_unique<ZQLiveFishEyePanel>(std::make_unique<FakeFishEyeHost>(&screen_), state_,
                                                links_->links);
  }
  QWidget screen_;
  QWidget *middle_ = nullptr;
  std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
  std::unique_ptr<FakeLinks> links_;
};

// The button opens the portrait panel while its panel is there; once the
// panel is gone the same tap opens nothing and touches no freed panel.
TEST_F(LiveFishEyePanelTest, TheButtonOfAPanelGoneOpensNothing) {
  auto panel = makePanel();
  QPointer<QPushButton> button = panel->fishEyeButton();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->parentWidget(), middle_);
  QPointer<zq_live::ZQFishEyeView> view = panel->fishEyeView();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->parentWidget(), &screen_);
  EXPECT_EQ(view->delegate(), panel.get());
  button->click();
  EXPECT_FALSE(view->isHidden());
  button->click();
  EXPECT_TRUE(view->isHidden());

  panel.reset();
  ASSERT_TRUE(button);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->delegate(), nullptr);
  button->click();
  EXPECT_TRUE(view->isHidden());
}

// In landscape the panel slides through the screen instead of showing.
TEST_F(LiveFishEyePanelTest, InLandscapeTheButtonAsksTheScreenToSlideThePanel) {
  state_.setLandscape(true);
  auto panel = makePanel();
  panel->fishEyeButton()->click();
  EXPECT_EQ(calls_->slides, 1);
  panel->hideFishEyeView();
  EXPECT_EQ(calls_->slides, 2);
  EXPECT_TRUE(panel->fishEyeView()->isHidden());
}

}  // namespace zq_live_fish_eye_panel_test
