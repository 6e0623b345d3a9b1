// The live screen's pane area offscreen: paging from a resting offset, by a
// swipe over a pane and by the wheel; the pane-count chooser and changing
// the count; the double tap between one pane and the grid; selecting by a
// tap; the add button; the still picture; the selection checks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>

#include "app/panes/zq_video_screen_modes.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/clock.h"
#include "platform/ui/animations.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"
#include "platform/ui/navigation_controller.h"

namespace {

using live_view_test::Cell;
using live_view_test::Cells;
using live_view_test::Channels;

// Drives a real screen with made-up input on two separate time lines: clock_ moves the delayed
// work of the main queue through advance(), while ms_ spaces the timestamps written into mouse
// events. Neither follows the wall clock, so a pause or a swipe's speed does not depend on how
// fast the machine runs.
class LiveGridTest : public live_view_test::LiveViewTest {
 protected:
  // The gesture state is one object shared by the whole process, so it is reset here and again in
  // TearDown; a tap or drag left from one test would otherwise be seen by the next. The manual
  // clock goes in before a test makes its screen.
  void SetUp() override {
    LiveViewTest::SetUp();
    platform::Clock::install(clock_);
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    setQMTKPresenter(nullptr);
  }
  // The base class tears down first, while the manual clock is still installed; the clock is taken
  // away last.
  void TearDown() override {
    LiveViewTest::TearDown();
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    platform::Clock::install(nullptr);
  }

  // The default size is an upright window, which starts with six panes a page: 13 channels then
  // fill three pages. The list is captured by value, so the callback does not depend on this
  // function's local.
  ZQLiveViewController &screenWith(int channels, QSize size = {390, 844}) {
    const Channels list = lanChannels(channels);
    return makeScreen(size, [list](ZQLiveViewController &s) { s.setInitialList(list); });
  }
  // Work delayed on the main queue runs from here, not by waiting: a pane count chosen with a
  // click stays pending until a test calls this.
  void advance(double seconds) { platform::mainQueue()->advanceClock(*clock_, seconds); }
  // Needs a screen, so screenWith() must have run; the same goes for page() and label().
  ZQLivePaneGrid &grid() { return *screen_->layoutPanel().collectionView; }
  int64_t page() { return screen_->liveModel->getCurrentPageNum(); }
  std::string label() { return screen_->layoutPanel().pageNumLabel->text().toStdString(); }

