// The live screen's layouts, bars, full screen and rotation, offscreen: a
// screen in a window that turns as the desktop turns it (its shape), inside
// a root that, like the app's, refuses to turn while full screen is on.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <memory>

#include "app/panes/zq_video_screen_modes.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/live/screens/zq_check_recording_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/orientation_rules.h"

namespace {

using live_view_test::Channels;
using platform::ui::Orientation;
using platform::ui::OrientationRules;
using platform::ui::ScreenMetrics;

// The app's root: no turn while full screen is on.
class LiveLayoutTestRoot : public platform::ui::ViewController {
 public:
  using ViewController::ViewController;
  // The orientation rules ask this before turning the window, so while full screen is on turn()
  // returns false and the window keeps its size.
  bool shouldAutorotate() const override { return !zqVideoFullScreen(); }
};

// Keeps the process-wide state these layouts depend on under the test's control: the remembered
// device orientation, the display mode, the clock and the full screen hook. Tests build their
// screen with makeTurningScreen and drive time with advance, so none of them waits for real
// seconds.
class LiveLayoutTest : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    zq_live_orientation::forgetDeviceOrientation();
    // No display mode by default; a test that needs a notched screen sets a pixel size itself
    // before it builds the screen.
    ScreenMetrics::setModePixelSize(std::nullopt);
    platform::Clock::install(clock_);
    // The hook records what the surrounding shell is told about full screen, so that tests can
    // compare it with the flag itself. It captures the fixture, so TearDown has to take it away
    // again.
    zqSetVideoFullScreenHook([this](bool on) { shellFullScreen_ = on; });
  }
  void TearDown() override {
    // The screen goes before the window. It is a child in the window's widget tree and is also
    // held by a smart pointer, so a window destroyed first would delete it and the pointer would
    // then delete it again.
    screen_.reset();
    window_.reset();
    zqSetVideoFullScreenHook({});
    zq_live_orientation::forgetDeviceOrientation();
    platform::DeviceIdentity::setModelIdentifier("");
    LiveViewTest::TearDown();
    // The clock is removed last, so the base fixture's own clean-up still runs on the manual one.
    platform::Clock::install(nullptr);
  }

  // The screen shown in a turning window of `size` with `panes` panes over
  // as many channels.
  ZQLiveViewController &makeTurningScreen(QSize size, int panes = 0, uint64_t count = 0,
                                          std::shared_ptr<zq_live::ZQLiveModel> model = nullptr) {
    // Assigning here destroys the window of an earlier call, along with any screen still inside
    // it. A test that builds several screens therefore resets screen_ before calling again.
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    zqkit::setKeyWindow(window_.get());
    auto *windowLayout = new QVBoxLayout(window_.get());
    // Neither layout has margins, so the screen is exactly as large as the window and the expected
    // frames can be written in window sizes.
    windowLayout->setContentsMargins(0, 0, 0, 0);
    root_ = new LiveLayoutTestRoot(window_.get());
    windowLayout->addWidget(root_);
    auto *rootLayout = new QVBoxLayout(root_);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    screen_ = std::make_unique<ZQLiveViewController>(root_);
    screen_->resize(size);
    // The model and both pane counts have to be in place before loadViewIfNeeded, since loading is
    // where the screen decides what it comes back to. The previous count is set equal to the
    // current one.
    if (model) {  // the panes the screen comes back to, there before it loads
      screen_->screenState().setPaneCount(static_cast<uint64_t>(model->screenModel()));
      screen_->screenState().setPreviousPaneCount(screen_->screenState().paneCount());
      screen_->liveModel = std::move(model);
    }
    // The page's streams stay written down: a start on another thread
    // would refresh the bars (and their hide count) at a time of its own.
    screen_->pagePanel().pageStreamsForTests = [log = pageStreamsLog_](bool start) {
      notePageStreams(*log, start);
    };
    rootLayout->addWidget(screen_.get());
    screen_->loadViewIfNeeded();
    // A non-zero count replaces the model after loading with an empty one of that many panes. With
    // count 0 the screen keeps the model it was given or the one it loaded with.
    if (count) {
      screen_->screenState().setPaneCount(count);
      screen_->screenState().setPreviousPaneCount(screen_->screenState().paneCount());
      screen_->liveModel = zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(count));
    }
    // Set after the replacement above, so that it lands on the model the test will use. The empty
    // function swallows the panes' stream requests, and it is in place before channels are added
    // and the views reloaded.
    screen_->liveModel->paneStreamRequestsForTests = [](bool, const live_view_test::Cells &) {};
    if (panes) screen_->liveModel->addLiveCellListWithChannelInfoList(lanChannels(panes), false);
    screen_->reloadAllView();
    // Shown last, when the panes are filled, so the first shown layout already works on the test's
    // own model.
    window_->show();
    return *screen_;
  }
  // Goes through the root's shouldAutorotate, and the result says whether the turn was allowed.
  // Tests that need the turn assert on it.
  bool turn(Orientation o) { return OrientationRules::requestOrientation(window_.get(), root_, o); }
  // Moves the manual clock through the main queue, so timers that fall due on the way fire inside
  // this call.
  void advance(double seconds) { platform::mainQueue()->advanceClock(*clock_, seconds); }
  // Looks at the widget's own hidden flag, not at whether it can be seen: a button that was never
  // hidden counts as visible even inside a hidden bar. A null pointer counts as not visible.
  static bool visible(const QWidget *w) { return w && !w->isHidden(); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  // Not owned here; the window deletes it with its other children.
  LiveLayoutTestRoot *root_ = nullptr;
  bool shellFullScreen_ = false;
};

