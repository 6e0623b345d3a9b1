// The stream and one-screen buttons, and the jumps to live view and to
// segment playback with the return from it.
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_live_jump.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/screens/zq_section_recording_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace {

std::string navigationText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

// ------------------------------------------------------------- stream

void ZQRecordingsViewController::onStreamButtonClick() {
  const Pane pane = selectedPane_();
  if (!pane || pane->cellStatus.load() == 0 || !pane->channelInfo) {
    QMTKToast::showWarnWithText(navigationText("请添加设备！"));
    return;
  }
  if (pane->isPause) {
    QMTKToast::showWarnWithText(navigationText("正在加载中，请稍后"));
    return;
  }
  const int32_t type = zq_playback::zqRecordingsNextStreamType(
      pane->channelInfo->previewInfoBean()->recordingStreamType());
  // One change at a time: the pane's restart clears the flag when it ends.
  if (isChangingStream) {
    APP_LOG_INFO("stream change still running: tap ignored");
    return;
  }
  isChangingStream = true;
  actionStreamButtonWithStreamType(type);
}

void ZQRecordingsViewController::actionStreamButtonWithStreamType(int32_t streamType) {
  const Pane pane = selectedPane_();
  if (!pane || !pane->channelInfo) {
    isChangingStream = false;
    return;
  }
  pane->channelInfo->setIsSetProgressSucceed(false);
  pane->channelInfo->previewInfoBean()->setRecordingStreamType(streamType);
  if (ZQLiveCollectionViewCell *cell = selectedCell_())
    if (cell->playerView) cell->playerView->setIsAutoRotateBowl(false);
  search.restartSelectRecordCell(pane);
}

void ZQRecordingsViewController::onScreenButtonClick() {
  gridPanel.screenNumberTo1FromNumber(
      gridPanel.recordScreenNumberState,
      ZQPaneIndexPath{0, playbackModel ? playbackModel->getSelectIndex() : 0});
}

// --------------------------------------------------------------- live

void ZQRecordingsViewController::onLiveButtonClick() {
  const Pane pane = selectedPane_();
  const Channel channel = pane ? pane->channelInfo : nullptr;
  if (!zq_record_live::mayWatchLive(channel)) return;
  const Channel bean = zq_record_live::liveChannel(channel);
  notices.stopObserving();
  platform::ui::ViewController *section = zq_record_live::makeLiveSection();
  if (!section) return;
  if (bean->deviceId().empty()) {
    zq_record_live::showSection(*this, section);
    return;
  }
  QMTKProgressHUD::showLoading();
  if (platform::ui::ViewController *first = zq_record_live::handChannel(section, bean)) {
    first->loadViewIfNeeded();
    first->resize(zqkit::screenSize());
  }
  QMTKProgressHUD::dismiss();
  zq_record_live::showSection(*this, section);
}

// ------------------------------------------------------------ segments

void ZQRecordingsViewController::onSectionRecordButtonClick() {
  if (!selectRecordCellIsPlaying(false)) return;
  const Pane pane = selectedPane_();
  const Device device = ZQRecordingsDrivePanel::deviceOf(pane);
  const int32_t dvrType = device ? device->DVRType() : 0;
  if (!zq_playback::zqRecordingsSegmentsOffered(
          dvrType, dvrType == 2 ? ZQRecordingsDrivePanel::vmsAccessProtocol(pane, device) : 0)) {
    QMTKToast::showWithText(navigationText("设备不支持"));
    return;
  }
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  isEnterSectionVC = true;
  const Model model = playbackModel;
  const Channel channel = pane->channelInfo;
  const bool slower = pane->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal;
  const bool fishEye = gIsFishEyeModel.load();
  // The fisheye view belongs to the main thread: its stream leaves the
  // dewarped modes here, the rest goes with the speed.
  if (fishEye && fisheye.fishEyeView_) fisheye.fishEyeView_->exitFishEyeModel();
  if (model)
    platform::DispatchQueue::global()->async([model, channel, slower, fishEye] {
      // The overview plays at 1X; the pane keeps its own speed for the way back.
      if (slower) model->playbackControl_SetSpeed(channel, zq_playback::kZQPlaybackSpeedNormal);
      if (fishEye)
        if (const auto player = model->player()) player->setIsFishEyeBowlModel("false");
    });
  auto *overview = new ZQSectionRecordingViewController;
  overview->setRecordModel(model);
  overview->setRecordCellBean(pane);
  sectionTime = pane->selectDate ? ZQPublicUtil::getGregorianTimeStructWithDate(*pane->selectDate)
                                 : tagVEXTALTime{};
  overview->setPlaybackTime(sectionTime);
  overview->setBackRecordingBlock([this, life = lifeWeak_] {
    if (life.lock()) backRecordFromSectionRecord();
  });
  nav->pushViewController(overview, true);
}

void ZQRecordingsViewController::backRecordFromSectionRecord() {
  const Pane pane = selectedPane_();
  if (pane) pane->selectDate = ZQPublicUtil::getDateWithTime(sectionTime);
  // The overview left the device at 1X.
  if (pane && pane->channelInfo && pane->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal)
    speedPanel.setSpeedWithRecordCell(pane);
  const Model model = playbackModel;
  if (gIsFishEyeModel.load() && pane) {
    if (fisheye.fishEyeView_) fisheye.fishEyeView_->getInstallAndPlayModel();
    const bool bowl = !fisheye.fishEyeView_ || fisheye.fishEyeView_->fisheyeModel().playModel == 0;
    const Device device = ZQRecordingsDrivePanel::deviceOf(pane);
    const Channel channel = pane->channelInfo;
    platform::DispatchQueue::global()->async(
        [this, life = lifeWeak_, model, bowl, device, channel] {
          if (model)
            if (const auto player = model->player())
              player->setIsFishEyeBowlModel(bowl ? "true" : "false");
          zq_live::ZQFishEyeView::enterFishEyeModelWithDeviceInfo(device, channel);
          platform::mainQueue()->async([this, life] {
            if (!life.lock()) return;
            if (fisheye.fishEyeView_) fisheye.fishEyeView_->resetPictureWidthAndHeight();
            ZQPlayTimeAlertTool::shareInstance().startCountPlayTime();
          });
        });
    return;
  }
  onMainQueue_([] { ZQPlayTimeAlertTool::shareInstance().startCountPlayTime(); });
}
