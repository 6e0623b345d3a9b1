// The live screen's fisheye panel on a host of its own: the fisheye view
// and the panel's button, which the screen's widgets hold, reach nothing of
// a panel that is gone before them.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_fish_eye_panel.h"

namespace zq_live_fish_eye_panel_test {

struct Calls {
  int barUpdates = 0, slides = 0;
};

class FakeFishEyeHost : public ZQLiveFishEyePanel::Host {
 public:
  FakeFishEyeHost(QWidget *screen, QWidget *middle, std::shared_ptr<Calls> calls)
      : screen_(screen), middle_(middle), calls_(std::move(calls)) {}
  QWidget *panelParent() override { return screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return nullptr; }
  ZQLiveFishEyePanel::Tools tools() override {
    ZQLiveFishEyePanel::Tools tools;
    tools.middleView = middle_;
    return tools;
  }
  QWidget *leftToolView() override { return nullptr; }
  QWidget *rightToolView() override { return nullptr; }
  bool checkLiveSelectCell() override { return false; }
  ZQLiveCollectionViewCell *selectCell() override { return nullptr; }
  void switchPaneCount(uint64_t) override {}
  void reloadPanes() override {}
  void layOutHeadBar(bool) override {}
  void layOutBottomBar(bool) override {}
  void styleToolButton(bool, QPushButton *) override {}
  void layOutPaneArea(bool) override {}
  void showCurrentPage() override {}
  void slideSidePanel(QWidget *, bool) override { ++calls_->slides; }
  void showLoadingWhenChangeStream() override {}
  void switchSDKToStopPlayDevice(const ZQLiveFishEyePanel::Device &,
                                 std::function<void()> complete) override {
    if (complete) complete();
  }

 private:
  QWidget *screen_;
  QWidget *middle_;
  std::shared_ptr<Calls> calls_;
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
    return std::make_unique<ZQLiveFishEyePanel>(
        std::make_unique<FakeFishEyeHost>(&screen_, middle_, calls_), state_);
  }
  QWidget screen_;
  QWidget *middle_ = nullptr;
  std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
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
