/*
 * Checks the live screen's layout functions against fixed phone profiles and hand-worked frames.
 * The constant profiles cover the branches of the device tests, and `turned` derives their
 * landscape forms; most tests then run a table of cases, with a trace naming the failing row.
 * Frames are compared exactly through ZQLiveRect's equality, so an expected value that has no
 * short decimal form is written as the sum that yields it.
 */
#include "app/panes/zq_live_screen_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using zq_live::ZQLiveLayoutMode;
using zq_live::ZQLiveRect;
using zq_live::ZQLiveScreenProfile;

// Portrait bounds; the same phones turned swap width and height.
const ZQLiveScreenProfile kNotched{375, 812, 1125, 2436, "iPhone X"};
const ZQLiveScreenProfile kPlain{375, 667, 750, 1334, "iPhone 8"};
// The bounds have a ratio of about 1.33, so this is the tablet and also a screen that is not long.
const ZQLiveScreenProfile kTablet{1024, 1366, 2048, 2732, "iPad Pro"};
// Exactly 480 high, and at ratio 1.5 not long.
const ZQLiveScreenProfile kSmall{320, 480, 640, 960, "iPhone 4S"};
// The name goes on after "iPhone 5", which pins the substring match.
const ZQLiveScreenProfile kFive{320, 568, 640, 1136, "iPhone 5S"};
// Exactly 1.7, the edge that must not count as long. It has no display mode and no name, so the
// device tests have to answer false.
const ZQLiveScreenProfile kRatio17{400, 680, 0, 0, ""};
// Bounds of a tall phone with a display mode that is neither notched nor a large tablet: the mode
// decides, not the shape of the bounds.
const ZQLiveScreenProfile kDesktop{390, 844, 1920, 1080, ""};

// Works on a copy, so the shared constants stay as they are. The mode's pixels are left alone, as
// isNotched and isLargeTablet match on them; swapping those too would lose the tablet.
ZQLiveScreenProfile turned(ZQLiveScreenProfile p) {
  std::swap(p.width, p.height);
  return p;
}

// The columns after the profile are the five device tests, then the head height, the bottom inset
// and the safe inset in portrait and landscape. Only the notched phone has different safe insets,
// 34 and 21.
TEST(LiveScreenLayout, DeviceTestsAndInsetsPerProfile) {
  struct Case {
    const char *name;
    ZQLiveScreenProfile p;
    bool notched, tablet, five, small, longScreen;
    double head, bottom, safePortrait, safeLandscape;
  } cases[] = {
      {"notched", kNotched, true, false, false, false, true, 88, 34, 34, 21},
      {"plain", kPlain, false, false, false, false, true, 64, 0, 0, 0},
      {"tablet", kTablet, false, true, false, false, false, 64, 20, 20, 20},
      {"480 high", kSmall, false, false, false, true, false, 64, 0, 0, 0},
      {"iPhone 5", kFive, false, false, true, false, true, 64, 0, 0, 0},
      {"ratio 1.7", kRatio17, false, false, false, false, false, 64, 0, 0, 0},
      {"no mode", {390, 844, 0, 0, ""}, false, false, false, false, true, 64, 0, 0, 0},
      {"desktop", kDesktop, false, false, false, false, true, 64, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.p.isNotched(), c.notched);
    EXPECT_EQ(c.p.isLargeTablet(), c.tablet);
    EXPECT_EQ(c.p.isIPhone5(), c.five);
    EXPECT_EQ(c.p.isSmallScreen(), c.small);
    EXPECT_EQ(c.p.isLongScreen(), c.longScreen);
    // The ratio uses the long and short sides, so turning the phone must not change the answer.
    EXPECT_EQ(turned(c.p).isLongScreen(), c.longScreen);
    EXPECT_EQ(c.p.portraitHeadHeight(), c.head);
    EXPECT_EQ(c.p.statusBarOffset(), c.notched ? 44 : 20);
    EXPECT_EQ(c.p.bottomInset(), c.bottom);
    EXPECT_EQ(c.p.safeBottomInset(true), c.safePortrait);
    EXPECT_EQ(c.p.safeBottomInset(false), c.safeLandscape);
  }
}

