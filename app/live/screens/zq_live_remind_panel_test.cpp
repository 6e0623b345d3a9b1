// The stutter remind bar against a host of its own: where it ends with and
// without a pane area, whether it stays under the favourites' cover, and its
// timed hide, which finds a panel already gone.
#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_remind_panel.h"
#include "app/live/screens/zq_live_panel_links_test_support.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "app/panes/screens/zq_live_layout_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace zq_live_remind_panel_test {

struct FakeHost : ZQLiveRemindPanel::Host {
  QWidget *parent = nullptr;
  QWidget *panelParent() override { return parent; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return nullptr; }
};

class LiveRemindPanel : public ::testing::Test {
 protected:
  // The screen state the panel reads, as its screen's would be.
  zq_live::ZQLiveScreenState state_;
  void SetUp() override {
    state_.setLandscape(false);
    platform::Clock::install(clock_);
    screen_ = std::make_unique<QWidget>();
    screen_->resize(390, 844);
  }
  void TearDown() override {
    panel_.reset();
    screen_.reset();
    platform::Clock::install(nullptr);
  }
  ZQLiveRemindPanel &make(QRect panes, QWidget *cover = nullptr) {
    auto host = std::make_unique<FakeHost>();
    host->parent = screen_.get();
    // Each panel its own screen's views record and links.
    panel_.reset();
    links_ = std::make_unique<zq_live_panel_links_test::FakeLinks>();
    links_->views.favoCoverView = cover;
    links_->selection.area = panes;
    panel_ = std::make_unique<ZQLiveRemindPanel>(std::move(host), state_, links_->links);
    return *panel_;
  }
  int indexOf(QWidget *w) const { return screen_->children().indexOf(w); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::unique_ptr<zq_live_panel_links_test::FakeLinks> links_;
  std::unique_ptr<QWidget> screen_;
  std::unique_ptr<ZQLiveRemindPanel> panel_;
};

TEST_F(LiveRemindPanel, InPortraitTheBarEndsWithThePaneAreaOrWithTheScreenBeforeIt) {
  const int screenHeight = static_cast<int>(zq_live_layout::profile().height);
  struct Case {
    const char *name;
    QRect panes;
    int bottom;
  } cases[] = {
      {"pane area", QRect(0, 64, 390, 300), 364},
      {"no grid yet", QRect(), screenHeight},
  };
  for (const Case &c : cases) {
    ZQLiveRemindPanel &panel = make(c.panes);
    panel.showRemindView();
    ASSERT_TRUE(panel.remindShown()) << c.name;
    const QRect bar = panel.remindView->geometry();
    EXPECT_EQ(bar.y() + bar.height(), c.bottom) << c.name;
    EXPECT_EQ(panel.remindView->parentWidget(), screen_.get()) << c.name;
  }
}

TEST_F(LiveRemindPanel, TheBarStaysUnderAShownCoverAndOnTopOtherwise) {
  for (const bool coverShown : {true, false}) {
    auto *cover = new QWidget(screen_.get());
    cover->setVisible(coverShown);
    auto *later = new QWidget(screen_.get());  // made after the cover
    ZQLiveRemindPanel &panel = make(QRect(0, 64, 390, 300), cover);
    panel.showRemindView();
    if (coverShown)
      EXPECT_LT(indexOf(panel.remindView), indexOf(cover));
    else
      EXPECT_GT(indexOf(panel.remindView), indexOf(later));
    panel_.reset();
    delete later;
    delete cover;
  }
}

TEST_F(LiveRemindPanel, TheBarHidesAfterTenSecondsAndItsHideFindsAPanelGone) {
  ZQLiveRemindPanel &panel = make(QRect(0, 64, 390, 300));
  panel.showRemindView();
  platform::mainQueue()->advanceClock(*clock_, 9);
  EXPECT_TRUE(panel.remindShown());
  platform::mainQueue()->advanceClock(*clock_, 1.5);
  EXPECT_FALSE(panel.remindShown());

  // A panel gone, with its screen, before its bar's hide is due.
  make(QRect(0, 64, 390, 300)).showRemindView();
  ASSERT_TRUE(panel_->remindShown());
  panel_.reset();
  screen_.reset();
  platform::mainQueue()->advanceClock(*clock_, 11);
}

}  // namespace zq_live_remind_panel_test
