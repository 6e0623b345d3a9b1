// The pane's video view offscreen: mouse and wheel input mapped onto its
// zoom and passed on to the renderer, detached gestures, and the bowl's
// animation and automatic turn driven on the main loop.
#include "app/panes/screens/zq_air_player_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>

#include "app/panes/zq_live_cell_bean.h"
#include "platform/ui/main_queue_driver.h"

namespace {

struct AirViewFakeHost : ZQAirPlayerViewDelegate {
  void updateScreenYUVData() override { ++redraws; }
  void airPlayStartPanGestureMove(ZQBowlPoint) override {}
  void airPlaydidPanGestureMoveOffset(ZQBowlPoint) override {}
  void airPlayendPanGestureMove(ZQBowlPoint) override {}
  void setPTZZoomScaleWithScale(double, int, int) override { ++ptz; }
  void ptzStopDelegate() override {}
  int redraws = 0, ptz = 0;
};

class ZQAirPlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cell_->cellStatus = 1;
    view_.resize(400, 200);
    view_.setDelegate(&host_);
    view_.setLiveCellBean(zqAirPlayerPaneRecord(cell_));
    view_.zoom().setPlayStyleReader([] { return int64_t{0}; });
    view_.zoom().setFishEyeModeReader([this] { return fishEyeMode_; });
    view_.airResumeZoom();
  }

  bool send(QEvent &event) {
    event.setAccepted(true);
    QApplication::sendEvent(&view_, &event);
    return event.isAccepted();
  }
  bool mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, view_.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    return send(e);
  }
  void drag(QPointF from, QPointF by, int moves) {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= moves; ++i) mouse(QEvent::MouseMove, from + by * i, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, from + by * moves, Qt::NoButton);
  }
  bool wheel(QPointF at, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QWheelEvent e(at, view_.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    return send(e);
  }

  AirViewFakeHost host_;
  bool fishEyeMode_ = false;
  std::shared_ptr<ZQLiveCellBean> cell_ = std::make_shared<ZQLiveCellBean>();
  ZQAirPlayerView view_;
};

}  // namespace

TEST_F(ZQAirPlayerViewTest, CtrlWheelPinchesAndTheRendererFollows) {
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(wheel({200, 100}, 120));
  EXPECT_NEAR(view_.zoom().currentScale, 2, 1e-9);
  EXPECT_FLOAT_EQ(static_cast<float>(view_.mScaleRatio), 2.f);
  EXPECT_EQ(view_.centerPoint, QPointF(0.5, 0.5));
  EXPECT_FLOAT_EQ(cell_->liveScale, 2.f);
  // Winding back is pinching in.
  for (int i = 0; i < 4; ++i) wheel({200, 100}, -120);
  EXPECT_NEAR(view_.zoom().currentScale, 1.8, 1e-9);
  // A plain wheel ends the pinch and scrolls the parent instead.
  EXPECT_FALSE(wheel({200, 100}, 120, Qt::NoModifier));
  EXPECT_NEAR(view_.zoom().currentScale, 1.8, 1e-9);
  EXPECT_GT(host_.redraws, 24);
}

TEST_F(ZQAirPlayerViewTest, MouseDragPansTheZoomedPictureToItsEdge) {
  for (int i = 0; i < 20; ++i) wheel({200, 100}, 120);
  view_.endWheelPinch();
  view_.zoom().lastFingerCount = 1;
  drag({200, 100}, {10, 0}, 60);
  EXPECT_NEAR(view_.zoom().glCenterPoint.x, 0.25, 1e-6);
  EXPECT_NEAR(view_.centerPoint.x(), 0.25, 1e-6);
  EXPECT_NEAR(cell_->liveCenterX, 0.25, 1e-6);
  // A click without a move does not pan.
  const QPointF centre = view_.centerPoint;
  drag({100, 100}, {1, 0}, 1);
  EXPECT_EQ(view_.centerPoint, centre);
}