// Frames left as {} belong to views the mode does not place; the matching flag is false and the
// loop skips them. In the notched landscape row the head is 812 - 88 = 724 wide, so the title
// starts at (724 - 180) / 2 = 272 and sound at 724 - 88 = 636.
TEST(LiveScreenLayout, HeadBarInEachMode) {
  struct Case {
    const char *name;
    ZQLiveScreenProfile p;
    ZQLiveLayoutMode mode;
    ZQLiveRect head, title, sound, fullScreen, deleteView;
    bool bars, soundInHead, settings, fullMoved, cancel, deleteMoved;
  } cases[] = {
      {"portrait notched",
       kNotched,
       ZQLiveLayoutMode::Portrait,
       {0, 0, 375, 88},
       {97.5, 44, 180, 44},
       {},
       {},
       {0, 44, 375, 44},
       true,
       false,
       false,
       false,
       false,
       true},
      {"portrait plain",
       kPlain,
       ZQLiveLayoutMode::Portrait,
       {0, 0, 375, 64},
       {97.5, 20, 180, 44},
       {},
       {},
       {0, 20, 375, 44},
       true,
       false,
       false,
       false,
       false,
       true},
      {"landscape notched",
       turned(kNotched),
       ZQLiveLayoutMode::Landscape,
       {44, 0, 724, 44},
       {272, 0, 180, 44},
       {636, 0, 44, 44},
       {504, 0, 44, 44},
       {44, 0, 724, 44},
       true,
       true,
       true,
       true,
       false,
       true},
      {"landscape plain",
       turned(kPlain),
       ZQLiveLayoutMode::Landscape,
       {0, 0, 667, 44},
       {243.5, 0, 180, 44},
       {579, 0, 44, 44},
       {447, 0, 44, 44},
       {0, 0, 667, 44},
       true,
       true,
       true,
       true,
       false,
       true},
      {"full screen notched",
       kNotched,
       ZQLiveLayoutMode::FullScreen,
       {0, 0, 375, 88},
       {97.5, 44, 180, 44},
       {326, 44, 44, 44},
       {},
       {},
       false,
       true,
       false,
       false,
       true,
       false},
      {"full screen plain",
       kPlain,
       ZQLiveLayoutMode::FullScreen,
       {0, 0, 375, 44},
       {97.5, 0, 180, 44},
       {326, 0, 44, 44},
       {},
       {},
       false,
       true,
       false,
       false,
       true,
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto l = zq_live::zqLiveHeadLayout(c.p, c.mode);
    EXPECT_EQ(l.head, c.head);
    EXPECT_EQ(l.title, c.title);
    EXPECT_EQ(l.barButtonsShown, c.bars);
    // The title's y doubles as the top of the button row, which spares the table a column: 44 or
    // 20 in portrait, 0 in landscape.
    EXPECT_EQ(l.leftBar, (ZQLiveRect{0, c.title.y, 44, 44}));
    EXPECT_EQ(l.rightBar, (ZQLiveRect{c.head.width - 44, c.title.y, 44, 44}));
    EXPECT_EQ(l.soundInHead, c.soundInHead);
    // The sound button is placed in two modes but differently: left of the right bar button in
    // landscape, 5 points from the edge in full screen.
    if (c.soundInHead) {
      EXPECT_EQ(l.sound, c.sound);
    }
    EXPECT_EQ(l.settingsInHead, c.settings);
    // Checks that the buttons touch, each ending where the next begins, instead of listing their
    // frames. With sound at 636 the other two start at 592 and 548.
    if (c.settings) {
      EXPECT_EQ(l.imageSetting.right(), l.sound.x);
      EXPECT_EQ(l.remoteConfig.right(), l.imageSetting.x);
    }
    EXPECT_EQ(l.fullScreenButtonMoved, c.fullMoved);
    if (c.fullMoved) {
      EXPECT_EQ(l.fullScreenButton, c.fullScreen);
    }
    EXPECT_EQ(l.cancelShown, c.cancel);
    if (c.cancel) {
      EXPECT_EQ(l.cancel, (ZQLiveRect{0, c.title.y, 44, 44}));
    }
    EXPECT_EQ(l.deleteViewMoved, c.deleteMoved);
    if (c.deleteMoved) {
      EXPECT_EQ(l.deleteView, c.deleteView);
    }
  }
}

TEST(LiveScreenLayout, PaneAreaMiddleBarAndPageLabel) {
  // The height repeats the function's own expression, because 375 / 1.218 has no short decimal
  // form to compare exactly.
  EXPECT_EQ(zq_live::zqLivePaneAreaFrame(kPlain, 64), (ZQLiveRect{0, 65, 375, 375 / 1.218 + 28}));
  EXPECT_EQ(zq_live::zqLivePaneBackgroundFrame(kPlain, 64),
            (ZQLiveRect{0, 64, 375, 667 - 79 - 79 - 57 - 64 - 27}));
  // The 306 is 79 + 79 + 57 + 64 + 27, the rows kept free plus the head; the flag takes off
  // another 20, leaving 341.
  EXPECT_EQ(zq_live::zqLivePaneBackgroundFrame(kPlain, 64, true).height, 667 - 306 - 20);
  EXPECT_EQ(zq_live::zqLiveMiddleBarBuiltFrame(kPlain, 400), (ZQLiveRect{0, 400, 375, 49}));
  EXPECT_EQ(zq_live::zqLiveMiddleBarFrame(kPlain, 400), (ZQLiveRect{0, 400, 375, 44}));
  // A fifth of 375 is 75, so a 44-point button is inset by 15.5 and a 49-point one by 13. The bar
  // is as high as the 44-point button, hence y 0.
  for (int slot = 0; slot < 5; ++slot) {
    const ZQLiveRect r = zq_live::zqLiveMiddleSlot(375, 44, slot);
    EXPECT_EQ(r, (ZQLiveRect{75.0 * slot + 15.5, 0, 44, 44})) << slot;
    EXPECT_EQ(zq_live::zqLiveMiddleSlotBuilt(375, slot), (ZQLiveRect{75.0 * slot + 13, 0, 49, 49}));
  }
  EXPECT_EQ(zq_live::zqLivePageLabelFrame(375, 444), (ZQLiveRect{0, 454, 375, 14}));
}

// The normal place is 120 under the panes, or 140 on an "iPhone 5" model. On the desktop profile
// the view ends at 602 and leaves 242, well over the 101 needed, so it stays. On the notched one
// it would end at 789 and leave 23 where 135 is needed, so it moves up.
TEST(LiveScreenLayout, BottomViewPlacesAndItsButtons) {
  struct Case {
    const char *name;
    ZQLiveScreenProfile p;
    double paneBottom, tabBar, y;
  } cases[] = {
      {"room enough", kDesktop, 413, 57, 413 + 120},
      {"iPhone 5 room enough", {320, 800, 0, 0, "iPhone 5"}, 300, 57, 300 + 140},
      // Less than tab bar + 44 under it: up to H - tab bar - 79.
      {"moved up", kPlain, 400, 57, 667 - 57 - 79},
      {"iPhone 5 moved up", kFive, 400, 57, 568 - 57 - 79 + 20},
      {"notched moved up", kNotched, 600, 91, 812 - 91 - 79},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zq_live::zqLiveBottomViewFrame(c.p, c.paneBottom, c.tabBar),
              (ZQLiveRect{0, c.y, c.p.width, 69}));
  }
  // The recording bar starts at (375 - 200) / 2 = 87.5, and the button beside it at 87.5 - 10 - 44
  // = 33.5. Its label is 88 wide around the centre 55.5, so it starts at 11.5.
  const auto plain = zq_live::zqLiveBottomViewLayout(kPlain, 375, 69);
  EXPECT_EQ(plain.checkRecording, (ZQLiveRect{87.5, 0, 200, 44}));
  EXPECT_EQ(plain.imageSetting, (ZQLiveRect{33.5, 0, 44, 44}));
  EXPECT_EQ(plain.remoteConfig, (ZQLiveRect{297.5, 0, 44, 44}));
  EXPECT_EQ(plain.imageSetLabel, (ZQLiveRect{11.5, 54, 88, 15}));
  EXPECT_EQ(plain.remoteCfgLabel, (ZQLiveRect{275.5, 54, 88, 15}));
  // On the narrow model the left button is centred at 38, so its 80-point label starts at -2, just
  // outside the view. The labels follow the bar's bottom at 44 and do not use the view height.
  const auto five = zq_live::zqLiveBottomViewLayout(kFive, 320, 69);
  EXPECT_EQ(five.checkRecording, (ZQLiveRect{70, 0, 180, 44}));
  EXPECT_EQ(five.imageSetLabel, (ZQLiveRect{-2, 44, 80, 15}));
  EXPECT_EQ(five.remoteCfgLabel, (ZQLiveRect{242, 44, 80, 15}));
}

