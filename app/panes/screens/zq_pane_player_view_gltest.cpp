// The pane's picture drawn by the GL renderer under Xvfb: a 16:9 picture
// letterboxed in a 4:3 pane with bars in the pane's colour, a disc of a
// square picture kept round in a 16:9 pane, the pane's zoom magnifying
// inside the letterboxed picture, and a pinch centred on the picture.
#include "app/panes/screens/zq_pane_player_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_pane_letterbox_test_support.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using zq_pane_letterbox_test::LetterboxPane;

QImage glShot(LetterboxPane &pane) {
  OpenGLView20 *gl = pane.cell->playerView->renderer();
  EXPECT_NE(gl, nullptr);
  if (!gl) return {};
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return gl->isValid(); }, 30.0));
  EXPECT_TRUE(gl->keepsAspectRatio());
  // The first picture of a view may only set it up: offer it again.
  bool drawn = false;
  for (int tries = 0; tries < 3 && !drawn; ++tries) drawn = pane.cell->drawCurrentPicture();
  EXPECT_TRUE(drawn);
  return gl->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

TEST(PaneLetterboxGl, AWidePictureInAFourByThreePaneHasBarsAboveAndBelow) {
  LetterboxPane pane(QSize(402, 302), zq_pane_letterbox_test::disc(1280, 720, 300), 1280, 720);
  zq_pane_letterbox_test::expectWideInFourByThree(glShot(pane), pane.paneColour());
}

TEST(PaneLetterboxGl, ADiscOfASquarePictureStaysRoundInAWidePane) {
  LetterboxPane pane(QSize(642, 362), zq_pane_letterbox_test::disc(720, 720, 200), 720, 720);
  zq_pane_letterbox_test::expectSquareInWide(glShot(pane), pane.paneColour(), 198.9);
}

TEST(PaneLetterboxGl, TheZoomMagnifiesInsideTheLetterboxedPicture) {
  LetterboxPane pane(QSize(642, 362), zq_pane_letterbox_test::disc(720, 720, 100), 720, 720);
  zq_pane_letterbox_test::expectSquareInWide(glShot(pane), pane.paneColour(), 99.4);
  pane.cell->playerView->setCurrentScale(2);
  pane.cell->playerView->setGlCenterPoint({0.5, 0.5});
  pane.cell->playerView->applyZoom();
  zq_pane_letterbox_test::expectSquareInWide(glShot(pane), pane.paneColour(), 198.9);
}

TEST(PaneLetterboxGl, TheBowlStaysRoundInAWidePaneBetweenBarsOfThePanesColour) {
  LetterboxPane pane(QSize(642, 362), zq_pane_letterbox_test::disc(512, 512, 256), 512, 512);
  pane.record->isFishEyeBowl = true;
  const QImage shown = glShot(pane);
  ASSERT_EQ(pane.cell->playerView->renderer()->isFishEyeBowlModel(), "true");
  ASSERT_EQ(shown.size(), QSize(640, 360));
  const QRgb bar = pane.paneColour().rgb();
  // The bowl's square view port is 360 wide in the middle: 140 columns of
  // bars each side.
  EXPECT_EQ(zq_pane_letterbox_test::pixelsOtherThan(shown, QRect(0, 0, 140, 360), bar, 2), 0);
  EXPECT_EQ(zq_pane_letterbox_test::pixelsOtherThan(shown, QRect(500, 0, 140, 360), bar, 2), 0);
  const QRect bowl = zq_pane_letterbox_test::boxOf(
      shown, [&](QRgb p) { return !zq_pane_letterbox_test::near(p, bar, 2); });
  EXPECT_GT(bowl.width(), 300);
  EXPECT_NEAR(bowl.height(), bowl.width(), 2);
  EXPECT_NEAR(bowl.center().x(), 320, 2);
  EXPECT_NEAR(bowl.center().y(), 180, 2);
}

TEST(PaneLetterboxGl, APinchWorksOnThePictureAsDrawnNotOnTheBars) {
  LetterboxPane pane(QSize(642, 362), zq_pane_letterbox_test::disc(720, 720, 100), 720, 720);
  glShot(pane);
  OpenGLView20 *gl = pane.cell->playerView->renderer();
  ASSERT_NE(gl, nullptr);
  ZQAirPlayerZoom &zoom = pane.cell->playerView->zoom();
  zoom.setPlayStyleReader([] { return int64_t{0}; });
  zoom.setFishEyeModeReader([] { return false; });
  // The picture is 360 points square, 140 points in from the view's left.
  EXPECT_EQ(gl->pictureRect(), (ZQPaneRect{140, 0, 360, 360}));
  const QPointF at(410, 120);
  for (int i = 0; i < 20; ++i) {
    QWheelEvent e(at, gl->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(gl, &e);
  }
  // The same pinch on a zoom of the picture alone, at the same place over
  // the picture.
  ZQFishEyeBowlModel bowl;
  ZQAirPlayerZoom reference(bowl, nullptr);
  reference.setPlayStyleReader([] { return int64_t{0}; });
  reference.setFishEyeModeReader([] { return false; });
  reference.setLiveCellBean(zqAirPlayerPaneRecord(pane.record));
  reference.setFrameSize(360, 360);
  reference.currentScale = 1;
  const ZQBowlPoint over{410 - 140, 120};
  double scale = 1;
  reference.handlePinchPress(ZQGestureState::Began, over, scale, 2);
  for (int i = 0; i < 20; ++i) {
    scale *= 1.1;
    reference.handlePinchPress(ZQGestureState::Changed, over, scale, 2);
  }
  EXPECT_NEAR(zoom.currentScale, 2, 1e-6);
  EXPECT_NEAR(zoom.glCenterPoint.x, reference.glCenterPoint.x, 1e-6);
  EXPECT_NEAR(zoom.glCenterPoint.y, reference.glCenterPoint.y, 1e-6);
  EXPECT_GT(zoom.glCenterPoint.x, 0.5);
  EXPECT_GT(zoom.glCenterPoint.y, 0.5);  // above the middle: y counts upwards
}

}  // namespace