  // A mouse event at `at` in `target`'s coordinates, `ms` into the test.
  void mouse(QWidget *target, QEvent::Type type, QPointF at, quint64 ms) {
    const QPointF global = target->mapToGlobal(at);
    // The last button argument is the state after the event: the left button is still down for a
    // press or a move and up for a release.
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // The speed of a swipe is told by these stamps, since sendEvent delivers at once and the
    // events of a swipe really arrive almost together.
    event.setTimestamp(ms);
    QApplication::sendEvent(target, &event);
  }
  // Press at `from`, move by `dx`, `dy` in `steps` over `moveMs`, hold for
  // `holdMs`, release.
  void swipe(QWidget *target, QPointF from, double dx, double dy, quint64 moveMs,
             quint64 holdMs = 0, int steps = 4) {
    // Swipes start ten seconds apart, the first at 1000 and the second at 11000, so two of them
    // never look like one quick pair by their stamps.
    quint64 t = 1000 + ms_;
    mouse(target, QEvent::MouseButtonPress, from, t);
    // Counting from 1 puts the last move on the end point. With dx −40, moveMs 40 and holdMs 300
    // the first swipe moves to −10, −20, −30 and −40 at 1010, 1020, 1030 and 1040, and is released
    // at 1340; the hold is just that gap, with no event in it.
    for (int i = 1; i <= steps; ++i)
      mouse(target, QEvent::MouseMove, from + QPointF(dx * i / steps, dy * i / steps),
            t + moveMs * i / steps);
    mouse(target, QEvent::MouseButtonRelease, from + QPointF(dx, dy), t + moveMs + holdMs);
    ms_ += 10000;
  }
  // Pixels and angle are passed separately because a mouse wheel reports the angle alone, 120 for
  // a notch, with NoScrollPhase, while a trackpad sends both between ScrollBegin and ScrollEnd.
  void wheel(QPoint pixels, QPoint angle, Qt::ScrollPhase phase, quint64 ms,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *viewport = grid().viewport();
    const QPointF at(50, 50);
    QWheelEvent event(at, viewport->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, phase,
                      false);
    event.setTimestamp(ms);
    QApplication::sendEvent(viewport, &event);
  }
  // Gives an empty list when the current presenter is not a recording one, so a test that expects
  // toasts fails on the comparison instead of on a null pointer.
  std::vector<QMTKRecordingPresenter::Call> toasts() {
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    return recorder ? recorder->calls() : std::vector<QMTKRecordingPresenter::Call>{};
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  quint64 ms_ = 0;
};

// The pages start at 0, 390 and 780, and a quarter page is 97.5. Resting at 293 is 97 short of
// page 1 and turns to it; 292 is 98 short and does not. In the same way 682 is 98 short of page 2
// and 700 is 80 short.
TEST_F(LiveGridTest, ARestingOffsetTurnsThePageOrIsPulledBack) {
  ZQLiveViewController &screen = screenWith(13);
  ASSERT_EQ(screen.liveModel->getPageCount(), 3);
  ASSERT_EQ(grid().pageWidth(), 390);
  EXPECT_EQ(label(), "1/3");
  struct Case {
    // A turn leaves the offset where it came to rest, 293 and not 390; just the pull-back moves it
    // to the page's start.
    double restX;
    int64_t page;
    double offsetAfter;  // the page's start when it was pulled back
    bool turned;
  } cases[] = {
      {292, 0, 0, false},    // short of the quarter rule: back to the start
      {293, 1, 293, true},   // within a quarter page of page 1
      {682, 1, 390, false},  // page 1 again: pulled back to its exact offset
      {700, 2, 700, true},  {390, 1, 390, true},
  };
  // The order of the cases matters: each starts from the page the one before it left, so 682 is
  // judged from page 1 and the final 390 is a turn back from page 2.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.restX);
    // Requests pile up over the loop, so each case is measured against the count before it.
    const size_t before = requests_.size();
    grid().simulateSwipeComingToRest(c.restX);
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(grid().contentOffset().x(), c.offsetAfter);
    EXPECT_EQ(label(), std::to_string(c.page + 1) + "/3");
    // A turn stops the old page and starts the new one; a pull-back neither.
    EXPECT_EQ(requests_.size(), before + (c.turned ? 2 : 0));
    EXPECT_FALSE(screen.gridPanel().isScrolling);
  }
}

TEST_F(LiveGridTest, AQuickSwipeOverAPanePagesAndTheSlowOneGoesBack) {
  ZQLiveViewController &screen = screenWith(13);
  // The swipes go to the pane and not to the viewport, to show that a press which lands on a pane
  // can still turn the page.
  ZQLiveCollectionViewCell *pane = grid().cellForItem(1);
  ASSERT_TRUE(pane);
  // 40 points in 40 ms, then 300 ms held still: a slow move.
  swipe(pane, {120, 80}, -40, 0, 40, 300);
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(grid().contentOffset().x(), 0);
  // The pressed pane took no tap and no drag.
  EXPECT_EQ(screen.liveModel->getSelectIndex(), 0);
  // deleteView may not have been made yet, so both a null pointer and a hidden view count as no
  // drag.
  EXPECT_FALSE(screen.gridPanel().deleteView && !screen.gridPanel().deleteView->isHidden());
  EXPECT_FALSE(zq_live::ZQLivePaneGestures::shared().paneDragActive());

  // 80 points in 40 ms: the next page.
  swipe(grid().cellForItem(1), {150, 80}, -80, 4, 40);
  // The swipe covered 80 points, less than the 97.5 of a quarter page, so it was the speed that
  // turned the page. Unlike a resting offset, it ends on the page's exact start.
  EXPECT_EQ(page(), 1);
  EXPECT_EQ(grid().contentOffset().x(), 390);
  EXPECT_EQ(label(), "2/3");
  EXPECT_FALSE(screen.gridPanel().isScrolling);
  EXPECT_FALSE(zq_live::ZQLivePaneGestures::shared().paneDragActive());
  // And back, from the grid itself.
  swipe(grid().viewport(), {100, 80}, 60, 0, 30);
  EXPECT_EQ(page(), 0);
}

TEST_F(LiveGridTest, AnUpwardMoveLeavesThePaneItsTapAndFullScreenStopsPaging) {
  ZQLiveViewController &screen = screenWith(13);
  // Three points across and sixty along the other axis is no paging move. The press goes from
  // (100, 40) to (103, 100), still inside the same 195 by 156 pane, and its release selects that
  // pane.
  swipe(grid().cellForItem(2), {100, 40}, 3, 60, 40);
  EXPECT_EQ(grid().contentOffset().x(), 0);
  EXPECT_EQ(screen.liveModel->getSelectIndex(), 2);

  // In full screen the first movement switches scrolling off: the swipe
  // goes back, and the rest of its press selects nothing.
  zqSetVideoFullScreen(true);
  swipe(grid().cellForItem(1), {150, 80}, -120, 0, 40);
  // The swipe of 120 points in 40 ms is both longer than a quarter page and quick, so it would
  // have turned the page had scrolling stayed on.
  EXPECT_FALSE(grid().isScrollEnabled());
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(grid().contentOffset().x(), 0);
  EXPECT_EQ(screen.liveModel->getSelectIndex(), 2);
  EXPECT_FALSE(zq_live::ZQLivePaneGestures::shared().paneDragActive());
  // This one starts on the grid itself, with scrolling already off from the swipe before.
  swipe(grid().viewport(), {150, 80}, -120, 0, 40);
  EXPECT_EQ(grid().contentOffset().x(), 0);
}

TEST_F(LiveGridTest, WheelNotchesAndTrackpadPage) {
  screenWith(13);
  wheel({}, {-120, 0}, Qt::NoScrollPhase, 100);  // a notch to the right
  EXPECT_EQ(page(), 1);
  // A plain wheel: towards the person is the next page, away the one before.
  wheel({}, {0, -120}, Qt::NoScrollPhase, 200);
  EXPECT_EQ(page(), 2);
  // Sent from page 1's successor, the last page, a further notch could not show a turn, so the
  // check that matters is that the modifier leaves the page as it was and the next notch back
  // still works.
  wheel({}, {0, -120}, Qt::NoScrollPhase, 220, Qt::ControlModifier);  // not a page turn
  EXPECT_EQ(page(), 2);
  wheel({}, {0, 120}, Qt::NoScrollPhase, 240);
  EXPECT_EQ(page(), 1);
  // Two fingers: 90 points in 30 ms, then lifted.
  wheel({}, {}, Qt::ScrollBegin, 300);
  // The three updates at 310, 320 and 330 add up to 90 points, under the quarter page of 97.5, so
  // the turn comes from the speed. The lift at 340 follows closely enough to count as still
  // moving.
  for (int i = 1; i <= 3; ++i) wheel({-30, 0}, {-240, 0}, Qt::ScrollUpdate, 300 + 10 * i);
  wheel({}, {}, Qt::ScrollEnd, 340);
  EXPECT_EQ(page(), 2);
  EXPECT_EQ(grid().contentOffset().x(), 780);
  EXPECT_FALSE(zq_live::ZQLivePaneGestures::shared().paneDragActive());
}

TEST_F(LiveGridTest, PageKeysAndArrowsTurnOnePage) {
  screenWith(13);
  // The key goes straight to the grid, so the test does not depend on which widget has the focus
  // in an offscreen window.
  const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(&grid(), &press);
  };
  key(Qt::Key_PageDown);
  EXPECT_EQ(page(), 1);
  key(Qt::Key_Right);
  EXPECT_EQ(page(), 2);
  key(Qt::Key_Right);  // the last page: it stays
  EXPECT_EQ(page(), 2);
  key(Qt::Key_Left, Qt::ControlModifier);  // not a page key
  EXPECT_EQ(page(), 2);
  key(Qt::Key_PageUp);
  EXPECT_EQ(page(), 1);
  key(Qt::Key_Left);
  EXPECT_EQ(page(), 0);
  EXPECT_FALSE(zq_live::ZQLivePaneGestures::shared().paneDragActive());
}

