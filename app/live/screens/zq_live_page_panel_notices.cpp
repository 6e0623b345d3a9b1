// The live page's stream notices (RTSP exceptions, stream alarms and
// fisheye detection), and the checks and steps the
// other concerns call: scrolling to a page, whether the selected pane shows
// video, the stream check before a pane-count change, stopping a device's
// panes, clearing the panes' picture marks.
//
// The notices come on the SDKs' threads: they hand what they carry to the
// main queue, where the records and the page cache are read and changed.
#include "app/live/screens/zq_live_page_panel.h"
#include "app/live/screens/zq_live_sound_panel.h"

#include <QMessageBox>

#include <algorithm>

#include "app/codes/zq_stream_fault_codes.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/live/screens/zq_live_view_controller_play_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_play.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "sdk/api/talvex_media_api.h"

namespace {
// The player's "disk full" (264) of a local recording, as the SDK numbers
// the player's codes.
constexpr int32_t kRecordDiskFullAlarm = 1264;
// The player's "video only" (271): a local recording goes on with the
// pictures alone, as its file cannot take the stream's sound.
constexpr int32_t kRecordVideoOnlyAlarm = 1271;
using zq_live_play::isSelected;
using zq_live_play::localized;
using zq_live_play::onMain;
using zq_live_play::qtext;
}  // namespace

void ZQLivePagePanel::refreshPlayerViewWithCurrentPage(int64_t page) {
  if (!links_.views->collectionView) return;
  const std::optional<QSize> mode = platform::ui::ScreenMetrics::modePixelSize();
  const bool notched = mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
  const int64_t pageWidth =
      zq_live::zqLivePageWidth(s_.screenView().width(), s_.screenState().landscape(), notched);
  links_.views->collectionView->setContentOffset(QPointF(static_cast<double>(page * pageWidth), 0));
}

// ------------------------------------------------------ the stream notices

void ZQLivePagePanel::restartLiveReplay(const platform::Notification &n) {
  bool ok = false;
  const int32_t sessionNo = qtext(n.userInfo.value("sessionNo").asString()).toInt(&ok);
  if (!ok) return;
  onMain(life_, [this, sessionNo] {
    const int32_t handle = ZQSDK::getHandleWithSession(sessionNo);
    if (handle < 0 || !s_.model()) return;
    for (const Cell &pane : s_.model()->getCachePageCellList()) {
      const Channel channel = pane ? pane->channelInfo : nullptr;
      if (!channel || channel->previewInfoBean()->streamHandle() != handle) continue;
      const Device device = pane->deviceInfo();
      if (!device || device->DVRType() != 1 || device->nvrFinalProtocolType() != 1) continue;
      s_.model()->addStartOperationToAsyncLiveQueueWithLiveCell(pane);
      return;
    }
  });
}

void ZQLivePagePanel::playerAlarmMessageNotification(const platform::Notification &n) {
  bool handleOk = false, typeOk = false;
  const qlonglong handle = qtext(n.userInfo.value("handle").asString()).toLongLong(&handleOk);
  const int32_t type = qtext(n.userInfo.value("alarmType").asString()).toInt(&typeOk);
  if (!handleOk || !typeOk) return;
  // The stream client's state an ended stream names (-1: none).
  bool stateOk = false;
  int32_t state = qtext(n.userInfo.value("state").asString()).toInt(&stateOk);
  if (!stateOk) state = -1;
  // A pane's own writer (the "SDK2" path) names the pane, having no handle.
  const std::string paneId = n.userInfo.value("liveCellId").asString();
  onMain(life_, [this, handle, type, state, paneId] {
    if (!s_.model()) return;
    Cell found;
    void *handleOfPane = nullptr;
    for (const Cell &pane : s_.model()->getCachePageCellList()) {
      const Channel channel = pane && pane->cellStatus.load() != 0 ? pane->channelInfo : nullptr;
      if (!channel) continue;
      if (!paneId.empty()) {
        if (std::to_string(pane->liveCellId) != paneId) continue;
        found = pane;
        break;
      }
      const auto preview = channel->previewInfoBean();
      for (void *h : {preview->streamHandle1(), preview->streamHandle2()})
        if (h && reinterpret_cast<intptr_t>(h) == static_cast<intptr_t>(handle)) {
          found = pane;
          handleOfPane = h;
          break;
        }
      if (found) break;
    }
    if (!found) {
      APP_LOG_INFO("[DeviceLogin][Live]doStopLiveWithCell error:not found channel");
      return;
    }
    const Channel channel = found->channelInfo;
    switch (type) {
      case 412:
        // A fisheye stream; hardware decoding cannot dewarp it.
        channel->setIsSupportFishEye(!ZQPublicUtil::storage().readiPhoneHardDecodeFlag());
        APP_LOG_INFO("[Live] fisheye stream, supported %d", channel->isSupportFishEye());
        return;
      case 413:
        channel->setIsSupportFishEye(false);
        channel->setIsNotFishEyeStream(true);
        APP_LOG_INFO("[Live] not a fisheye stream");
        return;
      case 1544: {
        tagTALVEXSupportInfo status{};
        if (!TALVEX_GetStatusByType(handleOfPane, &status) || status.bSupport) return;
        break;
      }
      case app::kStreamSoundUnplayableCode:
        // The pictures play on; the pane's sound is what cannot be played,
        // said now if it is on, else when it is turned on.
        if (handleOfPane == nullptr) return;
        found->soundUnplayableStream = handleOfPane;
        if (found->isPlayAudio.load())
          QMTKToast::showWithText(ZQLiveSoundPanel::soundUnplayableText());
        APP_LOG_INFO("[Live] pane %s: its stream's sound cannot be decoded",
                     found->description().c_str());
        return;
      case kRecordDiskFullAlarm:
        // The recording has stopped writing; its file is finished and kept.
        if (!found->isRecording.load()) return;
        s_.model()->stopRecordingOfCell(found);
        found->isRecording = false;
        found->startRecordingTime.reset();
        if (links_.views->collectionView) {
          const auto panes = s_.model()->getLiveCellList();
          const auto at = std::find(panes.begin(), panes.end(), found);
          ZQLiveCollectionViewCell *view =
              at == panes.end() ? nullptr
                                : links_.views->collectionView->cellForItem(at - panes.begin());
          if (view) view->videoButton->setChecked(false);
        }
        s_.screenState().tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
        QMTKToast::showWithText(localized("磁盘空间不足，录像已停止"));
        APP_LOG_INFO("[Live] the disk is full: pane %s stopped recording",
                     found->description().c_str());
        return;
      case kRecordVideoOnlyAlarm:
        // A notice, not a fault: the recording and the stream go on.
        if (!found->isRecording.load()) return;
        QMTKToast::showWithText(localized("录像仅含视频"));
        APP_LOG_INFO("[Live] pane %s records its pictures only: its sound cannot be recorded",
                     found->description().c_str());
        return;
      default: break;
    }
    // An ended stream shows its cause, not the alarm's number; one the
    // network or the device cut comes back by itself.
    s_.model()->streamEndedOnCell(found, app::zqStreamFaultCode(type, state));
    APP_LOG_INFO("[Live] stream alarm %d: pane stopped", type);
  });
}

