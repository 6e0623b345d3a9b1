// The segment playing screen's controls over the tests' model and clock:
// the back button handing the pane back at 1X and restoring the fisheye
// flag, the speed selector and the speed sent, pause and resume (the
// resume before any speed), snapshot bursts and local recordings with
// their refusals, the date search button and the picker's answers, sound
// with the two-way-audio question, phone calls, the live and file-manager
// jumps, and the bars' states.
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_record_player_capture.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/side_menu_container.h"

namespace section_playing_controls_test {

using section_playing_test::at;
using section_playing_test::Pane;
using section_playing_test::Screen;
using section_playing_test::SectionPlayingTest;
using section_playing_test::timeAt;

// Expected texts go through the same lookup the screen's texts come from, so a comparison holds in
// whichever language the tests run.
std::string ctext(const char *key) { return platform::Localizer::localizedString(key); }

// The model whose burst count the screen reads and sets.
class ControlsModel : public recordings_view_test::RecordingModel {
 public:
  // The count is a bare value with no countdown behind it. A test that wants a burst to be over
  // has to set captureNum_ to 0 itself before it calls the burst's done callback.
  int32_t captureNum() override { return captureNum_.load(); }
  void setCaptureNum(int32_t n) override { captureNum_ = n; }
  std::atomic<int32_t> captureNum_{0};
};

// The pane's owner answers that it plays.
struct PlayingDelegate : ZQRecordDataBeanDelegate {
  bool getRecordIsPlaying(const ZQRecordingViewDataBean *) override { return true; }
};

// Fixture for a screen with one pane, built on the shared segment-playing fixture. It swaps in its
// own model and installs three process-wide replacements: the channel list, the talk manager and
// the capture calls. TearDown has to take these out again. Several tests call TearDown and SetUp
// by hand between their cases, so both must be repeatable within one fixture object, and fields
// not reset there keep their values from case to case.
class SectionControls : public SectionPlayingTest {
 protected:
  void SetUp() override {
    SectionPlayingTest::SetUp();
    // The fixture's pane and segment, on a model whose burst count counts.
    model_ = controls_ = std::make_shared<ControlsModel>();
    // The new model starts without the fixture's data, so the records, the pane and its segment
    // lists are filled in again from here on. The base set-up must have run first, since its
    // records_, channel_ and segment_ are used.
    model_->deviceRecords = records_;
    pane_ = model_->bind(0, channel_, at("10:00:00"));
    model_->selectRecordCellWithIndex(0);
    // The back button takes its last seek from this list. With the list emptied, as one return
    // case does, no seek is sent.
    pane_->sectionRecordFrameImageList.addObject(segment_);
    pane_->sectionVideoRecordList.addObjectsFromArray(records_);
    pane_->sectionVideoRecord = records_.front();
    pane_->sectionSelectTime = segment_->sectionStartTime;
    pane_->delegate = delegate_;

    // The shared instance is a plain pointer to a member of this fixture, so it must be set back
    // to null before the fixture is destroyed.
    ZQChannelInfoManger::setShareInstance(&channels_);
    talk_ = std::make_unique<zq_live::ZQVoiceIntercomManager>(recordingsShotTalkServices());
    zqSetLiveTalkManagerForTests(talk_.get());
    // The key-frame request of an "SDK2" recording reaches no device.
    zq_playback::ZQRecordCaptureCalls calls = zq_playback::ZQRecordCaptureCalls::facades();
    calls.forceIFrameSDK2 = [](const auto &, const auto &) { return true; };
    // One call is replaced and the others stay those of facades(). The replacement lasts until
    // TearDown passes nullopt.
    zq_playback::setRecordCaptureCallsForTests(calls);
  }
  void TearDown() override {
    // Queued work may still use the screen, the pane or the talk, so it is run to its end before
    // anything is taken apart.
    settle();
    if (talk_ && talk_->hasOpenVoiceIntercome()) talk_->closeCurrentVoiceIntercom();
    // After stacked() screen_ is empty and this does nothing, because that screen sits on the
    // navigation stack instead.
    if (screen_ && window_) screen_->setParent(window_.get());
    // The menu is a child widget of window_. Deleting it first detaches it, so the window cannot
    // delete it a second time. The pointer is then nulled because TearDown can run several times
    // in one test, and after playing() there is no menu at all, which makes the delete a no-op.
    delete menu_;
    menu_ = nullptr;
    SectionPlayingTest::TearDown();
    // The global pointer goes before the object it points to. In the other order a late caller
    // could reach a destroyed talk manager.
    zqSetLiveTalkManagerForTests(nullptr);
    talk_.reset();
    zq_playback::setRecordCaptureCallsForTests(std::nullopt);
    ZQChannelInfoManger::setShareInstance(nullptr);
  }

