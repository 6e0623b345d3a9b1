#include "app/files/screens/zq_video_playback_panel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "app/files/screens/zq_video_view_pictures.h"
#include "app/files/zq_video_player_rules.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/playback/zq_mp4_model.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"
#include "platform/media/media_asset.h"
#include "platform/media/media_player.h"

namespace {

constexpr double kVideoPictureTick = 1.0 / 30;

// A click on the groove puts the thumb under the pointer first, so that the
// press holds the thumb as a press on it does and the release seeks there;
// the desktop styles' own click only pages by a step, which moved the count
// and never the pictures.
class ZQVideoSlider : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void mousePressEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && maximum() > minimum()) {
      QStyleOptionSlider option;
      initStyleOption(&option);
      const QRect handle =
          style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
      const QRect groove =
          style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
      const QPoint at = event->position().toPoint();
      if (!handle.contains(at)) {
        const int span = std::max(1, groove.width() - handle.width());
        setSliderPosition(QStyle::sliderValueFromPosition(minimum(), maximum(),
                                                          at.x() - groove.x() - handle.width() / 2,
                                                          span, option.upsideDown));
      }
    }
    QSlider::mousePressEvent(event);
  }
};

}  // namespace

ZQVideoPlaybackPanel::ZQVideoPlaybackPanel(Host &host) : host_(host) {}

ZQVideoPlaybackPanel::~ZQVideoPlaybackPanel() {
  for (auto *t : {&sliderTimer, &palyerTimer})
    if (*t) (*t)->invalidate();
  if (audioPlayer) audioPlayer->pause();
  audioPlayer.reset();
}

double ZQVideoPlaybackPanel::getVideoLengthWithVideoUrl(const std::string &url) {
  return ZQVideoPlayerRules::lengthOfDuration(platform::media::mediaFileDuration(url));
}

void ZQVideoPlaybackPanel::build(QWidget *parent, double length) {
  playControlView = new QWidget(parent);
  pauseButton = new QPushButton(playControlView);
  pauseButton->setCheckable(true);
  pauseButton->setFlat(true);
  QIcon pauseIcon(zqVideoPicture("picture_play_normal", QSize(27, 27)));
  pauseIcon.addPixmap(zqVideoPicture("picture_pause_normal", QSize(27, 27)), QIcon::Normal,
                      QIcon::On);
  pauseButton->setIcon(pauseIcon);
  pauseButton->setIconSize(QSize(27, 27));
  zqSetRole(pauseButton, "plainButton");
  // Sizes are points, one pixel each on the desktop.
  QFont timeFont("ArialMT");
  timeFont.setPixelSize(ZQKitPalette::kCaptionSize);
  startTimeLabel = zqVideoLabel(playControlView, timeFont, Qt::AlignLeft | Qt::AlignVCenter);
  startTimeLabel->setText("00:00:00");
  slider = new ZQVideoSlider(Qt::Horizontal, playControlView);
  slider->setRange(0, static_cast<int>(length));
  slider->setValue(0);
  slider->setStyleSheet(ZQKitStyle::sheet(
      "QSlider{background:transparent;}"
      "QSlider::groove:horizontal{height:3px;background:#80FFFFFF;}"
      "QSlider::sub-page:horizontal{background:$white;}"
      "QSlider::handle:horizontal{width:14px;margin:-6px 0;border-radius:7px;background:$white;}"));
  endTimeLabel = zqVideoLabel(playControlView, timeFont, Qt::AlignRight | Qt::AlignVCenter);
  endTimeLabel->setText(QString::fromStdString(ZQVideoPlayerRules::timeText(length)));

  connect(pauseButton, &QPushButton::clicked, this, [this] { onPauseButtonClick(); });
  connect(slider, &QSlider::valueChanged, this, [this](int v) {
    if (slider->isSliderDown()) onSliderValueChange(v);
  });
  // A click on the groove has moved the thumb before it is held: the time
  // follows it at once, as it follows a drag.
  connect(slider, &QSlider::sliderPressed, this, [this] { onSliderValueChange(slider->value()); });
  connect(slider, &QSlider::sliderReleased, this, [this] { onSliderTouchUpInside(); });
}

void ZQVideoPlaybackPanel::place(const ZQVideoPlayerLayout &l) {
  zqVideoSetFrame(playControlView, l.controlBar);
  zqVideoSetFrame(pauseButton, l.pauseButton);
  zqVideoSetFrame(startTimeLabel, l.startTime);
  zqVideoSetFrame(slider, l.slider);
  zqVideoSetFrame(endTimeLabel, l.endTime);
}

void ZQVideoPlaybackPanel::ensureAudioPlayer() {
  if (audioPlayer) return;
  // Only the sound: no picture sink, the port draws the pictures.
  audioPlayer = std::make_unique<platform::media::MediaPlayer>(
      platform::media::MediaPlayerItem::withFile(host_.videoUrl()));
  QPointer<ZQVideoPlaybackPanel> self(this);
  audioPlayer->currentItem()->setObserver([self](platform::media::ItemEvent event) {
    if (self && event == platform::media::ItemEvent::DidPlayToEnd) self->videoDidPlayToEnd();
  });
}

void ZQVideoPlaybackPanel::playVideo(const char *cause) {
  (void)cause;
  // From the end a seek rested at, the next play starts over, as after
  // the end of play.
  if (restingAtEnd_) {
    restingAtEnd_ = false;
    {
      const QSignalBlocker quiet(slider);
      slider->setValue(0);
    }
    startTimeLabel->setText("00:00:00");
    if (ZQMp4Model *model = host_.mp4Model()) model->setPlayTime(0);
  }
  isPlaying = true;
  ensureAudioPlayer();
  audioPlayer->play();
  if (ZQMp4Model *model = host_.mp4Model()) model->play(true);
  refreshPlayButton();
  startPlay();
}

