// Dragging panes on the live screen offscreen: an exchange that keeps both
// streams, the removal a quarter height above the grid, the pane put back,
// the empty pane without a dustbin, and the favourites saved at a drop.
#include <gtest/gtest.h>

#include <memory>

#include "app/panes/zq_video_screen_modes.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_pane_rules.h"
#include "platform/foundation/clock.h"
#include "platform/ui/side_menu_container.h"

namespace {

using live_view_test::Cell;
using live_view_test::Cells;
using live_view_test::Channels;
using zq_live::ZQPaneDragState;

// Drives the screen through the panes' own long press handler and checks the model, the look of
// the panes and the stream requests that result. A test builds a screen with `screenWith`, then
// goes through `lift`, `holdFingerAt` and `drop`, in that order, or cancels instead. The gesture
// state is shared between tests, so it is reset before and after each one, and the manual clock is
// installed for the same span.
class LiveDragTest : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    platform::Clock::install(clock_);
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    // A PTZ panel another test left open in the settings would turn every
    // long press into steering.
    ZQAppStorage::sharedInstance().writePlayStyle(0);
  }
  void TearDown() override {
    LiveViewTest::TearDown();
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    platform::Clock::install(nullptr);
  }

  ZQLiveViewController &screenWith(int channels) {
    const Channels list = lanChannels(channels);
    ZQLiveViewController &screen =
        makeScreen({390, 844}, [list](ZQLiveViewController &s) { s.setInitialList(list); });
    // Requests made while the screen loaded are dropped, so the tests count only those a drag
    // causes.
    requests_.clear();
    return screen;
  }
  ZQLivePaneGrid &grid() { return *screen_->layoutPanel().collectionView; }

  // The long press on the pane at `item`, from its centre.
  ZQLiveCollectionViewCell *lift(int64_t item) {
    // Pressing at the centre makes that the start point, so holding the finger somewhere later
    // brings the pane's centre there. The handler reports true even where the screen then lifts
    // nothing, as the full screen test relies on.
    ZQLiveCollectionViewCell *cell = grid().cellForItem(item);
    EXPECT_TRUE(cell && cell->handleLongPress(ZQPaneDragState::Began,
                                              QPointF(cell->width() / 2.0, cell->height() / 2.0)));
    return cell;
  }
  // The finger held at `point` of the grid's content until the pane has
  // caught up with it.
  void holdFingerAt(ZQLiveCollectionViewCell *cell, QPointF point) {
    // At scale 1.05 a move covers the distance divided by 1.05 and leaves about 1/21 of it. From
    // 390 pixels away that is about 18.6, then 0.9, then 0.04, so eight moves are ample.
    for (int i = 0; i < 8; ++i)
      cell->handleLongPress(ZQPaneDragState::Changed, point - QPointF(cell->geometry().topLeft()));
  }
  void drop(ZQLiveCollectionViewCell *cell) {
    cell->handleLongPress(ZQPaneDragState::Ended, {});
    // The drop waits on the main queue, so nothing has changed in the model until this returns.
    platform::mainQueue()->drain();
  }
  // The place the layout gives the item, which stays put while the pane shown there is dragged
  // about.
  QPointF centreOf(int64_t item) { return QRectF(grid().frameForItem(item)).center(); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
};