  // The screen playing the segment at 1X, both covers of its pane down.
  Screen &playing(QSize size = {390, 844}) {
    Screen &s = makeScreen(size);
    // The playing state is set by hand, with no stream behind it. A test that wants a paused or
    // disabled pane changes these flags after this helper returns.
    pane_->isSectionPlaying = pane_->isSectionEnable = true;
    // The pane where the portrait layout puts it, if no layout did.
    if (s.views().collectionView->size().isEmpty())
      s.views().collectionView->setGeometry(0, 88, size.width(), size.width() * 9 / 10);
    // The order matters: the reload comes before the covers are hidden so that there is a cell to
    // uncover, and the bar is updated last so that it reads the flags set above.
    s.views().collectionView->reloadData();
    uncover();
    s.controls().updateBarStatus();
    // What the set-up itself asked of the model or showed as toasts is dropped here, so a test can
    // compare the complete list of calls with what its own taps caused.
    model_->clearCalls();
    toasts_->clear();
    return s;
  }
  // The screen pushed over the overview on a stack in the side menu.
  Screen &stacked() {
    // A screen from an earlier helper goes before the window is replaced, so it does not outlive
    // the window it was shown in.
    screen_.reset();
    window_ = std::make_unique<QWidget>();
    window_->resize(390, 844);
    zqkit::setKeyWindow(window_.get());
    platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
    auto *layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    menu_ = new platform::ui::SideMenuContainer(window_.get());
    layout->addWidget(menu_);
    menu_->setMenuViewController(new platform::ui::ViewController);
    nav_ = new ZQBaseNavigationController;
    overview_ = new platform::ui::ViewController;
    nav_->pushViewController(overview_, false);
    menu_->setContentViewController(nav_);
    // The navigation stack takes this screen, and screen_ stays empty. Helpers that read screen_,
    // such as uncover(), therefore must not be called after stacked().
    auto *s = new Screen;
    // The entries are filled before the push, because appearing already works on the pane: it
    // seeks it.
    s->entries().deviceInfoBean = device_;
    s->entries().recordCellBean = pane_;
    s->entries().recordModel = model_;
    s->entries().playDataBean = segment_;
    nav_->pushViewController(s, false);
    window_->show();
    QCoreApplication::processEvents();
    // The appearance seeks the pane on the global queue: on a loaded
    // machine that seek can come after this point, so it is waited for
    // before the calls are cleared, or it would count as the test's.
    settle();
    // Set after the wait, so that work started by the appearance cannot overwrite the flags the
    // test begins with.
    pane_->isSectionPlaying = pane_->isSectionEnable = true;
    model_->clearCalls();
    return *s;
  }
  void uncover() {
    // There may be no cell yet, in which case there is nothing to uncover.
    if (ZQLiveCollectionViewCell *cell = screen_->views().paneCell()) {
      cell->coverView->hide();
      cell->coverView3->hide();
    }
  }
  // The global queue's work and the main-queue steps it queued.
  static void settle() {
    // Work on the global queue can queue a main-queue step, which can in turn start more global
    // work. One round would leave such a chain half done; three rounds follow it through three
    // hops of each kind.
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  // Keeps the toasts of the warning kind, in the order shown. A plain toast is left out, which is
  // how the tests tell a mild refusal from a warning.
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto &call : toasts_->calls())
      if (call.what == "toast" && call.kind == static_cast<int>(QMTKToastKind::Warning))
        out.push_back(call.text);
    return out;
  }
  zq_playback::ZQRecordPlayer &engine() { return *model_->player(); }
  // The picture name is read from a dynamic property called "image." plus the state: 0 is normal,
  // 1 selected, 2 disabled. A property that was not set reads as an empty string, so "" means that
  // the button has no picture for that state.
  static QString image(QWidget *w, int state) {
    return w->property(("image." + std::to_string(state)).c_str()).toString();
  }
  void openTalk() {
    // An ASSERT in a helper leaves the helper, not the test that called it. After a failure here
    // the test goes on without a talk and reports further failures.
    ASSERT_TRUE(talk_->startVoiceIntercomWithDeviceInfo(device_, nullptr));
    ASSERT_TRUE(talk_->hasOpenVoiceIntercome());
  }

  // The same object as model_, kept under its own type so that tests can reach captureNum_.
  std::shared_ptr<ControlsModel> controls_;
  std::shared_ptr<PlayingDelegate> delegate_ = std::make_shared<PlayingDelegate>();
  ZQChannelInfoManger channels_;
  std::unique_ptr<zq_live::ZQVoiceIntercomManager> talk_;
  // These three are set by stacked() alone. TearDown nulls menu_ but not the other two, so nav_
  // and overview_ must not be used again until the next stacked().
  platform::ui::SideMenuContainer *menu_ = nullptr;
  ZQBaseNavigationController *nav_ = nullptr;
  platform::ui::ViewController *overview_ = nullptr;
};

// ---------------------------------------------------------------- return

