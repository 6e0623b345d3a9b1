// The caching player's texts and its state machine, headless: the item's
// events are handed to the model directly, time runs on the manual clock.
#include "app/files/ym_player_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;

// Calls are logged as short strings in the order they arrive, times already formatted, so a test
// can compare a whole sequence. The slider's value, the buffer bar and hideHud leave no trace
// here.
struct YMFakeControls : YMPlayerControls {
  std::vector<std::string> calls;
  std::vector<std::string> messages;
  int backs = 0;
  void showPlayImages(bool play) override { calls.push_back(play ? "play-pair" : "pause-pair"); }
  void setCurrentTime(double s) override { calls.push_back("current " + ymPlayerTimeText(s)); }
  void setTotalTime(double s) override { calls.push_back("total " + ymPlayerTimeText(s)); }
  void setSliderRange(int64_t m) override { calls.push_back("range " + std::to_string(m)); }
  void setSliderValue(double) override {}
  void setBufferProgress(float) override {}
  void showActivityHud() override { calls.push_back("hud"); }
  void hideHud() override {}
  // A text that the model wants localised gets the suffix " (key)", so a test tells a key from a
  // literal text.
  void showMessage(const std::string &t, bool localise) override {
    messages.push_back(t + (localise ? " (key)" : ""));
  }
  void back() override { ++backs; }
};

// Counts the three notifications.
struct YMNoticeCounter {
  // Reading a name that was never posted inserts it with 0, so a test can expect 0 or 1 without a
  // check first.
  std::map<std::string, int> count;
  std::vector<platform::ObserverToken> tokens;
  // The observers capture this, so a counter has to stay where it was built: they would go on
  // counting in the old object after a copy.
  YMNoticeCounter() {
    for (const char *name :
         {kYMPlayerStateChangedNotification, kYMPlayerProgressChangedNotification,
          kYMPlayerLoadProgressChangedNotification})
      tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [this, n = std::string(name)](const platform::Notification &) { ++count[n]; }));
  }
};

TEST(YMPlayerTexts, TimeTexts) {
  // Fractions round up before the split into fields: 59.2 becomes 60 and reads "01:00". The hours
  // field appears from 3600 on, and a negative time reads as zero.
  const std::pair<double, const char *> cases[] = {
      {0, "00:00"},       {59.2, "01:00"}, {61, "01:01"},       {3599, "59:59"}, {3600, "01:00:00"},
      {3630, "01:00:30"}, {59.9, "01:00"}, {36000, "10:00:00"}, {-3, "00:00"},
  };
  for (const auto &[s, text] : cases) EXPECT_EQ(ymPlayerTimeText(s), text) << s;
}

TEST(YMPlayerTexts, DownloadErrorTexts) {
  // Four codes have a text of their own; the last two cases show the fallback, the number itself
  // as text.
  const std::pair<int64_t, const char *> cases[] = {
      {-1001, "请求超时"},   {-1004, "服务器错误"}, {-1005, "网络中断"},
      {-1009, "无网络连接"}, {-1003, "-1003"},      {-1011, "-1011"},
  };
  for (const auto &[code, text] : cases) EXPECT_EQ(ymPlayerDownloadErrorText(code), text);
}

TEST(YMPlayerTexts, WholeSecondsAndLoadedFraction) {
  // Whole seconds are cut, not rounded, unlike the time texts: 65.7 gives 65 here.
  EXPECT_EQ(ymPlayerWholeSeconds(65.7), 65);
  EXPECT_EQ(ymPlayerWholeSeconds(0.99), 0);
  // A range is a start and a length, so the loaded end is 2 + 3 = 5 and 5 of 10 gives 0.5. Read as
  // start and end it would give 0.3.
  EXPECT_FLOAT_EQ(ymPlayerLoadedFraction({{2.0, 3.0}}, 10.0), 0.5f);
  EXPECT_FLOAT_EQ(ymPlayerLoadedFraction({}, 10.0), 0.0f);
  // A duration of 0 gives 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(ymPlayerLoadedFraction({{0, 3.0}}, 0), 0.0f);
}

