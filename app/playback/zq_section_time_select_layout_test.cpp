// The time-range chooser's frames upright and turned, on a plain and a
// notched phone, and the landscape pickers on a screen too low for them.
#include "app/playback/zq_section_time_select_layout.h"

#include <gtest/gtest.h>

namespace {

using zq_playback::ZQSectionTimeSelectFrames;
using Rect = zq_playback::ZQSectionTimeSelectRect;

zq_live::ZQLiveScreenProfile screen(double w, double h, int mw, int mh) {
  zq_live::ZQLiveScreenProfile s;
  s.width = w;
  s.height = h;
  s.modeWidth = mw;
  s.modeHeight = mh;
  return s;
}

TEST(SectionTimeSelectLayout, PortraitFrames) {
  struct Case {
    const char *name;
    zq_live::ZQLiveScreenProfile screen;
    Rect head, back, ok, title, scroll;
  } cases[] = {
      {"plain",
       screen(375, 667, 750, 1334),
       {0, 0, 375, 64},
       {0, 20, 44, 44},
       {331, 20, 44, 44},
       {44, 20, 287, 44},
       {0, 64, 375, 603}},
      {"notched",
       screen(390, 844, 1170, 2532),
       {0, 0, 390, 88},
       {0, 44, 44, 44},
       {346, 44, 44, 44},
       {44, 44, 302, 44},
       {0, 88, 390, 756}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ZQSectionTimeSelectFrames f = zq_playback::zqSectionTimeSelectFrames(c.screen, true);
    EXPECT_EQ(f.head, c.head);
    EXPECT_EQ(f.back, c.back);
    EXPECT_EQ(f.ok, c.ok);
    EXPECT_EQ(f.title, c.title);
    EXPECT_EQ(f.scroll, c.scroll);
    const double w = c.screen.shortSide();
    EXPECT_EQ(f.contentWidth, w);
    EXPECT_EQ(f.contentHeight, 600);
    EXPECT_EQ(f.startPicker, (Rect{0, 0, w, 295}));
    EXPECT_EQ(f.endPicker, (Rect{0, 305, w, 295}));
    EXPECT_EQ(f.caption, (Rect{0, 0, w, 40}));
    EXPECT_EQ(f.dateWheel, (Rect{(w - 190) / 2, 40, 190, 125}));
    EXPECT_EQ(f.timeWheel, (Rect{(w - 190) / 2, 170, 190, 125}));
  }
}

TEST(SectionTimeSelectLayout, LandscapeFrames) {
  struct Case {
    const char *name;
    zq_live::ZQLiveScreenProfile screen;
    double side, pickerY;
  } cases[] = {
      {"plain", screen(667, 375, 750, 1334), 0, 5.5},
      {"notched", screen(844, 390, 1170, 2532), 44, 13},
      {"too low for a picker", screen(480, 320, 320, 480), 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ZQSectionTimeSelectFrames f = zq_playback::zqSectionTimeSelectFrames(c.screen, false);
    const double lo = c.screen.longSide(), sh = c.screen.shortSide();
    const double l = lo - 2 * c.side;
    EXPECT_EQ(f.head, (Rect{0, 0, lo, 44}));
    EXPECT_EQ(f.back, (Rect{c.side, 0, 44, 44}));
    EXPECT_EQ(f.ok, (Rect{lo - c.side - 44, 0, 44, 44}));
    EXPECT_EQ(f.title, (Rect{44 + c.side, 0, lo - 88 - 2 * c.side, 44}));
    EXPECT_EQ(f.scroll, (Rect{c.side, 44, l, sh - 44}));
    EXPECT_EQ(f.contentWidth, l);
    EXPECT_EQ(f.contentHeight, 320);
    EXPECT_EQ(f.startPicker, (Rect{0, c.pickerY, l / 2 - 1, 320}));
    EXPECT_EQ(f.endPicker, (Rect{l / 2, c.pickerY, l / 2 - 1, 320}));
    EXPECT_EQ(f.caption, (Rect{0, 0, l / 2, 40}));
    EXPECT_EQ(f.dateWheel, (Rect{(l / 2 - 190) / 2, 40, 190, 125}));
  }
}

}  // namespace