TEST_F(SectionControls, TheBackButtonHandsThePaneBackAtOneXAtTheEndOfTheLastSegment) {
  struct Case {
    const char *name;
    bool playing;
    bool withSegment;
    std::vector<std::string> calls;
  };
  // 12:00:00 is the end of the last segment. The pane starts at 10:00:00, so the seek cannot be
  // mistaken for one to the place where it already stood.
  const std::string seek = "seek 0 2024-3-10 12:00:00";
  // The lists are compared whole and in order. A paused pane is resumed before its speed is set,
  // and the seek comes last.
  const Case cases[] = {
      {"playing", true, true, {"speed 0 9", seek}},
      {"paused: resumed first", false, true, {"resume 0", "speed 0 9", seek}},
      {"no segment: no seek to a zero time", true, false, {"speed 0 9"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.withSegment) pane_->sectionRecordFrameImageList.removeAllObjects();
    // The overview was in fisheye mode: the screen keeps the flag off and
    // gives it back on leaving.
    zqSetVideoFishEyeMode(true);
    Screen &s = stacked();
    ASSERT_FALSE(zqVideoFishEyeMode());
    pane_->isSectionPlaying = c.playing;
    // Code 10 is 2X and 9 is 1X. Starting at 10 makes the expected "speed 0 9" a real change for
    // the player, while the pane's own field must still read 10 at the end.
    pane_->currentSpeed = 10;
    pane_->isPlayAudio = true;
    // Both flags are raised beforehand, yet the expected calls hold neither a pause nor a stop:
    // going back hands the pane over running.
    s.controls().isPausePlaying = s.controls().isStopStream = true;
    // Any nonzero code counts as a stream in error. Together with the cleared file flag it gives
    // the button something to reset, so the checks below cannot pass by default.
    channel_->previewInfoBean()->setLastRecordErrorCode(1544);
    pane_->isHasVideoFile = false;

    s.controls().onLeftNavReturnButtonOnClick(s.views().leftBarButton);
    // The checks up to the settle() look at what the handler does at once. The player's calls are
    // compared after it, since they are made on the queues.
    EXPECT_EQ(nav_->topViewController(), overview_);
    EXPECT_TRUE(zqVideoFishEyeMode());
    EXPECT_FALSE(pane_->isPlayAudio.load());
    EXPECT_EQ(channel_->previewInfoBean()->lastRecordErrorCode(), 0);
    EXPECT_TRUE(pane_->isHasVideoFile.load());
    settle();
    EXPECT_EQ(model_->calls(), c.calls);
    EXPECT_TRUE(pane_->isSectionPlaying.load());
    EXPECT_EQ(pane_->currentSpeed.load(), 10) << "the pane keeps its own speed";
    // Each case starts from a fresh fixture, because leaving uses up the screen and its stack. The
    // TearDown the framework runs at the end matches the last SetUp made here.
    TearDown();
    SetUp();
  }
}

// In fisheye mode the button only leaves the mode; the screen stays.
TEST_F(SectionControls, TheBackButtonInFisheyeModeStaysOnTheScreen) {
  Screen &s = stacked();
  // Set after stacked(), because opening the screen turns the flag off and would undo an earlier
  // setting.
  zqSetVideoFishEyeMode(true);
  s.controls().onLeftNavReturnButtonOnClick(s.views().leftBarButton);
  settle();
  EXPECT_EQ(nav_->topViewController(), &s);
  EXPECT_EQ(model_->calls(), std::vector<std::string>{});
}

// ---------------------------------------------------------------- speed

TEST_F(SectionControls, TheSelectorOffersTheSlowSpeedsToRecordersAndSendsTheChoice) {
  struct Case {
    int32_t dvrType;
    bool slow;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dvrType);
    // The type is set before the screen is made, so the selector is built for the recorder of this
    // case.
    device_->setDVRType(c.dvrType);
    Screen &s = playing();
    s.speed().onSpeedSelectButtonClick(s.views().speedSelectButton);
    ZQGraduationView &selector = *s.speed().graduationView();
    ASSERT_FALSE(selector.isHidden());
    EXPECT_TRUE(s.views().speedSelectButton->isChecked());
    EXPECT_EQ(selector.speedQuarterBtn->isEnabled(), c.slow);
    EXPECT_EQ(selector.speedHalfBtn->isEnabled(), c.slow);
    EXPECT_TRUE(selector.speedOneBtn->isChecked()) << "the pane's speed";

    // A real click is sent rather than calling the handler, so a disabled button would ignore it.
    // 2X must therefore work for the types that have the slow speeds switched off too.
    QTest::mouseClick(selector.speedTwoBtn, Qt::LeftButton);
    EXPECT_TRUE(selector.isHidden());
    EXPECT_FALSE(s.views().speedSelectButton->isChecked());
    EXPECT_EQ(pane_->currentSpeed.load(), 10);
    EXPECT_EQ(image(s.views().speedSelectButton, 0), "multiple2_normal");
    EXPECT_EQ(image(s.views().speedSelectButton, 1), "multiple2_selected");
    EXPECT_EQ(image(s.views().speedSelectButton, 2), "multiple2_disablel");
    settle();
    // Exactly one speed call is expected for one choice. Other calls are left out of this
    // comparison.
    EXPECT_EQ(model_->asked("speed"), std::vector<std::string>{"speed 0 10"});
    ASSERT_TRUE(s.drive().timeLineTimer) << "restarted at the new speed";
    EXPECT_DOUBLE_EQ(s.drive().timeLineTimer->interval(), 0.5);
    TearDown();
    SetUp();
  }
}

// Two flags are kept apart here. The pane's isPlayAudio is what the user asked for, and the
// engine's isStartAudio is what sounds. Traced: the sound is opened at code 9 and both are on;
// code 11 leaves the wish on and stops the engine; back at 9 the engine starts again for this
// pane; 12 stops it once more. The button's checked state follows what is heard, not the wish.
TEST_F(SectionControls, AwayFromOneXTheEngineIsQuietButThePaneKeepsItsWish) {
  Screen &s = playing();
  s.sound().openSound();
  ASSERT_TRUE(engine().isStartAudio.load());
  // Opening the sound shows a toast of its own. It is dropped here so that the later check sees
  // just what the speed changes show.
  toasts_->clear();
  s.speed().onClickSpeed(11);
  EXPECT_TRUE(pane_->isPlayAudio.load());
  EXPECT_FALSE(engine().isStartAudio.load());
  EXPECT_FALSE(s.views().soundButton->isChecked()) << "not heard at 4X";
  s.speed().onClickSpeed(9);
  EXPECT_TRUE(engine().isStartAudio.load());
  EXPECT_EQ(engine().soundRecordCell, pane_);
  EXPECT_TRUE(s.views().soundButton->isChecked());
  EXPECT_TRUE(toastTexts().empty()) << "no toast when the sound comes back";
  // Codes without a picture are taken; the engine goes quiet.
  s.speed().onClickSpeed(12);
  EXPECT_EQ(pane_->currentSpeed.load(), 12);
  EXPECT_FALSE(engine().isStartAudio.load());
  EXPECT_EQ(image(s.views().speedSelectButton, 0), "");
}

// With the time slider open the speed button only closes the slider.
TEST_F(SectionControls, AnOpenTimeSliderTakesTheTap) {
  Screen &s = playing();
  const std::function<void()> taps[] = {
      [&] { s.speed().onSpeedSelectButtonClick(s.views().speedSelectButton); },
      [&] { s.pictures().onCameraButtonClick(s.views().cameraButton); },
      [&] { s.pictures().onVideoButtonClick(s.views().videoButton); },
      [&] { s.controls().onPauseButtonClick(s.views().pauseButton); }};
  // Four buttons share the rule, so the slider is opened again before each tap. If one handler
  // went on after closing it, the checks after the loop would find a call, a recording, an open
  // selector or a paused pane.
  for (const auto &tap : taps) {
    s.zoom().sliderButton()->setChecked(true);
    tap();
    EXPECT_FALSE(s.zoom().sliderButton()->isChecked()) << "closed";
  }
  settle();
  EXPECT_TRUE(s.speed().graduationView()->isHidden());
  EXPECT_FALSE(s.views().speedSelectButton->isChecked());
  EXPECT_EQ(model_->calls(), std::vector<std::string>{});
  EXPECT_FALSE(pane_->isRecording.load());
  EXPECT_TRUE(pane_->isSectionPlaying.load());
}

