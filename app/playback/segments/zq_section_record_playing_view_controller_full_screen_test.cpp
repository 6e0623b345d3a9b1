// The segment playing screen's controls over the picture, offscreen over
// the fake playback model and the test clock: the landscape bars hiding
// after five seconds and coming back on a tap, the speed panel's slide and
// the toast's place on a notched phone and a large tablet, the speed
// panel's one tap recogniser, full screen in and out, and the stream
// switch.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include <QTest>

#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_live_panel_tap.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/playback/zq_section_playing_layout.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/orientation_rules.h"

namespace {

using platform::ui::Orientation;
using section_playing_test::at;
using section_playing_test::kSectionTestScreens;
using section_playing_test::SectionPlayingTest;
using section_playing_test::timeAt;
using zq_live_layout::toRect;

class SectionFullScreenTest : public SectionPlayingTest {
 protected:
  void SetUp() override {
    SectionPlayingTest::SetUp();
    zq_live_orientation::forgetDeviceOrientation();
    // As the app's root answers: upright only while full screen is on.
    platform::ui::OrientationRules::setWindowRule([] {
      return zqVideoFullScreen() ? platform::ui::kMaskPortrait
                                 : platform::ui::kMaskAllButUpsideDown;
    });
  }
  void TearDown() override {
    settle();
    platform::ui::OrientationRules::setWindowRule(nullptr);
    zq_live_orientation::forgetDeviceOrientation();
    SectionPlayingTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  static int tapRecognisers(const QObject &screen) {
    int n = 0;
    for (QObject *child : screen.children()) n += dynamic_cast<ZQLivePanelTap *>(child) != nullptr;
    return n;
  }
  std::vector<QWidget *> landBars(Screen &s) {
    return {s.views().headView,        s.views().timeBgView,    s.search().bottomView3,
            s.search().searchButton,   s.views().pauseButton,   s.views().speedSelectButton,
            s.views().soundButton,     s.zoom().sliderButton(), s.views().leftToolView(),
            s.views().rightToolView(), s.views().bottomLine1,   s.views().bottomLine2};
  }
};

// In landscape the bars over the picture go after five seconds; a tap on
// the picture brings them back and starts the count again.
TEST_F(SectionFullScreenTest, LandscapeBarsHideAfterFiveSecondsAndATapBringsThemBack) {
  Screen &s = makeScreen({844, 390});
  pane_->isSectionPlaying = pane_->isSectionEnable = true;
  s.views().collectionView->reloadData();
  for (QWidget *bar : landBars(s)) EXPECT_FALSE(bar->isHidden()) << bar->objectName().toStdString();
  seconds(4.9);
  EXPECT_FALSE(s.views().headView->isHidden());
  seconds(0.1);
  for (QWidget *bar : landBars(s)) EXPECT_TRUE(bar->isHidden()) << bar->objectName().toStdString();

  ZQLiveCollectionViewCell *cell = s.views().collectionView->cellForItem(0);
  ASSERT_TRUE(cell);
  QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
  for (QWidget *bar : landBars(s)) EXPECT_FALSE(bar->isHidden()) << bar->objectName().toStdString();
  EXPECT_TRUE(s.views().bottomView2->isHidden()) << "the upright bottom bar stays away";
  seconds(4.9);
  EXPECT_FALSE(s.views().headView->isHidden()) << "counted from the tap";
  seconds(0.1);
  EXPECT_TRUE(s.views().headView->isHidden());
}

// The speed panel slides in from the right above the time bar and the
// home indicator; the toast spans the picture clear of the notch. A tap
// beside the panel slides it out, and the panel's tap is one recogniser
// however often it opens.
TEST_F(SectionFullScreenTest, TheSpeedPanelAndTheToastKeepClearOfTheNotch) {
  struct Row {
    size_t shape;
    double side, bottom;
  };
  for (const Row &row : {Row{2, 44, 21}, Row{3, 0, 20}}) {
    SCOPED_TRACE(kSectionTestScreens[row.shape].name);
    Screen &s = makeScreen(kSectionTestScreens[row.shape], true);
    pane_->isSectionPlaying = pane_->isSectionEnable = true;
    s.controls().updateBarStatus();
    const QSize screen = kSectionTestScreens[row.shape].portrait.transposed();
    const double W = screen.width(), H = screen.height();
    s.layout().updateLocationOfToastView();
    EXPECT_EQ(s.views().toastView()->geometry(),
              toRect({row.side, H - 50 - row.bottom, W - 2 * row.side, 50}));

    for (int round = 0; round < 3; ++round) {
      QTest::mouseClick(s.views().speedSelectButton, Qt::LeftButton);
      ZQGraduationView *panel = s.speed().graduationView();
      EXPECT_FALSE(panel->isHidden());
      EXPECT_TRUE(s.fullScreen().landBgViewShowed);
      EXPECT_EQ(panel->geometry(), toRect({W - row.side - 120, 0, 120, H - 50 - row.bottom}));
      EXPECT_TRUE(s.views().headView->isHidden());
      EXPECT_FALSE(s.views().speedSelectButton->isHidden())
          << "the corner stays with the speed panel";
      EXPECT_FALSE(s.views().timeBgView->isHidden());

      QTest::mouseClick(s.search().dateLabel, Qt::LeftButton);
      EXPECT_TRUE(panel->isHidden());
      EXPECT_FALSE(s.fullScreen().landBgViewShowed);
      EXPECT_FALSE(s.views().speedSelectButton->isChecked());
      EXPECT_FALSE(s.views().headView->isHidden()) << "the bars are back";
    }
    EXPECT_EQ(tapRecognisers(s), 1);
  }
}

// Full screen from upright (a tall picture's button) and back: the pane
// fills the screen, the bars count down; back upright the portrait layout
// for good.
TEST_F(SectionFullScreenTest, FullScreenFromUprightAndBack) {
  Screen &s = makeScreen(kSectionTestScreens[2], false);
  const auto frames = [&](zq_playback::ZQSectionPlayingLayout layout) {
    return zq_playback::zqSectionPlayingFrames(zq_live_layout::profile(), layout, {});
  };
  s.fullScreen().fullScreenModel();
  EXPECT_TRUE(zqVideoFullScreen());
  EXPECT_TRUE(s.fullScreen().statusBarHidden);
  EXPECT_EQ(s.views().collectionView->geometry(),
            toRect(frames(zq_playback::ZQSectionPlayingLayout::FullScreen).pane));
  ASSERT_TRUE(s.fullScreen().hideViewTimer);
  const auto timer = s.fullScreen().hideViewTimer;
  EXPECT_FALSE(s.views().rightToolView()->isHidden());

  s.fullScreen().cancelFullScreenButtonClicked();
  settle();
  EXPECT_FALSE(zqVideoFullScreen());
  EXPECT_FALSE(s.fullScreen().statusBarHidden);
  EXPECT_EQ(s.views().collectionView->geometry(),
            toRect(frames(zq_playback::ZQSectionPlayingLayout::Portrait).pane));
  EXPECT_TRUE(s.views().rightToolView()->isHidden());
  EXPECT_FALSE(s.fullScreen().hideViewTimer);
  EXPECT_FALSE(timer->isValid());
  const QRect bar = s.views().timeBgView->geometry();
  EXPECT_EQ(s.zoom().sliderButton()->geometry(),
            QRect(bar.right() + 1 - 46, bar.y() + (bar.height() - 36) / 2, 36, 36));
  EXPECT_FALSE(s.zoom().sliderButton()->isHidden());
  EXPECT_EQ(pane_->offsetRecordList.size(), 3 * records_.size()) << "the marks drawn again";
}

// From landscape the head bar's button turns the interface upright and
// keeps it so while the device is still held sideways; leaving turns it
// back to landscape, the status bar still hidden, the count still on.
TEST_F(SectionFullScreenTest, FullScreenFromLandscapeAndBackHeldSideways) {
  Screen &s = makeScreen(kSectionTestScreens[2], true);
  s.fullScreen().onFullScreenButtonClick(s.fullScreen().fullScreenButton());
  EXPECT_TRUE(zqVideoFullScreen());
  EXPECT_EQ(platform::ui::ScreenMetrics::statusBarOrientation(window_.get()),
            Orientation::Portrait);
  EXPECT_EQ(zq_live_orientation::deviceOrientation(&s), Orientation::LandscapeRight);
  EXPECT_TRUE(s.fullScreen().statusBarHidden);

  s.fullScreen().cancelFullScreenButtonClicked();
  EXPECT_FALSE(zqVideoFullScreen());
  EXPECT_EQ(platform::ui::ScreenMetrics::statusBarOrientation(window_.get()),
            Orientation::LandscapeRight);
  EXPECT_TRUE(s.fullScreen().statusBarHidden);
  ASSERT_TRUE(s.fullScreen().hideViewTimer);
  EXPECT_TRUE(s.fullScreen().hideViewTimer->isValid());
}

// Full screen on is a notice of the screen's state, which the layout and
// then the bars follow, in the order the change called them: when the
// full-screen layout sizes the pane, the status bar is still there and no
// countdown runs; an observer that came after the screen's panels is told
// once they all have followed.
TEST_F(SectionFullScreenTest, FullScreenIsLaidOutBeforeTheBarsFollowIt) {
  Screen &s = makeScreen(kSectionTestScreens[2], false);
  struct PaneSized : QObject {
    Screen *screen = nullptr;
    std::vector<std::pair<bool, bool>> barsThen;  // status bar hidden, counting down
    bool eventFilter(QObject *, QEvent *e) override {
      if (e->type() == QEvent::Resize)
        barsThen.emplace_back(screen->fullScreen().statusBarHidden,
                              screen->fullScreen().hideViewTimer != nullptr);
      return false;
    }
  } pane;
  pane.screen = &s;
  // On show, so that the pane hears its resize as it happens.
  window_->show();
  QWidget *grid = s.views().collectionView;
  ASSERT_TRUE(grid->isVisible());
  grid->installEventFilter(&pane);
  std::vector<std::pair<bool, bool>> toldLater;
  const auto later = s.screenState.observe([&](zq_live::ZQVideoStateChange change) {
    if (change == zq_live::ZQVideoStateChange::FullScreen)
      toldLater.emplace_back(s.fullScreen().statusBarHidden,
                             s.views().collectionView->geometry() ==
                                 toRect(zq_playback::zqSectionPlayingFrames(
                                            zq_live_layout::profile(),
                                            zq_playback::ZQSectionPlayingLayout::FullScreen, {})
                                            .pane));
  });

  s.fullScreen().fullScreenModel();
  grid->removeEventFilter(&pane);
  s.screenState.unobserve(later);
  ASSERT_FALSE(pane.barsThen.empty()) << "the layout sized the pane";
  EXPECT_EQ(pane.barsThen.front(), std::make_pair(false, false)) << "the layout came first";
  EXPECT_TRUE(s.fullScreen().statusBarHidden);
  EXPECT_TRUE(s.fullScreen().hideViewTimer);
  EXPECT_FALSE(s.zoom().sliderButton()->isHidden());
  EXPECT_EQ(toldLater, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

// Asked for again while on (the pane's button until its next tick), full
// screen is told again: laid out once more, the bars count down afresh.
TEST_F(SectionFullScreenTest, FullScreenAskedAgainCountsDownAfresh) {
  Screen &s = makeScreen(kSectionTestScreens[2], false);
  s.fullScreen().fullScreenModel();
  ASSERT_TRUE(s.fullScreen().hideViewTimer);
  const auto first = s.fullScreen().hideViewTimer;
  int told = 0;
  const auto token = s.screenState.observe([&](zq_live::ZQVideoStateChange) { ++told; });
  s.fullScreen().fullScreenModel();
  s.screenState.unobserve(token);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(zqVideoFullScreen());
  EXPECT_TRUE(s.fullScreen().statusBarHidden);
  ASSERT_TRUE(s.fullScreen().hideViewTimer);
  EXPECT_NE(s.fullScreen().hideViewTimer, first);
  EXPECT_FALSE(first->isValid());
  seconds(4.9);
  EXPECT_FALSE(s.views().headView->isHidden());
  seconds(0.1);
  EXPECT_TRUE(s.views().headView->isHidden());
}

// The stream button: from the sub stream to the third, one switch at a
// time, none to the stream already playing; the pane restarts at its
// playing time.
TEST_F(SectionFullScreenTest, TheStreamSwitchRestartsAtTheSameTimeOneAtATime) {
  Screen &s = makeScreen({390, 844});
  pane_->isSectionPlaying = pane_->isSectionEnable = true;
  pane_->sectionSelectTime = timeAt("10:20:00");
  auto preview = channel_->previewInfoBean();
  preview->setRecordingStreamTypePlaying(2);
  s.controls().updateBarStatus();
  ASSERT_TRUE(s.views().streamButton->isChecked());
  model_->clearCalls();

  s.views().streamButton->click();
  EXPECT_FALSE(s.views().streamButton->isChecked());
  EXPECT_EQ(preview->recordingStreamType(), 3);
  EXPECT_TRUE(s.stream().isChangingStream);
  s.views().streamButton->click();  // while the first runs
  EXPECT_EQ(preview->recordingStreamType(), 3) << "ignored";
  settle();
  EXPECT_FALSE(s.stream().isChangingStream);
  EXPECT_EQ(model_->count("stop"), 1);
  EXPECT_EQ(model_->count("start"), 1);
  const auto queries = model_->asked("query");
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0], "query 0 " + ZQPublicUtil::getDateStringWithDate(at("10:20:00") - 7200) +
                            " " + ZQPublicUtil::getDateStringWithDate(at("10:20:00") + 7200));
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(pane_->selectTime),
            ZQPublicUtil::getDateStringWithTimeStruct(timeAt("10:20:00")));
  EXPECT_TRUE(s.views().streamButton->isChecked())
      << "the bar shows what plays (still the sub stream)";