// The clip is made once for the suite, while the clock, the model and the controls are new for
// each test, as GoogleTest builds a fresh fixture object every time.
class YMPlayerStates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process number keeps test programs that run at the same time out of each other's folder.
    dir_ = new fs::path(fs::temp_directory_path() / ("ym_player_" + std::to_string(getpid())));
    fs::create_directories(*dir_);
    // The length of 6 seconds is what the tests below count on: "total 00:06", "range 6" and the
    // seek to 100 that lands on 6.
    ASSERT_EQ(testsupport::runToEnd({"/usr/bin/ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi",
                                     "-i", "testsrc2=size=160x120:rate=25", "-t", "6", "-c:v",
                                     "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                                     (*dir_ / "clip.mp4").string()}),
              0);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  void SetUp() override {
    // The members are built before SetUp runs, so the model already exists when the manual clock
    // takes over.
    platform::Clock::install(clock_);
    model_->setControls(&controls_);
    model_->setMuted(true);
  }
  void TearDown() override {
    // The model goes first, then 5 seconds pass on the manual clock, more than the 1 and 2 second
    // delays the tests wait for. Timers left over thus run out here instead of in the next test,
    // which matters because isBufferingWait is static and shared between models.
    model_.reset();
    platform::mainQueue()->advanceClock(*clock_, 5.0);
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }
  static std::string fileUrl() { return "file://" + (*dir_ / "clip.mp4").string(); }
  // Plays the clip up to ready.
  void startReady() {
    model_->playWithUrl(fileUrl());
    // A Failed status ends this wait as well as a ready one; only Unknown keeps it going.
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [&] {
          return model_->currentPlayerItem() &&
                 model_->currentPlayerItem()->status() != platform::media::ItemStatus::Unknown;
        },
        20));
    platform::mainQueue()->drain();
  }

  // Static because SetUpTestSuite fills it before any fixture object exists.
  static fs::path *dir_;
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<YMPlayerModel> model_ = std::make_shared<YMPlayerModel>();
  YMFakeControls controls_;
};
fs::path *YMPlayerStates::dir_ = nullptr;

TEST_F(YMPlayerStates, ANewPlayerAndTheStartOfEachKind) {
  EXPECT_EQ(model_->state(), YMPlayerStateStopped);
  EXPECT_TRUE(model_->isPauseByUser());
  EXPECT_TRUE(model_->stopWhenAppDidEnterBackground());
  EXPECT_EQ(model_->duration(), 0);
  EXPECT_EQ(model_->progress(), 0);
  struct Case {
    std::string url;
    YMPlayerState state;
  };
  const Case cases[] = {
      {fileUrl(), YMPlayerStatePlaying},
      {fileUrl(), YMPlayerStatePlaying},  // the same state: posted anyway
      {(*dir_ / "clip.mp4").string(), YMPlayerStateBuffering},
      {"http://127.0.0.1:9/none.mp4", YMPlayerStateBuffering},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.url);
    // A new counter per case starts from 0, so the 1 expected below means exactly one notice for
    // each start, even when the state stays the same.
    YMNoticeCounter notices;
    model_->playWithUrl(c.url);
    EXPECT_EQ(model_->state(), c.state);
    EXPECT_FALSE(model_->isPauseByUser());
    EXPECT_EQ(notices.count[kYMPlayerStateChangedNotification], 1);
    EXPECT_EQ(notices.count[kYMPlayerProgressChangedNotification], 1);
    // The loader exists for web addresses only: the bare path buffers too, yet has none.
    EXPECT_EQ(model_->resouerLoader() != nullptr, c.url.rfind("http", 0) == 0);
  }
}

