/*
 * Checks the fisheye frames against numbers worked out by hand, then the two yes-or-no answers.
 * The frames are compared exactly, so changing a size or pitch constant means changing these
 * numbers too.
 */
#include "app/live/zq_live_screen_fisheye.h"

#include <gtest/gtest.h>

namespace {

using zq_live::ZQFishEyeRect;

TEST(LiveScreenFishEye, ToolsInTheMiddleAndBottomBars) {
  // The pane-count button's fifth of a 390-point width.
  EXPECT_EQ(zq_live::zqFishEyeMiddleButtonFrame(390, 60), (ZQFishEyeRect{173, 8, 44, 44}));
  // Half of 390 is 195, and (195 - 70) / 2 = 62.5; the second tool adds another 195.
  EXPECT_EQ(zq_live::zqFishEyeBottomToolFrame(0, 390, 844), (ZQFishEyeRect{62.5, 0, 70, 57}));
  EXPECT_EQ(zq_live::zqFishEyeBottomToolFrame(1, 390, 844), (ZQFishEyeRect{257.5, 0, 70, 57}));
  // A height of exactly 480 selects the 49-point width: 160 + 55.5 = 215.5.
  EXPECT_EQ(zq_live::zqFishEyeBottomToolFrame(1, 320, 480), (ZQFishEyeRect{215.5, 0, 49, 57}));
}

TEST(LiveScreenFishEye, SevenToolsInTheLandscapeColumns) {
  // The tops start again at 0 with the fourth tool, the first of the right column.
  const double top[] = {0, 54, 108, 0, 54, 108, 162};
  for (int i = 0; i < zq_live::kFishEyeColumnTools; ++i) {
    const auto place = zq_live::zqFishEyeColumnPlace(i, 60);
    EXPECT_EQ(place.leftColumn, i < 3) << i;
    EXPECT_EQ(place.frame, (ZQFishEyeRect{i < 3 ? 16.0 : 0.0, top[i], 44, 44})) << i;
  }
}

TEST(LiveScreenFishEye, ThePanelFrameBowlFlagAndPaneCountLeftTo) {
  EXPECT_EQ(zq_live::zqFishEyePanelFrame(false, 390, 844, 465), (ZQFishEyeRect{0, 457, 390, 168}));
  EXPECT_EQ(zq_live::zqFishEyePanelFrame(true, 844, 390, 465), (ZQFishEyeRect{-160, 0, 160, 390}));
  for (int64_t mode : {1, 2, 4, 9, 10}) EXPECT_STREQ(zq_live::zqFishEyeBowlFlag(mode), "false");
  EXPECT_STREQ(zq_live::zqFishEyeBowlFlag(0), "true");
  EXPECT_TRUE(zq_live::zqFishEyeExitKeepsOnePane(1, false));
  EXPECT_TRUE(zq_live::zqFishEyeExitKeepsOnePane(9, true));
  EXPECT_FALSE(zq_live::zqFishEyeExitKeepsOnePane(9, false));
}

}  // namespace
