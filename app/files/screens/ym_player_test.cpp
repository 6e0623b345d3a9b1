// The caching player's view, offscreen: its bars read back, taps and the
// auto-hide on the manual clock, a local clip's picture, the back action and
// the download messages.
#include "app/files/screens/ym_player.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <filesystem>

#include "app/files/screens/ym_player_host.h"
#include "app/files/ym_range_servers_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_hud_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/video_surface.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::ScreenMetrics;

// Counts the dismissals the back action asks for.
class YMCountingHost : public YMPlayerHostViewController {
 public:
  using YMPlayerHostViewController::YMPlayerHostViewController;
  int dismissed = 0;
  // Only counts, so the page stays up and the test can go on using it.
  void dismissViewControllerAnimated(bool, std::function<void()>) override { ++dismissed; }
};

// More than a third of a 10 x 10 grid of the surface is lit: a picture,
// not the black of an empty layer.
bool ymShowsAPicture(YMPlayer &p) {
  // Samples 100 points, each at the top left of its cell. A point is lit when its three channels
  // add up to more than 60 of 765, and 31 lit points make a picture.
  const QImage shown = p.currentPlayerLayer->picture();
  int lit = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const QRgb c = shown.pixel(shown.width() * x / 10, shown.height() * y / 10);
      lit += qRed(c) + qGreen(c) + qBlue(c) > 60;
    }
  return lit > 30;
}

