/*
 * Checks the live screen's grid sums against worked numbers: pane area and cell sizes, paging,
 * still-picture insets, chooser and side-panel places, and the double tap, drag and page-label
 * rules. The functions take plain values and the tests share no state, so they can run in any
 * order. Rectangles and cell sizes are compared exactly; the still-picture insets get a tolerance,
 * because some of their quotients have no finite decimal form.
 */
#include "app/panes/zq_live_screen_grid.h"

#include <gtest/gtest.h>

namespace {

using zq_live::ZQGridRect;

// The 438 is what a height of 712 leaves after the 64-point head and kZQPortraitRowsBelowPanes:
// 712 - 64 - 210. It wins there because 0.9 of the width would be 540; at 600 x 1020 the room is
// 746, so 540 stands.
TEST(LiveScreenGrid, PaneAreaFollowsTheScreenShape) {
  struct Case {
    bool portrait;
    double w, h;
    bool notched;
    uint64_t count;
    bool fishEye;
    ZQGridRect want;
  } cases[] = {
      // ratio 1.78: four panes 0.75 W, six panes W
      {true, 375, 667, false, 4, false, {0, 64, 375, 281.25}},
      {true, 375, 667, false, 6, false, {0, 64, 375, 375}},
      // ratio 2.16 on a notched phone: 0.9 W, or 1.2 W for 6 and 12
      {true, 390, 844, true, 9, false, {0, 88, 390, 351}},
      {true, 390, 844, true, 12, false, {0, 88, 390, 468}},
      // a fisheye single pane is 0.9 W whatever the shape
      {true, 375, 667, false, 1, true, {0, 64, 375, 337.5}},
      // exactly 1.9 and up to 1.7 both give 0.9 W
      {true, 400, 760, false, 6, false, {0, 64, 400, 360}},
      {true, 600, 1020, false, 6, false, {0, 64, 600, 540}},
      // a window short for its width: the rows beneath the panes keep room
      {true, 600, 712, false, 4, false, {0, 64, 600, 438}},
      {true, 600, 712, false, 6, false, {0, 64, 600, 438}},
      // landscape: the whole short side, inside the side insets when notched
      {false, 844, 390, true, 4, false, {44, 0, 756, 390}},
      {false, 667, 375, false, 4, false, {0, 0, 667, 375}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " count " << c.count);
    EXPECT_EQ(zq_live::zqPaneAreaFrame({c.portrait, c.w, c.h, c.notched, c.count, c.fishEye}),
              c.want);
  }
}

// Four panes make two columns and two rows, so the quotients 187.5 and 140.625 floor to 187 and
// 140. A count of 5 has no grid and falls back to one pane.
TEST(LiveScreenGrid, CellsAreTheBoundsFlooredInSinglePrecision) {
  EXPECT_EQ(zq_live::zqGridCellSize(375, 281.25, zq_live::zqGridShape(4, false)),
            (zq_live::ZQGridCellSize{187, 140}));
  EXPECT_EQ(zq_live::zqGridCellSize(390, 468, zq_live::zqGridShape(12, false)),
            (zq_live::ZQGridCellSize{130, 117}));
  EXPECT_EQ(zq_live::zqGridShape(12, true), (zq_live::ZQGridShape{4, 3}));
  EXPECT_EQ(zq_live::zqGridShape(5, false), (zq_live::ZQGridShape{1, 1}));
}

// With 390-point pages a quarter is 97.5, so page 1 begins at 292.5 and page 2 at 682.5; 292 and
// 682 pin the near side of each edge. A pull before the start still gives page 0.
TEST(LiveScreenGrid, ARestingOffsetCountsAQuarterPageEarly) {
  struct Case {
    double x;
    int64_t page;
  } cases[] = {{0, 0}, {292, 0}, {292.5, 1}, {390, 1}, {682, 1}, {682.5, 2}, {-50, 0}};
  for (const auto &c : cases) EXPECT_EQ(zq_live::zqGridPageAtRest(c.x, 390), c.page) << c.x;
}

// Four pages of 390 make a start of 390 page 1 and 1170 the last page, 3. Offset 600 is 1.54 pages
// and rounds to 2; 1500 is 3.85 but is held to one page from the start. The flicks at 400 pass
// kPagingFlickSpeed and turn after only 20 points.
TEST(LiveScreenGrid, AReleasedPanTurnsAtMostOnePage) {
  struct Case {
    double start, offset, velocity;
    int64_t page;
  } cases[] = {
      {390, 420, 0, 1},      // a slow small move goes back
      {390, 600, 0, 2},      // past half a page
      {390, 1500, 0, 2},     // never two pages
      {390, 410, 400, 2},    // a quick flick turns
      {390, 370, -400, 0},   // the other way
      {0, -30, -800, 0},     // nothing before the first page
      {1170, 1200, 900, 3},  // nor after the last
  };
  for (const auto &c : cases)
    EXPECT_EQ(zq_live::zqGridPageAfterPan(c.start, c.offset, c.velocity, 390, 4), c.page)
        << c.start << " " << c.offset << " " << c.velocity;
}

// 1920 x 1080 across a 200-point cell is 112.5 high, which leaves 43.75 above and below. In the
// 400 x 200 cell the height limits instead: the picture is 355.56 wide and the spare 44.44 goes to
// the sides.
TEST(LiveScreenGrid, StillPictureInsets) {
  struct Case {
    double w, h, cw, ch;
    bool hybrid, full;
    zq_live::ZQStillInsets want;
  } cases[] = {
      // A wide picture letterboxed as the pane's picture is, not stretched.
      {1920, 1080, 200, 200, false, false, {0, 0, 43.75, 43.75}},
      {1920, 1080, 200, 212.5, false, true, {0.5, 0.5, 50, 50}},
      {1920, 1080, 400, 200, false, false, {22.222222, 22.222222, 0, 0}},
      {720, 1280, 200, 200, false, false, {43.75, 43.75, 0, 0}},
      // A recorder's half-width 720x1280 shows as 1440x1280.
      {720, 1280, 200, 200, true, false, {0, 0, 11.111111, 11.111111}},
      {1000, 1100, 200, 300, false, true, {0, 0, 40, 40}},  // too wide to fit the height
  };
  for (const auto &c : cases) {
    const zq_live::ZQStillInsets got =
        zq_live::zqStillPictureInsets(c.w, c.h, c.cw, c.ch, c.hybrid, c.full);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.cw) +
                 "x" + std::to_string(c.ch));
    EXPECT_NEAR(got.left, c.want.left, 1e-6);
    EXPECT_NEAR(got.right, c.want.right, 1e-6);
    EXPECT_NEAR(got.top, c.want.top, 1e-6);
    EXPECT_NEAR(got.bottom, c.want.bottom, 1e-6);
  }
}

