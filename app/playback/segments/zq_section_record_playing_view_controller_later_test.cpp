// The segment playing screen's fisheye buttons as the render tick sets
// them, and the tap that puts the speed panel away upright.
#include <gtest/gtest.h>

#include <QTest>

#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/segments/zq_section_playing_test_support.h"

namespace {

class SectionLaterTest : public section_playing_test::SectionPlayingTest {};

// A fisheye channel offers the mode on the pane upright, on the head bar
// turned while the pane can be operated, nowhere in full screen or while a
// full-screen button shows.
TEST_F(SectionLaterTest, TheFishEyeButtonsFollowTheLayout) {
  struct Row {
    const char *what;
    QSize size;
    bool fullScreen, enabled, fullScreenButton, head, cell;
  };
  const Row rows[] = {
      {"upright", {390, 844}, false, true, false, false, true},
      {"turned", {844, 390}, false, true, false, true, false},
      {"turned, pane not ready", {844, 390}, false, false, false, false, false},
      {"turned, full-screen button", {844, 390}, false, true, true, false, false},
      {"full screen", {390, 844}, true, true, false, false, false},
  };
  channel_->setIsSupportFishEye(true);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    Screen &s = makeScreen(row.size);
    s.views().collectionView->reloadData();
    ZQLiveCollectionViewCell *cell = s.views().collectionView->cellForItem(0);
    ASSERT_TRUE(cell);
    zqSetVideoFullScreen(row.fullScreen);
    pane_->isEnable = row.enabled;
    s.fullScreen().fullScreenButton()->setVisible(row.fullScreenButton);
    s.fishEye().fishEyeModelButton()->show();
    s.fishEye().updateFishEyeButtonStatusWithRecordCell(pane_, cell);
    EXPECT_EQ(!s.fishEye().fishEyeModelButton()->isHidden(), row.head);
    EXPECT_EQ(!cell->fishEyeModelButton->isHidden(), row.cell);
    zqSetVideoFullScreen(false);
  }
}

// Upright a tap beside the opened speed panel puts it away; a tap on a
// control is the control's.
TEST_F(SectionLaterTest, ATapBesideTheSpeedPanelPutsItAway) {
  Screen &s = makeScreen({390, 844});
  pane_->isSectionPlaying = pane_->isSectionEnable = true;
  s.controls().updateBarStatus();
  s.speed().onSpeedSelectButtonClick(s.views().speedSelectButton);
  ASSERT_FALSE(s.speed().graduationView()->isHidden());
  QTest::mouseClick(s.views().soundButton, Qt::LeftButton);
  EXPECT_FALSE(s.speed().graduationView()->isHidden()) << "a control's tap";
  QTest::mouseClick(s.views().middleView, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(s.speed().graduationView()->isHidden());
  EXPECT_FALSE(s.views().speedSelectButton->isChecked());
}

}  // namespace
