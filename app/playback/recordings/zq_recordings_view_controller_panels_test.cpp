// The recordings screen's page playing and leaving: appearing asks the
// model to search and start the current page, each start the model reports
// starts the timers that follow playback, and leaving remembers the panes,
// stops their streams (but the one the segment screen takes over) and
// closes what the screen runs; the head bar's menu button opens the side
// menu and its list button the channel picker; full screen in and out from
// both sides; the landscape side panels, the tool-view toggle and the zoom
// slider, which never stand open together.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <QTest>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_panels_test_support.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "app/playback/zq_recordings_screen_layout.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/ui/side_menu_container.h"

namespace {

using recordings_view_test::RecordingsViewTest;

// Drives the screen through appear() and disappear() over the test model, whose call log shows
// what was asked and whose stored completion lets a test report a start itself.
class RecordingsPagePlay : public RecordingsViewTest {
 protected:
  // A timer that is not running is a null pointer here, so false means that none of the five is
  // set.
  bool anyTimer() const {
    return screen_->timers.timeLineTimer || screen_->timers.playerTimer ||
           screen_->timers.proofreadTimer || screen_->timers.hideViewTimer ||
           screen_->timers.dragTimer;
  }
  // The model reports a start from one of its queues.
  void reportStart(const ZQRecordingsViewController::Pane &pane) {
    // A failed assertion here returns from this helper and not from the test that called it.
    const auto block = model_->completion();
    ASSERT_TRUE(block);
    // The completion runs on a thread of its own, as a model queue would run it. The join means it
    // has finished when the helper returns, but work it posted to the main queue still waits for a
    // drain.
    std::thread queue([&] { block(pane); });
    queue.join();
  }
};

TEST_F(RecordingsPagePlay, AppearingStartsThePageAndEachStartStartsTheTimers) {
  ZQRecordingsViewController &screen = makeScreen();
  const auto channels = lanChannels(2);
  // Both panes claim to have pictures beforehand, so finding the flag false later proves that
  // appearing cleared it.
  for (size_t i = 0; i < 2; ++i) model_->bind(i, channels[i])->hasVideoData = true;
  // Empties the log, so that the startQuery found below comes from appear().
  model_->clearCalls();
  appear();
  // Indexes 0 to 3 are asked for although two panes hold a channel: the query covers the whole
  // page, empty panes too.
  EXPECT_EQ(model_->asked("startQuery"), std::vector<std::string>{"startQuery 0,1,2,3"});
  for (const auto &pane : model_->getRecordCellList()) {
    EXPECT_FALSE(pane->hasVideoData.load()) << "a page starts without pictures";
    EXPECT_FALSE(pane->delegate.expired());
  }
  EXPECT_TRUE(screen.timers.playerTimer) << "a pane holds a channel: the render tick runs";
  EXPECT_FALSE(screen.timers.proofreadTimer);
  EXPECT_FALSE(screen.timers.timeLineTimer);

  const auto pane = model_->getRecordCellList()[1];
  // Paused on purpose: the reported start has to take the pause off again.
  pane->isPause = true;
  reportStart(pane);
  EXPECT_FALSE(screen.timers.proofreadTimer) << "the start is taken up on the main queue";
  platform::mainQueue()->drain();
  EXPECT_TRUE(screen.timers.proofreadTimer);
  EXPECT_TRUE(screen.timers.timeLineTimer);
  EXPECT_FALSE(pane->isPause.load());

  // An empty page starts no render tick.
  disappear();
  makeScreen();
  appear();
  // One entry again, so the first screen's query is not in this log. The empty page is still
  // queried; it is the render tick that needs a channel.
  EXPECT_EQ(model_->asked("startQuery"), std::vector<std::string>{"startQuery 0,1,2,3"});
  EXPECT_FALSE(screen_->timers.playerTimer);
}

TEST_F(RecordingsPagePlay, LeavingRemembersStopsAndClosesAllButTheSegmentScreensStream) {
  // The two cases differ in toSegment. With pane 1 selected, a plain leave stops panes 0,1,2,3,
  // while a leave towards the segment screen drops 1 from the list and stops 0,2,3.
  struct Case {
    bool toSegment;
    const char *stopped;
  } cases[] = {{false, "stopRecord 0,1,2,3"}, {true, "stopRecord 0,2,3"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.toSegment);
    makeScreen();
    const auto channels = lanChannels(2, c.toSegment ? 2 : 1);
    for (size_t i = 0; i < 2; ++i) model_->bind(i, channels[i]);
    // The selection decides which stream is spared in the second case, so it has to be in place
    // before the screen leaves.
    ASSERT_TRUE(model_->selectRecordCellWithIndex(1));
    appear();
    reportStart(model_->getRecordCellList()[1]);
    platform::mainQueue()->drain();
    // Adds the bars' countdown to the timers the reported start set going, so leaving has more
    // than the playback timers to close.
    screen_->timers.startHideViewTimer();
    ASSERT_TRUE(anyTimer());
    const auto panes = model_->getRecordCellList();
    panes[0]->isPlayAudio = true;
    // A value other than 0 is needed to see the difference: the hand-over to the segment screen
    // resets it to 0, a plain leave keeps the 3.
    panes[1]->channelInfo->setRecordStreamState(3);
    tool().startCountPlayTime();
    screen_->segment.isEnterSectionVC = c.toSegment;
    // Cleared after the whole setup, so the order checked below is made of calls from leaving
    // alone.
    model_->clearCalls();

    disappear();
    const auto calls = model_->calls();
    const auto favourites = std::find(calls.begin(), calls.end(), "favorites");
    const auto stop = std::find(calls.begin(), calls.end(), std::string(c.stopped));
    // Both entries must be found before their order means anything. With no stop call, stop would
    // be the end iterator and the order check below would pass by itself.
    EXPECT_NE(favourites, calls.end());
    EXPECT_NE(stop, calls.end());
    EXPECT_LT(favourites, stop) << "remembered before the streams stop";
    EXPECT_FALSE(anyTimer());
    EXPECT_FALSE(tool().isCounting());
    EXPECT_FALSE(panes[0]->isPlayAudio.load());
    EXPECT_EQ(panes[1]->channelInfo->recordStreamState(), c.toSegment ? 0 : 3);

    // A start reported after the screen has left starts nothing.
    reportStart(panes[0]);
    // The drain gives the late start its chance to run. Without it the work would still be queued
    // and the check below would pass for the wrong reason.
    platform::mainQueue()->drain();
    EXPECT_FALSE(anyTimer());
  }
}

// Builds the real nesting by hand, container then navigation controller then screen, because the
// head panel gets the side menu by asking the screen for its container.
TEST_F(RecordingsPagePlay, TheHeadBarsMenuButtonOpensTheSideMenu) {
  QWidget host;
  host.resize(390, 844);
  zqkit::setKeyWindow(&host);
  auto *container = new platform::ui::SideMenuContainer(&host);
  container->setMenuViewController(new platform::ui::ViewController);
  auto *section = new ZQBaseNavigationController;
  auto *screen = new ZQRecordingsViewController;
  section->pushViewController(screen, false);
  container->setContentViewController(section);
  // The view is loaded directly since this test never calls appear(), so the head bar exists
  // before its button is used.
  screen->loadViewIfNeeded();
  ASSERT_FALSE(container->isMenuVisible());
  screen->head.onLeftNavButtonOnClick();
  EXPECT_TRUE(container->isMenuVisible());
  // host is a local widget, so the key window is let go before host is destroyed.
  zqkit::setKeyWindow(nullptr);
}

// ------------------------------------------------ navigation and panels

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;
using recordings_grid_test::kNotched;
using recordings_grid_test::kPlain;
using recordings_grid_test::kTablet;
using recordings_grid_test::Shape;
using recordings_panels_test::RecordingsPanelsTest;
using zq_live_layout::toRect;

// The shapes that the looping tests below run through. Each gets a new screen, and SCOPED_TRACE
// names the shape in a failure.
const Shape *const kPanelsShapes[] = {&kPlain, &kNotched, &kTablet};

// Works out expected frames with the same layout functions the screen has, so these tests check
// that the right layout is applied to the right widget and not the numbers of the layout itself.
class RecordingsPanels : public RecordingsPanelsTest {
 protected:
  // isHidden() reads the widget's own state, whereas isVisible() would also need visible parents.
  // A null widget counts as not shown.
  static bool shown(const QWidget *w) { return w && !w->isHidden(); }
  // The grid's frame for a layout. The screen size is read at the time of the call, so call it
  // after the turn or the full-screen change that is being checked. mode is the display size in
  // pixels.
  QRect expected(zq_playback::ZQRecordingsLayout layout, QSize mode) const {
    const QSize size = zqkit::screenSize();
    const zq_playback::ZQRecordingsScreen s{static_cast<double>(size.width()),
                                            static_cast<double>(size.height()), mode.width(),
                                            mode.height(), ""};
    return toRect(zq_playback::zqRecordingsFrames(s, layout, false).grid);
  }
  // The frame of a side panel, open or slid away. It takes the time bar's present height, so the
  // bar must be laid out before this is called.
  QRect sidePanel(const Shape &shape, zq_playback::ZQRecordingsSidePanel panel, bool open) const {
    const QSize size = zqkit::screenSize();
    const zq_playback::ZQRecordingsScreen s{static_cast<double>(size.width()),
                                            static_cast<double>(size.height()),
                                            shape.pixels.width(), shape.pixels.height(), ""};
    return toRect(zq_playback::zqRecordingsSidePanelFrame(s, panel, open,
                                                          stacked_->views.timeBgView()->height()));
  }
  // The touch catcher is found by its tag, and null means there is none. The slider tests use that
  // to tell whether the slider has been closed.
  QWidget *catcher() const { return zqkit::viewWithTag(stacked_, 103770); }
};

TEST_F(RecordingsPanels, TheListButtonOpensTheChannelPickerOnThePanes) {
  ZQRecordingsViewController &screen = stackedScreen(kPlain);
  bindPanes(2);
  screen.head.onRightNavButtonOnClick();
  // The cast gives null if the button pushed nothing or another kind of controller, which the
  // assertion below catches before the picker is used.
  auto *picker = dynamic_cast<ZQStubViewController *>(nav_->topViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->identifier(), "ZQLiveCameraListViewController");
  const ZQLiveCameraListInput *input = zqInputOf<ZQLiveCameraListInput>(picker);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->purpose, ZQCameraListPurpose::Playback);
  EXPECT_EQ(input->count, ZQCameraPickCount::Several);
  EXPECT_EQ(input->delegate, &screen);
  // The two lists have different shapes. This one holds the channels being played, so two bound
  // panes give two entries; existingChannelList below has one entry for each of the four panes,
  // and an empty pane has a blank device id there.
  const auto playing = input->recordingChannelList;
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_EQ(playing[1], pane(1)->channelInfo);
  const auto flags = input->existingChannelList;
  ASSERT_EQ(flags.size(), 4u);
  EXPECT_EQ(flags[1]->deviceId(), pane(1)->channelInfo->deviceId());
  EXPECT_EQ(flags[1]->channelDetailInfo()->channelIndex(), 2);
  EXPECT_TRUE(flags[3]->deviceId().empty());
}

