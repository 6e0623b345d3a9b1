/*
 * Checks the pane cell's look case by case and the fisheye frames against numbers worked out by
 * hand. The cell cases run from an empty pane to a row other than 0, and the column cases compare
 * a plain screen with a notched one. The slot checks also fix the numbering: 0 and 1 belong to the
 * left column, 2 to 4 to the right.
 */
#include "app/playback/zq_section_playing_panes.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/kit/zq_kit_palette.h"

namespace {

using namespace zq_playback;

TEST(SectionPlayingPanes, ThePaneCellFollowsItsBindingAndChannel) {
  struct Case {
    const char *what;
    ZQSectionPaneCellInput in;
    bool add, error, offline;
    std::uint32_t colour;
  };
  constexpr std::uint32_t chosen = ZQKitPalette::kPaneFrameChosen;
  // The input fields are filled in order: status, has channel, known, online, demo, row. The cases
  // after the first differ by one or two fields from the online channel, so a failure points at
  // the rule that changed.
  const Case cases[] = {
      {"empty pane", {0, false, false, false, false, 0}, true, false, false, chosen},
      {"online channel", {1, true, true, true, false, 0}, false, true, false, chosen},
      {"offline channel", {1, true, true, false, false, 0}, false, true, true, chosen},
      {"offline demo channel", {1, true, true, false, true, 0}, false, true, false, chosen},
      {"channel the store lacks", {1, true, false, false, false, 0}, false, true, true, chosen},
      {"status other than 1", {2, true, true, true, false, 0}, true, false, false, chosen},
      {"a row other than 0",
       {1, true, true, true, false, 1},
       false,
       true,
       false,
       ZQKitPalette::kPaneFrame},
  };
  for (const Case &c : cases) {
    const ZQSectionPaneCellLook look = zqSectionPaneCellLook(c.in);
    EXPECT_EQ(look.addButtonShown, c.add) << c.what;
    EXPECT_EQ(look.errorBackgroundShown, c.error) << c.what;
    EXPECT_EQ(look.offlineLabelShown, c.offline) << c.what;
    EXPECT_EQ(look.containBackground, c.colour) << c.what;
  }
  // Half a point stays free on each side, so a whole point goes off both sizes.
  EXPECT_EQ(zqSectionPaneItemFrame(375, 337.5), (ZQSectionRect{0.5, 0.5, 374, 336.5}));
}

TEST(SectionPlayingPanes, FishEyeToolsInPortraitAreFiveEqualSlots) {
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(zqSectionFishEyeMiddleSlot(i, 375, 50), (ZQSectionRect{75.0 * i + 15.5, 3, 44, 44}))
        << i;
}

TEST(SectionPlayingPanes, FishEyeColumnsInLandscapeKeepClearOfTheNotch) {
  struct Case {
    bool notched;
    double w, h;
    ZQSectionRect left, right, sound;
  };
  const Case cases[] = {
      // 750 x 1334 pixels: 667 x 375 points; the right column touches the edge.
      {false, 667, 375, {0, 138.5, 60, 98}, {607, 111.5, 60, 152}, {623, 0, 44, 44}},
      // 1170 x 2532: 844 x 390; 44 points from the edge.
      {true, 844, 390, {44, 146, 60, 98}, {740, 119, 60, 152}, {756, 0, 44, 44}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zqSectionFishEyeLeftColumn(c.notched, c.h), c.left) << c.w;
    EXPECT_EQ(zqSectionFishEyeRightColumn(c.notched, c.w, c.h), c.right) << c.w;
    // The gap to the right screen edge must equal the side inset: 667 - 667 = 0, and 844 - 800 =
    // 44.
    EXPECT_EQ(c.w - c.right.right(), c.notched ? 44 : 0) << c.w;
    EXPECT_EQ(zqSectionFishEyeHeadSound(c.notched, c.w, 44), c.sound) << c.w;
  }
  EXPECT_EQ(zqSectionFishEyeLeftSlot(1), (ZQSectionRect{16, 54, 44, 44}));
  // Tools 2, 3 and 4 land at 0, 54 and 108 within the column.
  for (int i = 2; i < 5; ++i)
    EXPECT_EQ(zqSectionFishEyeRightSlot(i), (ZQSectionRect{0, 54.0 * (i - 2), 44, 44})) << i;
}

}  // namespace
