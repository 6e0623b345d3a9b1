// The segment playing screen's controls: return, the graduation pick,
// pause and resume, snapshots, local recording, live, and the bars' states
// (the speed, the sound and the date search are panels of their own).
//
// Device commands run on the global queue (they block until the device
// answers) and come back to the main queue for their view step. What each
// tap does for the pane's state is decided without widgets
// (zq_section_playing_controls.h).
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/files/zq_shutter_sound.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_view.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_live_jump.h"
#include "app/playback/screens/zq_record_talk_to_sound.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "app/playback/zq_section_playing_controls.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace {

using Screen = ZQSectionRecordPlayingViewController;

bool sectionLand() { return gIsLandScreen.load() || gIsFullScreen.load(); }

// The widget's opacity, kept as its "alpha" property too.
void sectionSetAlpha(QWidget *view, double alpha) {
  auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(view);
    view->setGraphicsEffect(effect);
  }
  effect->setOpacity(alpha);
  view->setProperty("alpha", alpha);
}

}  // namespace

// ---------------------------------------------------------------- shared

void Screen::controlsCommand_(std::function<void()> command, std::function<void()> then) {
  platform::DispatchQueue::global()->async(
      [life = lifeWeak_, command = std::move(command), then = std::move(then)] {
        command();
        if (!then) return;
        platform::mainQueue()->async([life, then] {
          if (life.lock()) then();
        });
      });
}

bool Screen::controlsSliderCloses_() {
  if (!zoom_->sliderButton()->isChecked()) return false;
  zoom_->onSliderButtonClick(nullptr);
  return true;
}

int32_t Screen::controlsStreamError_() const {
  const Channel channel = recordCellBean ? recordCellBean->channelInfo : nullptr;
  return channel ? channel->previewInfoBean()->lastRecordErrorCode() : 0;
}

std::shared_ptr<zq_playback::ZQRecordPlayer> Screen::controlsPlayer_() const {
  return recordModel ? recordModel->player() : nullptr;
}

ZQLiveCollectionViewCell *Screen::controlsCell_() const {
  return collectionView ? collectionView->cellForItem(0) : nullptr;
}

// ---------------------------------------------------------------- return

void Screen::onLeftNavReturnButtonOnClick(QPushButton *) {
  if (gIsFishEyeModel.load()) {
    fishEye_->onExitFishEyeModeButtonClick(nullptr);
    return;
  }
  isPausePlaying = isStopStream = false;
  const Pane pane = recordCellBean;
  const Channel channel = pane ? pane->channelInfo : nullptr;
  if (channel) channel->previewInfoBean()->setLastRecordErrorCode(0);
  if (pane) pane->isHasVideoFile = true;
  gIsFishEyeModel = recordFishEyeModel;
  // The overview plays its segments at 1X from the end of the last one.
  if (pane && channel && recordModel) {
    const auto segments = pane->sectionRecordFrameImageList.snapshot();
    const Segment last = segments.empty() ? nullptr : segments.back();
    controlsCommand_([model = recordModel, pane, channel, last] {
      if (!pane->isSectionPlaying.load()) {
        pane->isSectionPlaying = true;
        pane->isSectionEnable = true;
        model->playbackControl_Resume(channel);
      }
      model->playbackControl_SetSpeed(channel, zq_playback::kZQPlaybackSpeedNormal);
      // No segment: no time to go to, and a zero time is none a device
      // plays.
      if (last) model->playbackControl_SetProgress(channel, last->sectionEndTime);
    });
  }
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
  sound_->closeSound();
}

// ---------------------------------------------------------------- speed

void Screen::onClickGradution(int32_t gradution) {
  if (!gIsLandScreen.load())
    speed_->graduationView()->hide();
  else if (fullScreen_->landBgViewShowed)
    fullScreen_->showView(speed_->graduationView(), false);
  const Pane pane = recordCellBean;
  if (!pane) return;
  pane->gradutionState = gradution;
  drive_->stepLength();
  std::optional<Date> shown = ZQPublicUtil::getDateWithCurCalendarDateString(
      drive_->dateLabelString + " " + drive_->timeLabelString);
  if (!shown) return;
  const Channel channel = pane->channelInfo;
  const auto zone = channel ? channel->previewDstTimeBean() : nullptr;
  if (pane->isDstTimeIn && zone) *shown -= zone->deviceTimeDST;
  timeLineView->setXOffset(xOffsetFromAbsDate(*shown));
  timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
}

void Screen::setSpeedWithChannelInfo(const Channel &) {
  const Pane pane = recordCellBean;
  if (!pane || !pane->channelInfo || !recordModel) return;
  controlsCommand_(
      [model = recordModel, pane, channel = pane->channelInfo] {
        const int32_t speed = pane->currentSpeed.load();
        model->playbackControl_SetSpeed(channel, speed);
        if (!pane->isSectionPlaying.load() && speed == zq_playback::kZQPlaybackSpeedNormal)
          model->playbackControl_Pause(channel);
      },
      [this] { drive_->startTimeLineTimer(); });
}

