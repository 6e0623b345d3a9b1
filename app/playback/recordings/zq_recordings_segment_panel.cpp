// The recordings screen's way to the segment overview and back.
#include "app/playback/recordings/zq_recordings_segment_panel.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/recordings/zq_recordings_drive_panel.h"
#include "app/playback/recordings/zq_recordings_fish_eye_panel.h"
#include "app/playback/recordings/zq_recordings_speed_panel.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

ZQRecordingsSegmentPanel::ZQRecordingsSegmentPanel(std::unique_ptr<ZQRecordingsSegmentHost> host,
                                                   zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQRecordingsSegmentPanel::~ZQRecordingsSegmentPanel() = default;

void ZQRecordingsSegmentPanel::wire(ZQRecordingsPlayingGate &play) { play_ = &play; }

void ZQRecordingsSegmentPanel::wire(ZQRecordingsSpeedSelector &speed) { speed_ = &speed; }

void ZQRecordingsSegmentPanel::onSectionRecordButtonClick() {
  if (!(play_ && play_->selectRecordCellIsPlaying(false))) return;
  const Pane pane = host_->selectedPane();
  const auto device = ZQRecordingsDrivePanel::deviceOf(pane);
  const int32_t dvrType = device ? device->DVRType() : 0;
  if (!zq_playback::zqRecordingsSegmentsOffered(
          dvrType, dvrType == 2 ? ZQRecordingsDrivePanel::vmsAccessProtocol(pane, device) : 0)) {
    QMTKToast::showWithText(platform::Localizer::localizedString("设备不支持"));
    return;
  }
  platform::ui::NavigationController *nav = host_->navigation();
  if (!nav) return;
  isEnterSectionVC = true;
  const auto model = host_->model();
  const auto channel = pane->channelInfo;
  const bool slower = pane->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal;
  const bool fishEye = state_.fishEye();
  // The fisheye view belongs to the main thread: its stream leaves the
  // dewarped modes here, the rest goes with the speed.
  if (fishEye && host_->fisheye().fishEyeView_) host_->fisheye().fishEyeView_->exitFishEyeModel();
  if (model)
    platform::DispatchQueue::global()->async([model, channel, slower, fishEye] {
      // The overview plays at 1X; the pane keeps its own speed for the way back.
      if (slower) model->playbackControl_SetSpeed(channel, zq_playback::kZQPlaybackSpeedNormal);
      if (fishEye)
        if (const auto player = model->player()) player->setIsFishEyeBowlModel("false");
    });
  auto *overview = new ZQSectionRecordingViewController;
  overview->entries().recordModel = model;
  overview->entries().recordCellBean = pane;
  sectionTime = pane->selectDate ? ZQPublicUtil::getGregorianTimeStructWithDate(*pane->selectDate)
                                 : tagVEXTALTime{};
  overview->entries().playbackTime = sectionTime;
  overview->entries().backRecordingBlock = [this, life = std::weak_ptr<int>(life_)] {
    if (life.lock()) backRecordFromSectionRecord();
  };
  nav->pushViewController(overview, true);
}

void ZQRecordingsSegmentPanel::backRecordFromSectionRecord() {
  const Pane pane = host_->selectedPane();
  if (pane) pane->selectDate = ZQPublicUtil::getDateWithTime(sectionTime);
  // The overview left the device at 1X.
  if (pane && pane->channelInfo &&
      pane->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal && speed_)
    speed_->setSpeedWithRecordCell(pane);
  const auto model = host_->model();
  if (state_.fishEye() && pane) {
    if (host_->fisheye().fishEyeView_) host_->fisheye().fishEyeView_->getInstallAndPlayModel();
    const bool bowl = !host_->fisheye().fishEyeView_ ||
                      host_->fisheye().fishEyeView_->fisheyeModel().playModel == 0;
    const auto device = ZQRecordingsDrivePanel::deviceOf(pane);
    const auto channel = pane->channelInfo;
    platform::DispatchQueue::global()->async(
        [this, life = std::weak_ptr<int>(life_), model, bowl, device, channel] {
          if (model)
            if (const auto player = model->player())
              player->setIsFishEyeBowlModel(bowl ? "true" : "false");
          zq_live::ZQFishEyeView::enterFishEyeModelWithDeviceInfo(device, channel);
          platform::mainQueue()->async([this, life] {
            if (!life.lock()) return;
            if (host_->fisheye().fishEyeView_)
              host_->fisheye().fishEyeView_->resetPictureWidthAndHeight();
            ZQPlayTimeAlertTool::shareInstance().startCountPlayTime();
          });
        });
    return;
  }
  host_->later([] { ZQPlayTimeAlertTool::shareInstance().startCountPlayTime(); });
}
