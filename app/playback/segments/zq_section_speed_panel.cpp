// The segment playing screen's speed panel: the speed button, the
// selector and its pick, the button's pictures and the tap beside the open
// selector. What the pick does to the pane is the playback rules'
// (zq_playback_speed.h, zq_recordings_screen_controls.h,
// zq_section_playing_controls.h).
#include "app/playback/segments/zq_section_speed_panel.h"

#include <QAbstractButton>
#include <QPointer>

#include "app/kit/screens/zq_live_panel_tap.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "app/playback/zq_section_playing_controls.h"

using Speed = ZQSectionSpeedPanel;

namespace {

bool speedLand() { return zqVideoLandScreen() || zqVideoFullScreen(); }

}  // namespace

Speed::ZQSectionSpeedPanel(QWidget *view, ZQSectionSpeedHost &host)
    : QObject(view), view_(view), host_(host) {}

ZQGraduationView *Speed::graduationView() {
  if (!graduationView_) {
    // Not in the view tree until the speed button shows it.
    graduationView_ = new ZQGraduationView;
    graduationView_->setParent(view_);
    graduationView_->setObjectName("graduationView");
    graduationView_->initData1();
    graduationView_->delegate = this;
    graduationView_->hide();
  }
  return graduationView_;
}

void Speed::onSpeedSelectButtonClick(QPushButton *) {
  if (peers_.zoom->sliderCloses()) return;
  ZQGraduationView *speed = graduationView();
  if (host_.screenState().landscape()) {
    if (peers_.fullScreen->sidePanelOut()) {
      peers_.fullScreen->showView(speed, false);
    } else {
      peers_.fullScreen->showView(speed, true);
      peers_.fullScreen->updateHideViewTimer();
    }
  } else {
    if (host_.screenState().fullScreen()) peers_.fullScreen->LandGestureRecognizer();
    speed->setHidden(!speed->isHidden());
  }
  speed->updateButtonInfo();
  // The slow speeds only for a recorder or a platform; the pane's own
  // speed selected.
  speed->updateBtnStatusWithRecordingBean(host_.sectionPane());
  addTapGestureRecognizer();
  speed->raise();
  speedSelectButton_->setChecked(!speedSelectButton_->isChecked());
}

void Speed::onClickSpeed(int32_t code) {
  if (host_.screenState().landscape())
    peers_.fullScreen->showView(graduationView(), false);
  else
    graduationView()->hide();
  speedSelectButton_->setChecked(false);
  const Pane pane = host_.sectionPane();
  if (!pane) return;
  pane->currentSpeed = code;
  peers_.fullScreen->LandGestureRecognizer();
  if (!pane->channelInfo) return;
  // The pane keeps its wish to be heard: back at 1X it is heard again.
  if (!zq_playback::zqPlaybackSpeedKeepsSound(code))
    peers_.sound->stopAudio();
  else if (pane->isPlayAudio.load())
    if (const auto player = host_.controlsPlayer_()) player->openAudio(pane);
  // The recording is saved before the device plays faster or slower.
  if (pane->isRecording.load() && !zq_playback::zqRecordingsSpeedKeepsRecording(code))
    peers_.pictures->saveRecordingChannelBean(pane);
  speedPictures(false);
  peers_.drive->setSpeed();
  peers_.controls->updateBarStatus();
}

void Speed::speedPictures(bool asSelected) {
  const Pane pane = host_.sectionPane();
  const auto pictures = zq_playback::zqSectionSpeedPictures(
      pane ? pane->currentSpeed.load() : zq_playback::kZQPlaybackSpeedNormal, speedLand());
  zqRecordSetButtonImage(speedSelectButton_, ZQControlState::Normal, pictures.normal);
  zqRecordSetButtonImage(speedSelectButton_,
                         asSelected ? ZQControlState::Selected : ZQControlState::Highlighted,
                         pictures.selected, true);
  zqRecordSetButtonImage(speedSelectButton_, ZQControlState::Disabled, pictures.disabled);
}

void Speed::onClick(QObject *) {}

void Speed::onClickGradution(int32_t gradution) { peers_.zoom->onClickGradution(gradution); }

// Only a shown panel is put away: in landscape it slides out, upright it
// goes at once.
void Speed::tap() {
  if (!graduationView_ || graduationView_->isHidden()) return;
  if (host_.screenState().landscape())
    peers_.fullScreen->showView(graduationView_, false);
  else
    graduationView_->hide();
  speedSelectButton_->setChecked(false);
}

// One recogniser for the screen's life, however often the panel opens. A
// tap on a control is the control's, as a button's own tap is.
void Speed::addTapGestureRecognizer() {
  view_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  if (speedPanelTap_) return;
  speedPanelTap_ = ZQLivePanelTap::attach(
      view_,
      [](QWidget *touched) {
        for (QWidget *w = touched; w; w = w->parentWidget())
          if (qobject_cast<QAbstractButton *>(w)) return false;
        return true;
      },
      // The recogniser may outlive the panel as the screen's children go.
      [this, self = QPointer<Speed>(this)](QPoint) {
        if (self) tap();
      });
}