// ---------------------------------------------------------------- pause

void Screen::onPauseButtonClick(QPushButton *sender) {
  if (sender && controlsSliderCloses_()) return;
  if (ZQGraduationView *selector = speed_->graduationViewIfMade();
      selector && !selector->isHidden()) {
    selector->hide();
    speedSelectButton->setChecked(false);
    fullScreen_->showView(selector, false);
  }
  if (gIsLandScreen.load()) fullScreen_->updateHideViewTimer();
  const Pane pane = recordCellBean;
  const Channel channel = pane ? pane->channelInfo : nullptr;
  if (channel && recordModel) {
    const Model model = recordModel;
    if (pane->isSectionPlaying.load()) {
      pane->isSectionPlaying = false;
      pane->isPause = true;
      drive_->isDragMargin = true;
      for (auto *timer : {&drive_->timeLineTimer, &drive_->proofreadTimer}) {
        if (*timer) (*timer)->invalidate();
        timer->reset();
      }
      if (pane->isRecording.load()) controlsEndRecording_();
      controlsCommand_([model, channel] { model->playbackControl_Pause(channel); });
    } else {
      pane->isSectionPlaying = true;
      pane->isPause = false;
      drive_->isDragMargin = false;
      drive_->startTimeLineTimer();
      drive_->startProofread();
      // The speed alone leaves some paths paused: the resume goes first.
      controlsCommand_([model, channel, pane] {
        model->playbackControl_Resume(channel);
        model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
      });
    }
  }
  updateBarStatus();
}

// There is no next segment to go to.
void Screen::onNextButtonClick(QPushButton *) { APP_LOG_INFO("onNextButtonClick"); }

void Screen::jumpToFileManager() {
  controlsSliderCloses_();
  isPausePlaying = true;
  platform::ui::ViewController *files =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQFilesManagerViewController");
  if (files) {
    files->setProperty("isJumpTo", true);
    if (platform::ui::NavigationController *nav = navigationController())
      nav->pushViewController(files, true);
    else
      delete files;
  }
  sound_->closeSound();
}

// ---------------------------------------------------------------- recording

void Screen::controlsEndRecording_() { pictures_->endRecording(); }

// ---------------------------------------------------------------- live

void Screen::onLiveButtonClick(QPushButton *) {
  isStopStream = true;
  isPausePlaying = false;
  const Channel channel = recordCellBean ? recordCellBean->channelInfo : nullptr;
  if (!zq_record_live::mayWatchLive(channel)) return;
  const Channel bean = zq_record_live::liveChannel(channel);
  const auto show = [this, bean] {
    platform::ui::ViewController *section = zq_record_live::makeLiveSection();
    if (!section) return;
    if (!bean->deviceId().empty())
      if (platform::ui::ViewController *first = zq_record_live::handChannel(section, bean))
        first->resize(zqkit::screenSize());
    zq_record_live::showSection(*this, section);
  };
  if (bean->deviceId().empty()) {
    show();
    return;
  }
  // The login waits for the device; the jump comes after it.
  controlsCommand_(
      [bean] { ZQDeviceInfoManager::sharedInstance().loginPlayingChannelList({bean}); }, show);
}

// ---------------------------------------------------------------- bar states

void Screen::setButtonStates() {
  const Pane pane = recordCellBean;
  zq_playback::ZQSectionButtonInput in;
  if (pane) {
    in.isSectionEnable = pane->isSectionEnable.load();
    in.isSectionPlaying = pane->isSectionPlaying.load();
    in.currentSpeed = pane->currentSpeed.load();
    in.isPlayAudio = pane->isPlayAudio.load();
  }
  in.landOrFull = sectionLand();
  const auto states = zq_playback::zqSectionButtonStates(in);
  pauseButton->setEnabled(states.pauseEnabled);
  cameraButton->setEnabled(states.cameraEnabled);
  videoButton->setEnabled(states.videoEnabled);
  soundButton->setEnabled(states.soundEnabled);
  speedSelectButton->setEnabled(states.speedEnabled);
  streamButton->setAttribute(Qt::WA_TransparentForMouseEvents, !states.streamTakesTouches);
  sectionSetAlpha(streamButton, states.streamAlpha);
  streamButton->setProperty("borderColor", QString::fromStdString(states.streamBorder));
  soundButton->setChecked(states.soundSelected);
}

void Screen::updateBarStatus() {
  const Pane pane = recordCellBean;
  if (pane) {
    videoButton->setChecked(pane->isRecording.load());
    soundButton->setChecked(pane->isPlayAudio.load());
    pauseButton->setChecked(pane->isSectionPlaying.load());
  }
  speed_->speedPictures(true);
  setButtonStates();
  stream_->updateStreamStatus();
  setImageForPauseButton();
  sound_->updateVoiceIntercomIconWithCellBean();
}

void Screen::updateScreenButtonSelectedWithScreenNumberState(uint64_t) {}