// Walks one portrait screen through six device profiles. The title row is 44 high in all of them,
// so the head bar is the status bar offset plus 44: 44 + 44 = 88 on the notched screen and 20 + 44
// = 64 on the others.
TEST_F(LiveLayoutTest, HeadAndBarsPerProfile) {
  struct Case {
    const char *name;
    QSize window;
    std::optional<QSize> mode;
    const char *model;
    int head, row, tabBar, tabButton, checkWidth;
  } cases[] = {
      {"notched", {375, 812}, QSize(1125, 2436), "", 88, 44, 91, 70, 200},
      {"not notched", {390, 844}, QSize(1920, 1080), "", 64, 20, 57, 70, 200},
      {"no display mode", {390, 844}, std::nullopt, "", 64, 20, 57, 70, 200},
      {"large tablet", {1024, 1366}, QSize(2048, 2732), "", 64, 20, 77, 70, 200},
      {"480 high", {320, 480}, QSize(640, 960), "", 64, 20, 57, 49, 200},
      {"iPhone 5", {320, 568}, QSize(640, 1136), "iPhone5,2", 64, 20, 57, 70, 180},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The display mode and the model are set before the screen is built, because the build already
    // reads the profile for its frames.
    ScreenMetrics::setModePixelSize(c.mode);
    platform::DeviceIdentity::setModelIdentifier(c.model);
    ZQLiveViewController &s = makeTurningScreen(c.window);
    EXPECT_EQ(s.layoutPanel().headView->geometry(), QRect(0, 0, c.window.width(), c.head));
    EXPECT_EQ(s.layoutPanel().titleLabel->y(), c.row);
    EXPECT_EQ(s.layoutPanel().leftBarButton->geometry(), QRect(0, c.row, 44, 44));
    EXPECT_EQ(s.layoutPanel().rightBarButton->geometry(),
              QRect(c.window.width() - 44, c.row, 44, 44));
    // The tab bar ends at the window's lower edge: on the notched screen it starts at 812 - 91 =
    // 721, on the tablet at 1366 - 77 = 1289.
    EXPECT_EQ(s.barsPanel().bottomTabBar->geometry(),
              QRect(0, c.window.height() - c.tabBar, c.window.width(), c.tabBar));
    // The button sits in the scroll area's content widget, not in the bar itself, so its parent is
    // compared with widget().
    EXPECT_EQ(s.barsPanel().alarmOutButton->width(), c.tabButton);
    EXPECT_EQ(s.barsPanel().alarmOutButton->parentWidget(),
              static_cast<QScrollArea *>(s.barsPanel().bottomTabBar)->widget());
    EXPECT_EQ(s.layoutPanel().checkRecordingView->width(), c.checkWidth);
    EXPECT_FALSE(s.barsPanel().statusBarHidden);
    // The middle bar's five slots, 44 square and centred in their fifths.
    const QPushButton *slots_[] = {s.layoutPanel().cameraButton, s.layoutPanel().videoButton,
                                   s.layoutPanel().screenButton, s.streamPanel().streamButton,
                                   s.layoutPanel().soundButton};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(slots_[i]->parentWidget(), s.layoutPanel().middleView) << i;
      EXPECT_EQ(slots_[i]->size(), QSize(44, 44)) << i;
    }
    // QRect::bottom() is the last row inside the rectangle, one less than y plus height, so 1 is
    // added to get the row where the next view starts.
    EXPECT_EQ(s.layoutPanel().middleView->geometry().top(),
              s.layoutPanel().collectionView->geometry().bottom() + 1);
    // The page label stands 10 below the middle bar.
    EXPECT_EQ(s.layoutPanel().pageNumLabel->y(),
              s.layoutPanel().middleView->geometry().bottom() + 1 + 10);
    // Required before the next round: makeTurningScreen replaces the window, which must not still
    // hold this screen.
    screen_.reset();
  }
}

