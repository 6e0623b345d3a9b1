/*
 * Moves a camera to the SDK3 protocol from its pane's switch button, and stops a device's playback
 * for a device edit. The button's path sets the pane's flags and asks its question at once, then
 * hands the save and the new login to a background queue, since those calls block. Callbacks that
 * come back to the panel later hold a weak copy of life_ and test it before they touch a member.
 * The save needs the device alone, so it goes on without the panel.
 */
#include "app/playback/recordings/zq_recordings_talk_panel.h"

#include <QMessageBox>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_talk_manager.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

// The switch always goes to the newer protocol, whatever was chosen before.
constexpr ZQDeviceKind kTalkSwitchedProtocol = ZQDeviceKind::SDK3;

QString talkText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// Stores the choice in every record the device has, then logs it out and in
// again over it, both synchronously: the caller is a background queue. The
// login's notice brings the device's panes back. Touches no screen, so a
// screen that goes meanwhile does not stop the user's switch halfway.
void talkSaveProtocol(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (!device) return;
  // A device can have a local record, a cloud record or both. Each one found is written, so the
  // two do not disagree about the protocol.
  if (const auto local = device->localDeviceInfo()) {
    local->setProtocolKind(kTalkSwitchedProtocol);
    ZQLocalDeviceInfoDao::sharedInstance().updateLocalDeviceInfo(local);
  }
  if (const auto cloud = device->cloudDeviceInfo()) {
    cloud->setProtocolKind(kTalkSwitchedProtocol);
    ZQPublicUtil::storage().writeCloudDeviceSdkTypeProtocol(zqDeviceKindText(kTalkSwitchedProtocol),
                                                            *device);
  }
  // The records are written before this point so that the new login finds SDK3 in them.
  ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
  devices.syLogoutDevice(device, nullptr);
  devices.loginSyncDevice(device, nullptr);
}

}  // namespace

using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
using Panes = std::vector<Pane>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;

ZQRecordingsTalkPanel::ZQRecordingsTalkPanel(std::unique_ptr<ZQRecordingsTalkHost> host)
    : host_(std::move(host)) {}

void ZQRecordingsTalkPanel::wire(ZQRecordingsLocalRecordingSave &save) { save_ = &save; }

void ZQRecordingsTalkPanel::wire(ZQRecordingsScreenViews &views, ZQRecordingsLineScale &line,
                                 ZQRecordingsToolsRefresh &refresh) {
  views_ = &views;
  line_ = &line;
  refresh_ = &refresh;
}

// Null also before the views are wired, so callers test the result.
ZQLiveCollectionViewCell *ZQRecordingsTalkPanel::madeCellAt_(int64_t item) {
  ZQLivePaneGrid *grid = views_ ? views_->madeGrid() : nullptr;
  return grid ? grid->cellForItem(item) : nullptr;
}

ZQRecordingsTalkPanel::~ZQRecordingsTalkPanel() = default;

void ZQRecordingsTalkPanel::switchProtocolForIPCSDK2PlaybackWithIndexPath(
    ZQPaneIndexPath indexPath) {
  // Hidden before the question is asked; its cancel answer shows the button again.
  if (ZQLiveCollectionViewCell *cell = madeCellAt_(indexPath.row))
    cell->switchProtocolButton->hide();
  const auto model = host_->model();
  if (!model) return;
  const Panes panes = model->getRecordCellList();
  // The row comes from the view and the list from the model, so it is checked against the current
  // list: with four panes, rows 0 to 3 pass.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(panes.size())) return;
  const Pane pane = panes[static_cast<size_t>(indexPath.row)];
  const Channel channel = pane ? pane->channelInfo : nullptr;
  if (!channel) return;
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  if (!device) return;
  // With a talk open, nothing on the pane or the device changes until the user agrees.
  if (device->isOpenVoiceIntercom()) {
    showVoiceIntercomConflictAlertViewWithDeviceInfo(device, indexPath);
    return;
  }
  // The pane's error goes at the next status refresh; the restart after
  // the login shows its loading cover.
  channel->previewInfoBean()->setLastRecordErrorCode(0);
  pane->isHasVideoFile = true;
  // The task holds the device by shared pointer and not the panel, so it can finish after the
  // screen has closed.
  platform::DispatchQueue::global()->async([device] { talkSaveProtocol(device); });
}