// From landscape the head bar's button: the interface turns upright and
// stays so, the device still held sideways; leaving turns it back.
TEST_F(RecordingsPanels, FullScreenFromLandscapeAndBackOnEachScreen) {
  for (const Shape *shape : kPanelsShapes) {
    SCOPED_TRACE(shape->name);
    // The device orientation is remembered outside the screen, so the last shape's sideways hold
    // is dropped before the next screen is made.
    zq_live_orientation::forgetDeviceOrientation();
    ZQRecordingsViewController &screen = stackedScreen(*shape, true);
    ASSERT_TRUE(zqVideoLandScreen());
    screen.head.onFullScreenButtonClick();
    EXPECT_TRUE(zqVideoFullScreen());
    EXPECT_FALSE(zqVideoLandScreen());
    EXPECT_EQ(window_->size(), shape->points);
    EXPECT_EQ(ScreenMetrics::statusBarOrientation(window_.get()), Orientation::Portrait);
    // The interface is upright but the device is still known to be sideways. That difference is
    // what lets the cancel button below go back to landscape instead of portrait.
    EXPECT_EQ(zq_live_orientation::deviceOrientation(&screen), Orientation::LandscapeRight);
    EXPECT_EQ(screen.views.collectionView()->geometry(),
              expected(zq_playback::ZQRecordingsLayout::FullScreen, shape->pixels));
    EXPECT_TRUE(shown(screen.bars.fullSreenToolView()));
    EXPECT_TRUE(screen.views.statusBarHidden);

    screen.head.cancelFullScreenButtonClicked();
    EXPECT_FALSE(zqVideoFullScreen());
    EXPECT_TRUE(zqVideoLandScreen());
    // Width and height are swapped against the shape's upright size, as the window is wide again.
    EXPECT_EQ(window_->size(), shape->points.transposed());
    EXPECT_EQ(screen.views.collectionView()->geometry(),
              expected(zq_playback::ZQRecordingsLayout::Landscape, shape->pixels));
    EXPECT_FALSE(shown(screen.bars.fullSreenToolView()));
    EXPECT_TRUE(shown(screen.bars.leftToolView()));
    EXPECT_TRUE(screen.timers.hideViewTimer) << "the landscape bars go after 5 s";
  }
}