// On a notched screen lying on its side 44 is kept free at both ends, which leaves the head bar
// 812 - 88 = 724 wide. The tool columns keep to the same limits, starting at 44 on the left and
// ending at 768 on the right.
TEST_F(LiveLayoutTest, NotchedLandscapeKeepsClearOfTheSides) {
  ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  ZQLiveViewController &s = makeTurningScreen({812, 375});
  // Nothing was turned here; the window's shape alone made the screen open in landscape.
  EXPECT_TRUE(zqVideoLandScreen());
  EXPECT_EQ(s.layoutPanel().headView->geometry(), QRect(44, 0, 724, 44));
  EXPECT_EQ(s.layoutPanel().soundButton->parentWidget(), s.layoutPanel().headView);
  // These frames count from the head bar, not from the window: x 636 in a head that starts at 44
  // is x 680 in the window. Image settings and remote configuration follow in steps of 44 to the
  // left.
  EXPECT_EQ(s.layoutPanel().soundButton->geometry(), QRect(636, 0, 44, 44));
  EXPECT_EQ(s.layoutPanel().imageSettingButton->geometry(), QRect(592, 0, 44, 44));
  EXPECT_EQ(s.layoutPanel().remoteConfigButton->geometry(), QRect(548, 0, 44, 44));
  EXPECT_EQ(s.layoutPanel().leftToolView()->x(), 44);
  EXPECT_EQ(s.layoutPanel().rightToolView()->geometry().right() + 1, 812 - 44);
  EXPECT_FALSE(visible(s.barsPanel().bottomTabBar));
  EXPECT_FALSE(visible(s.layoutPanel().middleView));
  EXPECT_FALSE(visible(s.layoutPanel().bottomView));
  EXPECT_TRUE(s.barsPanel().statusBarHidden);
  // The tool columns hold the ten buttons, five a side.
  EXPECT_EQ(s.barsPanel().alarmOutButton->parentWidget(), s.layoutPanel().leftToolView());
  EXPECT_EQ(s.barsPanel().playBackButton->parentWidget(), s.layoutPanel().leftToolView());
  EXPECT_TRUE(visible(s.barsPanel().playBackButton));
  EXPECT_EQ(s.barsPanel().ptzButton->parentWidget(), s.layoutPanel().rightToolView());
  EXPECT_EQ(s.barsPanel().ptzButton->geometry(), QRect(0, 216, 44, 44));
  EXPECT_EQ(zq_live_layout::viewColor(s.barsPanel().ptzButton).alpha(), 0);  // the look paints it
  EXPECT_EQ(s.barsPanel().ptzButton->property("cornerRadius").toDouble(), 22);
  // The landscape icons give the sound button the picture of its held
  // state; the bar's state then puts the no-sound set on it.
  s.barsPanel().setButtonImageInPortrait(false);
  EXPECT_EQ(zqLiveButtonImage(s.layoutPanel().soundButton, ZQControlState::Normal),
            "portrait_volume_close_selected_land");
  s.barStatePanel().checkSoundButtonState();
  EXPECT_EQ(zqLiveButtonImage(s.layoutPanel().soundButton, ZQControlState::Normal),
            "volume_close_normal_land");
  EXPECT_EQ(zqLiveButtonImage(s.barsPanel().ptzButton, ZQControlState::Disabled),
            "PTZ_disable_land");
}

