// The recordings screen's pane grid offscreen: pane sizes on the three
// screen shapes, the pane views' set-up, selection, the pinned page, one
// pane and four, the add and refresh buttons, full screen, and dragging a
// pane to exchange it, to remove it, or back.
#include <gtest/gtest.h>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/playback/recordings/recordings_screens.h"
#include "app/playback/camera_list/zq_recording_camera_list_view_controller.h"
#include "app/playback/recordings/zq_recordings_grid_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"

namespace {

using recordings_grid_test::kNotched;
using recordings_grid_test::kPlain;
using recordings_grid_test::kTablet;
using recordings_grid_test::Pane;
using recordings_grid_test::Panes;
using recordings_grid_test::Shape;
using zq_live::ZQPaneDragState;

class RecordingsGridScreenTest : public recordings_grid_test::RecordingsGridTest {
 protected:
  void SetUp() override {
    RecordingsGridTest::SetUp();
    zq_live::ZQLivePaneGestures::shared().resetForTests();
  }
  void TearDown() override {
    RecordingsGridTest::TearDown();
    zq_live::ZQLivePaneGestures::shared().resetForTests();
  }

  static QString background(ZQLiveCollectionViewCell *cell) {
    return cell->containView->property("backgroundColor").toString();
  }
  std::vector<std::string> calls() const { return model_->calls(); }

  // The long press on the pane view at `item`, from its centre.
  ZQLiveCollectionViewCell *lift(int64_t item) {
    ZQLiveCollectionViewCell *cell = view(item);
    EXPECT_TRUE(cell && cell->handleLongPress(ZQPaneDragState::Began,
                                              QPointF(cell->width() / 2.0, cell->height() / 2.0)));
    return cell;
  }
  // The finger held at `point` of the grid's content until the view has
  // caught up with it.
  void holdFingerAt(ZQLiveCollectionViewCell *cell, QPointF point) {
    for (int i = 0; i < 8; ++i)
      cell->handleLongPress(ZQPaneDragState::Changed, point - QPointF(cell->geometry().topLeft()));
  }
  void drop(ZQLiveCollectionViewCell *cell) {
    cell->handleLongPress(ZQPaneDragState::Ended, {});
    platform::mainQueue()->drain();
  }
  QPointF centreOf(int64_t item) { return QRectF(grid().frameForItem(item)).center(); }
};

TEST_F(RecordingsGridScreenTest, PanesShareTheGridByTheirCountOnEveryScreenShape) {
  struct Case {
    const Shape *shape;
    bool land;
    QSize four;
  };
  // Portrait: the grid is W x 0.9 W (in whole points), four panes
  // W/2 x 0.45 W each; landscape: the grid between the side insets.
  const Case cases[] = {
      {&kPlain, false, {187, 169}}, {&kNotched, false, {195, 175}}, {&kTablet, false, {512, 461}},
      {&kPlain, true, {333, 187}},  {&kNotched, true, {378, 195}},  {&kTablet, true, {683, 512}},
  };
  for (const Case &c : cases) {
    ZQRecordingsViewController &screen = screenOn(*c.shape, c.land);
    const QString what = QString("%1 %2").arg(c.shape->name).arg(c.land ? "landscape" : "portrait");
    EXPECT_EQ(screen.gridPanel.sizeForItemAtIndexPath(0), c.four) << what.toStdString();
    EXPECT_EQ(view(3)->size(), c.four) << what.toStdString();
    // Items fill the page column by column.
    EXPECT_EQ(view(1)->geometry().topLeft(), QPoint(0, c.four.height())) << what.toStdString();
    EXPECT_EQ(view(2)->geometry().topLeft(), QPoint(c.four.width(), 0)) << what.toStdString();
    screen.screenState.setPaneCount(1);
    EXPECT_EQ(screen.gridPanel.sizeForItemAtIndexPath(0), grid().size()) << what.toStdString();
    EXPECT_EQ(screen.gridPanel.insetForSectionAtIndex(), QMargins());
  }
}

TEST_F(RecordingsGridScreenTest, APaneViewShowsItsChannelItsSelectionAndItsState) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(3);
  pane(1)->isRecording = true;
  // Channel 3 is offline in the channel store, channel 2 not in it at all.
  ZQChannelInfoManger::shareInstance()->addChannelInfoList(
      {pane(0)->channelInfo, pane(2)->channelInfo});
  pane(0)->channelInfo->channelDetailInfo()->setStatusCode(1);
  ZQPublicUtil::storage().networkStatus = 2;
  screen.views.collectionView()->reloadData();

