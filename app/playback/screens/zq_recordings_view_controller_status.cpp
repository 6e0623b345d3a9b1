// Each pane's status on every render tick: covers, texts, percentage,
// offline mark, stream label, protocol-switch button, and which tool-bar
// buttons work for the selected pane. The pane's view shows its status
// through zq_record_pane_status.h.
#include "app/playback/screens/zq_record_pane_status.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_recordings_screen_status.h"

namespace {

zq_playback::ZQRecordProtocolChoice statusProtocolChoice(const ZQDeviceInfoBean &device) {
  zq_playback::ZQRecordProtocolChoice choice;
  choice.dvrType = device.DVRType();
  choice.sdkType = device.sdkType();
  if (const auto local = device.localDeviceInfo()) choice.localChoice = local->sdkTypeProtocol;
  if (const auto cloud = device.cloudDeviceInfo()) choice.cloudChoice = cloud->sdkTypeProtocol;
  return choice;
}

}  // namespace

void ZQRecordingsViewController::errorlabel(ZQLiveCollectionViewCell *cell, const Pane &pane) {
  if (!cell || !pane) return;
  const Channel channel = pane->channelInfo;
  zq_playback_screens::RecordPaneStatusReads reads;
  reads.offersSwitch = [this](const Device &device, int32_t code) {
    return isNedShowSwitchProtocalButton(device, code);
  };
  const zq_playback::ZQRecordPaneStatus status =
      zq_playback_screens::showRecordPaneStatus(cell, pane, reads);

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
  sound.updateVoiceIntercomIconWithCellBean(pane);
}
