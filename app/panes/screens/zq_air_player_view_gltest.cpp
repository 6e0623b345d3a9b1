// The pane's video view under Xvfb: a Ctrl + wheel pinch to 2 and a drag to
// the edge draw what the renderer draws with the same zoom set directly.
#include "app/panes/screens/zq_air_player_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <vector>

#include "app/panes/screens/zq_yuv_gl_test_support.h"
#include "app/panes/screens/zq_yuv_test_pictures.h"
#include "app/panes/zq_live_cell_bean.h"

namespace {

constexpr int kAirGlWidth = 400;
constexpr int kAirGlHeight = 200;

void airGlSend(QWidget &view, QEvent &event) { QApplication::sendEvent(&view, &event); }

// Takes the position in view coordinates and derives the global one from it, so the two agree. The
// buttons argument is the state after the event: left held for a press or a move, none for a
// release.
void airGlMouse(QWidget &view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  airGlSend(view, e);
}

QImage airGlFrame(OpenGLView20 &view, const std::vector<uint8_t> &picture) {
  EXPECT_TRUE(
      view.displayYUV420pData(picture.data(), picture.size(), kAirGlWidth, kAirGlHeight, false));
  return view.grabFramebuffer();
}

}  // namespace

TEST(ZQAirPlayerViewGl, PinchAndDragDrawTheSameAsTheZoomSetDirectly) {
  auto view = zq_yuv_gl_test::shownView<ZQAirPlayerView>(QSize(kAirGlWidth, kAirGlHeight));
  auto reference = zq_yuv_gl_test::shownView<OpenGLView20>(QSize(kAirGlWidth, kAirGlHeight));
  ASSERT_TRUE(view && reference);
  ASSERT_FALSE(view->setUpFailed());
  const std::vector<uint8_t> picture = zq_yuv_pictures::bars(kAirGlWidth, kAirGlHeight);
  auto cell = std::make_shared<ZQLiveCellBean>();
  cell->cellStatus = 1;
  view->setLiveCellBean(zqAirPlayerPaneRecord(cell));
  view->zoom().setPlayStyleReader([] { return int64_t{0}; });
  view->zoom().setFishEyeModeReader([] { return false; });
  view->airResumeZoom();
  // Taken at scale 1 as a control: comparing with the reference alone would also succeed if
  // neither view zoomed.
  const QImage whole = airGlFrame(*view, picture);

  const QPointF middle(kAirGlWidth / 2.0, kAirGlHeight / 2.0);
  // One notch is a delta of 120 and adds 0.05 to the scale, so 20 notches go from 1 to 2.
  for (int i = 0; i < 20; ++i) {
    QWheelEvent e(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    airGlSend(*view, e);
  }
  view->endWheelPinch();
  // The wheel turned over the middle of the view, so the centre to compare with stays at 0.5, 0.5.
  reference->scaleWithScaleRatio(2, 0.5f, 0.5f);
  const QImage pinched = airGlFrame(*view, picture);
  EXPECT_NE(pinched, whole);
  EXPECT_EQ(pinched, airGlFrame(*reference, picture));

  // Dragging right as far as it goes shows the picture's left half.
  view->zoom().lastFingerCount = 1;
  airGlMouse(*view, QEvent::MouseButtonPress, middle, Qt::LeftButton);
  for (int i = 1; i <= 60; ++i)
    airGlMouse(*view, QEvent::MouseMove, middle + QPointF(5 * i, 0), Qt::LeftButton);
  airGlMouse(*view, QEvent::MouseButtonRelease, middle + QPointF(300, 0), Qt::NoButton);
  // At scale 2 half the picture's width is visible, so the centre cannot go below 0.25: there the
  // view spans 0 to 0.5 of the width. The drag of 300 points is meant to run into that stop.
  reference->scaleWithScaleRatio(2, 0.25f, 0.5f);
  EXPECT_EQ(airGlFrame(*view, picture), airGlFrame(*reference, picture));
}
