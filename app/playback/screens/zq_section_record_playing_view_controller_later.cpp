// The segment playing screen's render tick, the zoom slider and pinch, full
// screen, the landscape bars' hiding and the stream switch. Most of these
// do nothing yet; the render tick already draws the pane's picture.
#include <QLabel>
#include <QMouseEvent>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/ui/zq_base_navigation_item_view.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/logger.h"

// The pane's newest picture through the shared routine: never waiting for
// the pane's lock, never drawing a size the buffer cannot hold.
void ZQSectionRecordPlayingViewController::updateRecordPlayer() {
  if (!recordCellBean || !collectionView) return;
  ZQLiveCollectionViewCell *view = collectionView->cellForItem(0);
  zq_playback_screens::RecordPaneTick tick;
  tick.panesPerPage = 1;
  tick.landscape = gIsLandScreen.load();
  tick.fullScreen = gIsFullScreen.load();
  tick.fishEyeMode = gIsFishEyeModel.load();
  tick.headFullScreenButton = fullScreenButton_;
  tick.displayData = displayData.empty() ? nullptr : displayData.data();
  tick.displayBytes = displayData.size();
  tick.errorLabel = [this](ZQLiveCollectionViewCell *cell, const Pane &pane) {
    errorLabel(cell, pane);
  };
  tick.updateFishEyeButton = [this](const Pane &pane, ZQLiveCollectionViewCell *cell) {
    updateFishEyeButtonStatusWithRecordCell(pane, cell);
  };
  tick.pictureReached = [] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kImageNotification);
  };
  zq_playback_screens::renderRecordPane(recordCellBean, view, tick);
  updatePlayerViewWithRecord(recordCellBean, view);
}
void ZQSectionRecordPlayingViewController::updatePlayerViewWithRecord(
    const Pane &pane, ZQLiveCollectionViewCell *cellView) {
  if (!pane) return;
  zq_playback_screens::updatePlayerViewWithRecord(pane, cellView, gIsFullScreen.load());
  std::unique_lock<std::mutex> lock(pane->lock, std::try_to_lock);
  if (lock.owns_lock() && pane->picWith > 0 && pane->picHeight > 0)
    isCorridorModel = pane->picWith < pane->picHeight;
}
void ZQSectionRecordPlayingViewController::hideLandView() {}
void ZQSectionRecordPlayingViewController::showLandView() {}
void ZQSectionRecordPlayingViewController::LandGestureRecognizer() {}
void ZQSectionRecordPlayingViewController::addTapGestureRecognizer() {}
void ZQSectionRecordPlayingViewController::tap() {}
void ZQSectionRecordPlayingViewController::showView(QWidget *, bool) {}
void ZQSectionRecordPlayingViewController::updateLocationOfToastView() {}

QPushButton *ZQSectionRecordPlayingViewController::fullScreenButton() {
  if (!fullScreenButton_) {
    fullScreenButton_ = new zq_live_layout::ZQLiveStateButton(this);
    fullScreenButton_->setObjectName("fullScreenButton");
    const int right = headView ? headView->width() : zqkit::screenSize().width();
    fullScreenButton_->setGeometry(right - 108, zq_live_layout::profile().isNotched() ? 44 : 20, 44,
                                   44);
    zqRecordSetButtonImage(fullScreenButton_, ZQControlState::Normal, "rotate_canvas");
    connect(fullScreenButton_, &QPushButton::clicked, this,
            [this] { onFullScreenButtonClick(fullScreenButton_); });
  }
  return fullScreenButton_;
}

void ZQSectionRecordPlayingViewController::onFullScreenButtonClick(QPushButton *) {}
// The pane fills the screen under floating bars; the interface stays in
// portrait while the flag refuses rotation.
void ZQSectionRecordPlayingViewController::fullScreenModel() {
  if (graduationView_ && !graduationView_->isHidden()) {
    graduationView_->hide();
    speedSelectButton->setChecked(false);
  }
  zqSetLiveFullScreen(true);
  setFullScreenFrame();
  setButtonImageForFullScreen(true, false);
  statusBarHidden = true;
  startHideViewTimer_();
  sliderButton()->show();
}

QPushButton *ZQSectionRecordPlayingViewController::cancelFullScreenButton() {
  if (!cancelFullScreenButton_) {
    cancelFullScreenButton_ = new zq_live_layout::ZQLiveStateButton(this);
    cancelFullScreenButton_->setObjectName("cancelFullScreenButton");
    cancelFullScreenButton_->setGeometry(0, zq_live_layout::profile().isNotched() ? 44 : 20, 44,
                                         44);
    zqRecordSetButtonImage(cancelFullScreenButton_, ZQControlState::Normal, "return");
    connect(cancelFullScreenButton_, &QPushButton::clicked, this,
            [this] { cancelFullScreenButtonClicked(); });
  }
  return cancelFullScreenButton_;
}

