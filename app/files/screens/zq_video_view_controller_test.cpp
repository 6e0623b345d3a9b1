// The local recording player on a 59.9 s H.264 + AAC clip ffmpeg makes
// here: its length text, a slider release at 20 s whose picture and sound
// are ffmpeg's own, the end of play, the display buffer's limit and a busy
// record, the auto-hiding controls, delete and export through the files
// manager, and the layout on a notched and a plain phone both ways. The
// test's manual clock drives the sound and the timers; the picture port
// decodes in real time.
#include "app/files/screens/zq_video_view_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "app/files/screens/files_screens.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/files/screens/zq_video_controls_panel.h"
#include "app/files/screens/zq_video_file_actions_panel.h"
#include "app/files/screens/zq_video_header_panel.h"
#include "app/files/screens/zq_video_picture_panel.h"
#include "app/files/screens/zq_video_playback_panel.h"
#include "app/files/zq_media_test_support.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/zq_mp4_model.h"
#include "platform/audio/wav_file.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/media_player.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "player/core/module_render.h"
#include "player/core/player_sdk_func.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
// Set only under the address sanitizer, whose allocator interface supplies the hooks. In other
// builds the counting code and its checks drop out.
#define VIDEO_TEST_COUNTS_ALLOCATIONS 1
#endif
#endif

namespace {

using platform::ui::Orientation;

#ifdef VIDEO_TEST_COUNTS_ALLOCATIONS
// Allocations made on the counting thread while counting is on.
thread_local bool t_videoTestCounting = false;
// Atomic, while the flag beside it is per thread, so allocations by the decoder's threads are not
// charged to the ticks under test.
std::atomic<int> g_videoTestAllocations{0};
// This runs inside an allocation, so it must not allocate itself: it tests a flag and raises a
// number.
void videoTestMallocHook(const volatile void *, size_t) {
  if (t_videoTestCounting) ++g_videoTestAllocations;
}
// The sanitizer installs its hooks as a pair, so the free side needs a function even with nothing
// to do.
void videoTestFreeHook(const volatile void *) {}
#endif
using platform::ui::ScreenMetrics;

// Keeps what the player plays, in memory.
class VideoTestSoundRecorder : public platform::audio::PcmOutput {
 public:
  // Held by both the fixture and each recorder, so the samples can still be read after the player
  // has dropped its output. The mutex covers all three fields.
  struct Shared {
    std::mutex mutex;
    std::vector<int16_t> samples;
    int rate = 0, channels = 0;
  };
  explicit VideoTestSoundRecorder(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  // Earlier samples stay: a second open appends to the same recording. A test that wants one
  // stretch notes soundCount() first and cuts there.
  bool open(int rate, int channels) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->rate = rate;
    shared_->channels = channels;
    open_ = true;
    return true;
  }
  bool isOpen() const override { return open_; }
  int rate() const override { return shared_->rate; }
  // `count` is in samples over all channels, not in frames. With 2 channels and a count of 5,
  // indexes 0 and 2 are kept and the odd fifth sample is dropped.
  bool write(const int16_t *samples, size_t count) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // A channel count of 0 would leave the loop's step at 0, and it would never end.
    const int ch = std::max(1, shared_->channels);
    // The first channel only.
    for (size_t i = 0; i + static_cast<size_t>(ch) <= count; i += static_cast<size_t>(ch))
      shared_->samples.push_back(samples[i]);
    return true;
  }
  // Samples are taken at once, so nothing is ever waiting.
  size_t queuedBytes() const override { return 0; }
  void close() override { open_ = false; }

 private:
  std::shared_ptr<Shared> shared_;
  bool open_ = false;
};

// Best normalised correlation of `a` with `b` shifted by up to `maxLag` samples either way.
// Loudness cancels out: 1 means the same shape, 0 is given for silence. The shift absorbs a small
// offset between two decoders' starts.
double videoTestCorrelation(const std::vector<int16_t> &a, const std::vector<int16_t> &b,
                            size_t length, int maxLag) {
  double best = -1;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double ab = 0, aa = 0, bb = 0;
    // Starting at `maxLag` keeps the shifted index from going below 0: with 441 and a lag of -441
    // the first pair is a[441] and b[0].
    for (size_t i = static_cast<size_t>(maxLag); i < length; ++i) {
      const long j = static_cast<long>(i) + lag;
      if (j < 0 || static_cast<size_t>(j) >= b.size() || i >= a.size()) break;
      ab += static_cast<double>(a[i]) * b[static_cast<size_t>(j)];
      aa += static_cast<double>(a[i]) * a[i];
      bb += static_cast<double>(b[static_cast<size_t>(j)]) * b[static_cast<size_t>(j)];
    }
    const double c = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
    best = std::max(best, c);
  }
  return best;
}