// The landscape calls pass a pane bottom of 0 because only portrait reads it. The notched toast is
// inset by 44 on both sides: 812 - 88 = 724.
TEST(LiveScreenLayout, ToastBrightnessAndSettingsPanels) {
  EXPECT_EQ(zq_live::zqLiveToastFrame(kPlain, true, 400), (ZQLiveRect{0, 350, 375, 50}));
  EXPECT_EQ(zq_live::zqLiveToastFrame(turned(kPlain), false, 0), (ZQLiveRect{0, 325, 667, 50}));
  EXPECT_EQ(zq_live::zqLiveToastFrame(turned(kNotched), false, 0), (ZQLiveRect{44, 325, 724, 50}));
  // The 480-high screen takes the thin panel, 480 - 98 = 382; the other takes 667 - 140 = 527.
  EXPECT_EQ(zq_live::zqLiveBrightnessPanelFrame(kSmall), (ZQLiveRect{0, 382, 320, 49}));
  EXPECT_EQ(zq_live::zqLiveBrightnessPanelFrame(kPlain), (ZQLiveRect{0, 527, 375, 70}));
  EXPECT_EQ(zq_live::zqLiveImageSettingPanelFrame(turned(kPlain)), (ZQLiveRect{375, 0, 292, 375}));
}