// A zoom step puts the line at the time the labels show, less the
// device's daylight saving while the play time lies inside it.
TEST_F(SectionControls, AZoomStepKeepsTheShownTimeUnderTheMiddleLine) {
  struct Case {
    // Traced with the 3600 seconds set below: the labels show 10:30:00; outside daylight saving
    // the line goes to 10:30:00, inside it to 09:30:00, one hour less.
    bool inDst;
    const char *middle;
  } cases[] = {{false, "10:30:00"}, {true, "09:30:00"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.inDst);
    Screen &s = playing();
    auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
    zone->deviceTimeDST = 3600;
    channel_->setPreviewDstTimeBean(zone);
    // The bean carries the 3600 seconds in both cases. This flag alone decides whether they are
    // subtracted.
    pane_->isDstTimeIn = c.inDst;
    s.drive().dateLabelString = "2024-03-10";
    s.drive().timeLabelString = "10:30:00";
    // The speed selector is opened first so that the zoom step has something to close.
    s.speed().onSpeedSelectButtonClick(s.views().speedSelectButton);
    s.zoom().onClickGradution(10);
    EXPECT_TRUE(s.speed().graduationView()->isHidden());
    EXPECT_EQ(pane_->gradutionState.load(), 10);
    // A width of zero would make the next comparison 0 against 0 and prove nothing, so the test
    // stops here in that case.
    ASSERT_GT(s.views().timeLineView->halfHourWidth(), 0);
    // For step 10 the half hour's width is divided by 600: a width of 300, for example, gives a
    // step length of 0.5.
    EXPECT_DOUBLE_EQ(pane_->stepLength, s.views().timeLineView->halfHourWidth() / 600);
    EXPECT_DOUBLE_EQ(s.views().timeLineView->xOffset(),
                     s.records().xOffsetFromAbsDate(at(c.middle)));
    // A record contributes three entries, so two records give six. A list that was added to
    // instead of built again would be longer.
    EXPECT_EQ(pane_->offsetRecordList.size(), 3 * records_.size()) << "the spans anew";
    TearDown();
    SetUp();
  }
}

// ---------------------------------------------------------------- pause