// From portrait (a tall picture's own button): leaving lays the upright
// screen out again, its bars for good.
TEST_F(RecordingsPanels, FullScreenLeftUprightGoesBackToPortrait) {
  ZQRecordingsViewController &screen = stackedScreen(kNotched);
  // Enters from the grid and not from the head bar, with the interface upright already, so there
  // is no landscape to return to.
  screen.gridPanel.fullScreenModel();
  ASSERT_TRUE(zqVideoFullScreen());
  screen.head.cancelFullScreenButtonClicked();
  EXPECT_FALSE(zqVideoFullScreen());
  EXPECT_FALSE(zqVideoLandScreen());
  EXPECT_EQ(window_->size(), kNotched.points);
  EXPECT_EQ(screen.views.collectionView()->geometry(),
            expected(zq_playback::ZQRecordingsLayout::Portrait, kNotched.pixels));
  EXPECT_TRUE(shown(screen.bars.middleView()));
  EXPECT_FALSE(shown(screen.bars.fullSreenToolView()));
  EXPECT_FALSE(screen.timers.hideViewTimer);
  EXPECT_FALSE(screen.views.statusBarHidden);
}

// Full screen on is a notice of the screen's state, in the order the pane's
// button made its steps: the speed selector is closed before the notice
// goes out, the views lay the screen out on it, and an observer that came
// after the screen's panels finds the layout made and the bars counting
// down. Asked again while on, it is told again: laid out once more, the
// countdown afresh.
TEST_F(RecordingsPanels, FullScreenIsTheStatesNoticeTheViewsLayOutFirst) {
  ZQRecordingsViewController &screen = stackedScreen(kNotched);
  // Opened first, so that finding it hidden inside the notice shows it was closed before the
  // notice went out.
  screen.speedPanel.graduationView()->show();
  // What the observer sees at the moment of a notice. The defaulted comparison lets the whole list
  // be checked at once.
  struct Seen {
    bool selectorHidden, laidOut, statusBarHidden, countingDown;
    bool operator==(const Seen &) const = default;
  };
  std::vector<Seen> told;
  // The filter drops other state changes, so the length of told counts full-screen notices. The
  // returned token is what takes the observer off again.
  const auto later = screen.screenState.observe([&](zq_live::ZQVideoStateChange change) {
    if (change != zq_live::ZQVideoStateChange::FullScreen) return;
    told.push_back({screen.speedPanel.graduationView()->isHidden(),
                    screen.views.collectionView()->geometry() ==
                        expected(zq_playback::ZQRecordingsLayout::FullScreen, kNotched.pixels),
                    screen.views.statusBarHidden, screen.timers.hideViewTimer != nullptr});
  });
  screen.gridPanel.fullScreenModel();
  ASSERT_EQ(told, (std::vector<Seen>{{true, true, true, true}}));
  // The first countdown is kept to compare with the second: the repeated request must leave
  // another timer in place and this one invalid.
  const auto first = screen.timers.hideViewTimer;

  screen.gridPanel.fullScreenModel();
  // The callback refers to locals of this test, so it is taken off before they go out of scope.
  screen.screenState.unobserve(later);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_TRUE(zqVideoFullScreen());
  ASSERT_TRUE(screen.timers.hideViewTimer);
  EXPECT_NE(screen.timers.hideViewTimer, first);
  EXPECT_FALSE(first->isValid());
  // Full screen is left again, so the test does not end with zqVideoFullScreen() still true.
  screen.head.cancelFullScreenButtonClicked();
}