TEST(LiveScreenLayout, ToolColumnsByMode) {
  // The same pane area serves all the cases, the portrait ones included, since the columns take
  // only its vertical centre; their x comes from the profile's width.
  const ZQLiveRect pane{0, 0, 667, 375};  // centre 187.5
  struct Case {
    const char *name;
    ZQLiveScreenProfile p;
    bool landscape, full, fishEye;
    ZQLiveRect left, right;
  } cases[] = {
      {"landscape", turned(kPlain), true, false, false, {0, 77.5, 60, 260}, {607, 77.5, 60, 260}},
      {"landscape notched",
       turned(kNotched),
       true,
       false,
       false,
       {44, 77.5, 60, 260},
       {708, 77.5, 60, 260}},
      {"fisheye", turned(kPlain), true, false, true, {0, 111.5, 60, 152}, {607, 84.5, 60, 206}},
      // (H - 206) / 6 - 20 under the left column's centre.
      {"full screen",
       kPlain,
       false,
       true,
       false,
       {0, 77.5, 60, 260},
       {315, 207.5 + (667 - 206) / 6.0 - 20 - 103, 60, 206}},
      {"full screen fisheye",
       kPlain,
       false,
       true,
       true,
       {0, 111.5, 60, 152},
       {315, 187.5 + (667 - 206) / 6.0 - 20 - 103, 60, 206}},
  };
  // Without fisheye the left column is centred at 207.5 and starts at 207.5 - 130 = 77.5. With
  // fisheye in landscape both centre on 187.5, but heights of 152 and 206 give tops of 111.5 and
  // 84.5.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = zq_live::zqLiveToolColumns(c.p, pane, c.landscape, c.full, c.fishEye);
    EXPECT_EQ(t.left, c.left);
    EXPECT_EQ(t.right, c.right);
  }
}

// In portrait the strip overlaps the middle bar's last 8 points, 444 - 8 = 436. In landscape its
// height is the turned screen's 375 and the middle bar's bottom is not used.
TEST(LiveScreenLayout, FishEyeStrip) {
  EXPECT_EQ(zq_live::zqLiveFishEyeStripFrame(kPlain, true, 444), (ZQLiveRect{0, 436, 375, 168}));
  EXPECT_EQ(zq_live::zqLiveFishEyeStripFrame(turned(kPlain), false, 0),
            (ZQLiveRect{-160, 0, 160, 375}));
}

}  // namespace
