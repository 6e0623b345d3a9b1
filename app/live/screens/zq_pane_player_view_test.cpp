// The pane's picture drawn on the CPU (offscreen, where GL cannot paint):
// a 16:9 picture letterboxed in a 4:3 pane with bars in the pane's colour,
// a disc of a square picture kept round in a 16:9 pane, and the pane's
// zoom magnifying inside the letterboxed picture, not over the bars.
#include "app/live/screens/zq_pane_player_view.h"

#include <gtest/gtest.h>

#include "app/live/screens/zq_pane_cpu_view.h"
#include "app/live/screens/zq_pane_letterbox_test_support.h"

namespace {

using zq_pane_letterbox_test::LetterboxPane;

QImage cpuShot(LetterboxPane &pane) {
  EXPECT_EQ(pane.cell->playerView->renderer(), nullptr);  // offscreen
  EXPECT_NE(pane.cell->playerView->cpuView(), nullptr);
  EXPECT_TRUE(pane.cell->drawCurrentPicture());
  return pane.cell->playerView->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PaneLetterboxCpu, AWidePictureInAFourByThreePaneHasBarsAboveAndBelow) {
  LetterboxPane pane(QSize(402, 302), zq_pane_letterbox_test::disc(1280, 720, 300), 1280, 720);
  zq_pane_letterbox_test::expectWideInFourByThree(cpuShot(pane), pane.paneColour());
}

TEST(PaneLetterboxCpu, ADiscOfASquarePictureStaysRoundInAWidePane) {
  LetterboxPane pane(QSize(642, 362), zq_pane_letterbox_test::disc(720, 720, 200), 720, 720);
  // 400 of 720 pixels across: 198.9 of 358.
  zq_pane_letterbox_test::expectSquareInWide(cpuShot(pane), pane.paneColour(), 198.9);
}

TEST(PaneLetterboxCpu, TheZoomMagnifiesInsideTheLetterboxedPicture) {
  LetterboxPane pane(QSize(642, 362), zq_pane_letterbox_test::disc(720, 720, 100), 720, 720);
  zq_pane_letterbox_test::expectSquareInWide(cpuShot(pane), pane.paneColour(), 99.4);
  pane.cell->playerView->setCurrentScale(2);
  pane.cell->playerView->setGlCenterPoint({0.5, 0.5});
  pane.cell->playerView->applyZoom();
  zq_pane_letterbox_test::expectSquareInWide(cpuShot(pane), pane.paneColour(), 198.9);
}

}  // namespace