// Only the first picture after the arming reaches the model's record. The
// clip has no B pictures, as the app's own recordings: in a clip with them
// the port's first picture after a seek is two frames before ffmpeg's.
std::atomic<bool> g_videoTestFirstArmed{false};
// The exchange reads and clears the flag in one step, so one arming lets exactly one picture
// through. Later ones are dropped, and the record keeps the picture that is to be compared.
void videoTestFirstOnly(u32 port, TQPLAYER_PICTURE_DATA_S *picture, void *user, void *extra) {
  if (g_videoTestFirstArmed.exchange(false)) ZQMp4Model::decodedPicture(port, picture, user, extra);
}

// Waits for work done in real time, such as decoding. It measures by the steady clock because the
// platform clock is the manual one here and would never reach a limit by itself. Gives false after
// 30 s.
bool videoTestWait(const std::function<bool()> &done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The clip and ffmpeg's reference picture and sound are made once for the suite, as they are slow
// to make and only read. The clock, the sound record and the navigation are new for each test.
class VideoViewControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TQPlayer_Init());
    dir_ = new codec_test::TempDir;
    clip_ = dir_->File("2024-03-10 10-20-30-000.mp4");
    // The tone's frequency rises as 200 + 80t Hz, so it is 1800 Hz at 20 s and 2040 Hz at 23 s.
    // Sound from a wrong position therefore does not correlate. The length of 59.9 s shows whether
    // the label rounds or cuts.
    ASSERT_TRUE(codec_test::Ffmpeg(
        "-f lavfi -i testsrc2=size=640x360:rate=25 -f lavfi -i "
        "'aevalsrc=0.5*sin(2*PI*(200+40*t)*t):s=44100' -t 59.9 -c:v libx264 -preset veryfast "
        "-pix_fmt yuv420p -g 50 -bf 0 -c:a aac -b:a 128k",
        clip_));
    const std::string at20 = dir_->File("at20.yuv");
    // The picture at 20 s as raw planes, which can be compared byte by byte with what the panel
    // displays.
    ASSERT_TRUE(codec_test::Ffmpeg(
        "-ss 20 -i '" + clip_ + "' -frames:v 1 -f rawvideo -pix_fmt yuv420p", at20));
    at20_ = codec_test::ReadAll(at20);
    // Three seconds of mono from the same point. The recorder keeps one channel, so the two sample
    // lists line up one to one.
    ASSERT_TRUE(codec_test::Ffmpeg("-ss 20 -i '" + clip_ + "' -t 3 -vn -ac 1 -c:a pcm_s16le",
                                   dir_->File("at20.wav")));
    // Needed before open(), which makes the player by its name through the registry.
    registerFilesScreens();
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
    TQPlayer_Cleanup();
  }

  // Both are in place before a screen exists, so that its timers and its sound output start on the
  // test's own.
  void SetUp() override {
    platform::Clock::install(clock_);
    platform::audio::setPcmOutputFactory(
        [shared = sound_] { return std::make_unique<VideoTestSoundRecorder>(shared); });
  }
  // The screens go first, while the manual clock and the sound factory they were opened with are
  // still installed. The metrics are global and would otherwise leak into the next test.
  void TearDown() override {
    nav_.reset();
    platform::audio::setPcmOutputFactory({});
    platform::Clock::install(nullptr);
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }

  // The files manager, then the player on `file`, in a window of `size`.
  ZQVideoViewController *open(const std::string &file, QSize size = {375, 812},
                              QSize mode = {1125, 2436}) {
    // The metrics come before any screen is made, since the layout depends on them. `mode` is the
    // panel's upright pixel size and stays the same for a window on its side; the orientation
    // comes from the window's shape.
    ScreenMetrics::setModePixelSize(mode);
    ScreenMetrics::setStatusBarOrientation(
        size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait);
    nav_ = std::make_unique<ZQBaseNavigationController>();
    nav_->resize(size);
    nav_->show();
    // The manager lies under the player, so that leaving the player after a delete has a screen to
    // return to.
    nav_->pushViewController(new ZQFilesManagerViewController, false);
    auto *player = dynamic_cast<ZQVideoViewController *>(
        platform::ui::ScreenRegistry::make("ZQVideoViewController"));
    EXPECT_TRUE(player);
    ZQFileBean bean;
    bean.path = file;
    bean.fileName = std::filesystem::path(file).filename().string();
    bean.isVideo = true;
    bean.creationTimestamp = 1710066030;
    // The file is set before the push and the load, so the view is built for it.
    player->setFileBean(bean);
    nav_->pushViewController(player, false);
    player->loadViewIfNeeded();
    pump();
    return player;
  }
  // The condition never holds, so the queue runs until its time limit and whatever is due gets
  // handled.
  void pump() {
    platform::mainQueue()->runUntil([] { return false; }, 0.05);
  }
  // Moves the manual clock in steps of 0.1 s and runs the queue after each, so that repeating
  // timers fire along the way instead of facing one long jump. 2.8 s is 28 steps; rounding keeps a
  // product just under 28 from losing one.
  void advance(double seconds) {
    const int steps = static_cast<int>(std::lround(seconds * 10));
    for (int i = 0; i < steps; ++i) {
      platform::mainQueue()->advanceClock(*clock_, 0.1);
      platform::mainQueue()->runUntil([] { return false; }, 0.02);
    }
  }
  size_t soundCount() {
    std::lock_guard<std::mutex> lock(sound_->mutex);
    return sound_->samples.size();
  }

  static codec_test::TempDir *dir_;
  static std::string clip_;
  static std::vector<uint8_t> at20_;
  // A member and not static: gtest makes a new fixture object for each test, so each starts with a
  // fresh clock.
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<VideoTestSoundRecorder::Shared> sound_ =
      std::make_shared<VideoTestSoundRecorder::Shared>();
  std::unique_ptr<ZQBaseNavigationController> nav_;
};

