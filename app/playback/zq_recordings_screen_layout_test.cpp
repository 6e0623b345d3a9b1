/*
 * Checks the insets, the frames of the three layouts and the chooser's button count for a plain
 * phone, a notched phone and a tablet, plus a few screens without a display mode. The Portrait,
 * Landscape and FullScreen tests walk a table, ask for the frames once per row and build some
 * expectations on frames checked just before, so the first failure in a row is the one to read.
 * They also require the frames their layout leaves unset to be empty, because a value there would
 * move a view that should stay put.
 */
#include "app/playback/zq_recordings_screen_layout.h"

#include <gtest/gtest.h>

namespace {

using zq_playback::ZQRecordingsLayout;
using zq_playback::ZQRecordingsRect;
using zq_playback::ZQRecordingsScreen;

// Portrait bounds and display modes; landscape swaps the bounds only (a
// display mode is measured upright).
const ZQRecordingsScreen kPlain{375, 667, 750, 1334, ""};
// The display mode, not the bounds, makes this screen notched: the "no display mode" case below
// has the same 390 x 844 bounds and gets no insets.
const ZQRecordingsScreen kNotched{390, 844, 1170, 2532, ""};
const ZQRecordingsScreen kTablet{1024, 1366, 2048, 2732, ""};

// Works on a copy, so the shared constants keep their portrait bounds.
ZQRecordingsScreen turned(ZQRecordingsScreen s) {
  std::swap(s.width, s.height);
  return s;
}

TEST(RecordingsScreenLayout, InsetsPerScreenShape) {
  struct Case {
    const char *name;
    ZQRecordingsScreen s;
    double e, b, t, g;
  } cases[] = {
      {"plain", kPlain, 0, 0, 0, 64},
      {"notched", kNotched, 44, 34, 21, 88},
      {"tablet", kTablet, 0, 20, 20, 64},
      {"no display mode", {390, 844, 0, 0, ""}, 0, 0, 0, 64},
      {"the other tablet", {834, 1194, 1668, 2388, ""}, 0, 20, 20, 64},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Insets must not depend on how the screen is held: the notched phone answers 44, 34, 21 and
    // 88 both upright and turned, and each layout picks the ones it needs.
    for (const ZQRecordingsScreen &s : {c.s, turned(c.s)}) {
      const auto in = zq_playback::zqRecordingsInsets(s);
      EXPECT_EQ(in.e, c.e);
      EXPECT_EQ(in.b, c.b);
      EXPECT_EQ(in.t, c.t);
      EXPECT_EQ(in.g, c.g);
    }
  }
}

TEST(RecordingsScreenLayout, Portrait) {
  struct Case {
    const char *name;
    ZQRecordingsScreen s;
    // The bar's 57 points plus the bottom inset: 57 + 34 = 91 notched, 57 + 20 = 77 on the tablet.
    double head, bottomBar;
  } cases[] = {
      {"plain", kPlain, 64, 57},
      {"notched", kNotched, 88, 91},
      {"tablet", kTablet, 64, 77},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const double W = c.s.width, H = c.s.height;
    const auto f = zq_playback::zqRecordingsFrames(c.s, ZQRecordingsLayout::Portrait, true);
    EXPECT_EQ(f.view, (ZQRecordingsRect{0, 0, W, H}));
    EXPECT_EQ(f.head, (ZQRecordingsRect{0, 0, W, c.head}));
    // On these screens the 0.9 x W limit decides the height. The plain phone has 667 - 64 - 196 =
    // 407 points to spare above the lower rows, and its grid needs just 337.5.
    EXPECT_EQ(f.grid, (ZQRecordingsRect{0, c.head, W, 0.9 * W}));
    EXPECT_EQ(f.middle, (ZQRecordingsRect{0, f.grid.bottom(), W, 44}));
    // Stops the test here if the frame is unset, because the next checks read through the
    // optional.
    ASSERT_TRUE(f.bottom);
    EXPECT_EQ(f.bottom, (ZQRecordingsRect{0, H - c.bottomBar, W, c.bottomBar}));
    EXPECT_EQ(f.timeBar, (ZQRecordingsRect{0, f.bottom->y - 50, W, 50}));
    ASSERT_TRUE(f.choseDate);
    // The 45 is the chooser's own 35 points plus a gap of 10 above the time bar.
    EXPECT_EQ(f.choseDate, (ZQRecordingsRect{(W - 250) / 2, f.timeBar.y - 45, 250, 35}));
    // 46 is the button's 36 points plus a margin of 10; 7 is (50 - 36) / 2, which centres it on
    // the bar.
    EXPECT_EQ(f.slider, (ZQRecordingsRect{W - 46, f.timeBar.y + 7, 36, 36}));
    EXPECT_EQ(f.speed, f.timeBar);
    EXPECT_EQ(f.fishEye, (ZQRecordingsRect{0, f.middle->bottom() - 8, W, 168}));
    EXPECT_EQ(f.toast, (ZQRecordingsRect{0, f.grid.bottom() - 50, W, 50}));
    EXPECT_EQ(f.deleteArea, (ZQRecordingsRect{0, c.head - 40, W, 40}));
    EXPECT_FALSE(f.left || f.right || f.fullScreenBar || f.landChooser);
  }
}

// Covers the other branch of the grid's height, where the space left over is smaller than 0.9 x W.
// The comparisons allow equality because rows may touch: at 600 x 712 the middle bar ends at 64 +
// 452 + 44 = 560, exactly where the date chooser starts.
TEST(RecordingsScreenLayout, APortraitWindowShortForItsWidthKeepsItsRowsApart) {
  // The narrowest desktop window in the portrait layout, and a phone.
  for (const ZQRecordingsScreen &s :
       {ZQRecordingsScreen{600, 712, 0, 0, ""}, ZQRecordingsScreen{600, 620, 0, 0, ""}, kPlain}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    const auto f = zq_playback::zqRecordingsFrames(s, ZQRecordingsLayout::Portrait, true);
    ASSERT_TRUE(f.middle && f.choseDate && f.bottom);
    EXPECT_LE(f.grid.height, 0.9 * s.width);
    EXPECT_LE(f.middle->bottom(), f.choseDate->y);
    EXPECT_LE(f.choseDate->bottom(), f.timeBar.y);
    EXPECT_EQ(f.timeBar.height, 50);
    EXPECT_LE(f.timeBar.bottom(), f.bottom->y);
  }
  // Fixes the exact value, which the inequalities above leave open: 712 - 64 - 196 = 452, below
  // the 540 that 0.9 x W would give.
  EXPECT_EQ(
      zq_playback::zqRecordingsFrames({600, 712, 0, 0, ""}, ZQRecordingsLayout::Portrait, true)
          .grid,
      (ZQRecordingsRect{0, 64, 600, 452}));
}

TEST(RecordingsScreenLayout, Landscape) {
  struct Case {
    const char *name;
    ZQRecordingsScreen s;
    bool recordTypes;
    double e, t;
    int buttons;
  } cases[] = {
      {"plain", turned(kPlain), false, 0, 0, 3},
      {"notched", turned(kNotched), true, 44, 21, 4},
      {"notched, no record types", turned(kNotched), false, 44, 21, 3},
      {"tablet", turned(kTablet), true, 0, 20, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The layout rounds this width down; the bounds and insets here are whole numbers, so the
    // plain difference matches: 844 - 88 = 756.
    const double W = c.s.width, H = c.s.height, w = W - 2 * c.e;
    const auto f =
        zq_playback::zqRecordingsFrames(c.s, ZQRecordingsLayout::Landscape, c.recordTypes);
    EXPECT_EQ(f.grid, (ZQRecordingsRect{c.e, 0, w, H}));
    EXPECT_EQ(f.left, (ZQRecordingsRect{c.e, (H - 206) / 2 - 10, 60, 206}));
    ASSERT_TRUE(f.right);
    EXPECT_EQ(f.right->right(), W - c.e);
    EXPECT_EQ(f.right, (ZQRecordingsRect{W - c.e - 60, (H - 152) / 2, 60, 152}));
    EXPECT_EQ(f.timeBar, (ZQRecordingsRect{c.e, H - 50 - c.t, w, 50}));
    EXPECT_EQ(H - f.timeBar.bottom(), c.t);
    // The chooser ends where the time bar does.
    ASSERT_TRUE(f.landChooser);
    // The layout subtracts 88 from the screen's width, while this starts from the bar's width;
    // both give 756 - 228 = 528 for four buttons, so the test ties the two together. 57.0 keeps
    // the braces free of an int to double narrowing.
    EXPECT_EQ(f.landChooser, (ZQRecordingsRect{w - 57 * c.buttons, 0, 57.0 * c.buttons, 50}));
    // The zoom button 13 points left of the chooser, as the screen sees it.
    EXPECT_EQ(f.slider,
              (ZQRecordingsRect{c.e + f.landChooser->x - 13 - 36, f.timeBar.y + 7, 36, 36}));
    // Off the right edge until the speed button slides it in.
    EXPECT_EQ(f.speed, (ZQRecordingsRect{W + c.e, 0, 120, H - 50 - c.t}));
    EXPECT_EQ(f.fishEye, (ZQRecordingsRect{-160, 0, 160, H}));
    EXPECT_EQ(f.toast, (ZQRecordingsRect{c.e, H - 50 - c.t, w, 50}));
    // Clear of the notch's side insets.
    EXPECT_EQ(f.head, (ZQRecordingsRect{c.e, 0, w, 44}));
    // The strip spans the whole screen even where the head bar is set in from the notch, and its
    // top is 44 - 40 = 4.
    EXPECT_EQ(f.deleteArea, (ZQRecordingsRect{0, 4, W, 40}));
    EXPECT_FALSE(f.middle || f.bottom || f.choseDate || f.fullScreenBar);
  }
}

// Full screen is laid out on upright bounds, so the screens are not turned. The last row has no
// display mode and therefore no insets.
TEST(RecordingsScreenLayout, FullScreen) {
  struct Case {
    const char *name;
    ZQRecordingsScreen s;
    bool recordTypes;
    double top, bottom;
    int buttons;
  } cases[] = {
      {"plain", kPlain, true, 0, 0, 2},
      {"notched", kNotched, false, 44, 34, 1},
      {"tablet", kTablet, true, 0, 20, 2},
      {"shot size", {1080, 1920, 0, 0, ""}, false, 0, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const double W = c.s.width, H = c.s.height;
    const auto f =
        zq_playback::zqRecordingsFrames(c.s, ZQRecordingsLayout::FullScreen, c.recordTypes);
    EXPECT_EQ(f.grid, (ZQRecordingsRect{0, c.top, W, H - c.top - c.bottom}));
    EXPECT_EQ(H - f.grid.bottom(), c.bottom);
    ASSERT_TRUE(f.fullScreenBar);
    // Two thirds of the free height lie above the bar. The factors stand in the same order as in
    // the layout code, so the exact comparison of doubles is not upset by a different rounding.
    EXPECT_EQ(f.fullScreenBar, (ZQRecordingsRect{W - 60, (H - 260) * 2 / 3, 60, 260}));
    EXPECT_EQ(f.timeBar, (ZQRecordingsRect{0, H - 50 - c.bottom, W, 50}));
    ASSERT_TRUE(f.landChooser);
    // At the screen's right edge, notched or not.
    EXPECT_EQ(f.landChooser, (ZQRecordingsRect{W - 57 * c.buttons, 0, 57.0 * c.buttons, 50}));
    // A column 80 wide at the right edge, level with the full-screen bar.
    EXPECT_EQ(f.speed, (ZQRecordingsRect{W - 80, f.fullScreenBar->y, 80, 260}));
    EXPECT_EQ(f.toast, (ZQRecordingsRect{0, f.grid.bottom() - 50, W, 50}));
    EXPECT_EQ(f.head, (ZQRecordingsRect{0, 0, W, c.top + 44}));
    // The side bars keep their landscape frames; the portrait bars theirs.
    EXPECT_FALSE(f.left || f.right || f.middle || f.bottom || f.choseDate || f.fishEye ||
                 f.deleteArea);
  }
}

// The calls need no namespace prefix because the compiler also looks in the namespace of the enum
// argument. Portrait has no chooser in its time bar, so its count is 0 even with record types.
TEST(RecordingsScreenLayout, ChooserButtons) {
  EXPECT_EQ(zqRecordingsChooserButtonCount(ZQRecordingsLayout::Landscape, true), 4);
  EXPECT_EQ(zqRecordingsChooserButtonCount(ZQRecordingsLayout::Landscape, false), 3);
  EXPECT_EQ(zqRecordingsChooserButtonCount(ZQRecordingsLayout::FullScreen, true), 2);
  EXPECT_EQ(zqRecordingsChooserButtonCount(ZQRecordingsLayout::FullScreen, false), 1);
  EXPECT_EQ(zqRecordingsChooserButtonCount(ZQRecordingsLayout::Portrait, true), 0);
}

}  // namespace