  // To the stream already playing, or for an empty pane: nothing stops.
  model_->clearCalls();
  preview->setRecordingStreamTypePlaying(1);
  s.stream().actionStreamButton(s.views().streamButton, 1);
  settle();
  EXPECT_EQ(model_->count("stop"), 0);
  pane_->cellStatus = 0;
  s.stream().actionStreamButton(s.views().streamButton, 3);
  settle();
  EXPECT_EQ(model_->count("stop"), 0);
  EXPECT_FALSE(s.stream().isChangingStream) << "the failed switch ends";
}

// The bars' countdown and a stream switch still running go with the
// screen: a late fire and the switch's late answers reach nothing.
TEST_F(SectionFullScreenTest, TheCountdownAndAStreamSwitchEndWithTheScreen) {
  Screen &s = makeScreen({844, 390});
  pane_->isSectionPlaying = pane_->isSectionEnable = true;
  channel_->previewInfoBean()->setRecordingStreamTypePlaying(2);
  const std::shared_ptr<platform::Timer> timer = s.fullScreen().hideViewTimer;
  ASSERT_TRUE(timer);
  EXPECT_TRUE(timer->isValid());
  s.stream().actionStreamButton(s.views().streamButton, 3);
  EXPECT_TRUE(s.stream().isChangingStream);
  screen_.reset();
  EXPECT_FALSE(timer->isValid());
  timer->fire();
  settle();
}

// The stream switch's search runs on the global queue and blocks while the
// device answers; a screen closed meanwhile is not reached from it, and the
// answer starts no stream for the pane.
TEST_F(SectionFullScreenTest, AStreamSwitchsSearchThatOutlivesTheScreenReachesNothing) {
  Screen &s = makeScreen({844, 390});
  pane_->isSectionPlaying = pane_->isSectionEnable = true;
  channel_->previewInfoBean()->setRecordingStreamTypePlaying(2);
  std::promise<void> closed;
  std::shared_future<void> screenGone = closed.get_future().share();
  std::atomic<bool> asked{false};
  model_->beforeQuery = [&asked, screenGone] {
    asked = true;
    screenGone.wait();
  };
  model_->clearCalls();
  s.stream().actionStreamButton(s.views().streamButton, 3);
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return asked.load(); }, 10));
  screen_.reset();
  closed.set_value();
  settle();
  model_->beforeQuery = nullptr;
  EXPECT_TRUE(model_->asked("start ").empty()) << "no stream for a closed screen";
}

}  // namespace