TEST_F(RecordingsPanels, TheSidePanelsSlideInsideTheSafeEdgesOnEachScreen) {
  using zq_playback::ZQRecordingsSidePanel;
  for (const Shape *shape : kPanelsShapes) {
    SCOPED_TRACE(shape->name);
    ZQRecordingsViewController &screen = stackedScreen(*shape, true);
    // The fisheye view is put in place by hand because the table below needs both kinds of panel.
    screen.fisheye.fishEyeView_ = new zq_live::ZQFishEyeView(&screen);
    struct Panel {
      QWidget *view;
      ZQRecordingsSidePanel kind;
    } panels[] = {{screen.speedPanel.graduationView(), ZQRecordingsSidePanel::Speed},
                  {screen.fisheye.fishEyeView_, ZQRecordingsSidePanel::FishEye}};
    for (const Panel &p : panels) {
      const bool fishEye = p.kind == ZQRecordingsSidePanel::FishEye;
      SCOPED_TRACE(fishEye ? "fisheye" : "speed");
      screen.sidePanel.showView(p.view, true);
      EXPECT_TRUE(screen.sidePanel.landBgViewShowed);
      EXPECT_TRUE(shown(p.view));
      EXPECT_EQ(p.view->geometry(), sidePanel(*shape, p.kind, true));
      // The head bar and both tool bars make room for either panel. The time bar and the zoom
      // button depend on the kind of panel.
      for (QWidget *bar : {static_cast<QWidget *>(screen.bars.headView()),
                           static_cast<QWidget *>(screen.bars.leftToolView()),
                           static_cast<QWidget *>(screen.bars.rightToolView())})
        EXPECT_FALSE(shown(bar));
      // The speeds stand above the time bar; the fisheye panel takes the
      // whole height.
      EXPECT_EQ(shown(screen.views.timeBgView()), !fishEye);
      EXPECT_EQ(shown(screen.zoomSlider.sliderButton()), !fishEye);

      // Closing has to undo everything before the next panel is tried, as both panels share the
      // landBgViewShowed mark.
      screen.sidePanel.showView(p.view, false);
      EXPECT_FALSE(screen.sidePanel.landBgViewShowed);
      EXPECT_FALSE(shown(p.view));
      EXPECT_EQ(p.view->geometry(), sidePanel(*shape, p.kind, false));
      for (QWidget *bar : {static_cast<QWidget *>(screen.bars.headView()),
                           static_cast<QWidget *>(screen.bars.leftToolView()),
                           static_cast<QWidget *>(screen.bars.rightToolView()),
                           static_cast<QWidget *>(screen.views.timeBgView()),
                           static_cast<QWidget *>(screen.zoomSlider.sliderButton())})
        EXPECT_TRUE(shown(bar));
    }
  }
}