// One generated clip serves the whole suite, while each test gets a new page, a clock moved by
// hand and a notched screen size. Playback itself runs on real threads, so tests pump the event
// loop until a condition holds.
class YMPlayerView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs at the same time out of each other's files.
    dir_ = new fs::path(fs::temp_directory_path() / ("ym_player_view_" + std::to_string(getpid())));
    fs::create_directories(*dir_);
    // Four seconds of moving test pattern: long enough to check positions, and bright enough to
    // tell from an empty surface.
    ASSERT_EQ(testsupport::runToEnd({"/usr/bin/ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi",
                                     "-i", "testsrc2=size=320x180:rate=25", "-t", "4", "-c:v",
                                     "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                                     (*dir_ / "clip.mp4").string()}),
              0);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  void SetUp() override {
    // Installed before the page is made, so the auto-hide is timed by this clock from the start.
    platform::Clock::install(clock_);
    ScreenMetrics::setModePixelSize(QSize(1125, 2436));
    host_ = std::make_unique<YMCountingHost>(nullptr, (*dir_ / "temp.mp4").string());
    host_->resize(812, 375);
    // Shown before anything plays, because playWithUrl starts the auto-hide only when the bars are
    // really visible.
    host_->show();
    host_->player().setMuted(true);
  }
  void TearDown() override {
    // The page goes first; then the clock runs on and the queue is emptied, so tasks left behind
    // run here and not in the next test.
    host_.reset();
    platform::mainQueue()->advanceClock(*clock_, 5.0);
    platform::mainQueue()->drain();
    ScreenMetrics::clearModePixelSize();
    platform::Clock::install(nullptr);
  }
  std::string clip() { return "file://" + (*dir_ / "clip.mp4").string(); }

  static fs::path *dir_;
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::unique_ptr<YMCountingHost> host_;
};
fs::path *YMPlayerView::dir_ = nullptr;

TEST_F(YMPlayerView, TheBarsOfANotchedLandscapePage) {
  host_->play(clip());
  YMPlayer &p = host_->player();
  ASSERT_TRUE(p.navBar && p.headView);
  EXPECT_EQ(YMPlayer::barInset(), 44);
  // Worked out for 812 x 375 and inset 44: the bottom bar is at 375 - 44 = 331, the elapsed time
  // at 44 + 30 = 74, the total time at 812 - 67 = 745 and the title at (812 - 180) / 2 = 316.
  // Children are measured from their own bar, not from the page.
  const std::pair<QWidget *, QRect> frames[] = {
      {p.navBar, QRect(0, 331, 812, 44)},         {p.stopButton, QRect(44, 0, 44, 44)},
      {p.currentTimeLabel, QRect(74, 0, 52, 44)}, {p.videoProgressView, QRect(136, 21, 600, 3)},
      {p.playSlider, QRect(136, 0, 619, 44)},     {p.totolTimeLabel, QRect(745, 0, 52, 44)},
      {p.headView, QRect(0, 0, 812, 44)},         {p.leftBarButton, QRect(44, 0, 44, 44)},
      {p.titleLabel, QRect(316, 0, 180, 44)},     {p.currentPlayerLayer, QRect(0, 0, 812, 375)},
  };
  for (const auto &[w, r] : frames) EXPECT_EQ(w->geometry(), r) << w->metaObject()->className();
  EXPECT_EQ(p.titleLabel->text(), localizedText("Guide"));
  EXPECT_EQ(p.currentTimeLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(p.totolTimeLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(p.stopButton->property("ymImages").toString(), "icon_pause");
  // The inset is worked out at each call, so a new screen size counts at once, without another
  // layout.
  ScreenMetrics::setModePixelSize(QSize(750, 1334));
  EXPECT_EQ(YMPlayer::barInset(), 0);
  ScreenMetrics::clearModePixelSize();
}

TEST_F(YMPlayerView, TapsAndTheAutoHide) {
  host_->play(clip());
  YMPlayer &p = host_->player();
  // The clip must not end (and stop) while the clock runs.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return p.duration() > 0; }, 20));
  p.pause();
  EXPECT_TRUE(p.navBar->isVisible());
  EXPECT_TRUE(p.hideTimerRunning());
  // Stops just short of the 3 seconds, then goes the rest of the way, to pin the moment of hiding
  // from both sides.
  platform::mainQueue()->advanceClock(*clock_, 2.9);
  EXPECT_TRUE(p.navBar->isVisible());
  platform::mainQueue()->advanceClock(*clock_, 0.1);
  EXPECT_FALSE(p.navBar->isVisible());
  EXPECT_FALSE(p.headView->isVisible());
  p.tapAction();  // shown, and hidden 3 s later
  EXPECT_TRUE(p.navBar->isVisible() && p.headView->isVisible());
  platform::mainQueue()->advanceClock(*clock_, 3.0);
  EXPECT_FALSE(p.navBar->isVisible());
  p.tapAction();
  p.tapAction();  // a tap while shown hides at once
  EXPECT_FALSE(p.navBar->isVisible());
  p.fullScreen();
  EXPECT_TRUE(p.navBar->isVisible() && p.headView->isVisible());
  // The bars are up after fullScreen(), so the first tap hides them and the second shows them and
  // starts a new timer, which stop() must then end.
  p.tapAction();
  p.tapAction();
  EXPECT_TRUE(p.hideTimerRunning());
  p.stop();  // the item let go: the auto-hide with it
  EXPECT_FALSE(p.hideTimerRunning());
}

TEST_F(YMPlayerView, ALocalClipShowsItsPictureAndTimes) {
  host_->play(clip());
  YMPlayer &p = host_->player();
  // A file address plays at once, with no buffering state first.
  EXPECT_EQ(p.state(), YMPlayerStatePlaying);
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return p.duration() > 0; }, 20));
  EXPECT_EQ(p.totolTimeLabel->text(), "00:04");
  // The slider's range is in milliseconds, so the 4-second clip gives 4000.
  EXPECT_EQ(p.playSlider->maximum(), 4000);
  // Time stands still unless the test moves it, so the second of playback is added by hand.
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return p.current() >= 1; }, 20));
  EXPECT_EQ(p.currentTimeLabel->text(), "00:01");
  EXPECT_EQ(p.playSlider->value(), 1000);
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return ymShowsAPicture(p); }, 20));
  // The play/pause button.
  p.stopButton->click();
  EXPECT_EQ(p.state(), YMPlayerStatePaused);
  EXPECT_EQ(p.stopButton->property("ymImages").toString(), "icon_play");
  p.stopButton->click();
  EXPECT_EQ(p.state(), YMPlayerStatePlaying);
  EXPECT_EQ(p.stopButton->property("ymImages").toString(), "icon_pause");
}