codec_test::TempDir *VideoViewControllerTest::dir_ = nullptr;
std::string VideoViewControllerTest::clip_;
std::vector<uint8_t> VideoViewControllerTest::at20_;

TEST_F(VideoViewControllerTest, ReleasedAt20sShowsFfmpegsPictureAndPlaysItsSound) {
  ZQVideoViewController *player = open(clip_);
  // 59.9 s is cut to whole seconds, not rounded up to a minute, and the slider's range ends at the
  // same 59.
  EXPECT_EQ(player->endTimeLabel->text(), "00:00:59");
  EXPECT_EQ(player->slider->maximum(), 59);
  EXPECT_EQ(player->startTimeLabel->text(), "00:00:00");
  EXPECT_TRUE(player->isPlaying);
  EXPECT_TRUE(player->pauseButton->isChecked());
  EXPECT_EQ(player->header->dayTitleLabel->text().count('/'), 2);

  player->playback->onPauseButtonClick();
  EXPECT_FALSE(player->isPlaying);
  EXPECT_FALSE(player->pauseButton->isChecked());
  ZQPlayDataBean &record = *player->Mp4Model->PlayData();
  // Gives a picture already being decoded time to arrive before the flag is cleared; arriving
  // later, it would pass for the one at 20 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    std::lock_guard<std::mutex> hold(record.lock);
    record.hasVideoData = false;
  }
  // Armed before the callback is swapped in, so the first picture after the jump cannot come
  // through unarmed and be dropped.
  g_videoTestFirstArmed = true;
  TQPlayer_SetDecodeVideoMediaDataCB(static_cast<u32>(player->Mp4Model->mediaFileHandle()),
                                     &videoTestFirstOnly, 1, nullptr);
  pump();
  // Samples up to here belong to the play before the jump and are cut off below.
  const size_t before = soundCount();

  // Released at 20 s while paused: the port jumps there, then plays.
  player->slider->setValue(20);
  // Setting the value only moves the label; the release is what seeks and starts the play.
  player->playback->onSliderTouchUpInside();
  EXPECT_TRUE(player->isPlaying);
  ASSERT_TRUE(videoTestWait([&] { return record.hasVideoData.load(); }));
  // The flag is up while the decoder may still hold the picture's lock, and
  // a tick that finds it held skips that round, as the screen's own ticks
  // do: the next one draws it.
  ASSERT_TRUE(videoTestWait([&] {
    // Called by hand because the manual clock stands still during this wait, so the screen's own
    // timer does not fire.
    player->playback->updatePlayer();
    return player->picture->drawCount() >= 1;
  }));
  // The wait stops at the first draw, so this is exactly one: the picture the armed callback let
  // through.
  ASSERT_EQ(player->picture->drawCount(), 1);
  ASSERT_EQ(player->picture->displayedWidth(), 640);
  ASSERT_EQ(player->picture->displayedHeight(), 360);
  // 640 x 360 at one and a half bytes a pixel is 345600 bytes. The size is checked first because
  // the comparison reads that many bytes from both pictures.
  ASSERT_EQ(at20_.size(), 640u * 360 * 3 / 2);
  // With 8-bit samples 40 dB is a mean squared error of about 6.5, so small differences pass and a
  // different picture should not.
  EXPECT_GE(media_test::psnr(player->picture->displayData(), at20_.data(), at20_.size()), 40.0);

  advance(3.0);
  EXPECT_EQ(player->startTimeLabel->text(), "00:00:23");
  // Three seconds at 30 ticks a second make about 90 draws; the margin allows for rounds skipped
  // on a held lock. The ticks redraw the same picture, as no further one reaches the record.
  EXPECT_GE(player->picture->drawCount(), 80);  // 30 a second
  std::vector<int16_t> ours;
  {
    std::lock_guard<std::mutex> lock(sound_->mutex);
    // Copied under the lock, as the player still exists and may be writing.
    ours.assign(sound_->samples.begin() + static_cast<long>(before), sound_->samples.end());
  }
  // Released on leaving.
  nav_.reset();
  platform::audio::WavData theirs;
  ASSERT_TRUE(platform::audio::readWavFile(dir_->File("at20.wav"), theirs));
  // The correlation below reads two seconds, 88200 samples, so at least that many must have been
  // recorded.
  ASSERT_GE(ours.size(), 44100u * 2);
  // A lag of 441 samples is 10 ms at 44100 Hz.
  EXPECT_GE(videoTestCorrelation(theirs.samples, ours, 44100 * 2, 441), 0.9);
}

