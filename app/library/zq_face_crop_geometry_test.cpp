#include "app/library/zq_face_crop_geometry.h"

#include <gtest/gtest.h>

namespace {

const ZQCropRect kWindow{20, 100, 335, 335 * 4.0 / 3.0};

void expectNear(const ZQCropRect &a, const ZQCropRect &b) {
  EXPECT_NEAR(a.x, b.x, 0.01);
  EXPECT_NEAR(a.y, b.y, 0.01);
  EXPECT_NEAR(a.width, b.width, 0.01);
  EXPECT_NEAR(a.height, b.height, 0.01);
}

ZQFaceCropGeometry fitted(double w, double h) {
  ZQFaceCropGeometry g(w, h, 5);
  g.setCropFrame(kWindow);
  return g;
}

}  // namespace

TEST(FaceCropGeometry, FitCoversTheWindowAndOverhangsEvenly) {
  auto same = fitted(1200, 1600);
  expectNear(same.oldFrame(), kWindow);
  const ZQCropPixels whole = same.getSubImageRect();
  EXPECT_EQ(whole.x, 0);
  EXPECT_EQ(whole.y, 0);
  EXPECT_EQ(whole.width, 1200);
  EXPECT_EQ(whole.height, 1600);

  auto wide = fitted(4000, 3000);
  EXPECT_NEAR(wide.oldFrame().width, 595.56, 0.01);
  EXPECT_NEAR(wide.oldFrame().height, 446.67, 0.01);
  EXPECT_NEAR(kWindow.x - wide.oldFrame().x, 130.28, 0.01);
  EXPECT_NEAR(wide.largeFrame().width, 2977.78, 0.01);
  EXPECT_TRUE(wide.latestFrame() == wide.oldFrame());
}

TEST(FaceCropGeometry, PinchIsKeptBetweenFittedAndLargestSize) {
  auto g = fitted(1200, 1600);
  // Smaller than fitted: back to the fitted size, against the window.
  EXPECT_EQ(g.pinch(ZQGestureState::kBegan, 0.5).recognizerScale, 1);
  auto end = g.pinch(ZQGestureState::kEnded, 1);
  ASSERT_TRUE(end.animates);
  expectNear(end.animateTo, kWindow);
  g.finishAnimation(end.animateTo);

  // Beyond the largest width: ends at exactly that width.
  g.pinch(ZQGestureState::kChanged, 7);
  end = g.pinch(ZQGestureState::kEnded, 1);
  EXPECT_NEAR(end.animateTo.width, g.largeFrame().width, 1e-9);
  g.finishAnimation(end.animateTo);

  // Spreading at the largest width jumps by 1.1 and springs back.
  const ZQCropRect before = g.displayedFrame();
  const auto over = g.pinch(ZQGestureState::kChanged, 1.2);
  ASSERT_TRUE(over.animates);
  EXPECT_NEAR(g.displayedFrame().width, before.width * 1.1, 1e-9);
  EXPECT_NEAR(g.displayedFrame().x, before.x * 1.1, 1e-9);
  EXPECT_NEAR(over.animateTo.width, g.largeFrame().width, 1e-9);
  EXPECT_LE(over.animateTo.x, kWindow.x);
  EXPECT_GE(over.animateTo.x + over.animateTo.width, kWindow.x + kWindow.width - 1e-9);
}

TEST(FaceCropGeometry, CancelledPinchLeavesTheLastCorrectedFrameForTheCut) {
  auto g = fitted(1200, 1600);
  g.pinch(ZQGestureState::kChanged, 2);
  const ZQCropRect latest = g.latestFrame();
  EXPECT_FALSE(g.pinch(ZQGestureState::kCancelled, 1).animates);
  EXPECT_TRUE(g.latestFrame() == latest);
  EXPECT_EQ(g.getSubImageRect().width, 1200);
}

TEST(FaceCropGeometry, PanEndsAgainstTheWindowsEdges) {
  auto g = fitted(1200, 1600);
  g.pinch(ZQGestureState::kChanged, 2);
  g.finishAnimation(g.pinch(ZQGestureState::kEnded, 1).animateTo);
  // A gap on the left: the photo's left edge goes onto the window's.
  g.pan(ZQGestureState::kChanged, 400, 0, false);
  EXPECT_GT(g.displayedFrame().x, kWindow.x);
  auto end = g.pan(ZQGestureState::kEnded, 0, 0, false);
  EXPECT_NEAR(end.animateTo.x, kWindow.x, 1e-9);
  g.finishAnimation(end.animateTo);
  // The bottom edge lifted above the window's: bottoms together.
  g.pan(ZQGestureState::kChanged, 0, -2000, false);
  end = g.pan(ZQGestureState::kEnded, 0, 0, false);
  EXPECT_NEAR(end.animateTo.y + end.animateTo.height, kWindow.y + kWindow.height, 1e-9);

  // A wide photo at its fitted height always comes back level with the window.
  auto wide = fitted(4000, 3000);
  wide.pan(ZQGestureState::kChanged, 10, 80, false);
  end = wide.pan(ZQGestureState::kEnded, 0, 0, false);
  EXPECT_NEAR(end.animateTo.y, kWindow.y, 1e-9);
}

TEST(FaceCropGeometry, CutTakesTheWindowsPixelsInsideThePhoto) {
  auto wide = fitted(4000, 3000);
  const ZQCropPixels p = wide.getSubImageRect();
  EXPECT_EQ(p.height, 3000);
  EXPECT_EQ(p.width, 2250);
  EXPECT_EQ(p.x, 875);
  EXPECT_EQ(p.y, 0);
  // A fresh window fits anew: the zoom is gone.
  wide.pinch(ZQGestureState::kChanged, 3);
  wide.pinch(ZQGestureState::kEnded, 1);
  wide.setCropFrame(kWindow);
  EXPECT_TRUE(wide.latestFrame() == wide.oldFrame());
}