// A screen is long when its height is more than 1.7 times its width. 844 / 390 is about 2.16 and
// starts with six panes; 1020 / 600 is exactly 1.7, which is not enough, so it starts with four
// and the choices 6 and 12 are left out.
TEST_F(LiveGridTest, TheChooserOffersSixAndTwelveOnlyOnALongScreen) {
  struct Case {
    QSize window;
    uint64_t startCount;
    std::vector<uint64_t> offered;
    QSize popover;
    // Long screens lay the choices out in a row, 30 wide and 7 down from the top. The other
    // popover is a column: four rows of 33 make 132, and the one-pane choice at 99 is the lowest
    // of them.
    QRect firstChoice;  // the one-pane choice
  } cases[] = {
      {{390, 844}, 6, {1, 4, 6, 9, 12, 16}, {430, 45}, {28, 7, 30, 30}},
      {{600, 1020}, 4, {1, 4, 9, 16}, {48, 135}, {0, 99, 48, 33}},  // exactly 1.7
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.window.height());
    // The screen of the round before goes before its window, and both before screenWith() makes
    // new ones.
    screen_.reset();
    window_.reset();
    ZQLiveViewController &screen = screenWith(2, c.window);
    EXPECT_EQ(screen.screenState().paneCount(), c.startCount);
    // This places the choices for the orientation and comes before the click that shows them.
    screen.gridPanel().setScreenToolViewFrameWithIsPortrait(true);
    screen.gridPanel().onScreenButtonClick();
    ASSERT_TRUE(screen.gridPanel().screenPopoverShown_());
    EXPECT_EQ(screen.gridPanel().screenPopVC->size(), c.popover);
    std::vector<uint64_t> shown;
    for (uint64_t count : {1, 4, 6, 9, 12, 16}) {
      QPushButton *choice = screen.gridPanel().screenCountButton_(count);
      // A choice counts as offered when it sits in the popover and is not itself hidden;
      // isHidden() looks at the widget's own flag, so a parent that is not on screen does not
      // spoil the answer.
      if (!choice->isHidden() && choice->parentWidget() == screen.gridPanel().screenPopVC)
        shown.push_back(count);
    }
    EXPECT_EQ(shown, c.offered);
    EXPECT_EQ(screen.gridPanel().screenButton_1->geometry(), c.firstChoice);
    // A tap beside the chooser dismisses it.
    mouse(screen.gridPanel().screenPopHost_, QEvent::MouseButtonPress, {5, 5}, 10);
    EXPECT_FALSE(screen.gridPanel().screenPopoverShown_());
  }
}

