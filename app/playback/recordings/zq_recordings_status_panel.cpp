// Each pane's status on every render tick: covers, texts, percentage,
// offline mark, stream label, protocol-switch button, and which tool-bar
// buttons work for the selected pane. The pane's view shows its status
// through zq_record_pane_status.h.
#include "app/playback/recordings/zq_recordings_status_panel.h"

#include "app/playback/screens/zq_record_pane_status.h"
#include "app/playback/screens/zq_record_button.h"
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

ZQRecordingsStatusPanel::ZQRecordingsStatusPanel(std::unique_ptr<ZQRecordingsStatusHost> host,
                                                 zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

void ZQRecordingsStatusPanel::wire(ZQRecordingsLocalRecordingSave &save,
                                   ZQRecordingsSpeakerMark &speakerMark) {
  speakerMark_ = &speakerMark;
  save_ = &save;
}

ZQRecordingsStatusPanel::~ZQRecordingsStatusPanel() = default;

void ZQRecordingsStatusPanel::errorlabel(ZQLiveCollectionViewCell *cell, const Pane &pane) {
  if (!cell || !pane) return;
  const auto channel = pane->channelInfo;
  zq_playback_screens::RecordPaneStatusReads reads;
  reads.offersSwitch = [](const std::shared_ptr<ZQDeviceInfoBean> &device, int32_t code) {
    return isNedShowSwitchProtocalButton(device, code);
  };
  const zq_playback::ZQRecordPaneStatus status =
      zq_playback_screens::showRecordPaneStatus(cell, pane, reads);

  // A pane in error takes the selected pane's controls away, and gives
  // them back when it plays again.
  const auto model = host_->model();
  const bool selected = model && pane == model->getSelectRecordCell();
  if (!status.errorText.empty()) {
    if (pane->isRecording.load() && save_) save_->saveRecordingChannelBean(pane);
    if (selected && channel && pane->isEnable.load()) {
      pane->isEnable = false;
      updateEnableForBurttons(pane);
    }
  } else if (selected && channel && !pane->isEnable.load()) {
    pane->isEnable = true;
    updateEnableForBurttons(pane);
  }
}

bool ZQRecordingsStatusPanel::isNedShowSwitchProtocalButton(
    const std::shared_ptr<ZQDeviceInfoBean> &device, int32_t lastErrorCode) {
  return device &&
         zq_playback::zqRecordOffersProtocolSwitch(statusProtocolChoice(*device), lastErrorCode);
}

void ZQRecordingsStatusPanel::updateEnableForBurttons(const Pane &pane) {
  if (host_->tools()) {
    host_->tools()->setEnableForButtonWithEnable(pane);
    host_->tools()->setImageForPauseButtonWithIsLandScreen(
        state_.landscape() || state_.fullScreen(), pane);
  }
  if (speakerMark_) speakerMark_->updateVoiceIntercomIconWithCellBean(pane);
}
