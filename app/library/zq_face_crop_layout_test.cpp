/*
 * Pins the layout to worked-out numbers for each screen class and both orientations. Each case
 * lists a screen size with the expected window and bar thicknesses, and the other rectangles are
 * derived from those, so a change to a bar shows up in everything that depends on it.
 */
#include "app/library/zq_face_crop_layout.h"

#include <gtest/gtest.h>

namespace {

// The tolerance covers expected values rounded to two decimals and the steps worked in single
// precision. The label tells which rectangle failed.
void expectRect(const ZQCropRect &r, double x, double y, double w, double h, const char *what) {
  EXPECT_NEAR(r.x, x, 0.01) << what;
  EXPECT_NEAR(r.y, y, 0.01) << what;
  EXPECT_NEAR(r.width, w, 0.01) << what;
  EXPECT_NEAR(r.height, h, 0.01) << what;
}

using S = ZQFaceCropScreenClass;

}  // namespace

TEST(FaceCropLayout, ScreenClassesByModePixels) {
  EXPECT_EQ(ZQFaceCropLayout::screenClass(std::nullopt), S::kPlain);
  EXPECT_EQ(ZQFaceCropLayout::screenClass(std::pair{750, 1334}), S::kPlain);
  EXPECT_EQ(ZQFaceCropLayout::screenClass(std::pair{1125, 2436}), S::kNotched);
  EXPECT_EQ(ZQFaceCropLayout::screenClass(std::pair{1284, 2778}), S::kNotched);
  EXPECT_EQ(ZQFaceCropLayout::screenClass(std::pair{2048, 2732}), S::kLargeTablet);
  // Swapped sides are not recognised: the mode must be given in portrait order.
  EXPECT_EQ(ZQFaceCropLayout::screenClass(std::pair{2436, 1125}), S::kPlain);
}

TEST(FaceCropLayout, PortraitWindowsAndBars) {
  // Window first, then the thickness of the top and bottom bars. The 1024 x 1366 tablet also takes
  // the narrow path: 1142.8 points are free but a full-width window needs 1312, so the height is
  // 1142.8 - 40 = 1102.8.
  const struct {
    double W, H;
    S screen;
    double x, y, w, h, top, bottom;
  } cases[] = {
      {375, 667, S::kPlain, 20, 81.27, 335, 446.67, 62.7, 120.5},
      // A full-width window does not fit between the bars.
      {320, 480, S::kPlain, 63.7, 82.7, 192.6, 256.8, 62.7, 120.5},
      {375, 812, S::kNotched, 20, 153.77, 335, 446.67, 96.7, 154.5},
      {1024, 1366, S::kLargeTablet, 98.45, 102.7, 827.1, 1102.8, 82.7, 140.5},
  };
  for (const auto &c : cases) {
    const auto l = ZQFaceCropLayout::portrait(c.W, c.H, c.screen);
    expectRect(l.cropFrame, c.x, c.y, c.w, c.h, "window");
    expectRect(l.navigationItemView, 0, 0, c.W, c.top, "top bar");
    expectRect(l.bottomToolBars, 0, c.H - c.bottom, c.W, c.bottom, "bottom bar");
    expectRect(l.shadowView, 0, 0, c.W, c.H - c.bottom, "dimming");
    // 46.35 is the button's 30 points plus the 16.35 below it.
    expectRect(l.backButton, 30, c.top - 46.35, 30, 30, "close");
    expectRect(l.cancelButton, 50, 16.5, 87.5, 87.5, "cancel");
    // 137.5 is the 50 point margin plus the button's 87.5.
    expectRect(l.sureButton, c.W - 137.5, 16.5, 87.5, 87.5, "confirm");
  }
  // The dimming ends where the button bar starts, 667 - 120.5, with no single-precision step, so
  // the tolerance can be tight.
  EXPECT_NEAR(ZQFaceCropLayout::portrait(375, 667, S::kPlain).shadowView.height, 546.5, 1e-9);
}

TEST(FaceCropLayout, LandscapeWindowsAndBars) {
  // The last column is the gap under the close button: 50 on a plain screen, 50 + 21 = 71 on a
  // notched one.
  const struct {
    double W, H;
    S screen;
    double x, left, right, closeBottom;
  } cases[] = {
      {667, 375, S::kPlain, 178.97, 62.7, 120.5, 50},
      {812, 375, S::kNotched, 262.97, 106.7, 141.5, 71},
  };
  for (const auto &c : cases) {
    const auto l = ZQFaceCropLayout::landscape(c.W, c.H, c.screen);
    // The window's size is the same in both cases because it depends only on the height of 375;
    // the bars just shift it sideways.
    expectRect(l.cropFrame, c.x, 20, 251.25, 335, "window");
    expectRect(l.navigationItemView, 0, 0, c.left, c.H, "left bar");
    expectRect(l.bottomToolBars, c.W - c.right, 0, c.right, c.H, "right bar");
    expectRect(l.shadowView, 0, 0, c.W - c.right, c.H, "dimming");
    EXPECT_NEAR(c.H - (l.backButton.y + l.backButton.height), c.closeBottom, 1e-9);
    EXPECT_NEAR(l.backButton.x + 30, c.left - 16.35, 1e-9);
    // Confirm above cancel.
    expectRect(l.sureButton, 16.5, 50, 87.5, 87.5, "confirm");
    expectRect(l.cancelButton, 16.5, c.H - 137.5, 87.5, 87.5, "cancel");
  }
}