TEST_F(YMPlayerStates, TheReadyItemPlaysAndTicksMoveTheTime) {
  startReady();
  EXPECT_EQ(model_->duration(), 6);
  EXPECT_NE(std::find(controls_.calls.begin(), controls_.calls.end(), "total 00:06"),
            controls_.calls.end());
  EXPECT_NE(std::find(controls_.calls.begin(), controls_.calls.end(), "range 6"),
            controls_.calls.end());
  // Made after the start, so the notices of getting ready are not in the counts.
  YMNoticeCounter notices;
  model_->timeTick(2.7);
  EXPECT_EQ(model_->current(), 2);
  EXPECT_EQ(model_->state(), YMPlayerStatePlaying);
  model_->timeTick(2.9);  // the same whole second: no notice
  // One notice for both ticks: 2.7 moved the whole second to 2, and 2.9 left it there.
  EXPECT_EQ(notices.count[kYMPlayerProgressChangedNotification], 1);
  // At the end the back action runs a second later.
  model_->timeTick(6.0);
  EXPECT_EQ(model_->progress(), 1.0);
  EXPECT_EQ(controls_.backs, 0);
  // The delay runs on the manual clock, so the back action cannot come before this line however
  // slow the test is.
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  EXPECT_EQ(controls_.backs, 1);
}

// The steps share one model and their order matters: the second leaves the user's mark false, so
// the third shows that a press while buffering sets it. That press changes neither the state nor
// the images.
TEST_F(YMPlayerStates, PlayPauseTable) {
  startReady();
  struct Step {
    YMPlayerState before;
    YMPlayerState after;
    bool pauseByUser;
    const char *images;
  };
  const Step steps[] = {
      {YMPlayerStatePlaying, YMPlayerStatePaused, true, "play-pair"},
      {YMPlayerStatePaused, YMPlayerStatePlaying, false, "pause-pair"},
      {YMPlayerStateBuffering, YMPlayerStateBuffering, true, nullptr},
  };
  for (const auto &s : steps) {
    model_->setState(s.before);
    // Drops whatever setState told the controls, leaving only the calls of the press itself.
    controls_.calls.clear();
    model_->resumeOrPause();
    EXPECT_EQ(model_->state(), s.after);
    EXPECT_EQ(model_->isPauseByUser(), s.pauseByUser);
    if (s.images)
      EXPECT_EQ(controls_.calls, std::vector<std::string>{s.images});
    else
      EXPECT_TRUE(controls_.calls.empty());
  }
}

TEST_F(YMPlayerStates, ThePauseWhileBufferingEndsTheWaitWithoutResuming) {
  startReady();
  model_->playbackBufferEmptyChanged(true);
  EXPECT_EQ(model_->state(), YMPlayerStateBuffering);
  // The wait is asked of the class, not of this model.
  EXPECT_TRUE(YMPlayerModel::isBufferingWait());
  EXPECT_EQ(controls_.calls.back(), "hud");
  model_->resumeOrPause();  // buffering: only the user's mark
  EXPECT_TRUE(model_->isPauseByUser());
  // When the 2 seconds are over the user's mark decides: the wait ends, but the rate stays 0.
  platform::mainQueue()->advanceClock(*clock_, 2.0);
  EXPECT_FALSE(YMPlayerModel::isBufferingWait());
  EXPECT_EQ(model_->player()->rate(), 0);
}

TEST_F(YMPlayerStates, AfterAResumeAnEmptyBufferWaitsAndPlaysOn) {
  startReady();
  // Reached before the wait starts, so the result does not hang on how far the clip has loaded.
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [&] { return model_->currentPlayerItem()->isPlaybackLikelyToKeepUp(); }, 20));
  model_->setState(YMPlayerStatePlaying);
  // Two presses go from playing to paused and back, which leaves the user's mark false.
  model_->resumeOrPause();
  model_->resumeOrPause();
  EXPECT_EQ(model_->state(), YMPlayerStatePlaying);
  model_->playbackBufferEmptyChanged(true);
  EXPECT_EQ(model_->player()->rate(), 0);
  model_->playbackBufferEmptyChanged(true);  // a wait already runs
  // A single step of 2 seconds is enough although the buffer was reported empty twice: the second
  // report did not lengthen the wait.
  platform::mainQueue()->advanceClock(*clock_, 2.0);
  EXPECT_NE(model_->player()->rate(), 0);
  // The state is looked at after a tick, while the rate is already back before it.
  model_->timeTick(1.0);
  EXPECT_EQ(model_->state(), YMPlayerStatePlaying);
}

