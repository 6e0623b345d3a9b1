// The segment screen's frames upright on a notched phone, a 480-point
// phone, a large tablet and a screen with no display mode, and turned on a
// notched and a plain phone.
#include "app/playback/zq_section_overview_layout.h"

#include <gtest/gtest.h>

namespace {

using zq_playback::ZQSectionOverviewFrames;
using Rect = zq_playback::ZQSectionOverviewRect;

// Compares side by side within a small tolerance, for frames whose values come from 0.9 of a side
// or a third of the free height and need not equal the decimals in the table bit for bit. Both
// rectangles are printed on failure.
void expectNear(const Rect &a, const Rect &b) {
  EXPECT_NEAR(a.x, b.x, 1e-6) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, 1e-6) << a << " vs " << b;
  EXPECT_NEAR(a.width, b.width, 1e-6) << a << " vs " << b;
  EXPECT_NEAR(a.height, b.height, 1e-6) << a << " vs " << b;
}

// The bounds are in points and turn with the device; the mode is in pixels and is given upright in
// every case, so a turned notched phone is 812 x 375 with 1125 x 2436. A mode of 0 x 0 stands for
// a screen that has none.
zq_live::ZQLiveScreenProfile screen(double w, double h, int mw, int mh) {
  zq_live::ZQLiveScreenProfile s;
  s.width = w;
  s.height = h;
  s.modeWidth = mw;
  s.modeHeight = mh;
  return s;
}