  EXPECT_EQ(screen.gridPanel.numberOfItemsInSection(), 4);
  EXPECT_EQ(background(view(0)), "#282b2f");
  EXPECT_TRUE(view(0)->isSelected);
  for (int64_t i : {1, 2, 3}) EXPECT_EQ(background(view(i)), "#353739") << i;
  EXPECT_EQ(view(0)->infoLabel->text(), "CH 1");
  EXPECT_EQ(zqLiveButtonImage(view(0)->intercomButton, ZQControlState::Normal), "speaker_ing")
      << "the speaker mark wears its picture before any sound is turned on";
  EXPECT_EQ(zqkit::viewWithTag(view(0), 2), view(0)->playerView);
  EXPECT_TRUE(view(0)->deviceOffLineLabel->isHidden());
  EXPECT_FALSE(view(1)->deviceOffLineLabel->isHidden());
  EXPECT_FALSE(view(2)->deviceOffLineLabel->isHidden());
  EXPECT_TRUE(view(3)->deviceOffLineLabel->isHidden()) << "no channel, no label";
  EXPECT_TRUE(view(0)->addButton->isHidden());
  EXPECT_FALSE(view(3)->addButton->isHidden());
  EXPECT_TRUE(view(3)->percentageLable->isHidden());
  EXPECT_TRUE(view(1)->videoButton->isChecked());
  EXPECT_FALSE(view(0)->videoButton->isChecked());
  EXPECT_EQ(view(2)->delegate(), &screen.gridPanel);
}

TEST_F(RecordingsGridScreenTest, SelectingAPaneMovesTheColoursTheLineAndTheTools) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(4);
  screen.views.timeBgView()->timeLineView->setHalfHourWidth(390.0 / 8);
  pane(2)->gradutionState = 10;
  screen.gridPanel.didSelectedCellWithIndexPath({0, 2});
  EXPECT_EQ(model_->getSelectIndex(), 2);
  EXPECT_EQ(model_->oldRecordIndexPath(), 2);
  EXPECT_EQ(screen.gridPanel.currentCellIndex, 2);
  EXPECT_EQ(background(view(0)), "#353739");
  EXPECT_FALSE(view(0)->isSelected);
  EXPECT_EQ(background(view(2)), "#282b2f");
  EXPECT_TRUE(view(2)->isSelected);
  EXPECT_FALSE(pane(2)->isEnable.load());
  EXPECT_DOUBLE_EQ(screen.timeLinePanel.halfScreenWidthOfTime, 390 * 60 * 10 / (390.0 / 8) * 0.5);

  // The selected pane again: no colour moves, nothing is recomputed.
  pane(2)->isEnable = true;
  screen.timeLinePanel.halfScreenWidthOfTime = 99;
  screen.speedPanel.graduationView()->show();
  screen.gridPanel.didSelectedCellWithIndexPath({0, 2});
  EXPECT_TRUE(pane(2)->isEnable.load());
  EXPECT_EQ(screen.timeLinePanel.halfScreenWidthOfTime, 99);
  EXPECT_EQ(background(view(2)), "#282b2f");
  EXPECT_TRUE(screen.speedPanel.graduationView()->isHidden()) << "the speed selector closes";
}

TEST_F(RecordingsGridScreenTest, ThePageStaysPinnedToTheCurrentOne) {
  struct Case {
    const Shape *shape;
    bool land;
    int pageWidth;
  };
  // In landscape a notched screen's page leaves out the two side insets.
  for (const Case &c : {Case{&kNotched, true, 844 - 88}, Case{&kNotched, false, 390},
                        Case{&kPlain, true, 667}, Case{&kTablet, true, 1366}}) {
    ZQRecordingsViewController &screen = screenOn(*c.shape, c.land);
    screen.screenState.setPaneCount(1);
    screen.views.collectionView()->setPageWidth(c.pageWidth);
    screen.views.collectionView()->reloadData();
    screen.gridPanel.currentPage = 1;
    screen.gridPanel.scrollViewDidScroll();
    EXPECT_EQ(grid().contentOffset(), QPointF(c.pageWidth, 0)) << c.shape->name << c.land;
    // A hand's scroll goes back to the page.
    grid().setContentOffset({c.pageWidth * 2.0 + 30, 0});
    EXPECT_EQ(grid().contentOffset(), QPointF(c.pageWidth, 0)) << c.shape->name << c.land;
    EXPECT_FALSE(grid().isScrollEnabled());
  }
}