TEST_F(LiveGridTest, AChoiceChangesTheCountAfterItsPause) {
  ZQLiveViewController &screen = screenWith(13);
  // A stored favorites group stands for the one on show; the end of the test finds it gone, since
  // changing the count also drops it.
  ZQFavoritesBean shownGroup;
  shownGroup.favoritesName = "shown";
  ZQPublicUtil::storage().writeLiveFavorites(&shownGroup);
  screen.gridPanel().setScreenToolViewFrameWithIsPortrait(true);
  screen.gridPanel().onScreenButtonClick();
  screen.gridPanel().screenButton_9->click();
  // The popover closes with the click itself; the count waits for the pause.
  EXPECT_FALSE(screen.gridPanel().screenPopoverShown_());
  EXPECT_EQ(screen.screenState().paneCount(), 6u);  // not before the pause
  EXPECT_EQ(screen.screenState().previousPaneCount(), 6u);
  advance(0.05);
  EXPECT_EQ(screen.screenState().paneCount(), 9u);
  EXPECT_EQ(screen.liveModel->screenModel(), 9);
  EXPECT_EQ(grid().visibleCells().size(), 9u);
  // Nine panes are three across, 390 / 3 = 130, and 13 channels then need two pages.
  EXPECT_EQ(grid().cellForItem(0)->width(), 130);
  EXPECT_EQ(label(), "1/2");
  EXPECT_TRUE(screen.gridPanel().screenButton_9->isChecked());
  EXPECT_FALSE(screen.gridPanel().screenButton_6->isChecked());
  EXPECT_EQ(zqLiveButtonImage(screen.layoutPanel().screenButton, ZQControlState::Normal),
            "portrait_picture9_normal");
  EXPECT_FALSE(ZQPublicUtil::storage().readLiveFavorites());
}

TEST_F(LiveGridTest, TheSameCountOrAChoiceWhileDeceleratingChangesNothing) {
  ZQLiveViewController &screen = screenWith(13);
  // A value the screen would not write here, so that finding it again proves the choice of the
  // shown count returned before touching it.
  screen.screenState().setPreviousPaneCount(1);
  screen.gridPanel().onScreenCountButtonClick(6);  // the count shown
  advance(0.05);
  EXPECT_EQ(screen.screenState().previousPaneCount(), 1u);
  EXPECT_EQ(screen.screenState().paneCount(), 6u);
  EXPECT_TRUE(requests_.empty());

  // This is what sets isScrolling, and a choice made while it is set is dropped when its pause is
  // over.
  grid().willBeginDecelerating();
  ASSERT_TRUE(screen.gridPanel().isScrolling);
  screen.gridPanel().onScreenCountButtonClick(16);
  advance(0.05);
  EXPECT_EQ(screen.screenState().previousPaneCount(), 6u);  // written before the choice was dropped
  EXPECT_EQ(screen.screenState().paneCount(), 6u);
  EXPECT_TRUE(requests_.empty());
}