// Checks the limit between the two picture sets: 680 / 400 is exactly 1.7 and still gets the short
// screen's names, while 844 / 390 is about 2.16 and gets the long screen's. In landscape both
// shapes share one name.
TEST_F(LiveLayoutTest, ChooserPicturesFollowTheScreensShape) {
  struct Case {
    QSize window;
    const char *normal4, *selected9;
  } cases[] = {
      // Exactly 1.7 is not long.
      {{400, 680}, "portrait_picture4_normal1", "portrait_picture9_selected"},
      {{390, 844}, "picture4_portrait_normal", "picture9_portrait_selected"},
  };
  for (const Case &c : cases) {
    ZQLiveViewController &s = makeTurningScreen(c.window);
    ZQLivePaneGridPanel &grid = s.gridPanel();
    // The two choices the test reads are made by hand, so the chooser need not be opened. The
    // screen owns them and deletes them with itself.
    grid.screenButton_4 = new QPushButton(&s);
    grid.screenButton_9 = new QPushButton(&s);
    grid.setImageViewWithPopUpSwitchBoxInPortrait(true);
    EXPECT_EQ(zqLiveButtonImage(grid.screenButton_4, ZQControlState::Normal), c.normal4);
    EXPECT_EQ(zqLiveButtonImage(grid.screenButton_9, ZQControlState::Selected), c.selected9);
    grid.setImageViewWithPopUpSwitchBoxInPortrait(false);
    EXPECT_EQ(zqLiveButtonImage(grid.screenButton_4, ZQControlState::Normal),
              "picture4_portrait_normal");
    screen_.reset();
  }
}

// The zoom each pane view of the page shows.
std::vector<double> paneZooms(ZQLiveViewController &s) {
  // Reads the scale from the player views, not liveScale from the model, so a zoom that was stored
  // but never applied would be noticed.
  std::vector<double> out;
  for (ZQLiveCollectionViewCell *cell : s.layoutPanel().collectionView->visibleCells())
    out.push_back(cell->playerView->currentScale());
  return out;
}

