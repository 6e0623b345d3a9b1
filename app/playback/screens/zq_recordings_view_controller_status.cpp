// Each pane's status on every render tick: covers, texts, percentage,
// offline mark, stream label, protocol-switch button, and which tool-bar
// buttons work for the selected pane. What to show is decided without
// widgets (zq_recordings_screen_status.h); here the pane, its channel and
// its device are read into it and the answer goes into the pane's view.
#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_recordings_screen_status.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

QString statusQt(const std::string &text) { return QString::fromStdString(text); }

zq_playback::ZQRecordProtocolChoice statusProtocolChoice(const ZQDeviceInfoBean &device) {
  zq_playback::ZQRecordProtocolChoice choice;
  choice.dvrType = device.DVRType();
  choice.sdkType = device.sdkType();
  if (const auto local = device.localDeviceInfo()) choice.localChoice = local->sdkTypeProtocol;
  if (const auto cloud = device.cloudDeviceInfo()) choice.cloudChoice = cloud->sdkTypeProtocol;
  return choice;
}

// The channel as the channel list keeps it decides whether it is online (a
// demo channel counts as online); one the list does not hold is not.
bool statusChannelOnline(const ZQChannelInfoBean &channel) {
  const auto detail = channel.channelDetailInfo();
  auto *store = ZQChannelInfoManger::shareInstance();
  const auto stored =
      store ? store->channelInfoWithDeviceId(channel.deviceId(), detail->channelIndex()) : nullptr;
  return stored && (stored->isOnline(ZQPublicUtil::storage().networkStatus) ||
                    stored->channelDetailInfo()->isDemo());
}

}  // namespace

void ZQRecordingsViewController::errorlabel(ZQLiveCollectionViewCell *cell, const Pane &pane) {
  if (!cell || !pane) return;
  const Channel channel = pane->channelInfo;
  const auto preview = channel ? channel->previewInfoBean() : nullptr;
  ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
  const Device device = channel ? devices.deviceInfoByDeviceId(channel->deviceId()) : nullptr;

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
  }
  in.switchOffered = isNedShowSwitchProtocalButton(device, in.lastErrorCode);
  in.hasVideoFile = pane->isHasVideoFile.load();
  in.longTimeNoTouch = pane->isLongTimeNoTouch.load();
  in.networkConnected = QMTKNetworkUtil::isConnected();
  if (channel) {
    in.online = statusChannelOnline(*channel);
    in.demoChannel = channel->channelDetailInfo()->isDemo();
  }
  const zq_playback::ZQRecordPaneStatus status = zq_playback::zqRecordPaneStatus(in);

  const QString label = statusQt(status.label);
  const bool marksMove =
      cell->coverView3->isHidden() == status.errorCoverShown || cell->errorLabel->text() != label;
  cell->coverView->setVisible(status.loadingCoverShown);
  cell->coverView3->setVisible(status.errorCoverShown);
  cell->errorLabel->setText(label);
  if (marksMove) cell->placeCoverMarks();
  cell->switchProtocolButton->setVisible(status.switchButtonShown);
  cell->deviceOffLineLabel->setVisible(status.offlineMarkShown);
  if (status.dropsPicture) pane->hasVideoData = false;

  const zq_playback::ZQRecordLoading loading = zq_playback::zqRecordLoadingLabel(
      preview ? preview->recordCurrentPercentage() : 0, status.loadingCoverShown);
  if (preview) preview->setRecordCurrentPercentage(loading.percentage);
  cell->percentageLable->setText(statusQt(loading.text));

  // A pane in error takes the selected pane's controls away, and gives
  // them back when it plays again.
  const bool selected = playbackModel && pane == playbackModel->getSelectRecordCell();
  if (!status.errorText.empty()) {
    if (pane->isRecording.load()) saveRecordingChannelBean(pane);
    if (selected && channel && pane->isEnable.load()) {
      pane->isEnable = false;
      updateEnableForBurttons(pane);
    }
  } else if (selected && channel && !pane->isEnable.load()) {
    pane->isEnable = true;
    updateEnableForBurttons(pane);
  }

  if (channel && preview) {
    const auto detail = channel->channelDetailInfo();
    const auto title = zq_playback::zqRecordStreamTitle(detail->channelName(),
                                                        preview->recordingStreamTypePlaying(),
                                                        in.demoDevice, detail->channelIndex());
    if (title) cell->infoLabel->setText(statusQt(*title));
  }
}

bool ZQRecordingsViewController::isNedShowSwitchProtocalButton(const Device &device,
                                                               int32_t lastErrorCode) {
  return device &&
         zq_playback::zqRecordOffersProtocolSwitch(statusProtocolChoice(*device), lastErrorCode);
}

void ZQRecordingsViewController::updateEnableForBurttons(const Pane &pane) {
  if (gRecordButton) {
    gRecordButton->setEnableForButtonWithEnable(pane);
    gRecordButton->setImageForPauseButtonWithIsLandScreen(gIsLandScreen || gIsFullScreen, pane);
  }
  updateVoiceIntercomIconWithCellBean(pane);
}