void ZQVideoPlaybackPanel::startPlay() {
  QPointer<ZQVideoPlaybackPanel> self(this);
  if (sliderTimer) sliderTimer->invalidate();
  if (palyerTimer) palyerTimer->invalidate();
  sliderTimer = platform::Timer::scheduled(1.0, true, [self](platform::Timer &) {
    if (self) self->updateSlider();
  });
  palyerTimer = platform::Timer::scheduled(kVideoPictureTick, true, [self](platform::Timer &) {
    if (self) self->updatePlayer();
  });
  host_.armControlsHide();
}

void ZQVideoPlaybackPanel::pauseVideo(const char *cause) {
  (void)cause;
  if (audioPlayer) audioPlayer->pause();
  if (ZQMp4Model *model = host_.mp4Model()) model->play(false);
  isPlaying = false;
  refreshPlayButton();
  for (auto *t : {&sliderTimer, &palyerTimer}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
}

void ZQVideoPlaybackPanel::refreshPlayButton() {
  if (pauseButton) pauseButton->setChecked(isPlaying);
}

void ZQVideoPlaybackPanel::updateSlider() {
  if (!slider) return;
  const QSignalBlocker quiet(slider);
  slider->setValue(slider->value() + 1);
  startTimeLabel->setText(QString::fromStdString(ZQVideoPlayerRules::timeText(slider->value())));
}

void ZQVideoPlaybackPanel::updatePlayer() {
  if (!isPlaying && !restingAtEnd_) return;
  host_.drawPicture();
}

void ZQVideoPlaybackPanel::onPauseButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  // The pressed look tells what the next press does.
  QIcon icon = pauseButton->icon();
  icon.addPixmap(isPlaying ? zqVideoHighlightedPicture("picture_play_selected",
                                                       "picture_play_normal", QSize(27, 27))
                           : zqVideoPicture("picture_pause_normal", QSize(27, 27)),
                 QIcon::Active, QIcon::Off);
  pauseButton->setIcon(icon);
  if (isPlaying) {
    APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][onPauseButtonClick]", __func__,
                 __LINE__);
    pauseVideo("onPauseButtonClick");
  } else {
    APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][play][onPauseButtonClick]", __func__,
                 __LINE__);
    playVideo("onPauseButtonClick");
  }
}

void ZQVideoPlaybackPanel::onSliderValueChange(int value) {
  host_.cancelControlsHide();
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][onSliderValueChange]", __func__,
               __LINE__);
  pauseVideo("onSliderValueChange");
  // The thumb moves from the end: the release decides where play goes on.
  restingAtEnd_ = false;
  startTimeLabel->setText(QString::fromStdString(ZQVideoPlayerRules::timeText(value)));
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][play][onSliderValueChange]", __func__,
               __LINE__);
  playVideo("onSliderValueChange");
}

void ZQVideoPlaybackPanel::onSliderTouchUpInside() {
  const ZQVideoSeek seek = ZQVideoPlayerRules::seek(slider->value(), slider->maximum());
  if (seek.restsAtEnd) return restAtEnd(seek);
  const int second = seek.shownSecond;
  if (ZQMp4Model *model = host_.mp4Model()) model->setPlayTime(second);
  ensureAudioPlayer();
  audioPlayer->seekToTime(second);
  playVideo("onSliderTouchUpInside");
}

void ZQVideoPlaybackPanel::restAtEnd(const ZQVideoSeek &seek) {
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][seekAtEnd]", __func__, __LINE__);
  pauseVideo("seekAtEnd");
  {
    const QSignalBlocker quiet(slider);
    slider->setValue(slider->maximum());
  }
  startTimeLabel->setText(QString::fromStdString(ZQVideoPlayerRules::timeText(seek.shownSecond)));
  // The pictures of the last second play out to the file's end and stay
  // there, drawn by the picture tick; the sound stays silent.
  restingAtEnd_ = true;
  if (ZQMp4Model *model = host_.mp4Model()) {
    model->setPlayTime(seek.pictureFrom);
    model->play(true);
  }
  QPointer<ZQVideoPlaybackPanel> self(this);
  palyerTimer = platform::Timer::scheduled(kVideoPictureTick, true, [self](platform::Timer &) {
    if (self) self->updatePlayer();
  });
  // A fresh sound player next time starts from the beginning.
  std::shared_ptr<platform::media::MediaPlayer> gone(audioPlayer.release());
  platform::mainQueue()->async([gone] {});
}

void ZQVideoPlaybackPanel::videoDidPlayToEnd() {
  // The sound player a seek to the end let go may still say it ended: the
  // player already rests at the end.
  if (restingAtEnd_) return;
  if (sliderTimer) sliderTimer->invalidate();
  sliderTimer.reset();
  {
    const QSignalBlocker quiet(slider);
    slider->setValue(0);
  }
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][didFinish]", __func__, __LINE__);
  pauseVideo("didFinish");
  if (ZQMp4Model *model = host_.mp4Model()) model->setPlayTime(0);
  startTimeLabel->setText("00:00:00");
  // The time says the start: so does the picture, not the last one played.
  host_.showStartPicture();
  if (palyerTimer) palyerTimer->invalidate();
  palyerTimer.reset();
  // A fresh player next time starts from the beginning. The item's own
  // notice is being delivered: let it finish first.
  std::shared_ptr<platform::media::MediaPlayer> gone(audioPlayer.release());
  platform::mainQueue()->async([gone] {});
}