// A turn between portrait and landscape reorders the panes of the 6 and 12 layouts, leaves 4 as it
// is, and is undone exactly by turning back. The zoom survives that turn but not a move from one
// landscape to the other.
TEST_F(LiveLayoutTest, TurningResortsSixAndTwelveAndKeepsTheirZoom) {
  struct Case {
    uint64_t count;
    bool resorted;
  } cases[] = {{6, true}, {12, true}, {4, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    ZQLiveViewController &s = makeTurningScreen({390, 844}, static_cast<int>(c.count), c.count);
    const auto portraitOrder = shown(s.liveModel->getLiveCellList());
    // Gives the current page's cells a zoom of 2 in the model and clears their resume mark. It is
    // used again before the second turn, so that a result of 1 there can come from that turn
    // alone.
    const auto zoomed = [&] {
      for (const auto &cell : s.liveModel->getCurrentPageCellList()) {
        cell->liveScale = 2;
        cell->isResumeZoom = false;
      }
    };
    zoomed();
    ASSERT_TRUE(turn(Orientation::LandscapeRight));
    EXPECT_TRUE(zqVideoLandScreen());
    EXPECT_EQ(s.layoutPanel().headView->height(), 44);
    // One comparison serves all cases: the order has to differ for 6 and 12 and has to be equal
    // for 4.
    EXPECT_EQ(shown(s.liveModel->getLiveCellList()) != portraitOrder, c.resorted);
    // Without this an empty page would let the loop below pass with nothing checked.
    ASSERT_FALSE(paneZooms(s).empty());
    for (double zoom : paneZooms(s)) EXPECT_EQ(zoom, 2);
    const auto landscapeOrder = shown(s.liveModel->getLiveCellList());
    // Between the two landscapes: no new order, every zoom starts afresh.
    zoomed();
    // The two landscapes have the same window shape, so the rotation steps are called directly
    // instead of resizing the window.
    s.barsPanel().willRotateToInterfaceOrientation(Orientation::LandscapeLeft, 0);
    s.barsPanel().willAnimateRotationToInterfaceOrientation(Orientation::LandscapeLeft, 0);
    EXPECT_EQ(shown(s.liveModel->getLiveCellList()), landscapeOrder);
    for (double zoom : paneZooms(s)) EXPECT_EQ(zoom, 1);
    ASSERT_TRUE(turn(Orientation::Portrait));
    EXPECT_FALSE(zqVideoLandScreen());
    // Compared with the order taken at the start, so the reordering has to be reversible and not
    // merely different again.
    EXPECT_EQ(shown(s.liveModel->getLiveCellList()), portraitOrder);
    EXPECT_EQ(s.layoutPanel().headView->height(), 64);
    EXPECT_TRUE(visible(s.barsPanel().bottomTabBar));
    screen_.reset();
  }
}

// The last live screen was left in landscape, the window turned to
// portrait meanwhile: the next live screen comes back to the panes in the
// landscape order and opens in portrait, so it turns them.
TEST_F(LiveLayoutTest, AScreenOpenedInPortraitAfterALandscapeOneShowsThePortraitOrder) {
  for (int32_t count : {6, 12}) {
    SCOPED_TRACE(count);
    // The flag is cleared first so that the model is built in portrait and the order read below is
    // the portrait one. updateScreenWithLandScreen then puts the panes into the landscape order.
    zq_live::ZQLiveModel::setLandScreen(false);
    auto model = zq_live::ZQLiveModel::initWithScreenModel(count);
    model->paneStreamRequestsForTests = [](bool, const live_view_test::Cells &) {};
    // Four channels in a page of six or twelve leave some panes without one, so the comparison
    // covers a partly filled page too.
    model->addLiveCellListWithChannelInfoList(lanChannels(4), false);
    const auto portraitOrder = shown(model->getLiveCellList());
    model->updateScreenWithLandScreen(true, count);
    zq_live::ZQLiveModel::setLandScreen(true);  // as the landscape screen left it
    // Both counts are 0 so that the helper neither replaces the model handed in nor adds channels
    // to it.
    ZQLiveViewController &s = makeTurningScreen({390, 844}, 0, 0, model);
    EXPECT_FALSE(zqVideoLandScreen());
    EXPECT_EQ(shown(s.liveModel->getLiveCellList()), portraitOrder);
    screen_.reset();
  }
}

// 844 by 390 and 900 by 420 are both landscape, so the resize should go through the relayout and
// not through the rotation.
TEST_F(LiveLayoutTest, AResizeThatKeepsTheOrientationOnlyLaysOutAgain) {
  ZQLiveViewController &s = makeTurningScreen({844, 390}, 6);
  const auto order = shown(s.liveModel->getLiveCellList());
  // The marks are cleared to serve as a trace: if one is set after the resize, the panes were
  // treated as turned.
  for (const auto &cell : s.liveModel->getCurrentPageCellList()) cell->isResumeZoom = false;
  window_->resize(900, 420);
  EXPECT_EQ(s.layoutPanel().headView->width(), 900);
  EXPECT_EQ(s.layoutPanel().rightToolView()->geometry().right() + 1, 900);
  // No turn: the panes keep their order and their zoom marks.
  EXPECT_EQ(shown(s.liveModel->getLiveCellList()), order);
  for (const auto &cell : s.liveModel->getCurrentPageCellList()) EXPECT_FALSE(cell->isResumeZoom);
}

// Full screen is upright even when it is entered from landscape: the window goes from 844 by 390
// to 390 by 844 while the device is still remembered as sideways. Cancelling brings the landscape
// window back.
TEST_F(LiveLayoutTest, FullScreenFromLandscapeAndBack) {
  ZQLiveViewController &s = makeTurningScreen({844, 390}, 1);
  ASSERT_TRUE(zqVideoLandScreen());
  s.barsPanel().enterFullScreenFromHeadBar();
  // The interface upright, the device still held sideways.
  EXPECT_EQ(window_->size(), QSize(390, 844));
  EXPECT_EQ(ScreenMetrics::statusBarOrientation(window_.get()), Orientation::Portrait);
  EXPECT_EQ(zq_live_orientation::deviceOrientation(&s), Orientation::LandscapeRight);
  EXPECT_TRUE(zqVideoFullScreen());
  // The flag and the hook are checked separately, because the shell around the screen learns of
  // full screen through the hook alone in this fixture.
  EXPECT_TRUE(shellFullScreen_);
  EXPECT_FALSE(zqVideoLandScreen());
  // The head bar is 44 high here and not 64, because the status bar is hidden in full screen and
  // needs no room.
  EXPECT_EQ(s.layoutPanel().headView->geometry(), QRect(0, 0, 390, 44));
  EXPECT_TRUE(visible(s.layoutPanel().cancelFullScreenButton));
  EXPECT_FALSE(visible(s.layoutPanel().leftBarButton));
  EXPECT_EQ(s.layoutPanel().soundButton->parentWidget(), s.layoutPanel().headView);
  // The sound button ends 5 before the right edge: 390 - 5 - 44 gives x 341.
  EXPECT_EQ(s.layoutPanel().soundButton->geometry(), QRect(390 - 5 - 44, 0, 44, 44));
  EXPECT_EQ(s.layoutPanel().collectionView->geometry(), QRect(0, 0, 390, 844));
  EXPECT_FALSE(visible(s.barsPanel().bottomTabBar));
  EXPECT_FALSE(visible(s.layoutPanel().bottomView));
  EXPECT_FALSE(visible(s.layoutPanel().middleView));
  EXPECT_TRUE(s.barsPanel().statusBarHidden);
  for (QPushButton *b : {s.layoutPanel().cameraButton, s.layoutPanel().videoButton,
                         s.streamPanel().streamButton, s.barsPanel().voiceIntercomButton})
    EXPECT_EQ(b->parentWidget(), s.layoutPanel().rightToolView());
  EXPECT_EQ(s.layoutPanel().rightToolView()->height(), 206);
  EXPECT_EQ(zqLiveButtonImage(s.layoutPanel().soundButton, ZQControlState::Normal),
            "volume_close_normal_land");
  EXPECT_EQ(zqLiveButtonImage(s.barsPanel().voiceIntercomButton, ZQControlState::Selected),
            "intercom_normal_fullScreen");
  // Turning the device changes nothing while full screen is on.
  EXPECT_FALSE(turn(Orientation::LandscapeLeft));
  EXPECT_EQ(window_->size(), QSize(390, 844));

  s.barsPanel().cancelFullScreenButtonClicked();
  EXPECT_EQ(window_->size(), QSize(844, 390));
  EXPECT_TRUE(zqVideoLandScreen());
  EXPECT_FALSE(zqVideoFullScreen());
  EXPECT_FALSE(shellFullScreen_);
  EXPECT_EQ(s.layoutPanel().headView->height(), 44);
  EXPECT_FALSE(visible(s.barsPanel().bottomTabBar));
  EXPECT_EQ(s.layoutPanel().soundButton->parentWidget(), s.layoutPanel().headView);
  EXPECT_EQ(s.barsPanel().ptzButton->parentWidget(), s.layoutPanel().rightToolView());
  // The turn's end restarted the landscape count.
  ASSERT_TRUE(s.barsPanel().hideBottomTabBarTimer &&
              s.barsPanel().hideBottomTabBarTimer->isValid());
  // The count was restarted by the turn and not by the test, so five seconds are enough to hide
  // the head bar.
  advance(5);
  EXPECT_FALSE(visible(s.layoutPanel().headView));
}

// Coming from portrait there is no window to turn back, so cancelling has to restore the portrait
// bars, the status bar and the sound button's place by itself.
TEST_F(LiveLayoutTest, FullScreenFromPortraitAndBack) {
  ZQLiveViewController &s = makeTurningScreen({390, 844}, 1);
  s.barsPanel().fullScreenModel();
  EXPECT_TRUE(zqVideoFullScreen());
  ASSERT_TRUE(s.barsPanel().hideBottomTabBarTimer);
  // A copy of the timer is kept because cancelling clears the panel's pointer; the copy still
  // tells whether the timer itself was stopped.
  const auto timer = s.barsPanel().hideBottomTabBarTimer;
  s.barsPanel().cancelFullScreenButtonClicked();
  EXPECT_FALSE(zqVideoFullScreen());
  EXPECT_EQ(window_->size(), QSize(390, 844));
  EXPECT_TRUE(visible(s.barsPanel().bottomTabBar));
  EXPECT_TRUE(visible(s.layoutPanel().bottomView));
  EXPECT_TRUE(visible(s.layoutPanel().middleView));
  EXPECT_TRUE(visible(s.layoutPanel().pageNumLabel));
  EXPECT_TRUE(visible(s.layoutPanel().leftBarButton));
  EXPECT_FALSE(visible(s.layoutPanel().cancelFullScreenButton));
  EXPECT_FALSE(s.barsPanel().statusBarHidden);
  EXPECT_EQ(s.layoutPanel().headView->height(), 64);
  EXPECT_EQ(s.layoutPanel().soundButton->parentWidget(), s.layoutPanel().middleView);
  // Leaving full screen ends the count.
  EXPECT_FALSE(timer->isValid());
  EXPECT_FALSE(s.barsPanel().hideBottomTabBarTimer);
}

// Starting the count is ignored in portrait, while in landscape it hides the head bar and both
// tool columns after five seconds. A count that is already running when the window turns upright
// is neither stopped nor allowed to hide anything.
TEST_F(LiveLayoutTest, BarsHideAfterFiveSecondsOnlyInLandscapeAndFullScreen) {
  ZQLiveViewController &portrait = makeTurningScreen({390, 844}, 1);
  portrait.barsPanel().startHideBottomTabBarTimer();
  EXPECT_FALSE(portrait.barsPanel().hideBottomTabBarTimer);
  advance(600);
  EXPECT_TRUE(visible(portrait.layoutPanel().headView));
  screen_.reset();

  ZQLiveViewController &land = makeTurningScreen({844, 390}, 1);
  land.barsPanel().startHideBottomTabBarTimer();
  // 4.9 and then 0.1 seconds pin the limit at five: nothing may happen before it and the bars must
  // be gone once it is reached.
  advance(4.9);
  EXPECT_TRUE(visible(land.layoutPanel().headView));
  advance(0.1);
  EXPECT_FALSE(visible(land.layoutPanel().headView));
  EXPECT_FALSE(visible(land.layoutPanel().leftToolView()));
  EXPECT_FALSE(visible(land.layoutPanel().rightToolView()));
  // A count started in landscape goes on in portrait, and its firings
  // change nothing there.
  land.barsPanel().startHideBottomTabBarTimer();
  ASSERT_TRUE(turn(Orientation::Portrait));
  EXPECT_TRUE(visible(land.layoutPanel().headView));
  // The same timer is compared before and after the second start, which shows that a start in
  // portrait does not swap in a new one.
  const auto timer = land.barsPanel().hideBottomTabBarTimer;
  land.barsPanel().startHideBottomTabBarTimer();  // neither starts nor stops in portrait
  EXPECT_EQ(land.barsPanel().hideBottomTabBarTimer, timer);
  EXPECT_TRUE(timer->isValid());
  // Long enough for many firings, each of which must leave the portrait bars alone.
  advance(600);
  EXPECT_TRUE(visible(land.layoutPanel().headView));
}

// With the left column and the PTZ view showing in full screen, the five-second hide takes the
// head bar and the right column and leaves those two. In plain landscape both columns go.
TEST_F(LiveLayoutTest, HideAndShowActionInFullScreen) {
  ZQLiveViewController &s = makeTurningScreen({390, 844}, 1);
  s.barsPanel().fullScreenModel();
  QWidget *left = s.layoutPanel().leftToolView();
  left->show();
  s.ptzPanel().creatPTZToolView();
  s.ptzPanel().PTZToolView->show();
  advance(5);  // the full-screen count
  EXPECT_FALSE(visible(s.layoutPanel().headView));
  EXPECT_FALSE(visible(s.layoutPanel().rightToolView()));
  EXPECT_TRUE(visible(left));
  EXPECT_TRUE(visible(s.ptzPanel().PTZToolView));
  // Opened by hand so that showAction has something to close: bringing the bars back also puts the
  // stream options away.
  s.streamPanel().streamView->show();
  s.barsPanel().showAction();
  EXPECT_TRUE(visible(s.layoutPanel().headView));
  EXPECT_TRUE(visible(s.layoutPanel().rightToolView()));
  EXPECT_FALSE(visible(s.streamPanel().streamView));
  // With the image settings open the bars stay as they are.
  s.barsPanel().hideAction();
  // The checked button is what marks the image settings as open, and showAction leaves the hidden
  // bars hidden because of it.
  s.layoutPanel().imageSettingButton->setChecked(true);
  s.barsPanel().showAction();
  EXPECT_FALSE(visible(s.layoutPanel().headView));
}

// Calls the landscape layout directly in an upright window, so its closing steps are tested apart
// from the rotation that normally comes with it.
TEST_F(LiveLayoutTest, LandscapeLayoutLeavesFullScreenAndClosesPopOvers) {
  ZQLiveViewController &s = makeTurningScreen({390, 844}, 1);
  s.streamPanel().onStreamButtonClick();
  // Makes sure a controller is presented first; otherwise the later check that it is gone would
  // prove nothing.
  ASSERT_TRUE(s.presentedViewController());
  // Sets the flag without running the full screen layout, which is enough for setLandFrame to have
  // something to switch off.
  zqSetVideoFullScreen(true);
  s.layoutPanel().setLandFrame();
  EXPECT_FALSE(zqVideoFullScreen());
  EXPECT_FALSE(shellFullScreen_);
  EXPECT_FALSE(s.presentedViewController());
  EXPECT_TRUE(s.barsPanel().statusBarHidden);
}

TEST_F(LiveLayoutTest, TheHideTimerDoesNotOutliveTheScreen) {
  ZQLiveViewController &s = makeTurningScreen({844, 390}, 1);
  s.barsPanel().startHideBottomTabBarTimer();
  // Held apart from the panel, which goes away with the screen, so that the timer can still be
  // asked about afterwards.
  const auto timer = s.barsPanel().hideBottomTabBarTimer;
  ASSERT_TRUE(timer && timer->isValid());
  screen_.reset();
  EXPECT_FALSE(timer->isValid());
  // Nothing is expected on return: a timer still running would fire here into a destroyed screen.
  advance(600);
}

// Opening the image settings retitles the head bar in both directions, but takes the left bar
// button away in portrait alone. The first half also checks that closing them brings back the
// title and the bottom view.
TEST_F(LiveLayoutTest, ImageSettingsHideThePortraitBarsOnly) {
  ZQLiveViewController &s = makeTurningScreen({390, 844}, 1);
  s.barsPanel().hiddenMiddleView(true);
  EXPECT_EQ(s.layoutPanel().titleLabel->text(), "图像调节");
  for (QWidget *w :
       {s.layoutPanel().middleView, static_cast<QWidget *>(s.layoutPanel().leftBarButton),
        static_cast<QWidget *>(s.layoutPanel().pageNumLabel), s.layoutPanel().bottomView})
    EXPECT_FALSE(visible(w));
  s.barsPanel().hiddenMiddleView(false);
  EXPECT_EQ(s.layoutPanel().titleLabel->text(), "实况");
  EXPECT_TRUE(visible(s.layoutPanel().bottomView));
  // The settings were closed before this turn, so the landscape half starts from an ordinary
  // layout.
  ASSERT_TRUE(turn(Orientation::LandscapeRight));
  s.barsPanel().hiddenMiddleView(true);
  EXPECT_EQ(s.layoutPanel().titleLabel->text(), "图像调节");
  EXPECT_TRUE(visible(s.layoutPanel().leftBarButton));
}

}  // namespace