void ZQRecordingsTalkPanel::showVoiceIntercomConflictAlertViewWithDeviceInfo(
    const Device &device, ZQPaneIndexPath indexPath) {
  // One question at a time. The QPointer turns null when its widget is destroyed, so an alert
  // already gone is not closed twice.
  if (protocolConflictAlert_) protocolConflictAlert_->close();
  const std::weak_ptr<int> life = life_;
  protocolConflictAlert_ = ZQCustomAlertView::initAlertControllerWithTitle(
      talkText("切换媒体流协议后，将关闭语音对讲，是否继续？"), QString(), 1, host_->screenView(),
      talkText("取消"),
      [this, life, indexPath] {
        if (!life.lock()) return;
        if (ZQLiveCollectionViewCell *cell = madeCellAt_(indexPath.row))
          cell->switchProtocolButton->show();
      },
      talkText("继续"),
      [this, life, device, indexPath] {
        // The panel is tested first, because host_ goes with it. If either the panel or the model
        // is gone, the answer switches nothing.
        const auto model = life.lock() ? host_->model() : nullptr;
        if (!model) return;
        // The list is read afresh, as the panes may have changed while the question stood open.
        const Panes panes = model->getRecordCellList();
        if (indexPath.row >= 0 && indexPath.row < static_cast<int64_t>(panes.size())) {
          const Pane pane = panes[static_cast<size_t>(indexPath.row)];
          if (pane && pane->channelInfo) {
            pane->channelInfo->previewInfoBean()->setLastRecordErrorCode(0);
            pane->isHasVideoFile = true;
          }
        }
        // Outside the range test on purpose: the device was captured with the question, so it is
        // switched even if its pane is no longer in the list.
        closeVoiceIntercomAndSaveCurrentProtocolWithDeviceInfo(device);
      });
}

void ZQRecordingsTalkPanel::closeVoiceIntercomAndSaveCurrentProtocolWithDeviceInfo(
    const Device &device) {
  // Both steps share one task to keep their order: the talk is closed before the save logs the
  // device out.
  platform::DispatchQueue::global()->async([device] {
    zqLiveTalkManager().closeCurrentVoiceIntercomState();
    talkSaveProtocol(device);
  });
}

// Works on the caller's own thread and returns after the logout and login calls have returned,
// unlike the button's path, which queues them.
void ZQRecordingsTalkPanel::saveProtocolWithControlDevice(const Device &device) {
  talkSaveProtocol(device);
}

// The device edit's completion runs in any case: it carries on with the
// edit's own save of the device, which must not hang on this screen.
void ZQRecordingsTalkPanel::switchSDKToStopPlayDevice(const Device &device,
                                                      std::function<void()> complete) {
  // Fetched here because host_ may be gone by the time the queue runs; the shared pointer keeps
  // the model alive until then.
  const auto model = host_->model();
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async(
      [this, life, model, device, complete = std::move(complete)] {
        if (model) {
          Panes stop;
          for (const Pane &pane : model->getRecordCellList()) {
            if (!pane) continue;
            // A null device matches no pane, so nothing is stopped, yet the completion below still
            // runs.
            if (device && pane->channelInfo && pane->channelInfo->deviceId() == device->deviceId())
              stop.push_back(pane);
            if (pane->isRecording.load())
              platform::mainQueue()->async([this, life, pane] {
                if (life.lock() && save_) save_->saveRecordingChannelBean(pane);
              });
          }
          // One call for the whole list, made before the completion is posted.
          if (!stop.empty()) model->playbackListControl_Stop(stop);
        }
        platform::mainQueue()->async([this, life, complete] {
          if (life.lock()) {
            // The line's spans cleared, the tools refreshed.
            if (line_) line_->timeToSpaceWithNewList(nullptr);
            if (refresh_) refresh_->updateButtons();
          }
          // Outside the life test, so a closed screen does not hold up the edit. An empty function
          // is skipped, since calling one would throw.
          if (complete) complete();
        });
      });
}