void ZQSectionRecordPlayingViewController::cancelFullScreenButtonClicked() {}
// The landscape look in full screen and off portrait, else the portrait
// one; the state code then gives pause and speed theirs.
void ZQSectionRecordPlayingViewController::setButtonImageForFullScreen(bool fullScreen,
                                                                       bool portrait) {
  const bool landscapeLook = fullScreen || !portrait;
  applyToolLooks_(landscapeLook);
  QFont font = streamButton->font();
  if (landscapeLook) font.setPixelSize(14);
  streamButton->setFont(font);
  updateBarStatus();
}
// Playing shows the pause glyph, held still the play glyph; the landscape
// pictures in landscape and full screen. Selected (playing) wears the
// normal picture, so that a playing pane's button is not lit.
void ZQSectionRecordPlayingViewController::setImageForPauseButton() {
  const bool playing = recordCellBean && recordCellBean->isSectionPlaying.load();
  const std::string glyph = playing ? "pause_" : "play_";
  const std::string land = gIsLandScreen || gIsFullScreen ? "_section_Land" : "";
  zqRecordSetButtonImage(pauseButton, ZQControlState::Normal, glyph + "normal" + land);
  zqRecordSetButtonImage(pauseButton, ZQControlState::Selected, glyph + "normal" + land);
  zqRecordSetButtonImage(pauseButton, ZQControlState::Highlighted, glyph + "selected" + land, true);
  zqRecordSetButtonImage(pauseButton, ZQControlState::Disabled, glyph + "disable" + land);
}

QPushButton *ZQSectionRecordPlayingViewController::sliderButton() {
  if (!sliderButton_) {
    sliderButton_ = new zq_live_layout::ZQLiveStateButton(this);
    sliderButton_->setObjectName("sliderButton");
    const QSize screen = zqkit::screenSize();
    sliderButton_->setGeometry(screen.width() - 72, screen.height() - 72, 36, 36);
    connect(sliderButton_, &QPushButton::clicked, this,
            [this] { onSliderButtonClick(sliderButton_); });
  }
  return sliderButton_;
}

void ZQSectionRecordPlayingViewController::onSliderButtonClick(QPushButton *) {}

QWidget *ZQSectionRecordPlayingViewController::timeSliderBgView() {
  if (!timeSliderBgView_) {
    timeSliderBgView_ = new QWidget(this);
    timeSliderBgView_->setObjectName("timeSliderBgView");
    timeSliderBgView_->hide();
  }
  return timeSliderBgView_;
}

QSlider *ZQSectionRecordPlayingViewController::timeLineSlider() {
  if (!timeLineSlider_) {
    timeLineSlider_ = new QSlider(Qt::Vertical, timeSliderBgView());
    timeLineSlider_->setObjectName("timeLineSlider");
  }
  return timeLineSlider_;
}

QLabel *ZQSectionRecordPlayingViewController::sliderImageView() {
  if (!sliderImageView_) {
    sliderImageView_ = new QLabel(timeSliderBgView());
    sliderImageView_->setObjectName("sliderImageView");
  }
  return sliderImageView_;
}

void ZQSectionRecordPlayingViewController::timeLineSliderValueChanged(QSlider *) {}
void ZQSectionRecordPlayingViewController::updateTimelineSliderWithRecordingBean(
    const Pane &, ZQPinchGestureRecognizer *) {}
void ZQSectionRecordPlayingViewController::handlePinch(ZQPinchGestureRecognizer &) {}
void ZQSectionRecordPlayingViewController::onStreamButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::actionStreamButton(QPushButton *, int32_t) {}
void ZQSectionRecordPlayingViewController::updateStreamStatus() {}
void ZQSectionRecordPlayingViewController::updateFishEyeButtonStatusWithRecordCell(
    const Pane &, ZQLiveCollectionViewCell *) {}
void ZQSectionRecordPlayingViewController::restartRecord(const Pane &, bool, int32_t) {}
void ZQSectionRecordPlayingViewController::addChannelInfoList(const Channels &) {}
void ZQSectionRecordPlayingViewController::addFavoritesBean(
    const std::shared_ptr<ZQFavoritesBean> &) {}
void ZQSectionRecordPlayingViewController::bindChannelInfo(const Channel &, int64_t) {}

void ZQSectionRecordPlayingViewController::mousePressEvent(QMouseEvent *event) {
  hideFishEyeViewWithTouch(event->position());
  ZQBaseHomeViewController::mousePressEvent(event);
}