TEST_F(VideoViewControllerTest, TheEndShowsZeroAndTheNextPlayStartsAfresh) {
  ZQVideoViewController *player = open(clip_);
  // From 58 s there are 1.9 s left of the 59.9, so the 2.5 s below run past the end.
  player->slider->setValue(58);
  player->playback->onSliderTouchUpInside();
  ASSERT_TRUE(player->playback->audioPlayer);
  advance(2.5);
  EXPECT_FALSE(player->isPlaying);
  // The end drops the sound player and both timers instead of pausing them, so the next play has
  // to build them again.
  EXPECT_FALSE(player->playback->audioPlayer);
  EXPECT_EQ(player->slider->value(), 0);
  EXPECT_EQ(player->startTimeLabel->text(), "00:00:00");
  EXPECT_FALSE(player->pauseButton->isChecked());
  EXPECT_FALSE(player->playback->sliderTimer);
  EXPECT_FALSE(player->playback->palyerTimer);

  player->playback->onPauseButtonClick();
  EXPECT_TRUE(player->isPlaying);
  ASSERT_TRUE(player->playback->audioPlayer);
  pump();
  // The new player starts near 0 and does not resume from 58 s, where the last one was released.
  EXPECT_LT(player->playback->audioPlayer->currentItem()->currentTime(), 1.0);

  // Background pauses; coming back plays again.
  player->enterBackground();
  EXPECT_FALSE(player->isPlaying);
  player->enterForeground();
  EXPECT_TRUE(player->isPlaying);
}