TEST_F(ZQAirPlayerViewTest, DetachedGesturesLeaveTheInputToTheParent) {
  view_.removeGestureRecognizer();
  EXPECT_FALSE(view_.hasGestureRecognizers());
  EXPECT_FALSE(wheel({200, 100}, 120));
  EXPECT_FALSE(mouse(QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton));
  EXPECT_EQ(view_.zoom().currentScale, 1);
  view_.addGestureRecognizer();
  EXPECT_TRUE(wheel({200, 100}, 120));
  EXPECT_NEAR(view_.zoom().currentScale, 1.05, 1e-9);
}

namespace {

// The pane hosting the view: what reaches it of the mouse.
struct AirViewHostPane : QWidget {
  void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
  void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
  int releases = 0, doubleClicks = 0;
};

}  // namespace

TEST(ZQAirPlayerViewTaps, AClickAndADoubleClickWithoutADragReachThePane) {
  AirViewHostPane pane;
  pane.resize(400, 200);
  auto *view = new ZQAirPlayerView(&pane);
  view->resize(400, 200);
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  };
  // A click: the view took the press for a pan that never came.
  send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
  EXPECT_EQ(pane.releases, 1);
  // A double click: press, release, double click, release.
  send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
  EXPECT_EQ(pane.doubleClicks, 1);
  // A drag that pans the zoomed picture is the view's alone.
  view->zoom().setPlayStyleReader([] { return int64_t{0}; });
  view->zoom().setFishEyeModeReader([] { return false; });
  for (int i = 0; i < 20; ++i) {
    QWheelEvent w({200, 100}, view->mapToGlobal(QPointF(200, 100)), QPoint(), QPoint(0, 120),
                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &w);
  }
  view->endWheelPinch();
  view->zoom().lastFingerCount = 1;
  const int before = pane.releases;
  send(QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton);
  for (int i = 1; i <= 10; ++i) send(QEvent::MouseMove, QPointF(200 + 10 * i, 100), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {300, 100}, Qt::NoButton);
  EXPECT_EQ(pane.releases, before);
}

TEST_F(ZQAirPlayerViewTest, LocalVideoPanAtTheEdgeGoesToTheParent) {
  view_.zoom().isLocalVideo = "true";
  // At scale 1 both edges are reached: a sideways pull is the screen's.
  EXPECT_TRUE(mouse(QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton));
  EXPECT_FALSE(mouse(QEvent::MouseMove, {230, 102}, Qt::LeftButton));
  EXPECT_FALSE(mouse(QEvent::MouseMove, {260, 102}, Qt::LeftButton));
  mouse(QEvent::MouseButtonRelease, {260, 102}, Qt::NoButton);
}

TEST_F(ZQAirPlayerViewTest, BowlAnimationStepsOnTheMainLoopAndTheTickTurns) {
  fishEyeMode_ = true;
  cell_->isFishEyeBowl = true;
  view_.bowl().setBoundsSize(400, 200);
  view_.bowl().setUp();
  view_.bowl().resumeOriginalBowl();
  // A pinch in and a little out ends below 4/3: the bowl shrinks back.
  for (int i = 0; i < 4; ++i) wheel({200, 100}, 120);
  wheel({200, 100}, -120);
  view_.endWheelPinch();
  ASSERT_TRUE(view_.bowl().isAnimating());
  EXPECT_TRUE(view_.isSteppingBowl());
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return !view_.isSteppingBowl(); }, 10.0));
  EXPECT_FALSE(view_.bowl().isAnimating());
  EXPECT_FLOAT_EQ(static_cast<float>(view_.zoom().currentScale), view_.bowl().state().bowlScale);
  EXPECT_FLOAT_EQ(cell_->liveScale, view_.bowl().state().bowlScale);

  view_.bowl().setAutoRotateBowl(true);
  view_.renderTick();  // the first tick only records where the turn is
  const float before = view_.bowl().state().posAngleY;
  view_.renderTick();
  EXPECT_NE(view_.bowl().state().posAngleY, before);
  EXPECT_EQ(view_.mScaleRatio, 1);  // the flat zoom is untouched
}
