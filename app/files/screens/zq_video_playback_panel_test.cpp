// The recording player's playback panel on an unreadable file and the
// test's clock: play and pause drive the button, the count and the picture
// ticks; a drag moves only the time and holds the controls' hide; the end
// rests at the start with no sound player left, and the next play makes a
// new one; a seek at the end stops there showing the length.
#include "app/files/screens/zq_video_playback_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWidget>
#include <cmath>

#include "app/files/zq_video_player_rules.h"
#include "app/playback/zq_mp4_model.h"
#include "platform/audio/pcm_device.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"
#include "platform/media/media_player.h"
#include "player/core/player_sdk_func.h"

namespace zq_video_playback_panel_test {

// Takes the sound and keeps none of it.
class Silence : public platform::audio::PcmOutput {
 public:
  bool open(int rate, int) override {
    rate_ = rate;
    return open_ = true;
  }
  bool isOpen() const override { return open_; }
  int rate() const override { return rate_; }
  bool write(const int16_t *, size_t) override { return true; }
  size_t queuedBytes() const override { return 0; }
  void close() override { open_ = false; }

 private:
  bool open_ = false;
  int rate_ = 0;
};

class Host : public ZQVideoPlaybackPanel::Host {
 public:
  ZQMp4Model *mp4Model() override { return model; }
  std::string videoUrl() override { return "file:///nonexistent/a.mp4"; }
  void drawPicture() override { ++draws; }
  void showStartPicture() override { ++starts; }
  void armControlsHide() override { ++arms; }
  void cancelControlsHide() override { ++cancels; }
  ZQMp4Model *model = nullptr;
  int draws = 0, arms = 0, cancels = 0, starts = 0;
};

class VideoPlaybackPanel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TQPlayer_Init()); }
  static void TearDownTestSuite() { TQPlayer_Cleanup(); }
  void SetUp() override {
    platform::Clock::install(clock_);
    platform::audio::setPcmOutputFactory([] { return std::make_unique<Silence>(); });
    host_.model = model_.get();
    panel_ = std::make_unique<ZQVideoPlaybackPanel>(host_);
    panel_->build(&screen_, ZQVideoPlaybackPanel::getVideoLengthWithVideoUrl(host_.videoUrl()));
  }
  void TearDown() override {
    panel_.reset();
    platform::audio::setPcmOutputFactory({});
    platform::Clock::install(nullptr);
  }
  void advance(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) {
      platform::mainQueue()->advanceClock(*clock_, 0.1);
      platform::mainQueue()->runUntil([] { return false; }, 0.01);
    }
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::unique_ptr<ZQMp4Model> model_ = std::make_unique<ZQMp4Model>();
  Host host_;
  QWidget screen_;
  std::unique_ptr<ZQVideoPlaybackPanel> panel_;
};

TEST_F(VideoPlaybackPanel, PlayCountsAndDrawsWhilePauseStopsBoth) {
  // An unreadable file is 0 s long; the count and the ticks still run.
  EXPECT_EQ(panel_->slider->maximum(), 0);
  EXPECT_EQ(panel_->endTimeLabel->text(), "00:00:00");
  panel_->slider->setMaximum(59);
  panel_->playVideo("test");
  EXPECT_TRUE(panel_->isPlaying);
  EXPECT_TRUE(panel_->pauseButton->isChecked());
  EXPECT_EQ(host_.arms, 1);
  advance(3.0);
  EXPECT_EQ(panel_->startTimeLabel->text(), "00:00:03");
  EXPECT_GE(host_.draws, 80);  // 30 a second

  panel_->pauseButton->click();
  EXPECT_FALSE(panel_->isPlaying);
  EXPECT_FALSE(panel_->pauseButton->isChecked());
  EXPECT_FALSE(panel_->sliderTimer);
  EXPECT_FALSE(panel_->palyerTimer);
  const int draws = host_.draws;
  panel_->updatePlayer();
  advance(2.0);
  EXPECT_EQ(host_.draws, draws);
  EXPECT_EQ(panel_->startTimeLabel->text(), "00:00:03");

  // The thumb held and moved by hand: only the time follows, the hide
  // waits from the press on.
  panel_->slider->setSliderDown(true);
  EXPECT_EQ(host_.cancels, 1);
  panel_->slider->setValue(30);
  EXPECT_EQ(panel_->startTimeLabel->text(), "00:00:30");
  EXPECT_EQ(host_.cancels, 2);
  EXPECT_TRUE(panel_->isPlaying);
  panel_->slider->setSliderDown(false);
  EXPECT_TRUE(panel_->isPlaying);
}