TEST_F(LiveGridTest, TheLandscapePanelSlidesInAndAChoiceSlidesItOut) {
  zqSetVideoLandScreen(true);
  ZQLiveViewController &screen = screenWith(13, {844, 390});
  // In landscape the choices are moved out of the popover into the sliding panel, so this has to
  // run before their parent and places are checked.
  screen.gridPanel().setScreenToolViewFrameWithIsPortrait(false);
  EXPECT_EQ(screen.gridPanel().screenButton_1->parentWidget(),
            screen.gridPanel().screenBtnLandBgView);
  // The choices are centred in the 120 by 390 panel: 42 + 36 + 42 is 120 across, and the first
  // starts 62 from the top while the last ends at 328, 62 from the bottom.
  EXPECT_EQ(screen.gridPanel().screenButton_1->geometry(), QRect(42, 62, 36, 36));
  EXPECT_EQ(screen.gridPanel().screenButton_16->geometry(), QRect(42, 292, 36, 36));
  screen.gridPanel().onScreenButtonClick();
  EXPECT_TRUE(screen.gridPanel().landBgViewShowed);
  EXPECT_FALSE(screen.gridPanel().screenBtnLandBgView->isHidden());
  EXPECT_EQ(screen.gridPanel().screenBtnLandBgView->geometry(), QRect(0, 0, 120, 390));
  screen.gridPanel().screenButton_4->click();
  EXPECT_FALSE(screen.gridPanel().landBgViewShowed);
  EXPECT_TRUE(screen.gridPanel().screenBtnLandBgView->isHidden());
  // Slid out means moved left by its full width of 120, and hidden as well.
  EXPECT_EQ(screen.gridPanel().screenBtnLandBgView->x(), -120);
  advance(0.05);
  EXPECT_EQ(screen.screenState().paneCount(), 4u);
}

TEST_F(LiveGridTest, AChoiceWhileThePanelStillSlidesInSlidesItOut) {
  zqSetVideoLandScreen(true);
  ZQLiveViewController &screen = screenWith(13, {844, 390});
  screen.gridPanel().setScreenToolViewFrameWithIsPortrait(false);
  // Slides that take their quarter second, as in the program: a quick
  // person (or a busy machine) picks before the panel is all in.
  platform::ui::Animations::setInstant(false);
  screen.gridPanel().onScreenButtonClick();
  // No events have been processed since the button was clicked, so the slide in has barely begun
  // when the choice asks for the slide out. The panel must end hidden, whatever the first slide
  // does on finishing.
  screen.gridPanel().screenButton_4->click();
  // The slides run in real time, not on clock_, so the loop really waits: 800 ms leaves room for
  // two quarter-second slides one after the other.
  QElapsedTimer slid;
  slid.start();
  while (slid.elapsed() < 800) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Set back before the checks, because the setting is not tied to this test's screen.
  platform::ui::Animations::setInstant(true);
  EXPECT_FALSE(screen.gridPanel().landBgViewShowed);
  EXPECT_TRUE(screen.gridPanel().screenBtnLandBgView->isHidden());
  // The wait above did not move the manual clock, so the choice is still pending here.
  advance(0.05);
  EXPECT_EQ(screen.screenState().paneCount(), 4u);
}