TEST(LiveScreenGrid, TheChooserOffersSixAndTwelveOnlyOnLongScreens) {
  EXPECT_TRUE(zq_live::zqIsLongScreen(390, 844));
  EXPECT_FALSE(zq_live::zqIsLongScreen(600, 1020));  // exactly 1.7
  EXPECT_EQ(zq_live::zqPaneCountChoices(false), (std::vector<uint64_t>{1, 4, 9, 16}));

  // Six buttons sit a sixth of the width apart: 27.5 + 5 * 65 = 352.5. The size is asserted first
  // because the indexing below would be undefined on a shorter list.
  const auto row = zq_live::zqChooserPortraitFrames(true, 390);
  ASSERT_EQ(row.size(), 6u);
  EXPECT_EQ(row[0].frame, (ZQGridRect{27.5, 7, 30, 30}));
  EXPECT_EQ(row[5].count, 16u);
  EXPECT_EQ(row[5].frame, (ZQGridRect{352.5, 7, 30, 30}));
  // The column fills from the bottom up: the first choice, 1, is at y 99 and the last at 0, in
  // steps of 33.
  const auto column = zq_live::zqChooserPortraitFrames(false, 375);
  ASSERT_EQ(column.size(), 4u);
  EXPECT_EQ(column[0].count, 1u);
  EXPECT_EQ(column[0].frame, (ZQGridRect{0, 99, 48, 33}));
  EXPECT_EQ(column[3].frame, (ZQGridRect{0, 0, 48, 33}));

  // Buttons of 36 with gaps of 10 are centred on the short side: six take 266, so the first starts
  // at (390 - 266) / 2 = 62; four take 174 and start at 100.5.
  const auto side = zq_live::zqChooserLandscapeFrames(true, 390);
  EXPECT_EQ(side[0].frame, (ZQGridRect{42, 62, 36, 36}));
  EXPECT_EQ(side[5].frame, (ZQGridRect{42, 292, 36, 36}));
  EXPECT_EQ(zq_live::zqChooserLandscapeFrames(false, 375)[0].frame.y, 100.5);
  EXPECT_EQ(zq_live::zqChooserPopoverSize(true, 390), (ZQGridRect{0, 0, 430, 45}));
  EXPECT_EQ(zq_live::zqChooserPopoverSize(false, 375), (ZQGridRect{0, 0, 48, 135}));
}

// The third slot of 78 points starts at 156, and centring 49 in it adds 14.5. A shown stream panel
// ends at the notch inset, 844 - 44 - 120 = 680; hidden, it rests 120 past the right edge.
TEST(LiveScreenGrid, ScreenButtonAndSidePanels) {
  EXPECT_EQ(zq_live::zqScreenButtonFrame(390), (ZQGridRect{170.5, 0, 49, 49}));
  EXPECT_EQ(zq_live::zqScreenButtonImage(12, false), "portrait_picture12_normal");
  EXPECT_EQ(zq_live::zqScreenButtonImage(6, true), "picture6_portrait_normal");
  EXPECT_EQ(zq_live::zqScreenButtonImage(5, false), "");
  using zq_live::ZQSidePanel;
  EXPECT_EQ(zq_live::zqSidePanelX(ZQSidePanel::PaneCount, true, 844, true), 44);
  EXPECT_EQ(zq_live::zqSidePanelX(ZQSidePanel::FishEye, false, 844, false), -160);
  EXPECT_EQ(zq_live::zqSidePanelX(ZQSidePanel::Stream, true, 844, true), 680);
  EXPECT_EQ(zq_live::zqSidePanelX(ZQSidePanel::Stream, false, 844, true), 964);
}

TEST(LiveScreenGrid, DoubleTapRemovalAndPageLabel) {
  EXPECT_EQ(zq_live::zqDoubleTapCount(9, 9), 1u);
  EXPECT_EQ(zq_live::zqDoubleTapCount(1, 9), 9u);
  EXPECT_EQ(zq_live::zqDoubleTapCount(4, 9), 1u);
  EXPECT_TRUE(zq_live::zqInRemovalZone(-46, 184));  // exactly a quarter
  EXPECT_FALSE(zq_live::zqInRemovalZone(-45, 184));
  EXPECT_EQ(zq_live::zqPageLabelText(4, 5), "5/5");
}

}  // namespace
