#include "app/playback/recordings/zq_recordings_speed_panel.h"

#include <QPushButton>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "app/playback/zq_recordings_screen_layout.h"

ZQRecordingsSpeedPanel::ZQRecordingsSpeedPanel(std::unique_ptr<ZQRecordingsSpeedHost> host,
                                               zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

void ZQRecordingsSpeedPanel::wire(ZQRecordingsLocalRecordingSave &save,
                                  ZQRecordingsToolsRefresh &refresh,
                                  ZQRecordingsSideSlide &sideSlide, ZQRecordingsCoverTap &coverTap,
                                  ZQRecordingsTimerSwitches &timers) {
  save_ = &save;
  refresh_ = &refresh;
  sideSlide_ = &sideSlide;
  coverTap_ = &coverTap;
  timers_ = &timers;
}

void ZQRecordingsSpeedPanel::wire(ZQRecordingsPlayingGate &play) { play_ = &play; }

void ZQRecordingsSpeedPanel::wire(ZQRecordingsLandscapeBars &bars) { bars_ = &bars; }

void ZQRecordingsSpeedPanel::wire(ZQRecordingsZoomButton &zoom) { zoom_ = &zoom; }

ZQRecordingsSpeedPanel::~ZQRecordingsSpeedPanel() = default;

QWidget *ZQRecordingsSpeedPanel::madeSpeedSelector() { return graduationView_; }

ZQGraduationView *ZQRecordingsSpeedPanel::graduationView() {
  if (!graduationView_) {
    graduationView_ = new ZQGraduationView(host_->screenView());
    graduationView_->setObjectName("graduationView");
    graduationView_->initData1();
    graduationView_->delegate = this;
    graduationView_->hide();
  }
  return graduationView_;
}

void ZQRecordingsSpeedPanel::onSpeedSelectButtonClick() {
  if (!(play_ && play_->selectRecordCellIsPlaying(false))) return;
  ZQGraduationView *speed = graduationView();
  if (state_.landscape()) {
    if (sideSlide_ && sideSlide_->slideShown()) {
      if (sideSlide_) sideSlide_->showView(speed, false);
    } else {
      if (sideSlide_) sideSlide_->showView(speed, true);
      if (timers_) timers_->closeHideViewTimer();
      if (timers_) timers_->startHideViewTimer();
    }
  } else {
    if (state_.fullScreen() && bars_) bars_->showOrHiddenToolView();
    speed->setHidden(!speed->isHidden());
  }
  speed->updateButtonInfo();
  speed->updateBtnStatusWithRecordingBean(host_->selectedPane());
  // Above the zoom button, under the calendar panel.
  speed->stackUnder(host_->calendarPanel());
  host_->sliderButton()->stackUnder(speed);
  if (host_->tools()) {
    QPushButton *button = host_->tools()->speedSelectButton();
    button->setChecked(!button->isChecked());
  }
  if (coverTap_) coverTap_->tapGestureRecognizer(host_->screenView());
}

void ZQRecordingsSpeedPanel::onClickSpeed(int32_t speed) {
  // With the zoom slider open a tap anywhere only closes it.
  if (host_->sliderButton()->isChecked()) {
    if (zoom_) zoom_->pinchButtonOnClick();
    return;
  }
  if (state_.landscape()) {
    if (sideSlide_) sideSlide_->showView(graduationView(), false);
  } else {
    graduationView()->hide();
  }
  if (host_->tools()) host_->tools()->speedSelectButton()->setChecked(false);
  const Pane pane = host_->selectedPane();
  if (!pane) return;
  pane->currentSpeed = speed;
  if (bars_) bars_->showOrHiddenToolView();
  if (!pane->channelInfo) return;
  // The pane keeps its wish to be heard: back at 1X it is heard again.
  if (pane->isPlayAudio.load()) {
    if (const auto model = host_->model(); const auto player = model ? model->player() : nullptr) {
      if (zq_playback::zqPlaybackSpeedKeepsSound(speed))
        player->openAudio(pane);
      else
        player->stopAudio();
    }
  }
  // The recording is saved before the device plays faster or slower.
  if (pane->isRecording.load() && !zq_playback::zqRecordingsSpeedKeepsRecording(speed) && save_)
    save_->saveRecordingChannelBean(pane);
  setSpeedWithRecordCell(pane);
  if (refresh_) refresh_->updateButtons();
}

void ZQRecordingsSpeedPanel::setSpeedWithRecordCell(const Pane &pane) {
  const auto model = host_->model();
  if (!pane || !model) return;
  const auto channel = pane->channelInfo;
  const int64_t speed = pane->currentSpeed.load();
  if (!play_) return;
  play_->deviceCommand([model, channel, speed] { model->playbackControl_SetSpeed(channel, speed); },
                       [this] {
                         // The line's step follows the new speed.
                         if (timers_) timers_->closeTimeLineTimer();
                         if (timers_) timers_->startTimeLineTimer();
                       });
}

void ZQRecordingsSpeedPanel::closeSpeedSelector() {
  ZQGraduationView *selector = graduationView_;
  if (!selector || selector->isHidden()) return;
  selector->hide();
  if (host_->tools()) host_->tools()->speedSelectButton()->setChecked(false);
  if (sideSlide_) sideSlide_->showView(selector, false);
}

void ZQRecordingsSpeedPanel::setSpeedChangeViewFrameWithIsPortrait(bool portrait) {
  ZQGraduationView *speed = graduationView();
  if (portrait) {
    speed->setGeometry(host_->timeBarFrame());
  } else if (state_.fullScreen()) {
    const QRect bar = host_->fullScreenBarFrame();
    speed->setGeometry(zqkit::screenSize().width() - 80, bar.y(), 80, bar.height());
  } else {
    // Whether the alarm-event button shows changes only the date chooser.
    speed->setGeometry(zq_live_layout::toRect(
        zq_playback::zqRecordingsFrames(zq_live_layout::profile(),
                                        zq_playback::ZQRecordingsLayout::Landscape, false)
            .speed));
  }
  // Every layout closes the selector.
  if (sideSlide_) sideSlide_->setSlideShown(false);
  speed->hide();
  if (host_->tools()) host_->tools()->speedSelectButton()->setChecked(false);
  speed->updateButtonInfo();
}

void ZQRecordingsSpeedPanel::setImageForSpeedButton() {
  if (!host_->tools()) return;
  host_->tools()->setImageForSpeedButtonWith(host_->selectedPane(),
                                             state_.landscape() || state_.fullScreen());
}