TEST_F(LiveGridTest, DoubleTapsGoFromNinePanesToOneAndBack) {
  ZQLiveViewController &screen = screenWith(13);
  screen.gridPanel().onScreenCountButtonClick(9);
  advance(0.05);
  ASSERT_EQ(screen.screenState().paneCount(), 9u);
  // The channel is remembered by its cell object and not by its index, so the test can follow it
  // while the pages are cut anew for another count.
  const Cell tapped = screen.liveModel->getLiveCellList()[3];
  ASSERT_EQ(tapped->cellStatus.load(), 1u);
  // A double tap changes the count at once, without the chooser's pause, so there is no advance()
  // before the checks.
  grid().cellForItem(3)->doubleTap();
  EXPECT_EQ(screen.screenState().paneCount(), 1u);
  EXPECT_EQ(screen.screenState().previousPaneCount(), 9u);
  EXPECT_EQ(screen.liveModel->getSelectLiveCell(), tapped);
  // The render side scrolls the grid to the model's page; stand in for it.
  grid().setContentOffset({page() * 390.0, 0});
  ASSERT_EQ(grid().visibleCells().size(), 1u);
  ZQLiveCollectionViewCell *alone = grid().visibleCells()[0];
  EXPECT_EQ(alone->liveCellBean(), tapped);
  EXPECT_EQ(alone->screenNumberState(), 9u);  // the count it hands back

  advance(1);  // past the double-tap window
  alone->doubleTap();
  EXPECT_EQ(screen.screenState().paneCount(), 9u);
  EXPECT_EQ(screen.liveModel->getSelectLiveCell(), tapped);
  grid().setContentOffset({page() * 390.0, 0});
  // Looked up by the selected index after the count has changed, since the views of the one-pane
  // layout are not the ones shown now.
  ZQLiveCollectionViewCell *back = grid().cellForItem(screen.liveModel->getSelectIndex());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->liveCellBean(), tapped);
}

TEST_F(LiveGridTest, ADoubleTapInFullScreenOrOnAnEmptySelectionKeepsTheCount) {
  ZQLiveViewController &screen = screenWith(2);
  zqSetVideoFullScreen(true);
  // Both calls pass the same number and path; what differs is first the full-screen flag and then
  // the selection. The second is refused because the selected pane holds no channel, even though
  // the path names another pane.
  screen.gridPanel().screenNumberTo1FromNumber(6, {0, 1});
  EXPECT_EQ(screen.screenState().paneCount(), 6u);
  zqSetVideoFullScreen(false);
  ASSERT_TRUE(screen.liveModel->selectLiveCellWithIndex(5));  // an empty pane
  screen.gridPanel().screenNumberTo1FromNumber(6, {0, 1});
  EXPECT_EQ(screen.screenState().paneCount(), 6u);
  EXPECT_EQ(screen.screenState().previousPaneCount(), 6u);
  EXPECT_TRUE(requests_.empty());
}

TEST_F(LiveGridTest, ATapSelectsAnotherPaneAndNotTheSelectedOne) {
  ZQLiveViewController &screen = screenWith(6);
  // Works as a marker: a tap on the selected pane leaves the 1 in place, a tap on another pane
  // sets it to 0.
  screen.screenState().setPlayStyle(static_cast<zq_live::ZQLivePlayStyle>(1));
  screen.gridPanel().didSelectedCellWithIndexPath({0, 0});
  EXPECT_EQ(static_cast<int32_t>(screen.screenState().playStyle()),
            1);  // the selected pane in portrait: nothing
  ZQLiveCollectionViewCell *first = grid().cellForItem(0);
  ZQLiveCollectionViewCell *third = grid().cellForItem(2);
  EXPECT_TRUE(first->isSelected);

  screen.gridPanel().didSelectedCellWithIndexPath({0, 2});
  EXPECT_EQ(static_cast<int32_t>(screen.screenState().playStyle()), 0);
  EXPECT_EQ(screen.liveModel->getSelectIndex(), 2);
  // The remembered index moves along with the selection, and the old pane loses its mark as the
  // new one gets it.
  EXPECT_EQ(screen.liveModel->oldIndexPath.load(), 2);
  EXPECT_FALSE(first->isSelected);
  EXPECT_TRUE(third->isSelected);
  EXPECT_EQ(first->containView->property("backgroundColor").toString(), "#353739");
  EXPECT_EQ(third->containView->property("backgroundColor").toString(), "#282b2f");
  EXPECT_FALSE(third->liveCellBean()->isEnable.load());
  EXPECT_EQ(screen.gridPanel().selectCell(), third);
}