// ------------------------------------------------------- checks for others

bool ZQLivePagePanel::isLiving() {
  ZQLiveCollectionViewCell *view =
      s_.model() && links_.views->collectionView
          ? links_.views->collectionView->cellForItem(s_.model()->getSelectIndex())
          : nullptr;
  if (view && view->coverView->isHidden() && view->coverView3->isHidden()) return true;
  if (!imageSettingViewAlert) {
    auto *box = new ZQAlertController(QMessageBox::NoIcon, QString(),
                                      qtext(localized("当前实况未播放，无法进行图像配置")),
                                      QMessageBox::NoButton, &s_.screenView());
    box->addButton(qtext(localized("确定")), QMessageBox::AcceptRole);
    box->setWindowModality(Qt::WindowModal);
    imageSettingViewAlert = box;
  }
  imageSettingViewAlert->show();
  ZQPublicUtil::storage().imageSetAlertShow = true;
  return false;
}

void ZQLivePagePanel::stopVideoAndAudio() {
  if (!s_.model()) return;
  const Cell pane = s_.model()->getSelectLiveCell();
  const Channel channel = pane && pane->cellStatus.load() != 0 ? pane->channelInfo : nullptr;
  const Device device = channel ? pane->deviceInfo() : nullptr;
  // A stream the person chose stays: the pane count changes nothing.
  if (!device || pane->streamChosenFor.load() == channel.get()) return;
  const int32_t wanted = zq_live::ZQLiveModel::autoChangeLiveStreamWithScreenNum(
      static_cast<int32_t>(s_.screenState().paneCount()), channel);
  if (!zq_live::zqLiveAutoStreamChanges(
          wanted, channel->previewInfoBean()->liveStreamType(), s_.screenState().paneCount(),
          s_.screenState().previousPaneCount(), device->liveStreamType()))
    return;
  pane->isAutoChangeStream.store(true);
  if (!pane->isRecording.load()) return;
  s_.model()->stopRecording();
  std::weak_ptr<int> life = life_;
  platform::mainQueue()->after(0.5, [this, life] {
    if (!life.expired()) links_.capture->showToastViewWithIsPicture(false);
  });
}

void ZQLivePagePanel::switchSDKToStopPlayDevice(const Device &device,
                                                std::function<void()> complete) {
  std::weak_ptr<int> life = life_;
  const auto dropTalkMark = [this, device] {
    if (!isSelected(links_.views->voiceIntercomButton) || !s_.model() || !device) return;
    for (const Cell &pane : s_.model()->getLiveCellList()) {
      if (!pane || !pane->channelInfo || !pane->isMicro.load()) continue;
      if (pane->channelInfo->deviceId() != device->deviceId()) continue;
      pane->isMicro.store(false);
      links_.grid->updateVoiceIntercomIconWithCellBean(pane);
      s_.screenState().tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
      return;
    }
  };
  if (platform::mainQueue()->isMainThread())
    dropTalkMark();
  else
    onMain(life, dropTalkMark);
  platform::DispatchQueue::global()->async(
      [this, model = s_.model(), device, complete = std::move(complete), life] {
        if (model) model->stopCellListWithDevice(device);
        onMain(life, [this, complete] {
          if (complete) complete();
          s_.screenState().tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
          links_.barState->emptyStateVoiceIntercomImage();
          if (links_.views->collectionView) links_.views->collectionView->reloadData();
        });
      });
}

bool ZQLivePagePanel::checkHasLiveCell() { return s_.model() && s_.model()->getStuffCellNum() > 0; }

void ZQLivePagePanel::setAllViewNoData() {
  if (!s_.model()) return;
  for (const Cell &pane : s_.model()->getLiveCellList())
    if (pane) pane->hasVideoData.store(false);
}
