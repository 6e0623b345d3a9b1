/*
 * Checks the picker's rules on a plain, a notched and a tablet screen, in both orientations. The
 * layout tests write the expected frames out as sums, with and without the sixth week row's
 * height, and compare whole rectangles. The remaining tests cover the search code and the icon's
 * place at its limits.
 */
#include "app/playback/zq_recordings_screen_camlist.h"

#include <gtest/gtest.h>

namespace {

using namespace zq_playback;

// The third and fourth numbers stay 0 for a plain screen; the fifth member is left empty
// throughout.
ZQRecordingsScreen camlistShape(double w, double h, int32_t mw = 0, int32_t mh = 0) {
  return {w, h, mw, mh, ""};
}

const ZQRecordingsScreen kCamlistPlain = camlistShape(375, 667);
const ZQRecordingsScreen kCamlistNotched = camlistShape(390, 844, 1170, 2532);
const ZQRecordingsScreen kCamlistTablet = camlistShape(1024, 1366, 2048, 2732);

TEST(CameraListRules, CamerasAndSdk2DevicesSearchEveryTypeOthersTheTickedOnes) {
  const ZQRecordKinds motionAndSmart{true, true, false, false};
  struct Case {
    int32_t dvrType;
    const char *sdk;
    ZQRecordKinds kinds;
    int32_t code;
  };
  // The first two rows show that a camera or an SDK2 device ignores the ticks. The same ticks give
  // 6 elsewhere, the third kind alone gives 4, and ticking none or all gives 1.
  const Case cases[] = {
      {0, "SDK3", motionAndSmart, 1},
      {1, "SDK2", motionAndSmart, 1},
      {1, "SDK3", motionAndSmart, 6},
      {2, "VMSSDK", motionAndSmart, 6},
      {1, "SDK3", {false, false, true, false}, 4},
      {1, "SDK3", {}, 1},
      {1, "SDK3", {true, true, true, true}, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqCameraListRecordType(c.dvrType, c.sdk, c.kinds), c.code) << c.dvrType << c.sdk;
}

TEST(CameraListRules, SixWeekRowsMakeTheCalendarFiftyTaller) {
  // Seven rows pin the rule as "six or more" rather than "exactly six".
  for (const auto &[rows, extra] : {std::pair{4, 0.0}, {5, 0.0}, {6, 50.0}, {7, 50.0}})
    EXPECT_EQ(zqCameraListExtraHeight(rows), extra) << rows;
}

TEST(CameraListRules, PortraitPutsThePanelAtTheBottomAboveTheScreensInset) {
  struct Case {
    const ZQRecordingsScreen *s;
    double head, inset;
  };
  for (const Case &c : {Case{&kCamlistPlain, 64, 0}, Case{&kCamlistNotched, 88, 34},
                        Case{&kCamlistTablet, 64, 20}}) {
    for (double extra : {0.0, 50.0}) {
      const double W = c.s->width, H = c.s->height;
      const ZQCameraListFrames f = zqCameraListFrames(*c.s, false, extra, false);
      EXPECT_EQ(f.headHeight, c.head);
      EXPECT_EQ(f.barInset, 0);
      // On the plain screen this is 539, so the panel starts at 667 − 539 = 128; with the extra 50
      // it is 589 and starts at 78.
      const double height = extra + 316 + 223 + c.inset;
      EXPECT_EQ(f.panel, (ZQRecordingsRect{0, H - height, W, height})) << W << " " << extra;
      EXPECT_EQ(f.wheels, (ZQRecordingsRect{0, height - 223 - c.inset, W, 223 + c.inset}));
      // This expectation builds on the wheels' computed position, and the title's on the
      // calendar's, so one wrong offset can fail several checks.
      EXPECT_EQ(f.calendar, (ZQRecordingsRect{0, f.wheels.y - 272 - extra, W, 272 + extra}));
      EXPECT_EQ(f.title, (ZQRecordingsRect{0, f.calendar.y - 44, W, 44}));
      EXPECT_EQ(f.title.y, 0) << "the title bar tops the panel";
      EXPECT_EQ(f.line, (ZQRecordingsRect{0, 0, W, 1}));
      EXPECT_EQ(f.tree, (ZQRecordingsRect{0, 56, W, H - c.head - 56}));
      // Opening the type panel moves the tree's top from 56 to 276 and shortens it by the same 220
      // points.
      EXPECT_EQ(zqCameraListFrames(*c.s, false, extra, true).tree,
                (ZQRecordingsRect{0, 276, W, H - c.head - 276}));
    }
  }
}

TEST(CameraListRules, LandscapeCentresThe636PanelWithTheWheelsBesideTheCalendar) {
  // Turning the screen swaps only the first two numbers; the third and fourth stay as they are in
  // portrait.
  const ZQRecordingsScreen land[] = {camlistShape(667, 375), camlistShape(844, 390, 1170, 2532),
                                     camlistShape(1366, 1024, 2048, 2732)};
  for (const ZQRecordingsScreen &s : land) {
    for (double extra : {0.0, 50.0}) {
      const ZQCameraListFrames f = zqCameraListFrames(s, true, extra, false);
      EXPECT_EQ(f.headHeight, 64) << "on every screen";
      EXPECT_EQ(f.barInset, s.isNotched() ? 44 : 0);
      // For 667 × 375 the panel stands at x 15.5 and y 29.5, and at y 4.5 with the extra height.
      EXPECT_EQ(f.panel, (ZQRecordingsRect{(s.width - 636) / 2, (s.height - 316) / 2 - extra / 2,
                                           636, 316 + extra}));
      EXPECT_EQ(f.title, (ZQRecordingsRect{0, 0, 636, 44}));
      EXPECT_EQ(f.calendar, (ZQRecordingsRect{0, 44, 406, 272 + extra}));
      // The wheels get what the calendar leaves of the panel: 636 − 406 = 230.
      EXPECT_EQ(f.wheels, (ZQRecordingsRect{406, 44, 230, 272 + extra}));
      EXPECT_EQ(f.line, (ZQRecordingsRect{0, 0, 1, 272 + extra}));
      EXPECT_EQ(zqCameraListFrames(s, true, extra, true).tree,
                (ZQRecordingsRect{0, 276, s.width, s.height - 64 - 276}));
    }
  }
}

TEST(CameraListRules, TheSearchIconCentresWithThePlaceholderWhileItFits) {
  // This comes to 86; the 18 and 5 are the room for the icon and its gap.
  EXPECT_EQ(zqCameraListCentredSearchIcon(kCamlistPlain, false, 60),
            (375 - 120 - 60 - 18 - 5) / 2.0);
  EXPECT_EQ(zqCameraListCentredSearchIcon(kCamlistNotched, false, 60), (390 - 120 - 60 - 23) / 2.0);
  const ZQRecordingsScreen notchedLand = camlistShape(844, 390, 1170, 2532);
  EXPECT_EQ(zqCameraListCentredSearchIcon(notchedLand, true, 60), (844 - 208 - 60 - 23) / 2.0);
  EXPECT_EQ(zqCameraListCentredSearchIcon(camlistShape(667, 375), true, 60),
            (667 - 120 - 60 - 23) / 2.0);
  EXPECT_EQ(zqCameraListSearchIconLeft(kCamlistPlain, false, 60, 96), 96);
  // The limit itself still fits: 207 keeps the centred value, which is passed through unchanged,
  // and 208 falls back to 11.
  EXPECT_EQ(zqCameraListSearchIconLeft(kCamlistPlain, false, 375 - 168, 96), 96);
  EXPECT_EQ(zqCameraListSearchIconLeft(kCamlistPlain, false, 375 - 167, 96), 11) << "too wide";
  EXPECT_EQ(zqCameraListSearchIconLeft(kCamlistPlain, true, 60, 96), std::nullopt)
      << "left in editing";
}

}  // namespace