TEST_F(SectionControls, PauseAndResumeAndTheResumeGoesBeforeTheSpeed) {
  struct Case {
    const char *name;
    bool playing;
    int32_t speed;
    std::vector<std::string> calls;
  };
  // The resume must reach the player before the speed, also at 1X. The comparison covers the
  // order, so swapping the two calls fails the test.
  const Case cases[] = {
      {"pause", true, 9, {"pause 0"}},
      {"resume at 1X", false, 9, {"resume 0", "speed 0 9"}},
      {"resume at 2X", false, 10, {"resume 0", "speed 0 10"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Screen &s = playing();
    pane_->isSectionPlaying = c.playing;
    // The pane holds its state in two flags that must be opposites. Both are set here, and both
    // are checked after the tap.
    pane_->isPause = !c.playing;
    pane_->currentSpeed = c.speed;
    s.speed().onSpeedSelectButtonClick(s.views().speedSelectButton);
    if (c.playing) {
      s.drive().startTimeLineTimer();
      s.drive().proofreadTimer = platform::Timer::scheduled(5, true, [](platform::Timer &) {});
    }
    s.controls().onPauseButtonClick(s.views().pauseButton);
    EXPECT_TRUE(s.speed().graduationView()->isHidden()) << "the selector closes";
    // The screen's own state changes within the tap, before any queue has run. The player's calls
    // are checked after settle().
    EXPECT_EQ(pane_->isSectionPlaying.load(), !c.playing);
    EXPECT_EQ(pane_->isPause.load(), c.playing);
    EXPECT_EQ(s.drive().isDragMargin, c.playing);
    EXPECT_EQ(s.views().pauseButton->isChecked(), !c.playing) << "selected while playing";
    EXPECT_EQ(s.drive().timeLineTimer != nullptr, !c.playing);
    if (c.playing) {
      EXPECT_FALSE(s.drive().proofreadTimer);
    }
    settle();
    EXPECT_EQ(model_->calls(), c.calls);
    TearDown();
    SetUp();
  }
}

// ------------------------------------------------------------- recording

TEST_F(SectionControls, TheRecordButtonRecordsAtOneXOnlyAndPauseStopsIt) {
  Screen &s = playing();
  pane_->picWith = 320;
  pane_->picHeight = 240;
  // Refused: a stream in error, a speed but 1X.
  channel_->previewInfoBean()->setLastRecordErrorCode(1544);
  s.pictures().onVideoButtonClick(s.views().videoButton);
  EXPECT_EQ(warnings(), std::vector<std::string>{ctext("正在加载中，请稍后")});
  // The error is cleared before the speed is raised, so the second refusal can come from the speed
  // alone.
  channel_->previewInfoBean()->setLastRecordErrorCode(0);
  pane_->currentSpeed = 10;
  toasts_->clear();
  s.pictures().onVideoButtonClick(s.views().videoButton);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{ctext("倍速播放时不支持录像")});
  // The speed refusal is a plain toast, unlike the loading one above, so it must not appear among
  // the warnings.
  EXPECT_TRUE(warnings().empty());
  EXPECT_FALSE(pane_->isRecording.load());

  pane_->currentSpeed = 9;
  toasts_->clear();
  // An arbitrary offset, so that the clip's start can be seen to come from where the time line
  // stands at the tap and not from a default of 0.
  s.views().timeLineView->setXOffset(123);
  s.pictures().onVideoButtonClick(s.views().videoButton);
  EXPECT_TRUE(pane_->isRecording.load());
  EXPECT_EQ(toastTexts(), std::vector<std::string>{ctext("开始录像")});
  EXPECT_TRUE(s.views().videoButton->isChecked());
  EXPECT_TRUE(s.views().timeLineView->isClipRecord());
  EXPECT_EQ(s.views().timeLineView->clipRecordStart(), 123);
  if (ZQLiveCollectionViewCell *cell = s.views().paneCell()) {
    EXPECT_TRUE(cell->videoButton->isChecked());
  }

  // A pause stops it first, with the recording's toast.
  s.controls().onPauseButtonClick(s.views().pauseButton);
  EXPECT_FALSE(pane_->isRecording.load());
  EXPECT_FALSE(s.views().videoButton->isChecked());
  EXPECT_FALSE(s.views().timeLineView->isClipRecord());
  // The same toast view serves pictures and recordings, and this flag tells which it announces.
  // False together with an alpha of 1 means that the recording's toast is up.
  EXPECT_FALSE(s.views().toastView()->isPicture);
  EXPECT_EQ(s.views().toastView()->alpha(), 1);
  settle();
  // Recording, and stopping it through the pause, adds no call of its own to the model's list; the
  // pause is the sole entry.
  EXPECT_EQ(model_->calls(), std::vector<std::string>{"pause 0"});
}

// --------------------------------------------------------------- snapshot

TEST_F(SectionControls, TheSnapshotButtonsRefusals) {
  enum State { NoChannel, StreamError, BurstRuns };
  struct Case {
    State state;
    std::string warning;  // "" none
  } cases[] = {{NoChannel, ctext("请添加设备！")},
               {StreamError, ctext("正在加载中，请稍后")},
               {BurstRuns, ""}};
  Screen &s = playing();
  // One screen serves all three cases, so the channel, the error code and the burst count are put
  // back before the state under test is set. Without that, the missing channel of the first case
  // would also answer the second.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    toasts_->clear();
    pane_->channelInfo = c.state == NoChannel ? nullptr : channel_;
    channel_->previewInfoBean()->setLastRecordErrorCode(0);
    controls_->captureNum_ = 0;
    if (c.state == StreamError) channel_->previewInfoBean()->setLastRecordErrorCode(103);
    if (c.state == BurstRuns) controls_->captureNum_ = 2;
    s.pictures().onCameraButtonClick(s.views().cameraButton);
    // A running burst refuses silently, with an empty warning, while the other two states say why.
    EXPECT_EQ(warnings(),
              c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    EXPECT_TRUE(controls_->captures.empty());
    EXPECT_TRUE(s.views().blackView->isHidden());
    // The counter belongs to the screen shared by the cases, so 0 here means that no refusal up to
    // this point has played the shutter.
    EXPECT_EQ(s.pictures().shutterSoundsPlayed_, 0);
  }
}

// A burst answered after the screen went reaches nothing.
TEST_F(SectionControls, ABurstAnsweredAfterTheScreenIsGoneReachesNothing) {
  ZQPublicUtil::storage().writeCaptureNum(3);
  Screen &s = playing();
  s.pictures().onCameraButtonClick(s.views().cameraButton);
  ASSERT_EQ(controls_->captures.size(), 1u);
  // A copy of the callback, so that it can still be called once the screen is gone.
  const auto done = controls_->captures.front().done;
  ASSERT_TRUE(done);
  screen_.reset();
  controls_->captureNum_ = 0;
  // A result of 0 is the failing one. On a living screen it shows the failure toast, so the empty
  // toast list below shows that the callback noticed the loss of the screen.
  done(0);
  EXPECT_TRUE(toastTexts().empty()) << "no failure said for a screen that is gone";
}

// Follows one burst from the tap to its answer. The stored setting of 3 becomes the model's count,
// and one request is made for the burst, not three. The flash, the picture flag and the shutter
// sound come at the tap; the result waits for the answer. While the count is above 0, a further
// tap and a picture saved on the way change nothing.
TEST_F(SectionControls, ABurstTakesTheSettingsCountAndShowsTheResultOnceAtItsEnd) {
  struct Case {
    int32_t result;
    bool saved;
  } cases[] = {{1, true}, {0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.result);
    ZQPublicUtil::storage().writeCaptureNum(3);
    Screen &s = playing();
    s.pictures().onCameraButtonClick(s.views().cameraButton);
    EXPECT_EQ(controls_->captureNum(), 3);
    ASSERT_EQ(controls_->captures.size(), 1u) << "one burst of the model";
    const auto &burst = controls_->captures.front();
    EXPECT_EQ(burst.pane, pane_);
    // The pictures are written into the screen's own buffer, so the address and the size handed
    // over must both be that buffer's.
    EXPECT_EQ(burst.buffer, s.pictures().snapDisplayData.data());
    EXPECT_EQ(burst.bytes, Screen::kDisplayBytes);
    EXPECT_FALSE(s.views().blackView->isHidden()) << "the flash";
    EXPECT_TRUE(s.views().toastView()->isPicture);
    EXPECT_EQ(s.pictures().shutterSoundsPlayed_, 1);
    // A second tap while it runs takes nothing.
    s.pictures().onCameraButtonClick(s.views().cameraButton);
    EXPECT_EQ(controls_->captures.size(), 1u);
    // A picture saved mid-burst shows nothing yet.
    s.pictures().capturePicture(nullptr);
    EXPECT_EQ(s.views().toastView()->alpha(), 0);

    // The test's model does not count down, so the end of the burst is set by hand before the
    // answer is given.
    controls_->captureNum_ = 0;
    burst.done(c.result);
    EXPECT_TRUE(s.views().blackView->isHidden());
    // A saved burst raises the picture toast view; a failed one leaves it down and shows a text
    // toast instead.
    EXPECT_EQ(s.views().toastView()->alpha(), c.saved ? 1 : 0);
    EXPECT_EQ(toastTexts(),
              c.saved ? std::vector<std::string>{} : std::vector<std::string>{ctext("截屏失败")});
    TearDown();
    SetUp();
  }
}

// ------------------------------------------------------------ date search

TEST_F(SectionControls, TheSearchButtonShowsThePickerAndItsAnswersPutItAway) {
  Screen &s = playing();
  // The button, the picker, the dark view and the icon must change together. Checking them in one
  // place catches a path that puts away one and leaves another.
  const auto shown = [&](bool up) {
    EXPECT_EQ(s.search().searchButton->isChecked(), up);
    EXPECT_EQ(s.search().datePickerView()->isHidden(), !up);
    EXPECT_EQ(s.views().blackView->isHidden(), !up);
    EXPECT_EQ(s.search().searchImageView->property("image").toString(),
              up ? "time_select_selected" : "time_select_normal1");
  };
  s.search().onSearchButtonClick(s.search().searchButton);
  shown(true);
  // A second tap on the button works like cancel: everything goes away and nothing is searched.
  s.search().onSearchButtonClick(s.search().searchButton);
  shown(false);
  s.search().onSearchButtonClick(s.search().searchButton);
  s.search().datePickerView()->cancelBtn->click();
  shown(false);
  settle();
  EXPECT_EQ(model_->calls(), std::vector<std::string>{});

  // Confirmed: the stream stops, the list is searched afresh, the speed is
  // set again.
  pane_->currentSpeed = 10;
  s.search().onSearchButtonClick(s.search().searchButton);
  s.search().datePickerView()->trueBtn->click();
  shown(false);
  settle();
  // The stop has to be the first call, ahead of the search. The speed is checked at the far end of
  // the list.
  EXPECT_EQ(model_->calls().front(), "stop 0");
  EXPECT_EQ(model_->asked("query").size(), 1u) << "one search around the picked time";
  ASSERT_FALSE(model_->asked("speed").empty());
  EXPECT_EQ(model_->asked("speed").back(), "speed 0 10");
}

// The wheels show the phone's clock: in summer the search asks for the
// hour the device's clock reads, without daylight saving of its own.
TEST_F(SectionControls, ThePickedTimeIsSearchedOnTheDevicesClock) {
  const char *before = std::getenv("TZ");
  // The value is copied before the variable is changed, because the pointer from getenv need not
  // survive setenv. The pointer itself is used later just to tell an unset variable from an empty
  // one.
  const std::string kept = before ? before : "";
  setenv("TZ", "Europe/Berlin", 1);
  // The time functions keep the zone they read earlier until tzset reads TZ again. The same is
  // needed after the restore at the end, since the zone belongs to the whole process and later
  // tests would inherit it.
  tzset();
  // Both searches span four hours. In January, 10:00 gives 08:00 to 12:00, two hours to either
  // side. In July the same picked hour gives 09:00 to 13:00, one hour later.
  struct Case {
    const char *picked, *query;
  } cases[] = {
      {"2024-07-01 10:00:00", "query 0 2024-07-01 09:00:00 2024-07-01 13:00:00"},
      {"2024-01-15 10:00:00", "query 0 2024-01-15 08:00:00 2024-01-15 12:00:00"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.picked);
    Screen &s = playing();
    s.search().tureDatePickerWithTime(c.picked);
    settle();
    EXPECT_EQ(model_->asked("query"), std::vector<std::string>{c.query});
    TearDown();
    SetUp();
  }
  if (before)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// ---------------------------------------------------------------- sound

TEST_F(SectionControls, SoundTurnsOnAndOffAtOneXAndOnlyOnePaneIsHeard) {
  struct Case {
    const char *name;
    int32_t speed, error;
    bool before, after;
    std::string toast, warning;
  };
  // The columns before and after hold the pane's wish. At 2X the request is dropped without a
  // word; a stream in error gets the warning. In both the pane's flag stays as it was.
  const Case cases[] = {
      {"on", 9, 0, false, true, ctext("开始扬声器"), ""},
      {"off", 9, 0, true, false, ctext("停止扬声器"), ""},
      {"at 2X nothing", 10, 0, false, false, "", ""},
      {"stream in error", 9, 2287, false, false, "", ctext("正在加载中，请稍后")},
  };
  Screen &s = playing();
  // Another pane of the model is heard: it goes quiet whatever happens.
  const Pane other = model_->bind(1, channel(device_->deviceId(), 2));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The engine is shared by the cases, so the one started by the first case is stopped before
    // the next begins.
    engine().stopAudio();
    // Raised again for each case, because the call under test clears it even when it refuses this
    // pane's own sound.
    other->isPlayAudio = true;
    pane_->currentSpeed = c.speed;
    pane_->isPlayAudio = c.before;
    channel_->previewInfoBean()->setLastRecordErrorCode(c.error);
    toasts_->clear();
    s.sound().openSound();
    EXPECT_FALSE(other->isPlayAudio.load());
    EXPECT_EQ(pane_->isPlayAudio.load(), c.after);
    EXPECT_EQ(engine().isStartAudio.load(), c.after);
    // Plain toasts and warnings are compared separately, so a right text of the wrong kind fails.
    std::vector<std::string> plain;
    for (const auto &call : toasts_->calls())
      if (call.what == "toast" && call.kind == static_cast<int>(QMTKToastKind::Plain))
        plain.push_back(call.text);
    EXPECT_EQ(plain,
              c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
    EXPECT_EQ(warnings(),
              c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    EXPECT_EQ(s.views().soundButton->isChecked(), c.after);
  }
}

// The mark shows when the pane's sound is wanted and the speed is 1X. While a talk runs on the
// pane the mark is the talk's, and the update leaves it as it stands.
TEST_F(SectionControls, ThePanesSpeakerMarkShowsWhileItIsHeard) {
  Screen &s = playing();
  ZQLiveCollectionViewCell *cell = s.views().paneCell();
  ASSERT_TRUE(cell);
  struct Case {
    bool audio;
    int32_t speed;
    bool micro, shownBefore, shown;
  } cases[] = {{true, 9, false, false, true},
               {true, 10, false, true, false},
               {false, 9, false, true, false},
               {false, 9, true, true, true}};  // a talk owns the mark
  for (const Case &c : cases) {
    pane_->isPlayAudio = c.audio;
    pane_->currentSpeed = c.speed;
    pane_->isMicro = c.micro;
    // In the first three cases the mark starts opposite to the expected state, so an update that
    // does nothing would fail. The talk's case starts shown and must stay shown.
    cell->intercomButton->setVisible(c.shownBefore);
    s.sound().updateVoiceIntercomIconWithCellBean();
    // isHidden reads the mark's own flag. isVisible would also be false whenever a parent is not
    // on show.
    EXPECT_EQ(!cell->intercomButton->isHidden(), c.shown) << c.audio << c.speed << c.micro;
    if (c.shown && !c.micro) {
      EXPECT_EQ(image(cell->intercomButton, 0), "speaker_ing");
    }
  }
}

// The question before the sound closes a running two-way audio: its box
// writes the flag the button reads.
TEST_F(SectionControls, TheSoundButtonAsksBeforeItClosesATalk) {
  // The first pair is what the user does, tick the box and say yes; the second is what must
  // follow. A no leaves the talk open. A yes closes it, and the box decides whether the question
  // is stored as settled.
  struct Case {
    bool tick, yes;
    bool flag, talkOpen;
  } cases[] = {{false, false, false, true}, {false, true, false, false}, {true, true, true, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.tick) + std::to_string(c.yes));
    Screen &s = playing();
    s.sound().openSound();  // the button selected: no readiness asked
    openTalk();
    ASSERT_TRUE(s.views().soundButton->isChecked());
    s.sound().onSoundButtonClick(s.views().soundButton);
    ASSERT_TRUE(s.sound().voiceIntercomAlertView);
    ZQCustomAlertView &alert = *s.sound().voiceIntercomAlertView;
    EXPECT_EQ(alert.alertFlag, 3);
    EXPECT_EQ(alert.subtitleLabel->text().toStdString(),
              ctext("开启扬声器将关闭语音对讲，是否继续?"));
    EXPECT_TRUE(pane_->isPlayAudio.load()) << "nothing before the answer";
    if (c.tick) alert.knownButton->click();
    (c.yes ? alert.rightButton : alert.leftButton)->click();
    settle();
    EXPECT_EQ(ZQPublicUtil::storage().readRecordVoiceIntercomToSoundFlag(), c.flag);
    EXPECT_EQ(talk_->hasOpenVoiceIntercome(), c.talkOpen);
    // The sound was on before the question, so a yes turns it off and a no leaves it on.
    EXPECT_EQ(pane_->isPlayAudio.load(), !c.yes) << "the sound toggled after the yes";
    TearDown();
    SetUp();
  }
  // The box was ticked before: no question, the talk closes at once.
  ZQPublicUtil::storage().writeRecordVoiceIntercomToSoundFlag(true);
  Screen &s = playing();
  s.sound().openSound();
  openTalk();
  s.sound().onSoundButtonClick(s.views().soundButton);
  settle();
  EXPECT_FALSE(s.sound().voiceIntercomAlertView);
  EXPECT_FALSE(talk_->hasOpenVoiceIntercome());
  EXPECT_FALSE(pane_->isPlayAudio.load());
}

// A pane not ready for sound takes the tap only to turn the sound off.
TEST_F(SectionControls, APausedPaneGetsNoSound) {
  Screen &s = playing();
  // The playing flag stays true from playing(), so the pause flag by itself is enough to refuse
  // the sound.
  pane_->isPause = true;
  s.sound().onSoundButtonClick(s.views().soundButton);
  EXPECT_FALSE(pane_->isPlayAudio.load());
  EXPECT_FALSE(engine().isStartAudio.load());
}

// ------------------------------------------------------------ phone calls

TEST_F(SectionControls, ACallClosesThisPanesSoundAndItsEndGivesItBack) {
  struct Case {
    const char *name;
    bool heard, otherHeard;
    int32_t speed;
    bool marked, engineAfter;
  };
  // Marked means that the call found this pane heard and noted it, which is what lets the end of
  // the call restore it. At 2X the wish comes back but the engine stays quiet. A pane that was not
  // heard is not turned on by the end of the call.
  const Case cases[] = {
      {"heard at 1X", true, false, 9, true, true},
      {"heard, now at 2X", true, false, 10, true, false},
      {"not heard", false, false, 9, false, false},
      {"only another pane heard", false, true, 9, false, false},
  };
  // The call's notices come on another thread.
  const auto post = [](const char *name) {
    // The join makes sure the notice has been posted before settle() runs the main-queue steps it
    // led to.
    std::thread([name] { platform::NotificationCenter::defaultCenter().post(name); }).join();
    settle();
  };
  Screen &s = playing();
  const Pane other = model_->bind(1, channel(device_->deviceId(), 2));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The sound can be opened at 1X only, so the speed of the case is set afterwards. It is
    // written straight to the field, which leaves the engine running for the call to close.
    pane_->currentSpeed = 9;
    if (c.heard) s.sound().openSound();
    other->isPlayAudio = c.otherHeard;
    pane_->currentSpeed = c.speed;

    post(zqnotice::kEventCloseSoundCallBack);
    EXPECT_FALSE(pane_->isPlayAudio.load());
    EXPECT_EQ(s.sound().isCallPhone, c.marked);
    if (c.heard) {
      EXPECT_FALSE(engine().isStartAudio.load());
    }
    // The model may hold several panes. The call's notice to this screen must leave the others'
    // flags as they are.
    EXPECT_EQ(other->isPlayAudio.load(), c.otherHeard) << "another pane is not this screen's";

    post(zqnotice::kEventOpenSoundCallBack);
    EXPECT_EQ(pane_->isPlayAudio.load(), c.marked);
    EXPECT_FALSE(s.sound().isCallPhone);
    EXPECT_EQ(engine().isStartAudio.load(), c.engineAfter) << "the engine sounds at 1X only";
    // The screen is kept for the next case, so its sound is switched off by hand.
    pane_->isPlayAudio = false;
    engine().stopAudio();
  }
}

// ------------------------------------------------------------ live, files

TEST_F(SectionControls, TheLiveButtonOpensLiveViewOnThePanesChannel) {
  Screen &s = stacked();
  channels_.setChannelInfoList({channel_});
  s.controls().onLiveButtonClick(s.views().liveButton);
  // Going to the live view gives the stream up, so the stop flag is raised and the pause flag is
  // not. The jump to the files raises the pause flag instead.
  EXPECT_TRUE(s.controls().isStopStream);
  EXPECT_FALSE(s.controls().isPausePlaying);
  settle();
  auto *live = dynamic_cast<platform::ui::NavigationController *>(menu_->contentViewController());
  ASSERT_TRUE(live);
  EXPECT_EQ(live->identifier(), "LiveNavigationController");
  EXPECT_EQ(ZQPublicUtil::storage().currentIdentifier, "LiveNavigationController");
  // value(0) gives null for an empty stack, so a missing first screen ends in the assertion below
  // and not in a bad access.
  auto *first = dynamic_cast<ZQStubViewController *>(live->viewControllers().value(0));
  ASSERT_TRUE(first);
  const auto *input = zqInputOf<ZQLiveSectionInput>(live);
  ASSERT_TRUE(input);
  const auto handed = input->playBackChannel;
  ASSERT_TRUE(handed);
  // The live screen gets a separate object with the same device and channel index, so what it
  // changes there does not alter the pane's own channel.
  EXPECT_NE(handed, channel_) << "a record of its own";
  EXPECT_EQ(handed->deviceId(), device_->deviceId());
  EXPECT_EQ(handed->channelDetailInfo()->channelIndex(), 1);
}

// The refusal comes before any move: the toast is shown, the side menu keeps its content and the
// playing screen stays on top.
TEST_F(SectionControls, TheLiveButtonNeedsTheLiveRight) {
  Screen &s = stacked();
  // A recorder's share with playback but no live view.
  channel_->channelDetailInfo()->setDVRType(1);
  channel_->setPermission(4);
  channels_.setChannelInfoList({channel_});
  s.controls().onLiveButtonClick(s.views().liveButton);
  settle();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{ctext("您没有权限查看该摄像机的实况。")});
  EXPECT_EQ(menu_->contentViewController(), nav_);
  EXPECT_EQ(nav_->topViewController(), &s);
}