TEST_F(RecordingsPanels, SidePanelsOnlyInLandscape) {
  ZQRecordingsViewController &screen = stackedScreen(kPlain);
  // The frame is taken first, as in portrait the call must change nothing: neither the mark, nor
  // the visibility, nor the geometry.
  const QRect before = screen.speedPanel.graduationView()->geometry();
  screen.sidePanel.showView(screen.speedPanel.graduationView(), true);
  EXPECT_FALSE(screen.sidePanel.landBgViewShowed);
  EXPECT_FALSE(shown(screen.speedPanel.graduationView()));
  EXPECT_EQ(screen.speedPanel.graduationView()->geometry(), before);
}

// Each case is one press and release. The tap moves by 2 and 1, the swipes by 100 sideways and 10
// up or down; these close the slider. The drag moves 5 sideways and 100 down and leaves it open.
TEST_F(RecordingsPanels, TheZoomSliderOpensAboveItsButtonAndAnyTouchElsewhereClosesIt) {
  struct Case {
    const char *name;
    QPoint from, to;
    bool closes;
  } cases[] = {{"tap", {200, 100}, {202, 101}, true},
               {"swipe left", {300, 100}, {200, 110}, true},
               {"swipe right", {200, 100}, {300, 90}, true},
               {"drag down", {200, 100}, {205, 200}, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, since the downward drag leaves its slider open.
    ZQRecordingsViewController &screen = stackedScreen(kNotched, true);
    ZQPinchButton *button = screen.zoomSlider.sliderButton();
    screen.zoomSlider.pinchButtonOnClick();
    ASSERT_TRUE(button->isChecked());
    EXPECT_TRUE(screen.sidePanel.landBgViewShowed);
    EXPECT_FALSE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(button->hasTimeSliderBgView());
    QWidget *column = button->timeSliderBgView();
    EXPECT_TRUE(shown(column));
    // Grown up from behind its button.
    EXPECT_LE(column->geometry().top(),
              button->geometry().top() - zq_playback::kZQRecordingsSliderGrowth);
    EXPECT_LE(column->geometry().bottom(), button->geometry().bottom());
    EXPECT_GT(column->height(), zq_playback::kZQRecordingsSliderGrowth) << "grown";
    EXPECT_EQ(button->sliderImageView()->geometry(), QRect(QPoint(), column->size()));
    EXPECT_EQ(button->timeLineSlider()->parentWidget(), column);
    EXPECT_TRUE(column->rect().contains(button->timeLineSlider()->geometry()));
    ASSERT_TRUE(button->hasTimeLineSlider());
    EXPECT_TRUE(shown(button->timeLineSlider()));
    ASSERT_TRUE(catcher());
    EXPECT_EQ(catcher()->geometry(), screen.rect());
    // Over everything but the column and its button.
    QWidget *onColumn = screen.childAt(column->geometry().center());
    EXPECT_TRUE(onColumn == column || column->isAncestorOf(onColumn));
    EXPECT_EQ(screen.childAt(button->geometry().center()), button);
    EXPECT_EQ(screen.childAt(c.from), catcher());

    // The points are in the catcher's own coordinates, which match the screen's because the
    // catcher fills the screen from its origin.
    QTest::mousePress(catcher(), Qt::LeftButton, {}, c.from);
    QTest::mouseRelease(catcher(), Qt::LeftButton, {}, c.to);
    EXPECT_EQ(!button->isChecked(), c.closes);
    EXPECT_EQ(!screen.sidePanel.landBgViewShowed, c.closes);
    EXPECT_EQ(!button->hasTimeSliderBgView(), c.closes) << "the column goes with the slider";
    EXPECT_EQ(catcher() == nullptr, c.closes);
  }
}

// Both sides use the one landBgViewShowed mark, so whichever opens first keeps the other from
// opening. The test tries both orders.
TEST_F(RecordingsPanels, TheSidePanelAndTheZoomSliderNeverStandOpenTogether) {
  ZQRecordingsViewController &screen = stackedScreen(kNotched, true);
  ZQGraduationView *speeds = screen.speedPanel.graduationView();
  ZQPinchButton *button = screen.zoomSlider.sliderButton();

  // The slider open: the panel stays closed.
  screen.zoomSlider.pinchButtonOnClick();
  ASSERT_TRUE(button->isChecked());
  const QRect closed = speeds->geometry();
  screen.sidePanel.showView(speeds, true);
  EXPECT_FALSE(shown(speeds));
  EXPECT_EQ(speeds->geometry(), closed);
  // A second click on the checked button closes the slider, which frees the mark for the panel
  // below.
  screen.zoomSlider.pinchButtonOnClick();
  ASSERT_FALSE(button->isChecked());

  // The panel open: the slider button's tap only takes the shared mark
  // down, and the slider stays closed.
  screen.sidePanel.showView(speeds, true);
  ASSERT_TRUE(screen.sidePanel.landBgViewShowed);
  screen.zoomSlider.pinchButtonOnClick();
  EXPECT_FALSE(button->isChecked());
  EXPECT_FALSE(screen.sidePanel.landBgViewShowed);
  EXPECT_FALSE(button->hasTimeSliderBgView());
  EXPECT_FALSE(catcher());
}

TEST_F(RecordingsPanels, ATapTogglesTheBarsOfLandscapeAndFullScreen) {
  struct Case {
    const char *name;
    bool land, full;
  } cases[] = {
      {"portrait", false, false}, {"landscape", true, false}, {"full screen", false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQRecordingsViewController &screen = stackedScreen(kNotched, c.land);
    if (c.full) screen.gridPanel.fullScreenModel();
    // The order matters: toggles below is matched to this list by index, so a bar added here needs
    // its entry there too.
    QWidget *bars[] = {screen.bars.headView(),      screen.views.timeBgView(),
                       screen.bars.rightToolView(), screen.zoomSlider.sliderButton(),
                       screen.bars.leftToolView(),  screen.bars.fullSreenToolView()};
    // The left bar belongs to landscape, the full-screen bar to full screen.
    const bool toggles[] = {c.land || c.full, c.land || c.full, c.land || c.full,
                            c.land || c.full, c.land,           c.full};
    bool before[6];
    // Read after full screen has been entered, so the starting point already has that mode's bars.
    for (int i = 0; i < 6; ++i) before[i] = shown(bars[i]);
    // The speed selector and its button are switched on so that the toggle has something to close.
    // In portrait both must stay as they are.
    screen.speedPanel.graduationView()->show();
    screen.tools()->speedSelectButton()->setChecked(true);
    // The countdown is stopped, so a timer found at the end was started by the toggle.
    screen.timers.closeHideViewTimer();

    screen.bars.showOrHiddenToolView();
    // The inequality works as a flip: a bar that was shown and toggles must now be hidden, and a
    // bar that does not toggle must be as before.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown(bars[i]), before[i] != toggles[i]) << i;
    EXPECT_EQ(shown(screen.speedPanel.graduationView()), !(c.land || c.full));
    EXPECT_EQ(screen.tools()->speedSelectButton()->isChecked(), !(c.land || c.full));
    EXPECT_EQ(screen.timers.hideViewTimer != nullptr, c.land || c.full);
  }
}

}  // namespace