TEST_F(VideoPlaybackPanel, TheEndRestsAtTheStartAndTheNextPlayMakesANewSoundPlayer) {
  panel_->slider->setMaximum(59);
  panel_->slider->setValue(58);
  panel_->onSliderTouchUpInside();
  ASSERT_TRUE(panel_->audioPlayer);
  EXPECT_EQ(host_.starts, 0);
  panel_->videoDidPlayToEnd();
  EXPECT_EQ(host_.starts, 1) << "the start's picture with the start's time";
  EXPECT_FALSE(panel_->isPlaying);
  EXPECT_FALSE(panel_->audioPlayer);
  EXPECT_EQ(panel_->slider->value(), 0);
  EXPECT_EQ(panel_->startTimeLabel->text(), "00:00:00");
  EXPECT_FALSE(panel_->pauseButton->isChecked());
  EXPECT_FALSE(panel_->sliderTimer);
  EXPECT_FALSE(panel_->palyerTimer);
  platform::mainQueue()->runUntil([] { return false; }, 0.05);

  panel_->onPauseButtonClick();
  EXPECT_TRUE(panel_->isPlaying);
  ASSERT_TRUE(panel_->audioPlayer);
  EXPECT_LT(panel_->audioPlayer->currentItem()->currentTime(), 1.0);
}

TEST_F(VideoPlaybackPanel, AClickOnTheGrooveHoldsTheThumbThereAndItsReleaseSeeks) {
  panel_->slider->setMaximum(60);
  panel_->slider->setGeometry(0, 0, 314, 20);
  screen_.show();
  int released = 0;
  QObject::connect(panel_->slider, &QSlider::sliderReleased, [&] { ++released; });
  struct Case {
    int x, second;
  } cases[] = {{7 + 300 * 3 / 4, 45}, {7 + 300 / 4, 15}, {7, 0}, {313, 60}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    const int before = released;
    QTest::mousePress(panel_->slider, Qt::LeftButton, {}, QPoint(c.x, 10));
    EXPECT_TRUE(panel_->slider->isSliderDown()) << "held as a press on the thumb is";
    EXPECT_NEAR(panel_->slider->value(), c.second, 1);
    EXPECT_EQ(panel_->startTimeLabel->text().toStdString(),
              ZQVideoPlayerRules::timeText(panel_->slider->value()));
    QTest::mouseRelease(panel_->slider, Qt::LeftButton, {}, QPoint(c.x, 10));
    EXPECT_EQ(released, before + 1) << "the release seeks";
    if (c.second == panel_->slider->maximum()) continue;
    EXPECT_TRUE(panel_->isPlaying);
    ASSERT_TRUE(panel_->audioPlayer);
  }
  // At the groove's end nothing is left to play: it stops there, its time
  // the length, and the next play starts over from 00:00:00.
  EXPECT_TRUE(panel_->restingAtEnd());
  EXPECT_FALSE(panel_->isPlaying);
  EXPECT_FALSE(panel_->pauseButton->isChecked());
  EXPECT_EQ(panel_->slider->value(), 60);
  EXPECT_EQ(panel_->startTimeLabel->text().toStdString(), "00:01:00");
  advance(2);
  EXPECT_EQ(panel_->startTimeLabel->text().toStdString(), "00:01:00") << "the count stays";
  panel_->onPauseButtonClick();
  EXPECT_TRUE(panel_->isPlaying);
  EXPECT_FALSE(panel_->restingAtEnd());
  EXPECT_EQ(panel_->slider->value(), 0);
  EXPECT_EQ(panel_->startTimeLabel->text().toStdString(), "00:00:00");
  ASSERT_TRUE(panel_->audioPlayer);
}

}  // namespace zq_video_playback_panel_test