TEST_F(SectionControls, TheSavedToastsButtonOpensTheFilesAndPausesOnLeaving) {
  Screen &s = stacked();
  // The sound is on before the jump, so the cleared flag below is the jump's doing.
  s.sound().openSound();
  s.controls().jumpToFileManager();
  EXPECT_TRUE(s.controls().isPausePlaying);
  EXPECT_FALSE(pane_->isPlayAudio.load());
  auto *files = dynamic_cast<ZQStubViewController *>(nav_->topViewController());
  ASSERT_TRUE(files);
  EXPECT_EQ(files->identifier(), "ZQFilesManagerViewController");
  const ZQFilesManagerInput *opened = zqInputOf<ZQFilesManagerInput>(files);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->opening, ZQFilesManagerOpening::Pushed);
}

// ---------------------------------------------------------------- bars

TEST_F(SectionControls, TheBarFollowsThePanesState) {
  struct Case {
    const char *name;
    bool enable, playing, audio, recording, land;
    int32_t speed;
    const char *speedNormal;
  };
  // Pause and camera follow the enable flag, while recording, sound and speed need a playing pane.
  // In the paused case the first two can be tapped and the other three cannot.
  const Case cases[] = {
      {"playing, heard", true, true, true, true, false, 9, "multiple1_normal"},
      {"paused", true, false, true, false, false, 9, "multiple1_normal"},
      {"disabled in landscape", false, false, false, false, true, 7, "multiple_4_normal_land"},
      {"at 2X, wish kept", true, true, true, false, true, 10, "multiple2_normal_land"},
  };
  // Empty at first, so the first case lays the screen out. After that a new screen is made just
  // when the orientation changes, here once, at the third case.
  std::optional<bool> laidOut;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (laidOut != c.land) playing(c.land ? QSize(844, 390) : QSize(390, 844));
    laidOut = c.land;
    // Taken after the possible call to playing(), which makes a new screen and would leave an
    // earlier reference dangling.
    Screen &s = *screen_;
    pane_->isSectionEnable = c.enable;
    pane_->isSectionPlaying = c.playing;
    pane_->isPlayAudio = c.audio;
    pane_->isRecording = c.recording;
    pane_->currentSpeed = c.speed;
    s.controls().updateBarStatus();
    EXPECT_EQ(s.views().pauseButton->isEnabled(), c.enable);
    EXPECT_EQ(s.views().cameraButton->isEnabled(), c.enable);
    for (QPushButton *b :
         {s.views().videoButton, s.views().soundButton, s.views().speedSelectButton})
      EXPECT_EQ(b->isEnabled(), c.playing) << b->objectName().toStdString();
    EXPECT_EQ(s.views().pauseButton->isChecked(), c.playing);
    EXPECT_EQ(s.views().videoButton->isChecked(), c.recording);
    // Heard means the wish together with 1X. In the last case the wish is on at 2X, so the button
    // is not checked. In the paused case it is checked although it cannot be tapped.
    EXPECT_EQ(s.views().soundButton->isChecked(), c.audio && c.speed == 9);
    // The stream button is not disabled. It lets taps pass through and is dimmed to 0.7 instead.
    EXPECT_EQ(s.views().streamButton->testAttribute(Qt::WA_TransparentForMouseEvents), !c.playing);
    EXPECT_DOUBLE_EQ(s.views().streamButton->property("alpha").toDouble(), c.playing ? 1.0 : 0.7);
    // The border belongs to the landscape look. In portrait no colour is set and the property
    // reads as an empty string.
    EXPECT_EQ(s.views().streamButton->property("borderColor").toString(),
              !c.land ? QString()
                      : ZQKitStyle::hex(c.playing ? ZQKitPalette::kWhite : ZQKitPalette::kFaint));
    EXPECT_EQ(image(s.views().speedSelectButton, 0), c.speedNormal);
  }
}

// The auto-hide countdown starts again only while it runs.
TEST_F(SectionControls, OnlyARunningHideTimerIsRestarted) {
  Screen &s = playing({844, 390});
  // With no timer there is no countdown, and the update must not start one.
  s.fullScreen().hideViewTimer.reset();
  s.fullScreen().updateHideViewTimer();
  EXPECT_FALSE(s.fullScreen().hideViewTimer);
  // The test keeps its own hold on the old timer, so its address cannot be reused and the
  // comparison below really tells two timers apart.
  const auto running = platform::Timer::scheduled(5, true, [](platform::Timer &) {});
  s.fullScreen().hideViewTimer = running;
  s.fullScreen().updateHideViewTimer();
  ASSERT_TRUE(s.fullScreen().hideViewTimer);
  EXPECT_NE(s.fullScreen().hideViewTimer, running);
  // Restarting means a new timer of the same length, and the old one must be stopped. Left
  // running, it could still hide the bars at the earlier time.
  EXPECT_FALSE(running->isValid());
  EXPECT_DOUBLE_EQ(s.fullScreen().hideViewTimer->interval(), 5);
  EXPECT_TRUE(s.fullScreen().hideViewTimer->repeats());
}

}  // namespace section_playing_controls_test