TEST_F(LiveGridTest, TheAddButtonOfAnEmptyPaneOpensTheChannelPicker) {
  ZQLiveViewController &screen = screenWith(4);
  // The screen is put under a navigation controller because the picker is pushed on one; without
  // it there would be no stack to look at.
  auto *navigation = new platform::ui::NavigationController(window_.get());
  screen.setParent(navigation);
  grid().cellForItem(5)->onAddButtonClicked();
  auto *picker = dynamic_cast<ZQStubViewController *>(navigation->topViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->identifier(), "ZQLiveCameraListViewController");
  const ZQLiveCameraListInput *input = zqInputOf<ZQLiveCameraListInput>(picker);
  ASSERT_TRUE(input);
  // The picker starts at the tapped pane, asks for one channel, and is told the four channels
  // already shown.
  EXPECT_EQ(input->startIndex, 5);
  EXPECT_EQ(input->count, ZQCameraPickCount::One);
  EXPECT_FALSE(input->isCollectionStatus);
  EXPECT_EQ(input->delegate, &screen);
  EXPECT_EQ(input->livingChannelList.size(), 4u);
  EXPECT_EQ(screen.liveModel->getSelectIndex(), 5);
  EXPECT_EQ(grid().cellForItem(5)->containView->property("backgroundColor").toString(), "#6ba9e8");
  EXPECT_EQ(grid().cellForItem(0)->containView->property("backgroundColor").toString(), "#bcbcbc");
  // A pane that holds a channel opens nothing.
  grid().cellForItem(1)->onAddButtonClicked();
  // The screen was never pushed, just made a child, so the single entry is the picker from the
  // first click.
  EXPECT_EQ(navigation->viewControllers().size(), 1);
  // Deleting a parent deletes its children, so the screen goes back to the window first; otherwise
  // it would be destroyed here and again in the teardown.
  screen.setParent(window_.get());
  delete navigation;
}

TEST_F(LiveGridTest, APaneShowsItsStillPictureAndItsConnectingState) {
  ZQLiveViewController &screen = screenWith(2);
  const std::string file = QMTKFileUtil::creatChannelThumFilePath("grid") + "/0.jpg";
  ASSERT_TRUE(QImage(720, 1280, QImage::Format_RGB32).save(QString::fromStdString(file)));
  std::vector<int64_t> held, empty;
  const Cells cells = screen.liveModel->getLiveCellList();
  // Sorted by what the cells hold, so the test does not rely on where the two channels were put.
  for (size_t i = 0; i < cells.size(); ++i) (cells[i]->channelInfo ? held : empty).push_back(i);
  ASSERT_EQ(held.size(), 2u);
  cells[held[0]]->channelInfo->channelDetailInfo()->setCameraThumFile(file);
  // A path to no file: that pane must come out with an empty picture and not with the other
  // pane's.
  cells[held[1]]->channelInfo->channelDetailInfo()->setCameraThumFile(file + ".missing");
  // The paths were set after the panes were drawn, so they take effect with this reload.
  grid().reloadData();

  ZQLiveCollectionViewCell *tall = grid().cellForItem(held[0]);
  ASSERT_EQ(tall->size(), QSize(195, 156));
  const auto pictures = ZQLivePaneGrid::cellPictures(tall);
  EXPECT_FALSE(pictures.startLiveImage->pixmap().isNull());
  EXPECT_FALSE(pictures.errorLiveImageView->pixmap().isNull());
  // A tall picture sits in its cover (the pane inside its one-pixel
  // margin) between side insets of (193 − 720 × 154 / 1280) / 2.
  ASSERT_EQ(pictures.startLiveImage->parentWidget()->size(), QSize(193, 154));
  // The height of 154 fits exactly, so the picture is 720 × 154 / 1280 = 86.625 wide; 193 − 86.625
  // leaves 106.375, half on each side. These values are exact in binary, which lets the insets be
  // compared for equality.
  EXPECT_EQ(ZQLivePaneGrid::stillInsets(pictures.startLiveImage),
            (zq_live::ZQStillInsets{53.1875, 53.1875, 0, 0}));
  EXPECT_TRUE(
      ZQLivePaneGrid::cellPictures(grid().cellForItem(held[1])).startLiveImage->pixmap().isNull());

  EXPECT_TRUE(tall->addButton->isHidden());
  EXPECT_FALSE(tall->percentageLable->isHidden());
  EXPECT_EQ(tall->percentageLable->text().toStdString(),
            platform::Localizer::localizedString("连接中") + "0%");
  EXPECT_FALSE(pictures.errorBackgrandView->isHidden());
  // The opposite of a pane with a channel: the add button shows and the progress text does not.
  ZQLiveCollectionViewCell *none = grid().cellForItem(empty[0]);
  EXPECT_FALSE(none->addButton->isHidden());
  EXPECT_TRUE(none->percentageLable->isHidden());
  EXPECT_TRUE(ZQLivePaneGrid::cellPictures(none).backgrandView->isHidden());
}