TEST_F(VideoViewControllerTest, APictureLargerThanTheBufferOrABusyRecordIsNotDrawn) {
  // With a missing file no decoder writes to the record, so its sizes and flag are the test's
  // alone. The screen still counts as playing, which the tick needs in order to draw.
  ZQVideoViewController *player = open(dir_->File("missing.mp4"));
  EXPECT_EQ(player->endTimeLabel->text(), "00:00:00");
  EXPECT_EQ(player->slider->maximum(), 0);
  ASSERT_TRUE(player->isPlaying);
  ZQPlayDataBean &record = *player->Mp4Model->PlayData();
  // The limit is 4096 by 3072 and includes both values. One column or one row more is refused, and
  // each side is tested apart from the other.
  struct Case {
    int w, h;
    bool drawn;
  } cases[] = {{4097, 3072, false},
               {4096, 3073, false},
               {8192, 8192, false},
               {4096, 3072, true},
               {640, 360, true}};
  int draws = 0;
  for (const Case &c : cases) {
    {
      std::lock_guard<std::mutex> hold(record.lock);
      record.picWith = c.w;
      record.picHeight = c.h;
      record.hasVideoData = true;
    }
    player->playback->updatePlayer();
    player->updateScreenYUVData();
    // The tick and the redraw request each draw once, hence two for an accepted size and none for
    // a refused one.
    if (c.drawn) draws += 2;
    EXPECT_EQ(player->picture->drawCount(), draws) << c.w << "x" << c.h;
  }
  EXPECT_EQ(player->picture->displayedWidth(), 640);

#ifdef VIDEO_TEST_COUNTS_ALLOCATIONS
  // The picture ticks allocate nothing.
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks(&videoTestMallocHook, &videoTestFreeHook) != 0;
  ASSERT_TRUE(hooked);
  g_videoTestAllocations = 0;
  // Raised only around the loop, which leaves out what the test's own checks allocate. The 640x360
  // case has already been drawn, so the loop measures the steady state and not a first set-up.
  t_videoTestCounting = true;
  for (int i = 0; i < 90; ++i) player->playback->updatePlayer();
  t_videoTestCounting = false;
  EXPECT_EQ(g_videoTestAllocations.load(), 0);
  draws += 90;
  EXPECT_EQ(player->picture->drawCount(), draws);
#endif

  // The decoding thread holds the lock: the tick draws nothing, the next one
  // draws.
  std::atomic<bool> held{false}, release{false};
  // `held` shows that the lock is really taken before the tick runs, and `release` keeps it taken
  // until the tick has returned.
  std::thread decoder([&] {
    std::lock_guard<std::mutex> hold(record.lock);
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The tick has to give up on a held lock at once. If it waited, this would hang, because
  // `release` is set only after it returns.
  player->playback->updatePlayer();
  EXPECT_EQ(player->picture->drawCount(), draws);
  release = true;
  decoder.join();
  player->playback->updatePlayer();
  EXPECT_EQ(player->picture->drawCount(), draws + 1);

  // Paused, the tick draws nothing; the redraw request still does.
  player->playback->onPauseButtonClick();
  player->playback->updatePlayer();
  EXPECT_EQ(player->picture->drawCount(), draws + 1);
  player->updateScreenYUVData();
  EXPECT_EQ(player->picture->drawCount(), draws + 2);

  // Turning redraws the last picture even while paused, controls shown.
  player->controls->hidePlayControlView();
  player->willRotateToInterfaceOrientation(Orientation::LandscapeRight, 0.3);
  EXPECT_EQ(player->controls->controlsOpacity(), 1);
  EXPECT_TRUE(player->statusBarHidden);
  player->willAnimateRotationToInterfaceOrientation(Orientation::LandscapeRight, 0.3);
  EXPECT_TRUE(player->isLandScreen);
  EXPECT_TRUE(player->controls->hideTimer);
  // One more draw for the two rotation calls together.
  EXPECT_EQ(player->picture->drawCount(), draws + 3);
  EXPECT_FALSE(player->fileActions->sourceView);  // a phone: no share anchor
  EXPECT_FALSE(player->supportedInterfaceOrientations() & platform::ui::kMaskPortraitUpsideDown);
}

TEST_F(VideoViewControllerTest, ControlsFadeAfter3sAndComeBackOnATap) {
  ZQVideoViewController *player = open(clip_);
  EXPECT_EQ(player->controls->controlsOpacity(), 1);
  // 2.8 s and then 3.2 s lie either side of the 3 s limit, with room for the timer's steps of 0.1
  // s.
  advance(2.8);
  EXPECT_EQ(player->controls->controlsOpacity(), 1);
  advance(0.4);
  EXPECT_EQ(player->controls->controlsOpacity(), 0);
  EXPECT_TRUE(player->fileActions->bottomView->isHidden());
  EXPECT_TRUE(player->playControlView->isHidden());
  player->controls->tapAction();
  EXPECT_EQ(player->controls->controlsOpacity(), 1);
  EXPECT_FALSE(player->fileActions->bottomView->isHidden());
  // Shown, a tap keeps them: their 3 s count from it.
  advance(2.0);
  // The second tap comes 2 s after the first. At 4 s from the first the controls are still up, as
  // only 2 s have passed since the second; 1.2 s more takes them over the limit.
  player->controls->tapAction();
  advance(2.0);
  EXPECT_EQ(player->controls->controlsOpacity(), 1);
  advance(1.2);
  EXPECT_EQ(player->controls->controlsOpacity(), 0);
  EXPECT_FALSE(player->controls->hideTimer);
  player->controls->tapAction();
  // Moving the thumb keeps them; 3 s after its last move they go.
  advance(2.0);
  player->slider->setSliderDown(true);
  // The last move is 2 s after the tap, so the check at 4 s would find the controls gone if the
  // move had not restarted the count.
  player->slider->setValue(30);
  // Only the label follows the thumb.
  EXPECT_EQ(player->startTimeLabel->text(), "00:00:30");
  EXPECT_TRUE(player->isPlaying);
  advance(2.0);
  EXPECT_EQ(player->controls->controlsOpacity(), 1);
  advance(1.2);
  EXPECT_EQ(player->controls->controlsOpacity(), 0);
  player->slider->setSliderDown(false);
}

TEST_F(VideoViewControllerTest, AClickOnThePictureBringsTheControlsBackAndTheNextKeepsThem) {
  ZQVideoViewController *player = open(clip_);
  // The picture ticks run on the test's clock; the decoder in real time.
  ASSERT_TRUE(videoTestWait([&] {
    advance(0.1);
    return player->picture->drawCount() > 0;
  }));
  // The wait above moves the clock by an unknown number of steps, so the controls may or may not
  // have faded by now.
  if (player->controls->controlsOpacity() != 1) player->controls->tapAction();
  ASSERT_EQ(player->controls->controlsOpacity(), 1);
  QWidget *picture = player->picture->playerView->pictureView();
  ASSERT_TRUE(picture->isVisible());
  ASSERT_GT(picture->width(), 100);
  const QPoint centre = picture->rect().center();
  player->controls->setControlsOpacity(0);
  // A real click on the picture's own widget, not a call of tapAction(), so it also covers the way
  // from that widget to the controls.
  QTest::mouseClick(picture, Qt::LeftButton, {}, centre);
  EXPECT_EQ(player->controls->controlsOpacity(), 1);
  QTest::mouseClick(picture, Qt::LeftButton, {}, centre);
  EXPECT_EQ(player->controls->controlsOpacity(), 1);
}

TEST_F(VideoViewControllerTest, DeleteReturnsToTheFilesManagerAndExportStays) {
  ZQVideoViewController *player = open(dir_->File("missing.mp4"));
  player->fileActions->onDeleteButtonClick();
  ASSERT_TRUE(player->fileActions->deleteAlert);
  EXPECT_EQ(player->fileActions->deleteAlert->text(), "确认删除？");
  EXPECT_EQ(player->fileActions->deleteAlert->buttons().size(), 2);
  // Answering the export alert leaves the player on top, unlike confirming a delete.
  player->fileActions->exportAlertClicked(1);
  EXPECT_EQ(nav_->topViewController(), player);
  // Button 0 cancels and leaves the screen; button 1 deletes and goes back.
  player->fileActions->deleteAlertClicked(0);
  EXPECT_EQ(nav_->topViewController(), player);
  int refreshes = 0;
  platform::ObserverToken watch = platform::NotificationCenter::defaultCenter().addObserver(
      "refreshView", [&](const platform::Notification &) { ++refreshes; });
  // The file does not exist here, and the screen must still go back and tell the list to refresh.
  player->fileActions->deleteAlertClicked(1);
  pump();
  EXPECT_TRUE(dynamic_cast<ZQFilesManagerViewController *>(nav_->topViewController()));
  EXPECT_GE(refreshes, 1);
}

TEST_F(VideoViewControllerTest, LayoutOnNotchedAndPlainPhonesBothWays) {
  // Frames in points, each within its parent, so the pause button and the end time are measured
  // from the control bar. `toolBar` is empty on its side, where the bottom bar is hidden and its
  // frame is not checked.
  struct Case {
    QSize size, mode;
    QRect header, back, controlBar, toolBar, pause, endTime;
    bool landscape;
  } cases[] = {
      {{375, 812},
       {1125, 2436},
       {0, 0, 375, 88},
       {0, 44, 44, 44},
       {0, 812 - 79 - 49, 375, 49},
       {0, 812 - 83, 375, 83},
       {14, 1, 27, 27},
       {306, -10, 55, 49},
       false},
      {{375, 667},
       {750, 1334},
       {0, 0, 375, 64},
       {0, 20, 44, 44},
       {0, 667 - 58 - 49, 375, 49},
       {0, 667 - 49, 375, 49},
       {14, 11, 27, 27},
       {306, 0, 55, 49},
       false},
      {{812, 375},
       {1125, 2436},
       {0, 0, 812, 50},
       {44, 0, 44, 44},
       {0, 375 - 70, 812, 70},
       {},
       {64, 11, 27, 27},
       {812 - 64 - 55, -10, 55, 70},
       true},
      {{667, 375},
       {750, 1334},
       {0, 0, 667, 50},
       {0, 0, 44, 44},
       {0, 375 - 49, 667, 49},
       {},
       {20, 11, 27, 27},
       {667 - 20 - 55, 0, 55, 49},
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
    // Each round replaces the navigation of the last one, and its screens with it.
    ZQVideoViewController *player = open(dir_->File("missing.mp4"), c.size, c.mode);
    EXPECT_EQ(player->isLandScreen, c.landscape);
    EXPECT_EQ(player->header->headView->geometry(), c.header);
    EXPECT_EQ(player->header->leftBarButton->geometry(), c.back);
    EXPECT_EQ(player->playControlView->geometry(), c.controlBar);
    EXPECT_EQ(player->pauseButton->geometry(), c.pause);
    EXPECT_EQ(player->endTimeLabel->geometry(), c.endTime);
    EXPECT_EQ(player->fileActions->bottomView->isHidden(), c.landscape);
    EXPECT_EQ(player->header->navView->isHidden(), !c.landscape);
    EXPECT_EQ(player->header->titleLabel->isHidden(), !c.landscape);
    EXPECT_EQ(player->header->dayTitleLabel->isHidden(), c.landscape);
    player->fileActions->updateSourceView();
    EXPECT_FALSE(player->fileActions->sourceView);
    if (!c.landscape) {
      EXPECT_EQ(player->fileActions->bottomView->geometry(), c.toolBar);
      // The button ends at 288 + 49 = 337, which leaves the same 38 points to the right edge of
      // 375.
      EXPECT_EQ(player->fileActions->deleteButton->geometry(), QRect(250 + 38, 0, 49, 49));
    } else {
      // QRect's right() is the last point inside, so one is added to get the edge. On the notched
      // phone that is 812 - 44 = 768, clear of the notch.
      EXPECT_EQ(player->header->navView->geometry().right() + 1,
                c.size.width() - (c.mode.width() == 1125 ? 44 : 0));
      // On its side the bottom bar is hidden, so its shade moves to the control bar, which is
      // still shown.
      EXPECT_EQ(player->fileActions->bottomImageView->parentWidget(), player->playControlView);
    }
  }
}

// A tablet has an anchor for the share sheet where the phones have none. Upright it lies over the
// bottom bar's share button, at y 1366 - 69 = 1297; after a turn it must follow to the header's
// share button.
TEST_F(VideoViewControllerTest, ATabletAnchorsTheShareSheetOnTheShareButton) {
  ZQVideoViewController *player = open(dir_->File("missing.mp4"), {1024, 1366}, {2048, 2732});
  EXPECT_EQ(player->fileActions->bottomView->height(), 69);
  EXPECT_EQ(player->playControlView->geometry().bottom() + 1, 1366 - 78);
  player->fileActions->updateSourceView();
  ASSERT_TRUE(player->fileActions->sourceView);
  EXPECT_EQ(player->fileActions->sourceView->geometry(),
            QRect(player->fileActions->shareButton->x(), 1366 - 69, 49, 49));
  player->willAnimateRotationToInterfaceOrientation(Orientation::LandscapeRight, 0.3);
  // The button's position is relative to `navView`, so the two are added.
  EXPECT_EQ(player->fileActions->sourceView->geometry(),
            QRect(player->header->navView->pos() + player->header->navShareButton->pos(),
                  player->header->navShareButton->size()));
}

}  // namespace