TEST_F(YMPlayerView, TheBackActionClosesOnlyAPagesOwnView) {
  // Set to true first, so that reading false afterwards proves the back action wrote it.
  ZQAppStorage::sharedInstance().writeVedioPlayRotateFlag(true);
  host_->play(clip());
  host_->player().leftBarButton->click();
  EXPECT_EQ(host_->dismissed, 1);
  EXPECT_FALSE(ZQAppStorage::sharedInstance().readVedioPlayRotateFlag());
  // A plain view is no page: nothing happens.
  QWidget plain;
  plain.resize(400, 300);
  // Has its own cache path, apart from the page's player, which is still alive.
  YMPlayer other(nullptr, (*dir_ / "temp2.mp4").string());
  other.setMuted(true);
  other.playWithUrl(clip(), &plain);
  // Raised again: it must stay true, because back() returns before writing when the view is no
  // screen.
  ZQAppStorage::sharedInstance().writeVedioPlayRotateFlag(true);
  other.onLeftBarBackButtonClick();
  EXPECT_TRUE(ZQAppStorage::sharedInstance().readVedioPlayRotateFlag());
  // This player never went full screen, so its picture starts below the top bar and is 300 - 44 =
  // 256 high.
  EXPECT_EQ(other.currentPlayerLayer->geometry(), QRect(0, 44, 400, 256));
  // The storage is shared by the whole process, so the flag is put back for later tests.
  ZQAppStorage::sharedInstance().writeVedioPlayRotateFlag(false);
}

TEST_F(YMPlayerView, DownloadFailuresShowTheirText) {
  host_->play(clip());
  auto task = std::make_shared<YMVideoRequestTask>(nullptr, (*dir_ / "temp3.mp4").string());
  // The first code has no wording of its own and is shown as a number; the second has a text.
  const std::pair<int64_t, QString> cases[] = {{-1003, "-1003"}, {-1001, "请求超时"}};
  for (const auto &[code, text] : cases) {
    host_->player().model().didFailLoadingWithTask(*task, code);
    bool found = false;
    // The test holds no pointer to the overlay, so it looks through all widgets for one with the
    // expected label.
    for (QWidget *w : QApplication::allWidgets())
      if (auto *hud = dynamic_cast<ZQHudView *>(w); hud && hud->labelText() == text) found = true;
    EXPECT_TRUE(found) << text.toStdString();
  }
}

// The page's player on nginx: the picture comes while the file downloads,
// and releasing the player stops the download's writes.
TEST_F(YMPlayerView, ARemoteClipPlaysAndReleaseStopsItsDownload) {
  ym_test::RangeServers servers;
  ASSERT_TRUE(servers.start("ym_player_view_web"));
  host_->play(servers.nginxUrl());
  YMPlayer &p = host_->player();
  // Unlike the local clip, a remote one begins by buffering.
  EXPECT_EQ(p.state(), YMPlayerStateBuffering);
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return p.duration() > 0; }, 40));
  EXPECT_EQ(p.totolTimeLabel->text(), "00:12");
  // Held by the test, so the task can still be asked about after the player has let it go.
  auto task = p.model().resouerLoader()->task();
  ASSERT_TRUE(task);
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return ymShowsAPicture(p); }, 40));
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return task->downLoadingOffset() > 200000; }, 40));
  // The download must still be under way here, or the checks after the release would prove
  // nothing.
  EXPECT_LT(task->downLoadingOffset(), fs::file_size(servers.movie()));
  p.releasePlayer();
  EXPECT_TRUE(task->isCancelled());
  const std::string cache = (*dir_ / "temp.mp4").string();
  const uint64_t size = fs::file_size(cache);
  EXPECT_LT(size, fs::file_size(servers.movie()));
  // Gives a write still on its way a full second to land; the file must not grow.
  platform::ui::pumpFor(1.0);
  EXPECT_EQ(fs::file_size(cache), size);
  // What was saved must match the start of the movie byte for byte, not just in length.
  EXPECT_EQ(ym_test::readAll(cache), ym_test::readAll(servers.movie()).substr(0, size));
}

}  // namespace