TEST_F(LiveGridTest, AStillIsReadOnlyFromTheThumbnailFolder) {
  ZQLiveViewController &screen = screenWith(1);
  static int run = 0;  // a path is logged once a process: a new one each repeat
  const std::string outside =
      platform::Paths::cachesPath() + "/edited" + std::to_string(++run) + ".jpg";
  // Both pictures are real, readable files, so the folder is the one thing that can make the
  // results differ.
  const std::string inside = QMTKFileUtil::creatChannelThumFilePath("grid") + "/1.jpg";
  for (const std::string &path : {outside, inside})
    ASSERT_TRUE(QImage(640, 360, QImage::Format_RGB32).save(QString::fromStdString(path)));
  const Cells cells = screen.liveModel->getLiveCellList();
  ASSERT_TRUE(cells[0]->channelInfo);
  auto detail = cells[0]->channelInfo->channelDetailInfo();
  std::vector<std::string> lines;
  // Keeps the one kind of line the test is about; other log output during the reloads must not
  // upset the count.
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) {
    if (line.find("channel thumbnail outside") != std::string::npos) lines.push_back(line);
  });
  const auto still = [&] {
    return !ZQLivePaneGrid::cellPictures(grid().cellForItem(0)).startLiveImage->pixmap().isNull();
  };
  // A path an edited channel table holds, to a picture outside the folder.
  detail->setCameraThumFile(outside);
  grid().reloadData();
  EXPECT_FALSE(still());
  // The second reload meets the same path again, and must refuse it again without a second log
  // line.
  grid().reloadData();
  EXPECT_FALSE(still());
  // The sink holds a reference to a local vector, so it is removed before the ASSERT below, which
  // would leave the function at once on failure.
  platform::Logger::setSink(nullptr);
  ASSERT_EQ(lines.size(), 1u) << "logged once";
  EXPECT_NE(lines[0].find(outside), std::string::npos) << lines[0];
  detail->setCameraThumFile(inside);
  grid().reloadData();
  EXPECT_TRUE(still());
}

TEST_F(LiveGridTest, TheSelectionChecksWarnOnAnEmptyOrLoadingPane) {
  ZQLiveViewController &screen = screenWith(2);
  ASSERT_TRUE(screen.liveModel->selectLiveCellWithIndex(4));
  EXPECT_TRUE(screen.gridPanel().checkSelectCellEmpty());
  EXPECT_FALSE(screen.gridPanel().checkLiveSelectCell());
  ASSERT_TRUE(screen.liveModel->selectLiveCellWithIndex(0));
  EXPECT_FALSE(screen.gridPanel().checkSelectCellEmpty());
  EXPECT_FALSE(screen.gridPanel().checkLiveSelectCell());  // still loading
  // The cover is what the check reads as still loading; hiding it stands for the first picture
  // having arrived.
  screen.gridPanel().selectCell()->coverView->hide();
  EXPECT_TRUE(screen.gridPanel().checkLiveSelectCell());

  std::vector<std::string> warnings;
  for (const auto &call : toasts())
    if (call.what == "toast" && call.kind == static_cast<int>(QMTKToastKind::Warning))
      warnings.push_back(call.text);
  const std::string empty = platform::Localizer::localizedString("请选中通道");
  const std::string loading = platform::Localizer::localizedString("正在加载中，请稍后");
  // Two warnings come from the empty pane, one for each check, and one from the loading pane. The
  // checks that pass add none.
  EXPECT_EQ(warnings, (std::vector<std::string>{empty, empty, loading}));
}

// 25 channels at six a page fill four pages and leave one over, so there are five. Index 24 is
// that last channel, and 24 / 6 = 4 counted from 0 reads as page 5.
TEST_F(LiveGridTest, TheLastOfFivePagesReadsFiveOfFive) {
  ZQLiveViewController &screen = screenWith(25);
  ASSERT_EQ(screen.liveModel->getPageCount(), 5);
  ASSERT_TRUE(screen.liveModel->selectLiveCellWithIndex(24));
  screen.gridPanel().refreshPageNumLabelWithScreenNumberState(6);
  EXPECT_EQ(label(), "5/5");
}

}  // namespace
