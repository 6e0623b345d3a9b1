// The floating talk button's placement rule.
#include "app/live/zq_suspend_button_placement.h"

#include <gtest/gtest.h>

namespace {

// A 55 × 60 button, as the talk shows it.
constexpr double kW = 55, kH = 60;

TEST(SuspendButtonPlacement, DragsAreClampedByScreenClassAndOrientation) {
  // Fields are mode width and height in pixels, window width and height in points, then the top
  // inset. The landscape entries swap only the window's sides: the mode stays upright, because the
  // screen class is matched on the exact upright size.
  const ZQSuspendScreen notch{1170, 2532, 390, 844, 47};
  const ZQSuspendScreen notchLand{1170, 2532, 844, 390, 0};
  const ZQSuspendScreen plain{750, 1334, 375, 667, 20};
  const ZQSuspendScreen plainLand{750, 1334, 667, 375, 0};
  const ZQSuspendScreen tablet{2048, 2732, 1024, 1366, 24};
  struct Case {
    const char *what;
    ZQSuspendScreen screen;
    int orientation;
    bool fixSpace;
    ZQSuspendPoint drag;
    ZQSuspendPoint center;
  };
  // Most drags overshoot on purpose, so the expected centre is the limit itself. At the home bar,
  // 99.5 + 2000 is cut to 844 - 34 - 30 = 780, while x, not dragged, stays at 33.
  const Case cases[] = {
      {"start point", plain, 1, false, {0, 0}, {33, 99.5}},
      {"notch portrait: up to the inset, no extra gap",
       notch,
       1,
       true,
       {0, -1000},
       {33, 47 + kH / 2}},
      {"notch portrait: above the home bar", notch, 1, true, {0, 2000}, {33, 844 - 34 - kH / 2}},
      {"notch portrait: gap at the sides too is off", notch, 1, true, {-100, 0}, {kW / 2, 99.5}},
      {"notch landscape 4: 44 on the right",
       notchLand,
       4,
       false,
       {2000, 2000},
       {844 - 44 - kW / 2, 390 - 21 - kH / 2}},
      {"notch landscape 4: left edge free", notchLand, 4, false, {-100, -200}, {kW / 2, kH / 2}},
      {"notch landscape 3: 44 on the left", notchLand, 3, false, {-100, 0}, {44 + kW / 2, 99.5}},
      {"plain portrait: every edge", plain, 1, false, {-100, -200}, {kW / 2, kH / 2}},
      {"plain portrait: bottom right", plain, 1, false, {1000, 1000}, {375 - kW / 2, 667 - kH / 2}},
      {"plain with the gap", plain, 1, true, {-100, -200}, {5 + kW / 2, 5 + kH / 2}},
      {"plain landscape", plainLand, 4, false, {1000, 1000}, {667 - kW / 2, 375 - kH / 2}},
      {"tablet portrait: 20 at the bottom", tablet, 1, false, {0, 5000}, {33, 1366 - 20 - kH / 2}},
  };
  for (const Case &c : cases) {
    ZQSuspendButtonPlacement b(kW, kH, c.screen, c.orientation, c.fixSpace);
    b.moveWithTranslation(c.drag);
    // Exact comparison of doubles works here because each value is a multiple of one half.
    EXPECT_EQ(b.center(), c.center) << c.what << ": " << b.center().x << "," << b.center().y;
  }
}

TEST(SuspendButtonPlacement, OrientationFlagsAndTheNextDragStartWhereTheLastEnded) {
  const ZQSuspendScreen plain{750, 1334, 375, 667, 0};
  ZQSuspendButtonPlacement b(kW, kH, plain, 4);
  EXPECT_TRUE(b.isLandScreen && b.isLeftLandScreen);
  // Portrait clears only the landscape flag, so the left flag still holds what orientation 4 set.
  b.orientationChanged(1, plain);
  EXPECT_FALSE(b.isLandScreen);
  EXPECT_TRUE(b.isLeftLandScreen);  // kept from before
  b.orientationChanged(3, plain);
  EXPECT_TRUE(b.isLandScreen);
  EXPECT_FALSE(b.isLeftLandScreen);
  b.orientationChanged(1, plain);

  b.dragBoundary();
  // x would be 33 - 500 = -467 and is held at half the width, 27.5.
  b.moveWithTranslation({-500, 0});  // out of the area: clamped
  b.dragBoundary();
  EXPECT_EQ(b.startPoint, (ZQSuspendPoint{kW / 2, 99.5}));
  // The drag counts from the clamped 27.5, giving 37.5, and not from the -467 the finger reached.
  b.moveWithTranslation({10, 10});
  EXPECT_EQ(b.center(), (ZQSuspendPoint{kW / 2 + 10, 109.5}));
}

TEST(SuspendButtonPlacement, ScreenClassesByMode) {
  for (auto [w, h] :
       {std::pair{828, 1792}, {1125, 2436}, {1242, 2688}, {1080, 2340}, {1170, 2532}, {1284, 2778}})
    EXPECT_TRUE(zqIsNotchScreenMode(w, h)) << w;
  // A known size with its sides swapped does not match.
  EXPECT_FALSE(zqIsNotchScreenMode(1792, 828));
  EXPECT_FALSE(zqIsNotchScreenMode(0, 0));
  EXPECT_TRUE(zqIsLargeTabletMode(1668, 2388));
  EXPECT_TRUE(zqIsLargeTabletMode(2048, 2732));
  EXPECT_FALSE(zqIsLargeTabletMode(1170, 2532));
}

}  // namespace