TEST_F(YMPlayerStates, SeeksAreClampedAndIgnoredWhenStoppedOrNotReady) {
  model_->seekToTime(3);  // stopped
  EXPECT_EQ(model_->player(), nullptr);
  model_->playWithUrl(fileUrl());
  model_->seekToTime(3);  // not ready yet: nothing asked
  startReady();
  // Targets are held between 0 and the duration: -5 lands on 0 and 100 on 6.
  const std::pair<double, double> cases[] = {{-5, 0}, {2.5, 2.5}, {100, 6}};
  for (const auto &[to, landed] : cases) {
    SCOPED_TRACE(to);
    model_->seekToTime(to);
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [&] { return !model_->isPauseByUser() && model_->player()->rate() != 0; }, 20));
    // The tolerance is a little over one frame, which lasts 0.04 s at 25 frames a second.
    EXPECT_NEAR(model_->currentPlayerItem()->currentTime(), landed, 0.05);
  }
}

TEST_F(YMPlayerStates, TheAppLeavingAndComingBack) {
  struct Case {
    bool stopWhenBackground;
    bool pausedByUser;
    YMPlayerState afterLeaving;
    YMPlayerState afterReturn;
  };
  // With the stop switched on, coming back plays even after the user's own pause, as the second
  // row shows. With it off, leaving and returning change nothing.
  const Case cases[] = {
      {true, false, YMPlayerStatePaused, YMPlayerStatePlaying},
      {true, true, YMPlayerStatePaused, YMPlayerStatePlaying},
      {false, false, YMPlayerStatePlaying, YMPlayerStatePlaying},
      {false, true, YMPlayerStatePaused, YMPlayerStatePaused},
  };
  startReady();
  for (const auto &c : cases) {
    // The trace shows the two flags as digits, "10" for the first row.
    SCOPED_TRACE(std::to_string(c.stopWhenBackground) + std::to_string(c.pausedByUser));
    model_->setStopWhenAppDidEnterBackground(c.stopWhenBackground);
    // A row may leave the model paused, so each begins by forcing it to play.
    model_->setState(YMPlayerStatePlaying);
    model_->resume();
    if (c.pausedByUser) model_->resumeOrPause();
    platform::Application::shared().sendEnterBackground();
    EXPECT_EQ(model_->state(), c.afterLeaving);
    platform::Application::shared().sendEnterForeground();
    EXPECT_EQ(model_->state(), c.afterReturn);
  }
}

TEST_F(YMPlayerStates, StopEndAndFailure) {
  startReady();
  // Moves the time off 0, so that the reset below is a real change and posts its one progress
  // notice.
  model_->timeTick(3);
  YMNoticeCounter notices;
  model_->playerItemDidPlayToEnd();
  EXPECT_EQ(model_->state(), YMPlayerStateStopped);
  EXPECT_EQ(model_->current(), 0);
  EXPECT_EQ(model_->duration(), 0);
  EXPECT_TRUE(model_->isPauseByUser());
  EXPECT_EQ(model_->currentPlayerItem(), nullptr);
  EXPECT_NE(model_->player(), nullptr);  // kept for the next start
  EXPECT_EQ(notices.count[kYMPlayerProgressChangedNotification], 1);
  model_->playWithUrl(fileUrl());
  // The failure is handed in directly; the clip itself is sound.
  model_->itemStatusChanged(platform::media::ItemStatus::Failed);
  EXPECT_EQ(model_->state(), YMPlayerStateStopped);
  // The list holds one message, so the normal end before it showed none.
  EXPECT_EQ(controls_.messages, std::vector<std::string>{"未知错误 (key)"});
}

TEST_F(YMPlayerStates, LoadedFractionNotices) {
  model_->playWithUrl(fileUrl());
  YMNoticeCounter notices;
  // 0 + 3 of 6 seconds gives 0.5. The same ranges a second time leave the fraction unchanged and
  // post nothing.
  model_->loadedTimeRangesChanged({{0, 3}}, 6);
  model_->loadedTimeRangesChanged({{0, 3}}, 6);
  EXPECT_DOUBLE_EQ(model_->loadedProgress(), 0.5);
  EXPECT_EQ(notices.count[kYMPlayerLoadProgressChangedNotification], 1);
  model_->playWithUrl(fileUrl());  // back to 0: one notice
  EXPECT_EQ(notices.count[kYMPlayerLoadProgressChangedNotification], 2);
}

}  // namespace