TEST_F(RecordingsGridScreenTest, ADoubleTapShowsOnePaneAloneAndASecondBringsTheFourBack) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(4);
  pane(0)->isPlayAudio = true;
  pane(3)->isPause = true;
  view(2)->doubleTap();
  EXPECT_EQ(screen.screenState.paneCount(), 1u);
  EXPECT_EQ(model_->screenModel(), 1);
  EXPECT_EQ(model_->getSelectIndex(), 2);
  EXPECT_EQ(screen.gridPanel.currentPage, 2);
  EXPECT_EQ(grid().contentOffset(), QPointF(2 * 390, 0));
  ASSERT_TRUE(view(2));
  EXPECT_EQ(view(2)->size(), grid().size());
  EXPECT_EQ(calls(), std::vector<std::string>{"stopRecord 0,1,3"});
  EXPECT_FALSE(pane(0)->isPlayAudio.load());
  EXPECT_FALSE(pane(3)->isPause.load());
  model_->clearCalls();

  view(2)->doubleTap();
  settle();
  EXPECT_EQ(screen.screenState.paneCount(), 4u);
  EXPECT_EQ(screen.gridPanel.currentPage, 0);
  EXPECT_EQ(grid().contentOffset(), QPointF(0, 0));
  EXPECT_EQ(calls(), std::vector<std::string>{"startQuery 0,1,3"});
  EXPECT_EQ(view(2)->size(), QSize(195, 175));

  // In full screen a double tap only leaves it.
  zqSetVideoFullScreen(true);
  model_->clearCalls();
  screen.gridPanel.screenNumberTo1FromNumber(4, {0, 1});
  EXPECT_EQ(screen.screenState.paneCount(), 4u);
  EXPECT_TRUE(calls().empty());
  zqSetVideoFullScreen(false);
}

TEST_F(RecordingsGridScreenTest, TheAddButtonOfAnEmptyPaneOpensTheChannelPicker) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(2);
  auto *navigation = new platform::ui::NavigationController(window_.get());
  screen.setParent(navigation);
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerRecordingsScreens();
  view(3)->onAddButtonClicked();
  auto *picker =
      dynamic_cast<ZQRecordingCameraListViewController *>(navigation->topViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->cameraListTypeMode, ZQCameraListPurpose::Playback);
  EXPECT_FALSE(picker->isLandScreen);
  EXPECT_EQ(picker->recordingChannelList,
            (std::vector{pane(0)->channelInfo, pane(1)->channelInfo}));
  EXPECT_EQ(screen.gridPanel.currentCellIndex, 3);
  EXPECT_EQ(model_->getSelectIndex(), 3);
  // A pane that holds a channel is only selected.
  view(1)->onAddButtonClicked();
  EXPECT_EQ(navigation->viewControllers().size(), 1);
  EXPECT_EQ(model_->getSelectIndex(), 1);
  screen.setParent(window_.get());
  delete navigation;
}

TEST_F(RecordingsGridScreenTest, ARefreshRestartsAPaneWithRecordingsAndKeepsItsSpeed) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(2);
  pane(1)->hasVideoData = true;
  screen.gridPanel.refreshCellWithIndexPath({0, 1});
  settle();
  EXPECT_FALSE(pane(1)->hasVideoData.load());
  EXPECT_EQ(calls(), (std::vector<std::string>{"stop 1", "start 1"}));
  // The block it leaves behind returns to the screen on the main queue,
  // and not at all once the screen is gone.
  const auto block = model_->completion();
  ASSERT_TRUE(block);
  pane(1)->currentSpeed = 10;
  block(pane(1));
  platform::mainQueue()->drain();
  screen_.reset();
  block(pane(1));
  platform::mainQueue()->drain();

  // Without recordings the visible window is looked up again: the stream
  // stops and the pane's records are queried; a pane paused by the
  // play-time limit restarts no stream here.
  screenOn(kNotched);
  bindPanes(2);
  pane(0)->isHasVideoFile = false;
  pane(1)->isLongTimeNoTouch = true;
  screen_->gridPanel.refreshCellWithIndexPath({0, 0});
  screen_->gridPanel.refreshCellWithIndexPath({0, 1});
  settle();
  EXPECT_EQ(calls(), (std::vector<std::string>{"stopRecord 0", "queryVideo 0"}));
}

TEST_F(RecordingsGridScreenTest, FullScreenClosesTheSpeedSelectorAndSetsTheFlag) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  screen.speedPanel.graduationView()->show();
  screen.tools()->speedSelectButton()->setChecked(true);
  screen.gridPanel.fullScreenModel();
  EXPECT_TRUE(zqVideoFullScreen());
  EXPECT_TRUE(screen.speedPanel.graduationView()->isHidden());
  EXPECT_FALSE(screen.tools()->speedSelectButton()->isChecked());
  zqSetVideoFullScreen(false);
}

