/*
 * Gathers what a pane, its channel and its device say at this moment into one plain input record,
 * has zqRecordPaneStatus decide on it, and writes the decision into the cell. The input is built
 * afresh on each call; what lasts between calls is kept in the pane, the preview and the widgets.
 * Two results flow back from the view step: the pane can lose its picture flag, and the preview
 * gets its next loading percentage.
 */
#include "app/playback/screens/zq_record_pane_status.h"

#include <QLabel>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"

namespace zq_playback_screens {

// Takes only the device id and channel index from `channel`; the online state and the demo flag
// come from the stored channel, so a stale argument cannot make a pane look online.
bool recordPaneChannelOnline(const ZQChannelInfoBean &channel) {
  const auto detail = channel.channelDetailInfo();
  auto *store = ZQChannelInfoManger::shareInstance();
  const auto stored =
      store ? store->channelInfoWithDeviceId(channel.deviceId(), detail->channelIndex()) : nullptr;
  const int64_t network = ZQDeviceInfoManager::sharedInstance().reachabilityOf(
      channel.deviceId(), ZQPublicUtil::storage().networkStatus);
  return stored && (stored->isOnline(network) || stored->channelDetailInfo()->isDemo());
}

zq_playback::ZQRecordPaneStatus showRecordPaneStatus(
    ZQLiveCollectionViewCell *cell, const std::shared_ptr<ZQRecordingViewDataBean> &pane,
    const RecordPaneStatusReads &reads) {
  // Without a cell or a pane the default status is answered and no widget is touched.
  if (!cell || !pane) return {};
  const auto channel = pane->channelInfo;
  const auto preview = channel ? channel->previewInfoBean() : nullptr;
  ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
  const auto device = channel ? devices.deviceInfoByDeviceId(channel->deviceId()) : nullptr;

  zq_playback::ZQRecordPaneStatusInput in;
  in.hasChannel = channel != nullptr;
  in.lastErrorCode = preview ? preview->lastRecordErrorCode() : 0;
  if (device) {
    in.hasDevice = true;
    in.dvrType = device->DVRType();
    in.sdkType = device->sdkType();
    in.deviceLoggedIn = device->isDeviceSDKLoggedIn();
    in.demoDevice = device->isDemoDevice();
    in.plentifulDevices = !in.deviceLoggedIn && devices.isPlentifulModel();
    if (!in.deviceLoggedIn) in.loginRefusal = devices.loginRefusalTextOf(device);
  }
  // The callback runs even when no device was found, so it has to accept a null device.
  in.switchOffered = reads.offersSwitch && reads.offersSwitch(device, in.lastErrorCode);
  in.hasVideoFile = pane->isHasVideoFile.load();
  in.longTimeNoTouch = reads.longTimeNoTouch && pane->isLongTimeNoTouch.load();
  in.reconnecting = pane->isReconnecting();
  in.reconnectingAFailedStart = pane->reconnectsAFailedStart.load();
  in.networkConnected = channel && devices.canReach(channel->deviceId());
  if (channel) {
    in.online = recordPaneChannelOnline(*channel);
    in.demoChannel = channel->channelDetailInfo()->isDemo();
  }
  const zq_playback::ZQRecordPaneStatus status = zq_playback::zqRecordPaneStatus(in);

  const QString label = QString::fromStdString(status.label);
  // Must be worked out before the setters below overwrite the old state. A hidden cover that is to
  // be shown gives true == true, a change; a hidden one that stays hidden gives true == false,
  // none. Marks are then placed only when cover or text changed, not on every tick.
  const bool marksMove =
      cell->coverView3->isHidden() == status.errorCoverShown || cell->errorLabel->text() != label;
  cell->coverView->setVisible(status.loadingCoverShown);
  cell->coverView3->setVisible(status.errorCoverShown);
  cell->errorLabel->setText(label);
  if (marksMove) cell->placeCoverMarks();
  cell->switchProtocolButton->setVisible(status.switchButtonShown);
  cell->deviceOffLineLabel->setVisible(status.offlineMarkShown);
  if (status.dropsPicture) pane->hasVideoData = false;

  // The percentage is read from the preview and stored back, so progress carries over from one
  // tick to the next.
  const zq_playback::ZQRecordLoading loading = zq_playback::zqRecordLoadingLabel(
      preview ? preview->recordCurrentPercentage() : 0, status.loadingCoverShown);
  if (preview) preview->setRecordCurrentPercentage(loading.percentage);
  cell->percentageLable->setText(QString::fromStdString(loading.text));

  if (channel && preview) {
    const auto detail = channel->channelDetailInfo();
    const auto title = zq_playback::zqRecordStreamTitle(detail->channelName(),
                                                        preview->recordingStreamTypePlaying(),
                                                        in.demoDevice, detail->channelIndex());
    if (title) cell->infoLabel->setText(QString::fromStdString(*title));
  }
  return status;
}

}  // namespace zq_playback_screens
