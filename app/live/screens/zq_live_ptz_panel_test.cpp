// The PTZ panel against a host of its own: the zoom and focus buttons set
// the panes' control style through the PTZ mode and back, and a held button
// that goes away after the panel finds the panel gone.
#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_ptz_panel.h"
#include "app/live/screens/zq_live_panel_links_test_support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

namespace zq_live_ptz_panel_test {

struct FakeHost : ZQLivePtzPanel::Host {
  QWidget *parent = nullptr;
  QWidget *panelParent() override { return parent; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return nullptr; }
};

class LivePtzPanel : public ::testing::Test {
 protected:
  // The screen state the panel reads, as its screen's would be.
  zq_live::ZQLiveScreenState state_;
  void SetUp() override {
    state_.setLandscape(false);
    screen_ = std::make_unique<QWidget>();
    screen_->resize(390, 844);
    auto host = std::make_unique<FakeHost>();
    host->parent = screen_.get();
    links_.commands.style = zq_live::kZQPtzStyleDirection;
    links_.commands.styles = &styles_;
    links_.selection.area = QRect(0, 64, 390, 300);
    links_.views.titleLabel = new QLabel(screen_.get());
    panel_ = std::make_unique<ZQLivePtzPanel>(std::move(host), state_, links_.links);
  }
  void TearDown() override {
    panel_.reset();
    screen_.reset();
  }
  std::vector<int32_t> styles_;
  zq_live_panel_links_test::FakeLinks links_;
  std::unique_ptr<QWidget> screen_;
  std::unique_ptr<ZQLivePtzPanel> panel_;
};

TEST_F(LivePtzPanel, ZoomAndFocusSetThePanesStyleThroughTheHostAndASecondPressGoesBack) {
  using namespace zq_live;
  ZQLivePtzPanel &p = *panel_;
  p.creatPTZToolView();
  p.onPTZZoomClick();
  ASSERT_TRUE(p.PTZZoomView);
  EXPECT_EQ(p.PTZZoomView->parentWidget(), screen_.get());
  EXPECT_FALSE(p.PTZZoomView->isHidden());
  EXPECT_EQ(p.zoomFocusLabel->text(), "变倍");
  p.onPTZFocusClick();
  EXPECT_EQ(p.zoomFocusLabel->text(), "聚焦");
  p.onPTZFocusClick();
  EXPECT_TRUE(p.PTZZoomView->isHidden());
  EXPECT_EQ(styles_,
            (std::vector<int32_t>{kZQPtzStyleZoom, kZQPtzStyleFocus, kZQPtzStyleDirection}));
}

TEST_F(LivePtzPanel, AHeldButtonGoingAwayAfterThePanelFindsItGone) {
  panel_->creatPTZToolView();
  panel_->onPTZZoomClick();
  screen_->show();
  QPushButton *add = panel_->PTZAddButton;
  ASSERT_TRUE(add);
  QTest::mousePress(add, Qt::LeftButton);
  panel_.reset();
  // The button's release and its hiding come with the screen, after the
  // panel: they reach nothing.
  QTest::mouseRelease(add, Qt::LeftButton);
  screen_.reset();
}

}  // namespace zq_live_ptz_panel_test
