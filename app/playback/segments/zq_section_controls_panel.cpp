// The segment playing screen's controls: return, pause and resume, the
// speed sent, live, the local files and the bar buttons' states.
#include "app/playback/segments/zq_section_controls_panel.h"

#include <QGraphicsOpacityEffect>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_record_live_jump.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_section_playing_controls.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

namespace {

using Controls = ZQSectionControlsPanel;
using Channel = std::shared_ptr<ZQChannelInfoBean>;
using Segment = std::shared_ptr<ZQPlayDataBean>;
using Model = ZQSectionControlsHost::Model;

bool controlsLand() { return zqVideoLandScreen() || zqVideoFullScreen(); }

// The widget's opacity, kept as its "alpha" property too.
void controlsSetAlpha(QWidget *view, double alpha) {
  auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(view);
    view->setGraphicsEffect(effect);
  }
  effect->setOpacity(alpha);
  view->setProperty("alpha", alpha);
}

}  // namespace

Controls::ZQSectionControlsPanel(QObject *parent, ZQSectionControlsHost &host)
    : QObject(parent), host_(host) {}

Controls::~ZQSectionControlsPanel() = default;

// ---------------------------------------------------------------- return

void Controls::onLeftNavReturnButtonOnClick(QPushButton *) {
  if (host_.screenState().fishEye()) {
    peers_.fishEye->onExitFishEyeModeButtonClick(nullptr);
    return;
  }
  isPausePlaying = false;
  isStopStream = false;
  const Pane pane = host_.sectionPane();
  const Channel channel = pane ? pane->channelInfo : nullptr;
  if (channel) channel->previewInfoBean()->setLastRecordErrorCode(0);
  if (pane) pane->isHasVideoFile = true;
  host_.screenState().setFishEye(recordFishEyeModel);
  // The overview plays its segments at 1X from the end of the last one.
  if (pane && channel && host_.sectionModel()) {
    const auto segments = pane->sectionRecordFrameImageList.snapshot();
    const Segment last = segments.empty() ? nullptr : segments.back();
    host_.controlsCommand_([model = host_.sectionModel(), pane, channel, last] {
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
  if (platform::ui::NavigationController *nav = host_.controlsPage_().navigationController())
    nav->popViewControllerAnimated(true);
  peers_.sound->closeSound();
}

// ---------------------------------------------------------------- speed

void Controls::setSpeedWithChannelInfo() {
  const Pane pane = host_.sectionPane();
  if (!pane || !pane->channelInfo || !host_.sectionModel()) return;
  host_.controlsCommand_(
      [model = host_.sectionModel(), pane, channel = pane->channelInfo] {
        const int32_t speed = pane->currentSpeed.load();
        model->playbackControl_SetSpeed(channel, speed);
        if (!pane->isSectionPlaying.load() && speed == zq_playback::kZQPlaybackSpeedNormal)
          model->playbackControl_Pause(channel);
      },
      [this] { peers_.drive->startTimeLineTimer(); });
}

// ---------------------------------------------------------------- pause

void Controls::onPauseButtonClick(QPushButton *sender) {
  const ZQSectionPlayingViews b = host_.viewsOfScreen();
  if (sender && peers_.zoom->sliderCloses()) return;
  if (ZQGraduationView *selector = host_.viewsOfScreen().speedSelector;
      selector && !selector->isHidden()) {
    selector->hide();
    b.speed->setChecked(false);
    peers_.fullScreen->showView(selector, false);
  }
  if (host_.screenState().landscape()) peers_.fullScreen->updateHideViewTimer();
  const Pane pane = host_.sectionPane();
  const Channel channel = pane ? pane->channelInfo : nullptr;
  if (channel && host_.sectionModel()) {
    const Model model = host_.sectionModel();
    if (pane->isSectionPlaying.load()) {
      pane->isSectionPlaying = false;
      pane->isPause = true;
      peers_.drive->setDragMargin(true);
      peers_.drive->stopTickAndProofread();
      if (pane->isRecording.load()) peers_.pictures->endRecording();
      host_.controlsCommand_([model, channel] { model->playbackControl_Pause(channel); });
    } else {
      pane->isSectionPlaying = true;
      pane->isPause = false;
      peers_.drive->setDragMargin(false);
      peers_.drive->startTimeLineTimer();
      peers_.drive->startProofread();
      // The speed alone leaves some paths paused: the resume goes first.
      host_.controlsCommand_([model, channel, pane] {
        model->playbackControl_Resume(channel);
        model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
      });
    }
  }
  updateBarStatus();
}

// There is no next segment to go to.
void Controls::onNextButtonClick(QPushButton *) { APP_LOG_INFO("onNextButtonClick"); }

void Controls::jumpToFileManager() {
  peers_.zoom->sliderCloses();
  isPausePlaying = true;
  platform::ui::ViewController *files = ZQOpen(ZQFilesManagerInput{ZQFilesManagerOpening::Pushed});
  if (files) {
    if (platform::ui::NavigationController *nav = host_.controlsPage_().navigationController())
      nav->pushViewController(files, true);
    else
      delete files;
  }
  peers_.sound->closeSound();
}

// ---------------------------------------------------------------- live

void Controls::onLiveButtonClick(QPushButton *) {
  isStopStream = true;
  isPausePlaying = false;
  const Channel channel = host_.sectionPane() ? host_.sectionPane()->channelInfo : nullptr;
  if (!zq_record_live::mayWatchLive(channel)) return;
  const Channel bean = zq_record_live::liveChannel(channel);
  const auto show = [this, bean] {
    const bool bound = !bean->deviceId().empty();
    platform::ui::ViewController *section = zq_record_live::makeLiveSection(bound ? bean : nullptr);
    if (!section) return;
    if (bound)
      if (platform::ui::ViewController *first = zq_record_live::firstScreen(section))
        first->resize(zqkit::screenSize());
    zq_record_live::showSection(host_.controlsPage_(), section);
  };
  if (bean->deviceId().empty()) {
    show();
    return;
  }
  // The login waits for the device; the jump comes after it.
  host_.controlsCommand_(
      [bean] { ZQDeviceInfoManager::sharedInstance().loginPlayingChannelList({bean}); }, show);
}

// ---------------------------------------------------------------- bar states

void Controls::setButtonStates() {
  const ZQSectionPlayingViews b = host_.viewsOfScreen();
  const Pane pane = host_.sectionPane();
  zq_playback::ZQSectionButtonInput in;
  if (pane) {
    in.isSectionEnable = pane->isSectionEnable.load();
    in.isSectionPlaying = pane->isSectionPlaying.load();
    in.currentSpeed = pane->currentSpeed.load();
    in.isPlayAudio = pane->isPlayAudio.load();
  }
  in.landOrFull = controlsLand();
  const auto states = zq_playback::zqSectionButtonStates(in);
  b.pause->setEnabled(states.pauseEnabled);
  b.camera->setEnabled(states.cameraEnabled);
  b.video->setEnabled(states.videoEnabled);
  b.sound->setEnabled(states.soundEnabled);
  b.speed->setEnabled(states.speedEnabled);
  b.stream->setAttribute(Qt::WA_TransparentForMouseEvents, !states.streamTakesTouches);
  controlsSetAlpha(b.stream, states.streamAlpha);
  b.stream->setProperty("borderColor",
                        states.streamBorder ? ZQKitStyle::hex(*states.streamBorder) : QString());
  b.sound->setChecked(states.soundSelected);
}

// ---------------------------------------------------------------- bar states

void Controls::updateBarStatus() {
  const ZQSectionPlayingViews b = host_.viewsOfScreen();
  const Pane pane = host_.sectionPane();
  if (pane) {
    b.video->setChecked(pane->isRecording.load());
    b.sound->setChecked(pane->isPlayAudio.load());
    b.pause->setChecked(pane->isSectionPlaying.load());
  }
  peers_.speed->speedPictures(true);
  setButtonStates();
  peers_.stream->updateStreamStatus();
  setImageForPauseButton();
  peers_.sound->updateVoiceIntercomIconWithCellBean();
}

// Selected (playing) wears the normal picture, so that a playing pane's
// button is not lit.
void Controls::setImageForPauseButton() {
  QPushButton *pause = host_.viewsOfScreen().pause;
  const Pane pane = host_.sectionPane();
  const bool playing = pane && pane->isSectionPlaying.load();
  const std::string glyph = playing ? "pause_" : "play_";
  const std::string land = controlsLand() ? "_section_Land" : "";
  zqRecordSetButtonImage(pause, ZQControlState::Normal, glyph + "normal" + land);
  zqRecordSetButtonImage(pause, ZQControlState::Selected, glyph + "normal" + land);
  zqRecordSetButtonImage(pause, ZQControlState::Highlighted, glyph + "selected" + land, true);
  zqRecordSetButtonImage(pause, ZQControlState::Disabled, glyph + "disable" + land);
}
