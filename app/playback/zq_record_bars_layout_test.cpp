// The small views' frame tables on the screen shapes: the head bar's
// heights and its landscape inset, the tool bars' slots, the date pill's
// search area, the strips' widths, the calendar panel's growth and its
// wheels' heights, the time-line frame's labels and the zoom button.
#include "app/playback/zq_record_bars_layout.h"

#include <gtest/gtest.h>

#include "app/kit/zq_kit_palette.h"

namespace {

using zq_playback::ZQRecordingsLayout;
using zq_playback::ZQRecordingsRect;
using zq_playback::ZQRecordingsScreen;

// Width and height come first, all upright; landscape cases turn them with `barsTurned`.
const ZQRecordingsScreen kBarsPlain{375, 667, 750, 1334, ""};
const ZQRecordingsScreen kBarsNotched{390, 844, 1170, 2532, ""};
const ZQRecordingsScreen kBarsTablet{1024, 1366, 2048, 2732, ""};

// Works on its own copy, so the constants stay upright. Only `width` and `height` are swapped; the
// second pair of numbers keeps its order.
ZQRecordingsScreen barsTurned(ZQRecordingsScreen s) {
  std::swap(s.width, s.height);
  return s;
}

TEST(RecordBarsLayout, HeadBarFrames) {
  struct Case {
    const char *name;
    ZQRecordingsScreen s;
    ZQRecordingsLayout layout;
    ZQRecordingsRect frame;
  } cases[] = {
      {"notched portrait", kBarsNotched, ZQRecordingsLayout::Portrait, {0, 0, 390, 88}},
      {"plain portrait", kBarsPlain, ZQRecordingsLayout::Portrait, {0, 0, 375, 64}},
      {"notched landscape",
       barsTurned(kBarsNotched),
       ZQRecordingsLayout::Landscape,
       {44, 0, 844 - 88, 44}},
      {"plain landscape", barsTurned(kBarsPlain), ZQRecordingsLayout::Landscape, {0, 0, 667, 44}},
      {"notched full screen", kBarsNotched, ZQRecordingsLayout::FullScreen, {0, 0, 390, 88}},
      {"tablet full screen", kBarsTablet, ZQRecordingsLayout::FullScreen, {0, 0, 1024, 44}},
  };
  // The landscape case on the notched screen expects 844 - 88 = 756 points, starting 44 in, which
  // leaves 44 free at either end.
  for (const Case &c : cases)
    EXPECT_EQ(zq_playback::zqHeadBarFrame(c.s, c.layout), c.frame) << c.name;
}

TEST(RecordBarsLayout, HeadBarButtonsStandInItsLowest44Points) {
  // The size of the notched portrait bar above: the list button lands at 390 - 44 = 346 and the
  // title at (390 - 200) / 2 = 95.
  const auto p = zq_playback::zqHeadBarPlaces(390, 88);
  EXPECT_EQ(p.left, (ZQRecordingsRect{0, 44, 44, 44}));
  EXPECT_EQ(p.exitFishEye, p.left);
  EXPECT_EQ(p.list, (ZQRecordingsRect{346, 44, 44, 44}));
  EXPECT_EQ(p.title, (ZQRecordingsRect{95, 44, 200, 44}));
  // Landscape: sound 6 left of the list, full screen and fisheye 50 left of it.
  const auto land = zq_playback::zqHeadBarPlaces(756, 44);
  // Comes to 662, with the full-screen button at 612. The 756 x 44 bar is the notched landscape
  // one.
  EXPECT_EQ(land.sound, (ZQRecordingsRect{756 - 44 - 6 - 44, 0, 44, 44}));
  EXPECT_EQ(land.fullScreen, (ZQRecordingsRect{land.sound.x - 50, 0, 44, 44}));
  EXPECT_EQ(land.fishEye, land.fullScreen);
}

TEST(RecordBarsLayout, ToolBarSlots) {
  using zq_playback::ZQRecordToolBar;
  // Each case gives all the sizes, though the side bars use only `i` and the bottom bar ignores
  // `barHeight`.
  struct Case {
    const char *name;
    ZQRecordToolBar bar;
    int i;
    double screenWidth, screenHeight, barHeight;
    ZQRecordingsRect slot;
  } cases[] = {
      {"middle", ZQRecordToolBar::Middle, 2, 375, 667, 44, {75 * 2 + 15.5, 0, 44, 44}},
      {"bottom, 480 high", ZQRecordToolBar::Bottom, 1, 320, 480, 57, {64 + 7.5, 0, 49, 57}},
      {"bottom", ZQRecordToolBar::Bottom, 1, 375, 667, 57, {75 + 2.5, 0, 70, 57}},
      {"left", ZQRecordToolBar::Left, 3, 844, 390, 206, {16, 162, 44, 44}},
      {"right", ZQRecordToolBar::Right, 2, 844, 390, 152, {0, 108, 44, 44}},
      {"full screen", ZQRecordToolBar::FullScreen, 4, 390, 844, 260, {0, 216, 44, 44}},
  };
  // The offsets are half of what a slot leaves free in its fifth: (75 - 44) / 2 = 15.5 for the
  // middle bar, (64 - 49) / 2 = 7.5 on the 480-point screen and (75 - 70) / 2 = 2.5 otherwise.
  for (const Case &c : cases)
    EXPECT_EQ(
        zq_playback::zqRecordToolBarSlot(c.bar, c.i, c.screenWidth, c.screenHeight, c.barHeight),
        c.slot)
        << c.name;
}

TEST(RecordBarsLayout, DeleteTarget) {
  // Half of what the 36-point picture leaves free: 354 / 2 across and 4 / 2 down.
  EXPECT_EQ(zq_playback::zqRecordDeleteImageFrame(390, 40), (ZQRecordingsRect{177, 2, 36, 36}));
  EXPECT_EQ(zq_playback::zqRecordDeleteLook(false).background, ZQKitPalette::kDustbinShut);
  // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
  EXPECT_STREQ(zq_playback::zqRecordDeleteLook(false).image, "delete_camera_1");
  EXPECT_EQ(zq_playback::zqRecordDeleteLook(true).background, ZQKitPalette::kDustbinOpen);
  EXPECT_STREQ(zq_playback::zqRecordDeleteLook(true).image, "delete_camera_3");
}

TEST(RecordBarsLayout, DatePillCentresTheDateAndTimeOverItsSearchArea) {
  for (bool alarm : {true, false}) {
    SCOPED_TRACE(alarm ? "alarm-event button" : "none");
    // The group comes to 28 + 80 + 6 + 60 = 174 points in both rounds, as the alarm button changes
    // only where it stands.
    const auto p = zq_playback::zqChoseDatePlaces(250, 35, 80, 60, alarm);
    const ZQRecordingsRect search =
        alarm ? ZQRecordingsRect{56, 0, 194, 35} : ZQRecordingsRect{0, 0, 250, 35};
    EXPECT_EQ(p.search, search);
    // Checked only with the button, since the function leaves both frames unset without it.
    if (alarm) {
      EXPECT_EQ(p.alarm, (ZQRecordingsRect{5, 0, 55, 35}));
      EXPECT_EQ(p.line, (ZQRecordingsRect{55, 0, 1, 35}));
    }
    EXPECT_EQ(p.icon, (ZQRecordingsRect{0, 5.5, 24, 24}));
    EXPECT_EQ(p.date, (ZQRecordingsRect{28, 0, 80, 35}));
    EXPECT_EQ(p.time, (ZQRecordingsRect{114, 0, 60, 35}));
    // The group holds its texts whole and lies centred (within a point)
    // in the search area.
    EXPECT_EQ(p.group.width, p.time.right());
    // With the alarm button the group runs from 65 to 239 and the search area from 56 to 250, so
    // the centres are 152 and 153; that is why a point is allowed. Without it both centres are
    // 125.
    EXPECT_GE(p.group.x, p.search.x - 1);
    EXPECT_LE(p.group.right(), p.search.right());
    EXPECT_NEAR(p.group.x + p.group.width / 2, p.search.x + p.search.width / 2, 1);
  }
}

TEST(RecordBarsLayout, StripButtonsAndSeparators) {
  EXPECT_EQ(zq_playback::zqStripButton(3), (ZQRecordingsRect{171, 0, 57, 50}));
  EXPECT_TRUE(zq_playback::zqStripSeparators(1, 57, 50).empty());
  const auto lines = zq_playback::zqStripSeparators(4, 228, 50);
  // Stops the test here if the count is wrong, before the loop indexes three lines.
  ASSERT_EQ(lines.size(), 3u);
  // 228 / 4 puts a line every 57 points, and (50 - 40) / 2 = 5 centres it on the height.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lines[i], (ZQRecordingsRect{57.0 * (i + 1), 5, 1, 40})) << i;
  // Landscape on a notched phone: 88 short of the screen's right edge;
  // full screen: at the edge.
  const auto wide = barsTurned(kBarsNotched);
  // Each button adds 57 points of width and the right edge stays put, so four buttons start at 528
  // and three at 585.
  EXPECT_EQ(zq_playback::zqRecordingsChooserFrame(wide, 4, false),
            (ZQRecordingsRect{844 - 88 - 228, 0, 228, 50}));
  EXPECT_EQ(zq_playback::zqRecordingsChooserFrame(wide, 3, false),
            (ZQRecordingsRect{844 - 88 - 171, 0, 171, 50}));
  EXPECT_EQ(zq_playback::zqRecordingsChooserFrame(kBarsNotched, 1, true),
            (ZQRecordingsRect{390 - 57, 0, 57, 50}));
}

TEST(RecordBarsLayout, CalendarPanel) {
  EXPECT_EQ(zq_playback::zqCalendarPanelExtraHeight(6), 50);
  EXPECT_EQ(zq_playback::zqCalendarPanelExtraHeight(5), 0);
  // Portrait: the wheels over the bottom inset; six rows make the sheet 50
  // taller and move its top up by 50.
  struct Case {
    // `picker` is the expected height of the wheels, 223 plus the inset.
    const char *name;
    double inset, picker;
  } cases[] = {{"notched", 34, 257}, {"tablet", 20, 243}, {"plain", 0, 223}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The two calls differ only in `extra`, so any difference between the results comes from the
    // sixth row.
    const auto five = zq_playback::zqCalendarPanelFrames(390, 844, false, c.inset, 0);
    const auto six = zq_playback::zqCalendarPanelFrames(390, 844, false, c.inset, 50);
    EXPECT_EQ(five.picker.height, c.picker);
    // The sheet stays on the screen's bottom edge, so extra height can only move its top: in the
    // notched case from 271 to 221.
    EXPECT_EQ(five.panel.bottom(), 844);
    EXPECT_EQ(six.panel.height, five.panel.height + 50);
    EXPECT_EQ(six.panel.y, five.panel.y - 50);
    // The parts are measured inside the sheet. The title at 0 shows that they fill it exactly: 44
    // + 322 = 366, where the wheels begin.
    EXPECT_EQ(six.title, (ZQRecordingsRect{0, 0, 390, 44}));
    EXPECT_EQ(six.calendar, (ZQRecordingsRect{0, 44, 390, 322}));
    EXPECT_EQ(six.picker, (ZQRecordingsRect{0, 366, 390, c.picker}));
    EXPECT_EQ(six.pickerLine, (ZQRecordingsRect{0, 0, 390, 1}));
  }
  // Landscape: a box 636 wide that grows by 50 and stays centred.
  const auto five = zq_playback::zqCalendarPanelFrames(844, 390, true, 34, 0);
  const auto six = zq_playback::zqCalendarPanelFrames(844, 390, true, 34, 50);
  // (844 - 636) / 2 = 104 across and (390 - 316) / 2 = 37 down.
  EXPECT_EQ(five.panel, (ZQRecordingsRect{104, 37, 636, 316}));
  EXPECT_EQ(six.panel, (ZQRecordingsRect{104, 12, 636, 366}));
  // Both centres are at 195, half of the screen's 390.
  EXPECT_EQ(six.panel.y + six.panel.height / 2, five.panel.y + five.panel.height / 2);
  EXPECT_EQ(six.calendar, (ZQRecordingsRect{0, 44, 406, 322}));
  // Month and wheels share the box's width, 406 + 230 = 636, and have the same height.
  EXPECT_EQ(six.picker, (ZQRecordingsRect{406, 44, 230, 322}));
  EXPECT_EQ(six.pickerLine, (ZQRecordingsRect{0, 0, 1, 322}));
}

TEST(RecordBarsLayout, TimeLineFrame) {
  const auto p = zq_playback::zqTimeBgPlaces(375, 50);
  EXPECT_EQ(p.timeLine, (ZQRecordingsRect{0, 0, 375, 50}));
  EXPECT_EQ(p.middleLine, (ZQRecordingsRect{187.5, 0, 1.2, 50}));
  // Its right edge is at 179.5, 8 points before the middle line at 187.5; the time starts 9 points
  // after that line's left edge.
  EXPECT_EQ(p.dateLabel, (ZQRecordingsRect{89.5, 5, 90, 14}));
  EXPECT_EQ(p.timeLabel, (ZQRecordingsRect{196.5, 5, 90, 14}));
  EXPECT_EQ(p.timeLabel.x - p.dateLabel.right(), 17);
}

TEST(RecordBarsLayout, ZoomButtonAndSlider) {
  const auto land = zq_playback::zqPinchButtonLook(true, 100, 200);
  EXPECT_EQ(land.background, (ZQRecordingsRect{100, 200, 36, 36}));
  EXPECT_STREQ(land.scale, "playback_cross_timeline_zoom_axis");
  const auto upright = zq_playback::zqPinchButtonLook(false, 100, 200);
  // The same button as above: upright, the background moves 3 points right and shrinks to 30.
  EXPECT_EQ(upright.background, (ZQRecordingsRect{103, 200, 30, 30}));
  EXPECT_STREQ(upright.scale, "playback_timeline_zoom_axis3");
  EXPECT_STREQ(upright.normal, "playback_timeline_zoom_normal");
  EXPECT_STREQ(upright.selected, "playback_timeline_zoom_selected");
  // Upright, centred one point right of the background's middle and 10
  // above it; with no background yet on (1, -10).
  EXPECT_EQ(zq_playback::zqPinchSliderFrame(0, 0), (ZQRecordingsRect{-8, -60, 18, 100}));
  // The centre is (15 + 1, 83.5 - 10) = (16, 73.5), less half of the 18 x 100 slider.
  EXPECT_EQ(zq_playback::zqPinchSliderFrame(30, 167), (ZQRecordingsRect{7, 23.5, 18, 100}));
}

}  // namespace
