/*
 * Pins the layout functions to hand-worked numbers, mostly through tables of cases run in a loop.
 * The cases sit on the boundaries: exactly at a cap, zero height, content no taller than its view,
 * and screen ratios on both sides of 1.7. The popover table fixes the view at 80 x 120 and varies
 * kind, screen and system age.
 */
#include "app/kit/zq_alert_layout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zq_alert_layout;

TEST(ZQAlertLayout, PanelWidthFollowsTheShorterSideUpTo375) {
  // Below 375 the side itself counts, 320 - 50 = 270; from 375 up the width stays 325.
  const std::pair<double, double> cases[] = {{414, 325}, {320, 270}, {375, 325}, {390, 325}};
  for (auto [side, width] : cases) EXPECT_EQ(customAlertPanelWidth(side), width) << side;
}

TEST(ZQAlertLayout, NoticeMessageIsCappedAndOnlyALongOneGetsTheBar) {
  const double cap = noticeMessageCap(20);  // ten lines of 20 plus 30
  EXPECT_EQ(cap, 230);
  struct Case {
    double height, scroll, indicator;
    bool bar;
  } cases[] = {
      {60, 60, 60, false},                  // three lines: all of it, no bar
      {230, 230, 230, false},               // exactly the cap
      {690, 230, 230 * 230 / 690.0, true},  // thirty lines
      {0, 0, 0, false},                     // nothing to show
  };
  for (const Case &c : cases) {
    NoticeScroll s = noticeScroll(c.height, cap);
    EXPECT_EQ(s.height, c.scroll) << c.height;
    EXPECT_DOUBLE_EQ(s.indicatorHeight, c.indicator) << c.height;
    EXPECT_EQ(s.showsIndicator, c.bar) << c.height;
    // The zero-height case would compute 0 * 0 / 0, which is NaN, without the guard in
    // noticeScroll.
    EXPECT_FALSE(std::isnan(s.indicatorHeight));
  }
}

TEST(ZQAlertLayout, ScrollBarTravelsTheViewAndStaysPutWhenNothingScrolls) {
  // A bar of 76 in a frame of 230 has 154 to travel: all of it at offset 460, half at 230. In the
  // last two cases the content's travel is 0 and -20, so the offset comes back unchanged.
  struct Case {
    double offset, content, frame, indicator, top;
  } cases[] = {
      {0, 690, 230, 76, 0},            // at the top
      {460, 690, 230, 76, 460 + 154},  // at the end: the bar's bottom meets the view's
      {230, 690, 230, 76, 230 + 77},   // half way
      {0, 60, 60, 60, 0},              // content as tall as its view
      {5, 40, 60, 60, 5},              // shorter content, bounced
  };
  for (const Case &c : cases) {
    const double top = noticeIndicatorTop(c.offset, c.content, c.frame, c.indicator);
    EXPECT_FALSE(std::isnan(top)) << c.offset << " " << c.content;
    // The code holds the ratio as a float; 0, 0.5 and 1 are exact in it, so this tight comparison
    // holds.
    EXPECT_DOUBLE_EQ(top, c.top) << c.offset << " " << c.content;
  }
}

TEST(ZQPopoverLayout, MenusHangAnArrowOnLongScreensAndFillTheFrameOtherwise) {
  // Arrow rows expect y 120 because the arrow hangs at the view's own height. Screen 768 x 1024 is
  // not long, so menus there fill the view without insets.
  struct Case {
    ZQPopoverKind kind;
    double sw, sh;
    bool newSystem;
    const char *picture;
    ZQLayoutRect frame;
    double inset;
    bool black;
  } cases[] = {
      {ZQPopoverKind::Stream, 375, 812, false, "pic3", {245.5, 120, 15, 7.5}, -20, false},
      {ZQPopoverKind::Stream, 375, 812, true, "pic3", {236.5, 120, 15, 7.5}, -30, false},
      {ZQPopoverKind::Stream, 375, 667, false, "pic3", {245.5, 120, 15, 7.5}, -20, false},
      {ZQPopoverKind::Stream, 768, 1024, true, "clarity_popup_bg", {0, 0, 80, 120}, 0, false},
      {ZQPopoverKind::ScreenCount, 375, 812, false, "pic3", {170, 120, 15, 7.5}, -20, true},
      {ZQPopoverKind::ScreenCount, 375, 812, true, "pic3", {162, 120, 15, 7.5}, -30, true},
      {ZQPopoverKind::ScreenCount, 768, 1024, false, "clarity_popup_bg", {0, 0, 80, 120}, 0, true},
      {ZQPopoverKind::Help, 375, 812, true, "more_bounced_bg", {0, 0, 80, 120}, 0, false},
      {ZQPopoverKind::Recording,
       375,
       812,
       false,
       "playback_pane_popup_bg",
       {0, 0, 80, 120},
       0,
       false},
  };
  for (const Case &c : cases) {
    ZQPopoverLayout l = zq_popover_layout::layout(c.kind, c.sw, c.sh, 80, 120, c.newSystem);
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.sw));
    EXPECT_EQ(l.picture, c.picture);
    EXPECT_EQ(l.pictureFrame, c.frame);
    EXPECT_EQ(l.contentInsets, (ZQLayoutInsets{0, c.inset, 0, c.inset}));
    EXPECT_EQ(l.blackBackground, c.black);
  }
}

TEST(ZQPopoverLayout, LongScreensAndNewSystems) {
  // 844 x 390 has its longer side first, which shows that the order of the sides does not matter;
  // 0 x 0 must not divide.
  EXPECT_TRUE(zq_popover_layout::isLongScreen(375, 667));
  EXPECT_TRUE(zq_popover_layout::isLongScreen(844, 390));
  EXPECT_FALSE(zq_popover_layout::isLongScreen(768, 1024));
  EXPECT_FALSE(zq_popover_layout::isLongScreen(0, 0));
  // Only the leading number decides, and an empty version reads as 0, hence old.
  const std::pair<const char *, bool> versions[] = {
      {"13.0", true}, {"16.1.2", true}, {"12.4", false}, {"", false}, {"9", false}};
  for (auto [v, is] : versions) EXPECT_EQ(zq_popover_layout::isNewSystem(v), is) << v;
}