// The table holds the values that differ between screens, worked out by hand; frames that follow
// from the width alone are computed in the loop. The last case has the first one's bounds without
// its mode, so the differences between the two come from the notch alone: the bar is 64 instead of
// 88 and the tab bar starts at 755 instead of 721.
TEST(SectionOverviewLayout, PortraitFrames) {
  struct Case {
    const char *name;
    zq_live::ZQLiveScreenProfile screen;
    Rect head, back, grid, tabBar, again, play, save, timeBg, timeSelect, timeSelectButton,
        sectionView, toast;
  } cases[] = {
      {"notched 375 x 812",
       screen(375, 812, 1125, 2436),
       {0, 0, 375, 88},
       {0, 44, 44, 44},
       {0, 88, 375, 337.5},
       {0, 721, 375, 91},
       {41.25, 0, 70, 57},
       {152.5, 0, 70, 57},
       {263.75, 0, 70, 57},
       {0, 646, 375, 75},
       // the room left over (130.5) goes a third above the range row
       {0, 557.5, 375, 45},
       {25, 0, 325, 45},
       {0, 512.5, 375, 45},
       {0, 375.5, 375, 50}},
      {"480 high, narrow",
       screen(320, 480, 640, 960),
       {0, 0, 320, 64},
       {0, 20, 44, 44},
       {0, 64, 320, 288},
       {0, 423, 320, 57},
       {43.25, 0, 49, 57},
       {135.5, 0, 49, 57},
       {227.75, 0, 49, 57},
       {0, 348, 320, 75},
       {0, 303, 320, 45},
       {10, 0, 300, 45},
       // never above the grid's bottom
       {0, 352, 320, 45},
       {0, 302, 320, 50}},
      {"large tablet",
       screen(834, 1194, 1668, 2388),
       {0, 0, 834, 64},
       {0, 20, 44, 44},
       {0, 64, 834, 750.6},
       {0, 1117, 834, 77},
       {156, 0, 70, 57},
       {382, 0, 70, 57},
       {608, 0, 70, 57},
       {0, 1042, 834, 75},
       {0, 951.2, 834, 45},
       {254.5, 0, 325, 45},
       {0, 906.2, 834, 45},
       {0, 764.6, 834, 50}},
      {"no display mode: not notched",
       screen(375, 812, 0, 0),
       {0, 0, 375, 64},
       {0, 20, 44, 44},
       {0, 64, 375, 337.5},
       {0, 755, 375, 57},
       {41.25, 0, 70, 57},
       {152.5, 0, 70, 57},
       {263.75, 0, 70, 57},
       {0, 680, 375, 75},
       {0, 572.1666666667, 375, 45},
       {25, 0, 325, 45},
       {0, 527.1666666667, 375, 45},
       {0, 351.5, 375, 50}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ZQSectionOverviewFrames f = zq_playback::zqSectionOverviewFrames(c.screen, true);
    const double w = c.screen.width;
    EXPECT_EQ(f.head, c.head);
    EXPECT_EQ(f.back, c.back);
    // Close and the title share the back button's y, 44 under a notch and 20 elsewhere, so one
    // table column covers all three.
    EXPECT_EQ(f.close, (Rect{w - 44, c.back.y, 44, 44}));
    EXPECT_EQ(f.title, (Rect{44, c.back.y, w - 88, 44}));
    // The height is 0.9 of the width, for example 750.6 on the tablet, hence the tolerance.
    expectNear(f.grid, c.grid);
    EXPECT_EQ(f.tabBar, c.tabBar);
    EXPECT_EQ(f.tabBarContentWidth, w);
    EXPECT_EQ(f.again, c.again);
    EXPECT_EQ(f.play, c.play);
    EXPECT_EQ(f.save, c.save);
    EXPECT_EQ(f.timeBg, c.timeBg);
    EXPECT_EQ(f.recordFile, (Rect{0, 24, w, 51}));
    EXPECT_EQ(f.leftButton, (Rect{24, 0, 24, 24}));
    EXPECT_EQ(f.rightButton, (Rect{w - 24, 0, 24, 24}));
    // The line begins where the strip ends, just past its right edge.
    EXPECT_EQ(f.rightLine, (Rect{w, 24, 1.2, 51}));
    EXPECT_EQ(f.bottomBg, c.tabBar) << "the adjustment panel takes the bar's place";
    EXPECT_EQ(f.cancel, (Rect{(w / 2 - 48) / 2, 4.5, 48, 48}));
    EXPECT_EQ(f.ok, (Rect{(w / 2 - 48) / 2 + w / 2, 4.5, 48, 48}));
    // Without a mode the free height is 188.5 and a third of it does not end, so y is only
    // approximately 572.1667.
    expectNear(f.timeSelect, c.timeSelect);
    EXPECT_EQ(f.timeSelectButton, c.timeSelectButton);
    EXPECT_TRUE(f.timeSelectRoundEnds);
    expectNear(f.sectionView, c.sectionView);
    EXPECT_EQ(f.screen4, (Rect{50, 0, w / 2 - 80, 30}));
    EXPECT_EQ(f.screen9, (Rect{w / 2 + 30, 0, w / 2 - 80, 30}));
    EXPECT_EQ(f.segmentLine, (Rect{w / 2 - 0.5, 0, 1, 30}));
    EXPECT_TRUE(f.segmentLineShown);
    EXPECT_EQ(f.mask, (Rect{0, 0, w, c.screen.height}));
    // The range button's x is relative to its row and this one's to the mask, but both holders
    // start at x 0, so the same number fits both.
    expectNear(f.timeChange,
               Rect{c.timeSelectButton.x, c.timeSelect.y, c.timeSelectButton.width, 45});
    // Only y is compared, the one value of the toast that depends on the grid: its bottom less 50,
    // so 425.5 gives 375.5 on the first phone.
    EXPECT_NEAR(f.toast.y, c.toast.y, 1e-9);
    EXPECT_EQ(f.tipsTwo.y, f.tipsOne.y + 50);
  }
}

TEST(SectionOverviewLayout, LandscapeFrames) {
  struct Case {
    const char *name;
    zq_live::ZQLiveScreenProfile screen;
    // What the notch and the tablet take away: the inset at each end, the width left between them
    // and the inset at the bottom. For the notched phone 812 − 2 * 44 = 724.
    double side, usable, bottom;
  } cases[] = {
      {"notched", screen(812, 375, 1125, 2436), 44, 724, 21},
      {"plain", screen(667, 375, 750, 1334), 0, 667, 0},
      {"large tablet", screen(1194, 834, 1668, 2388), 0, 1194, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ZQSectionOverviewFrames f = zq_playback::zqSectionOverviewFrames(c.screen, false);
    const double s = c.screen.shortSide(), lw = c.usable, side = c.side;
    EXPECT_EQ(f.head, (Rect{side, 0, lw, 44}));
    // Frames inside the head carry no side inset, since the head is already moved by it.
    EXPECT_EQ(f.back, (Rect{0, 0, 44, 44}));
    EXPECT_EQ(f.close, (Rect{lw - 44, 0, 44, 44}));
    EXPECT_EQ(f.title, (Rect{44, 0, lw - 88, 44}));
    EXPECT_EQ(f.grid, (Rect{side, 0, lw, s}));
    // the buttons' column 15 points inside the usable area's right edge
    EXPECT_EQ(f.tabBar, (Rect{side + lw - 59, (s - 162) / 2, 44, 162}));
    // Measured from the right as well: on the notched phone 44 + 724 − 15 = 753.
    EXPECT_EQ(f.tabBar.right(), side + lw - 15);
    // The content is as tall as the column itself.
    EXPECT_EQ(f.tabBarContentHeight, 162);
    EXPECT_EQ(f.again, (Rect{0, 0, 44, 44}));
    EXPECT_EQ(f.play, (Rect{0, 59, 44, 44}));
    EXPECT_EQ(f.save, (Rect{0, 118, 44, 44}));
    // The bottom inset lifts the strip: 375 − 75 − 21 = 279 on the notched phone, 300 on the plain
    // one.
    EXPECT_EQ(f.timeBg, (Rect{side, s - 75 - c.bottom, lw, 75}));
    EXPECT_EQ(f.leftButton, (Rect{0, 0, 24, 24}));
    EXPECT_EQ(f.rightButton, (Rect{lw - 24, 0, 24, 24}));
    EXPECT_EQ(f.bottomBg, (Rect{side + lw - 59, (s - 103) / 2, 44, 103}));
    EXPECT_EQ(f.ok, (Rect{0, 59, 44, 44}));
    EXPECT_EQ(f.timeSelect, (Rect{side, 44, lw, 33}));
    EXPECT_EQ(f.timeSelectButton, (Rect{0, 0, lw, 33}));
    EXPECT_FALSE(f.timeSelectRoundEnds);
    EXPECT_EQ(f.sectionView, (Rect{side, s / 2 - 60, 60, 120}));
    EXPECT_EQ(f.screen4, (Rect{0, 0, 60, 60}));
    EXPECT_EQ(f.screen9, (Rect{0, 60, 60, 60}));
    EXPECT_FALSE(f.segmentLineShown);
    EXPECT_EQ(f.mask, (Rect{side, 0, lw, s}));
    // The 146 is 57 + 44 + 45, the last being the button's own height. No bottom inset enters
    // here, unlike for the strip and the toast.
    EXPECT_EQ(f.timeChange, (Rect{(lw - 325) / 2, s - 146, 325, 45}));
    EXPECT_EQ(f.tipsOne, (Rect{0, (s / 2 - 80) / 2, lw, 50}));
    EXPECT_EQ(f.toast, (Rect{side, s - 50 - c.bottom, lw, 50}));
  }
}

TEST(SectionOverviewLayout, GridDivisor) {
  const struct {
    uint64_t n;
    int divisor;
  } cases[] = {{4, 2}, {9, 3}, {16, 4}, {1, 1}, {0, 1}, {6, 1}};
  // 0, 1 and 6 are not grid sizes the function knows, so one pane fills the whole grid.
  for (const auto &c : cases) EXPECT_EQ(zq_playback::zqSectionOverviewGridDivisor(c.n), c.divisor);
}

}  // namespace
