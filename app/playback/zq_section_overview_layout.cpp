/*
 * Computes each frame of the segment screen from the screen's sides, its notch and its tablet
 * class, with one branch for portrait and one for landscape. In portrait the frames build on each
 * other from the bottom edge up: the tab bar fixes the strip row, both fix the range row, and that
 * fixes the count row, so the order of the assignments matters. Landscape instead takes side and
 * bottom insets off the screen and places the controls over a full-height grid.
 */
#include "app/playback/zq_section_overview_layout.h"

#include <algorithm>

namespace zq_playback {

namespace {
constexpr double kBarButton = 44;  // bar buttons, the landscape head, round segment buttons
constexpr double kTabBar = 57;     // the portrait bar of segment buttons, less its inset
constexpr double kStripRow = 75;   // the strip and the slider buttons above it
constexpr double kStrip = 51;
constexpr double kSliderButton = 24;
constexpr double kLine = 1.2;
constexpr double kRangeRow = 45;
constexpr double kCountRow = 45, kCountButton = 30;
constexpr double kPanelButton = 48;
constexpr double kTips = 50;
constexpr double kToast = 50;
}  // namespace

int zqSectionOverviewGridDivisor(uint64_t n) {
  switch (n) {
    case 4: return 2;
    case 9: return 3;
    case 16: return 4;
    // Counts without a grid of their own, 0 among them, give 1, so the result can always be
    // divided by.
    default: return 1;
  }
}

ZQSectionOverviewFrames zqSectionOverviewFrames(const zq_live::ZQLiveScreenProfile &screen,
                                                bool portrait) {
  // The sides do not depend on how the screen is turned, but the portrait branch also uses
  // screen.width. The two agree only while the bounds are upright.
  const double s = screen.shortSide(), l = screen.longSide();
  const bool notched = screen.isNotched();
  const bool tablet = screen.isLargeTablet();
  ZQSectionOverviewFrames f;
  if (portrait) {
    const double top = notched ? 44 : 20;
    // The top inset plus the 44 points of a bar button: 44 + 44 or 20 + 44.
    const double bar = notched ? 88 : 64;
    const double bb = notched ? 34 : tablet ? 20 : 0;
    const double bw = screen.height == 480 ? 49 : 70;
    const double tw = screen.width < 350 ? 300 : 325;
    const double w = screen.width;
    f.head = {0, 0, s, bar};
    f.back = {0, top, kBarButton, kBarButton};
    f.close = {s - kBarButton, top, kBarButton, kBarButton};
    f.title = {kBarButton, top, s - 2 * kBarButton, kBarButton};
    f.grid = {0, bar, s, 0.9 * s};
    // The height includes the bottom inset, so everything stacked on tabBar.height clears it as
    // well. On a notched 812-point screen it is 57 + 34 = 91, from y 721.
    f.tabBar = {0, l - kTabBar - bb, s, kTabBar + bb};
    f.tabBarContentWidth = w;
    f.tabBarContentHeight = 0;
    // Four equal gaps around three buttons: (375 − 210) / 4 = 41.25, which puts them at 41.25,
    // 152.5 and 263.75.
    const double g = (s - 3 * bw) / 4;
    ZQSectionOverviewRect *buttons[] = {&f.again, &f.play, &f.save};
    for (int k = 0; k < 3; ++k) *buttons[k] = {k * bw + (k + 1) * g, 0, bw, kTabBar};
    f.timeBg = {0, l - kStripRow - f.tabBar.height, w, kStripRow};
    f.recordFile = {0, kSliderButton, f.timeBg.width, kStrip};
    f.leftButton = {kSliderButton, 0, kSliderButton, kSliderButton};
    f.leftLine = {0, kSliderButton, kLine, kStrip};
    f.rightButton = {w - kSliderButton, 0, kSliderButton, kSliderButton};
    f.rightLine = {f.timeBg.width, kSliderButton, kLine, kStrip};
    f.bottomBg = {0, l - kTabBar - bb, w, kTabBar + bb};
    // Each button is centred in its own half of the panel: at width 375, x is 69.75 for cancel and
    // 257.25 for OK.
    f.cancel = {(w / 2 - kPanelButton) / 2, 4.5, kPanelButton, kPanelButton};
    f.ok = {(w / 2 - kPanelButton) / 2 + w / 2, 4.5, kPanelButton, kPanelButton};
    // The height left between the grid and the strip once 90 points are set aside, the range and
    // count rows together. On a 320 x 480 screen it would be −94, hence the floor at 0.
    const double free = std::max(0.0, l - bar - f.grid.height - 90 - kStripRow - f.tabBar.height);
    // A third of the free height stays between this row and the strip: 130.5 gives 43.5, so y is
    // 557.5.
    f.timeSelect = {0, l - kRangeRow - free / 3 - kStripRow - f.tabBar.height, w, kRangeRow};
    f.timeSelectButton = {(w - tw) / 2, 0, tw, kRangeRow};
    f.timeSelectRoundEnds = true;
    // On a short screen the row would slide over the grid: at 480 points 303 − 45 = 258, so the
    // grid's bottom, 352, is taken.
    f.sectionView = {0, std::max(f.timeSelect.y - kCountRow, f.grid.bottom()), w, kCountRow};
    f.screen4 = {50, 0, w / 2 - 80, kCountButton};
    f.screen9 = {w / 2 + 30, 0, w / 2 - 80, kCountButton};
    f.segmentLine = {w / 2 - 0.5, 0, 1, kCountButton};
    f.segmentLineShown = true;
    f.mask = {0, 0, s, l};
    // The mask starts at the screen's origin, so this lands exactly on the range button.
    f.timeChange = {(s - tw) / 2, f.timeSelect.y, tw, kRangeRow};
    const double h = kTabBar + bb;
    const double d = l - h - 80 - 50 - 50 - 2 * s / 3 - bar;
    const double z = (l - d / 2 - 50 - 80 - f.tabBar.height - 80) / 2;
    f.tipsOne = {0, z, s, kTips};
    f.tipsTwo = {0, z + kTips, s, kTips};
    f.toast = {0, f.grid.bottom() - kToast, w, kToast};
  } else {
    // A notched screen loses 44 points at both ends: 812 leaves 724. Frames held by the screen add
    // `side`; those inside the head, the strip row or the mask start from 0.
    const double side = notched ? 44 : 0;
    const double lw = notched ? l - 88 : l;
    const double lb = notched ? 21 : tablet ? 20 : 0;
    f.head = {side, 0, lw, kBarButton};
    f.back = {0, 0, kBarButton, kBarButton};
    f.close = {lw - kBarButton, 0, kBarButton, kBarButton};
    f.title = {kBarButton, 0, lw - 2 * kBarButton, kBarButton};
    f.grid = {side, 0, lw, s};
    // A column of round buttons 15 points inside the usable area's right edge.
    f.tabBar = {lw + side - 59, (s - 162) / 2, kBarButton, 162};
    f.tabBarContentWidth = kBarButton;
    f.tabBarContentHeight = 162;
    // Steps of 59, a 44-point button and a 15-point gap, so the third ends at 118 + 44 = 162, the
    // column's height.
    f.again = {0, 0, kBarButton, kBarButton};
    f.play = {0, 59, kBarButton, kBarButton};
    f.save = {0, 118, kBarButton, kBarButton};
    f.timeBg = {side, s - kStripRow - lb, lw, kStripRow};
    f.recordFile = {0, kSliderButton, f.timeBg.width, kStrip};
    f.leftButton = {0, 0, kSliderButton, kSliderButton};
    f.leftLine = {0, kSliderButton, kLine, kStrip};
    f.rightButton = {lw - kSliderButton, 0, kSliderButton, kSliderButton};
    f.rightLine = {f.timeBg.width, kSliderButton, kLine, kStrip};
    // Two buttons and one gap: 44 + 15 + 44 = 103.
    f.bottomBg = {lw + side - 59, (s - 103) / 2, kBarButton, 103};
    f.cancel = {0, 0, kBarButton, kBarButton};
    f.ok = {0, 59, kBarButton, kBarButton};
    f.timeSelect = {side, kBarButton, lw, 33};
    f.timeSelectButton = {0, 0, lw, 33};
    f.timeSelectRoundEnds = false;
    f.sectionView = {side, s / 2 - 60, 60, 120};
    f.screen4 = {0, 0, 60, 60};
    f.screen9 = {0, 60, 60, 60};
    f.segmentLine = {};
    f.segmentLineShown = false;
    f.mask = {side, 0, lw, s};
    f.timeChange = {(lw - 325) / 2, s - 57 - 44 - 45, 325, kRangeRow};
    f.tipsOne = {0, (s / 2 - 80) / 2, lw, kTips};
    f.tipsTwo = {0, (s / 2 - 80) / 2 + kTips, lw, kTips};
    f.toast = {side, s - kToast - lb, lw, kToast};
  }
  return f;
}

}  // namespace zq_playback
