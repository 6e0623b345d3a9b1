// The recording player's fading controls on the test's clock: the bars go
// 3 s after showing and a tap brings them back (the tool bar only
// upright), a tap while shown keeps them for 3 s from then, and on the
// picture a click is one tap while a drag, or the release the picture
// already judged reaching the screen, is none.
#include "app/files/screens/zq_video_controls_panel.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>
#include <cmath>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace zq_video_controls_panel_test {

class Host : public ZQVideoControlsPanel::Host {
 public:
  bool landscape() override { return turned; }
  bool turned = false;
};

class VideoControlsPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::install(clock_);
    for (QWidget *w : {controlBar_, header_, toolBar_}) w->show();
    panel_ =
        std::make_unique<ZQVideoControlsPanel>(host_, &screen_, controlBar_, header_, toolBar_);
  }
  void TearDown() override {
    panel_.reset();
    platform::Clock::install(nullptr);
  }
  void advance(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) {
      platform::mainQueue()->advanceClock(*clock_, 0.1);
      platform::mainQueue()->runUntil([] { return false; }, 0.01);
    }
  }
  static QMouseEvent mouse(QEvent::Type type, QPointF at) {
    return QMouseEvent(type, at, at, Qt::LeftButton,
                       type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
  }
  bool shown() const { return controlBar_->isVisible() && header_->isVisible(); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  Host host_;
  QWidget screen_;
  QWidget *controlBar_ = new QWidget(&screen_), *header_ = new QWidget(&screen_),
          *toolBar_ = new QWidget(&screen_);
  std::unique_ptr<ZQVideoControlsPanel> panel_;
};

TEST_F(VideoControlsPanel, TheBarsGo3sAfterShowingAndATapBringsThemBackOrKeepsThem) {
  screen_.show();
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "landscape" : "portrait");
    host_.turned = turned;
    panel_->setControlsOpacity(1);
    panel_->scheduleHideTimer();
    advance(2.9);
    EXPECT_EQ(panel_->controlsOpacity(), 1);
    advance(0.2);
    EXPECT_EQ(panel_->controlsOpacity(), 0);
    EXPECT_FALSE(panel_->hideTimer);
    EXPECT_FALSE(toolBar_->isVisible());
    platform::mainQueue()->runUntil([&] { return !shown(); }, 10);
    EXPECT_FALSE(controlBar_->isVisible());
    EXPECT_FALSE(header_->isVisible());

    panel_->tapAction();
    EXPECT_EQ(panel_->controlsOpacity(), 1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(toolBar_->isVisible(), !turned);
    EXPECT_TRUE(panel_->hideTimer);
    // Shown, a tap keeps them, and their 3 s count from it.
    advance(2);
    panel_->tapAction();
    EXPECT_EQ(panel_->controlsOpacity(), 1);
    advance(2);
    EXPECT_TRUE(shown());
    advance(1.1);
    EXPECT_EQ(panel_->controlsOpacity(), 0);
    EXPECT_FALSE(panel_->hideTimer);
  }
}

TEST_F(VideoControlsPanel, OnThePictureAClickIsOneTapAndADragNone) {
  const QPointF at(100, 100);
  // A click: one tap, and its release reaching the screen is not another
  // (the bars put away in between stay away).
  panel_->setControlsOpacity(0);
  panel_->pictureEvent(mouse(QEvent::MouseButtonPress, at));
  panel_->pictureEvent(mouse(QEvent::MouseButtonRelease, at + QPointF(3, 2)));
  EXPECT_EQ(panel_->controlsOpacity(), 1);
  panel_->setControlsOpacity(0);
  panel_->screenReleased(mouse(QEvent::MouseButtonRelease, at));
  EXPECT_EQ(panel_->controlsOpacity(), 0);
  // A drag over the picture: no tap.
  panel_->pictureEvent(mouse(QEvent::MouseButtonPress, at));
  panel_->pictureEvent(mouse(QEvent::MouseButtonRelease, at + QPointF(40, 0)));
  panel_->screenReleased(mouse(QEvent::MouseButtonRelease, at));
  EXPECT_EQ(panel_->controlsOpacity(), 0);
  // A click beside the picture is a tap.
  panel_->screenPressed();
  panel_->screenReleased(mouse(QEvent::MouseButtonRelease, at));
  EXPECT_EQ(panel_->controlsOpacity(), 1);
}

}  // namespace zq_video_controls_panel_test