TEST_F(RecordingsGridScreenTest, DroppingAPaneOnAnotherExchangesTheTwoRecords) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(4);
  const Panes before = model_->getRecordCellList();
  ZQLiveCollectionViewCell *lifted = lift(0);
  EXPECT_FALSE(screen.views.deleteView()->isHidden());
  EXPECT_TRUE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(lifted->property("zq.dragScale").toDouble(), static_cast<double>(1.05f));
  EXPECT_EQ(lifted->property("zq.dragAlpha").toDouble(), 0.8);
  EXPECT_EQ(lifted->size(), QSize(205, 184));
  holdFingerAt(lifted, centreOf(3));
  EXPECT_EQ(screen.paneDrag.oldLocalCellIndex, 3);
  drop(lifted);

  const Panes after = model_->getRecordCellList();
  EXPECT_EQ(after[0], before[3]);
  EXPECT_EQ(after[3], before[0]);
  EXPECT_EQ(calls(), std::vector<std::string>{"exchange 0 3"}) << "no stream stopped or started";
  // The dragged pane's record stays selected and shows at item 3.
  EXPECT_EQ(model_->getSelectRecordCell(), before[0]);
  EXPECT_EQ(model_->oldRecordIndexPath(), 3);
  EXPECT_EQ(view(3)->infoLabel->text(), "CH 1");
  EXPECT_TRUE(view(3)->isSelected);
  EXPECT_FALSE(view(0)->isSelected);
  EXPECT_EQ(view(0)->geometry(), grid().frameForItem(0));
  EXPECT_EQ(view(0)->property("zq.dragAlpha").toDouble(), 1.0);
  EXPECT_TRUE(screen.views.deleteView()->isHidden());
  EXPECT_FALSE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(RecordingsGridScreenTest, AQuarterOfItsHeightAboveTheGridRemovesThePane) {
  // The lifted view is 184 high: its top at -46 lies in the delete area,
  // one point lower it does not.
  struct Case {
    double fingerY;  // the view's centre
    int top;
    bool removed;
  };
  for (const Case &c : {Case{46, -46, true}, Case{47, -45, false}}) {
    ZQRecordingsViewController &screen = screenOn(kNotched);
    bindPanes(2);
    const Pane first = pane(0);
    ZQLiveCollectionViewCell *lifted = lift(0);
    holdFingerAt(lifted, {97, c.fingerY});
    ASSERT_EQ(lifted->geometry().top(), c.top);
    EXPECT_EQ(screen.views.deleteView()->palette().color(QPalette::Window) == QColor("#EF2538"),
              c.removed)
        << c.top;
    drop(lifted);
    EXPECT_EQ(pane(0) != first, c.removed) << c.top;
    if (c.removed) {
      EXPECT_EQ(calls(), std::vector<std::string>{"delete 0"});
      EXPECT_EQ(pane(0)->cellStatus.load(), 0u);
      EXPECT_EQ(pane(0)->currentSpeed.load(), 9);
      EXPECT_FALSE(view(0)->addButton->isHidden());
    } else {
      EXPECT_TRUE(calls().empty()) << "over its own place only: it goes back";
    }
    EXPECT_EQ(view(0)->geometry(), grid().frameForItem(0)) << c.top;
    EXPECT_EQ(view(0)->property("zq.dragAlpha").toDouble(), 1.0) << c.top;
  }
}

TEST_F(RecordingsGridScreenTest, ACancelledDragPutsTheViewBackAndFullScreenLiftsNothing) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(4);
  ZQLiveCollectionViewCell *lifted = lift(1);
  holdFingerAt(lifted, centreOf(2));
  ASSERT_NE(lifted->geometry(), grid().frameForItem(1));
  lifted->handleLongPress(ZQPaneDragState::Cancelled, {});
  EXPECT_EQ(lifted->geometry(), grid().frameForItem(1));
  EXPECT_EQ(lifted->property("zq.dragAlpha").toDouble(), 1.0);
  EXPECT_EQ(lifted->property("zq.dragScale").toDouble(), 1.0);
  EXPECT_TRUE(screen.views.deleteView()->isHidden());
  EXPECT_FALSE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(calls().empty());
  // The time line of the pane the lift selected asks for its records, on
  // the global queue and back on the main one.
  settleBoth();
  model_->clearCalls();

  zqSetVideoFullScreen(true);
  ZQLiveCollectionViewCell *ignored = lift(0);
  EXPECT_EQ(ignored->size(), grid().frameForItem(0).size());
  EXPECT_FALSE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
  drop(ignored);
  EXPECT_TRUE(calls().empty());
  zqSetVideoFullScreen(false);
}

}  // namespace
