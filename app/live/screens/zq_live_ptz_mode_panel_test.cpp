// The PTZ mode against views and panels of its own: the button opens the PTZ panel
// over a screen that gives way and takes it back to its panes, and without
// a live pane it opens nothing; the pane control style reaches the
// selected pane only when there is one.
#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_ptz_mode_panel.h"
#include "app/live/screens/zq_live_panel_links_test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace zq_live_ptz_mode_panel_test {

using zq_live_panel_links_test::FakeLinks;

class LivePtzModePanel : public ::testing::Test {
 protected:
  // The screen state the panel reads, as its screen's would be.
  zq_live::ZQLiveScreenState state_;
  void SetUp() override {
    state_.setLandscape(false);
    screen_ = std::make_unique<QWidget>();
    button_ = new QPushButton(screen_.get());
    button_->setCheckable(true);
    count_ = new QPushButton(screen_.get());
    remember_ = new QPushButton(screen_.get());
    bottom_ = new QWidget(screen_.get());
    screen_->show();
  }
  void TearDown() override {
    panel_.reset();
    screen_.reset();
    state_.setLandscape(false);
  }
  ZQLivePtzModePanel &make(bool livePane, bool onePane) {
    panel_.reset();
    links_ = std::make_unique<FakeLinks>();
    links_->views.ptzButton = button_;
    links_->views.screenButton = count_;
    links_->views.remenberButton = remember_;
    links_->views.bottomView = bottom_;
    links_->selection.livePane = livePane;
    state_.setPaneCount(onePane ? 1 : 4);
    links_->commands.calls = &calls_;
    // The bar's refresh is heard where the screen's tools' state hears it,
    // in its place among the calls to the other panels.
    if (!observing_)
      observing_ = state_.observe([this](zq_live::ZQLiveStateChange change) {
        if (change == zq_live::ZQLiveStateChange::PaneTools) calls_.push_back("barStatus");
      });
    panel_ = std::make_unique<ZQLivePtzModePanel>(state_, links_->links);
    return *panel_;
  }

  std::unique_ptr<QWidget> screen_;
  QPushButton *button_ = nullptr, *count_ = nullptr, *remember_ = nullptr;
  QWidget *bottom_ = nullptr;
  std::vector<std::string> calls_;
  zq_live::ZQLiveScreenState::Token observing_ = 0;
  // The views and the other panels as the panel reaches them; they
  // outlive it.
  std::unique_ptr<FakeLinks> links_;
  std::unique_ptr<ZQLivePtzModePanel> panel_;
};

TEST_F(LivePtzModePanel, TheButtonOpensThePanelOverAScreenThatGivesWayAndClosesItAgain) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char *name;
    bool land, onePane;
    Calls opened, closed;
  } cases[] = {
      {"four panes, portrait",
       false,
       false,
       {"prepare", "show", "onePane", "barStatus"},
       {"prepare", "hide", "leavesOnePane", "barStatus"}},
      {"one pane, landscape",
       true,
       true,
       {"prepare", "show", "bars", "barStatus"},
       {"prepare", "hide", "leavesOnePane", "barStatus"}},
  };
  for (const Case &c : cases) {
    state_.setLandscape(c.land);
    button_->setChecked(false);
    bottom_->show();
    calls_.clear();
    ZQLivePtzModePanel &panel = make(true, c.onePane);
    panel.onPTZButtonClick();
    EXPECT_EQ(calls_, c.opened) << c.name;
    EXPECT_TRUE(button_->isChecked()) << c.name;
    EXPECT_TRUE(bottom_->isHidden()) << c.name;
    EXPECT_FALSE(count_->isEnabled()) << c.name;
    EXPECT_FALSE(remember_->isEnabled()) << c.name;

    calls_.clear();
    panel.onPTZButtonClick();
    EXPECT_EQ(calls_, c.closed) << c.name;
    EXPECT_FALSE(button_->isChecked()) << c.name;
    // In landscape the bottom bar stays away.
    EXPECT_EQ(bottom_->isHidden(), c.land) << c.name;
    EXPECT_TRUE(count_->isEnabled()) << c.name;
    EXPECT_TRUE(remember_->isEnabled()) << c.name;
  }
}

TEST_F(LivePtzModePanel, WithoutALivePaneTheButtonOpensNothingButStillCloses) {
  ZQLivePtzModePanel &panel = make(false, false);
  panel.onPTZButtonClick();
  EXPECT_EQ(calls_, std::vector<std::string>{"prepare"});
  EXPECT_FALSE(button_->isChecked());
  EXPECT_FALSE(bottom_->isHidden());
  EXPECT_TRUE(count_->isEnabled());

  // Opened while the pane was live: the pane going away must not hold the mode.
  button_->setChecked(true);
  calls_.clear();
  panel.onPTZButtonClick();
  EXPECT_FALSE(button_->isChecked());
  EXPECT_EQ(calls_, (std::vector<std::string>{"prepare", "hide", "leavesOnePane", "barStatus"}));
}

TEST_F(LivePtzModePanel, BeforeTheBarsThereIsNoButtonToPress) {
  button_ = nullptr;
  ZQLivePtzModePanel &panel = make(true, false);
  panel.onPTZButtonClick();
  EXPECT_TRUE(calls_.empty());
  panel.setPaneControlStyle(2);  // no selected pane: the screen's style alone
  EXPECT_EQ(panel.PTZControlStyle, 2);
}

}  // namespace zq_live_ptz_mode_panel_test