TEST_F(LiveDragTest, AnExchangeKeepsBothStreamsAndTheSelectionFollows) {
  ZQLiveViewController &screen = screenWith(6);
  const Cells before = screen.liveModel->getLiveCellList();
  ZQLiveCollectionViewCell *lifted = lift(0);
  EXPECT_FALSE(screen.gridPanel().deleteView->isHidden());
  EXPECT_TRUE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(lifted->property("zq.dragScale").toDouble(), 1.05);
  EXPECT_EQ(lifted->property("zq.dragAlpha").toDouble(), 0.8);
  // The grown size, in whole pixels; the removal test below works with this height of 164.
  EXPECT_EQ(lifted->size(), QSize(205, 164));

  holdFingerAt(lifted, centreOf(4));
  EXPECT_EQ(screen.gridPanel().oldLocalCellIndex, 4);
  EXPECT_EQ(grid().cellForItem(4)->containView->property("backgroundColor").toString(), "#282b2f");
  // The pane is over the grid, outside the removal zone, so the bar keeps its closed colour.
  EXPECT_EQ(screen.gridPanel().deleteView->property("backgroundColor").toString(), "#1C67B3");
  drop(lifted);

  const Cells after = screen.liveModel->getLiveCellList();
  // The comparison is of the records themselves: the same two objects have changed places.
  EXPECT_EQ(after[0], before[4]);
  EXPECT_EQ(after[4], before[0]);
  EXPECT_TRUE(requests_.empty());  // no stream stopped or started
  EXPECT_EQ(screen.liveModel->getSelectLiveCell(), before[0]);
  EXPECT_EQ(screen.liveModel->oldIndexPath.load(), 4);
  // The grid's pane at item 4 now shows the lifted record, and the one at item 0 is back at full
  // alpha in its own place. Both follow from reloading the two items after the exchange.
  EXPECT_EQ(grid().cellForItem(4)->liveCellBean(), before[0]);
  EXPECT_TRUE(grid().cellForItem(4)->isSelected);
  EXPECT_FALSE(grid().cellForItem(0)->isSelected);
  EXPECT_EQ(grid().cellForItem(0)->geometry(), grid().frameForItem(0));
  EXPECT_EQ(grid().cellForItem(0)->property("zq.dragAlpha").toDouble(), 1.0);
  EXPECT_TRUE(screen.gridPanel().deleteView->isHidden());
  EXPECT_FALSE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(LiveDragTest, ADropAQuarterOfItsHeightAboveTheGridRemovesThePane) {
  ZQLiveViewController &screen = screenWith(6);
  const Cell removed = screen.liveModel->getLiveCellList()[0];
  ZQLiveCollectionViewCell *lifted = lift(0);
  // The point is the pane's centre, so the top is 42 - 82 = -40. One pixel higher gives -41, which
  // is 164 / 4 above the grid.
  holdFingerAt(lifted, {97, 42});  // top at -40 of 164: not yet
  EXPECT_EQ(lifted->geometry().top(), -40);
  EXPECT_EQ(screen.gridPanel().deleteImageView->property("image").toString(),
            "delete_camera_1.png");
  holdFingerAt(lifted, {97, 41});  // exactly a quarter
  EXPECT_EQ(lifted->geometry().top(), -41);
  EXPECT_EQ(screen.gridPanel().deleteView->property("backgroundColor").toString(), "#EF2538");
  EXPECT_EQ(screen.gridPanel().deleteImageView->property("image").toString(),
            "delete_camera_3.png");
  drop(lifted);

  EXPECT_EQ(removed->cellStatus.load(), 0u);
  EXPECT_FALSE(removed->channelInfo);
  // Removing a pane gives a single request, a stop that names only the removed record.
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_FALSE(requests_[0].start);
  EXPECT_EQ(requests_[0].cells, Cells{removed});
  ZQLiveCollectionViewCell *emptied = grid().cellForItem(0);
  EXPECT_FALSE(emptied->addButton->isHidden());
  EXPECT_EQ(emptied->geometry(), grid().frameForItem(0));
  EXPECT_EQ(screen.gridPanel().deleteView->property("backgroundColor").toString(), "#1C67B3");
}

TEST_F(LiveDragTest, DroppingOverNoOtherPanePutsItBack) {
  ZQLiveViewController &screen = screenWith(6);
  const Cells before = screen.liveModel->getLiveCellList();
  ZQLiveCollectionViewCell *lifted = lift(0);
  holdFingerAt(lifted, {97, 42});  // over its own place only
  // The search leaves out the lifted pane, so hovering over its own place counts as being over
  // none.
  EXPECT_EQ(screen.gridPanel().oldLocalCellIndex, -1);
  drop(lifted);
  EXPECT_EQ(screen.liveModel->getLiveCellList(), before);
  EXPECT_EQ(lifted->geometry(), grid().frameForItem(0));
  EXPECT_EQ(lifted->property("zq.dragAlpha").toDouble(), 1.0);
  EXPECT_TRUE(requests_.empty());
}

TEST_F(LiveDragTest, AnEmptyPaneDragsWithoutADustbinAndFullScreenLiftsNothing) {
  ZQLiveViewController &screen = screenWith(2);
  int64_t empty = -1;
  const Cells cells = screen.liveModel->getLiveCellList();
  // Two channels leave panes without one on the page; the first with status 0 is taken.
  for (size_t i = 0; i < cells.size() && empty < 0; ++i)
    if (cells[i]->cellStatus.load() == 0) empty = static_cast<int64_t>(i);
  ZQLiveCollectionViewCell *lifted = lift(empty);
  // The bar is built at the first lift whatever the pane holds, and is then hidden because this
  // one is empty.
  ASSERT_TRUE(screen.gridPanel().deleteView);
  EXPECT_TRUE(screen.gridPanel().deleteView->isHidden());
  EXPECT_TRUE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
  // A cancel acts at once, unlike a drop, so the queue needs no draining here.
  lifted->handleLongPress(ZQPaneDragState::Cancelled, {});
  EXPECT_FALSE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(lifted->geometry(), grid().frameForItem(empty));

  zqSetVideoFullScreen(true);
  // Full screen makes the begin return before it touches the pane, the mouse or the menu, and the
  // drop then finds no lifted pane.
  ZQLiveCollectionViewCell *ignored = lift(0);
  EXPECT_EQ(ignored->size(), grid().frameForItem(0).size());  // not lifted
  EXPECT_FALSE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
  drop(ignored);
  EXPECT_EQ(screen.liveModel->getLiveCellList(), cells);
}

TEST_F(LiveDragTest, TheSideMenuStaysShutWhileAPaneIsLifted) {
  // A pane dragged to the right is a pan to the right: the menu would take
  // the release and the drop would never come.
  ZQLiveViewController &screen = screenWith(6);
  auto menu = std::make_unique<platform::ui::SideMenuContainer>(window_.get());
  menu->setContentViewController(new platform::ui::ViewController);
  // The screen has to sit inside the menu for the lift to find it and hold its pan.
  screen.setParent(menu.get());
  ZQLiveCollectionViewCell *lifted = lift(0);
  EXPECT_FALSE(menu->panGestureEnabled());
  EXPECT_FALSE(menu->panOpen());
  holdFingerAt(lifted, centreOf(1));
  drop(lifted);
  EXPECT_TRUE(menu->panGestureEnabled());
  EXPECT_EQ(screen.liveModel->getLiveCellList()[1]->channelInfo->channelDetailInfo()->channelName(),
            "CH 1");
  // A cancelled lift gives the pan back too, and a pan a screen had turned
  // off stays off.
  lift(0)->handleLongPress(ZQPaneDragState::Cancelled, {});
  EXPECT_TRUE(menu->panGestureEnabled());
  menu->setPanGestureEnabled(false);
  // The pan was off when the lift began, and the release restores that stored state instead of
  // simply turning it on.
  drop(lift(0));
  EXPECT_FALSE(menu->panGestureEnabled());
  // A widget deletes its children, so the screen moves back to the window before the menu goes out
  // of scope.
  screen.setParent(window_.get());
}

TEST_F(LiveDragTest, TheGroupSavedAtADropHoldsThePanesBeforeIt) {
  ZQLiveViewController &screen = screenWith(6);
  std::vector<int32_t> order;
  for (const auto &cell : screen.liveModel->getLiveCellList())
    order.push_back(cell->channelInfo->channelDetailInfo()->channelIndex());
  ZQLiveCollectionViewCell *lifted = lift(1);
  holdFingerAt(lifted, centreOf(5));
  drop(lifted);
  // Without a real exchange the saved order would equal the old one anyway, and the last check
  // would prove nothing.
  ASSERT_NE(
      screen.liveModel->getLiveCellList()[1]->channelInfo->channelDetailInfo()->channelIndex(),
      order[1]);

  // The end of the press writes this group before the queued drop runs, so it holds the order from
  // before the exchange.
  const auto group = ZQFavoritesDao::sharedInstance().queryTempFavorites();
  ASSERT_TRUE(group);
  std::vector<int32_t> saved;
  for (const auto &row :
       ZQFavoritesChannelDao::sharedInstance().queryFavoritesChannelByFavoritesId(group->rowid))
    saved.push_back(row->channelIndex);
  EXPECT_EQ(saved, order);
}

}  // namespace
