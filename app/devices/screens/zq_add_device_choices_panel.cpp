#include "app/devices/screens/zq_add_device_choices_panel.h"

#include "app/devices/screens/zq_device_form_sheets.h"

ZQAddDeviceChoicesPanel::ZQAddDeviceChoicesPanel(QWidget *owner, std::unique_ptr<Host> host)
    : owner_(owner), host_(std::move(host)) {}

void ZQAddDeviceChoicesPanel::reset() {
  localSdkType = cloudSdkType = "Default";
  localLiveStreamType = cloudLiveStreamType = 4;
  localRecordingStreamType = cloudRecordingStreamType = 3;
}

std::function<void()> ZQAddDeviceChoicesPanel::whileAlive(std::function<void()> f) const {
  std::weak_ptr<int> life = life_;
  return [life, f = std::move(f)] {
    if (life.lock()) f();
  };
}

template <class Value, class Field>
std::function<void(Value)> ZQAddDeviceChoicesPanel::intoShownSet(
    Field ZQAddDeviceChoicesPanel::*local, Field ZQAddDeviceChoicesPanel::*cloud) {
  std::weak_ptr<int> life = life_;
  return [this, life, local, cloud](Value v) {
    if (life.lock()) this->*(host_->choosesForP2P() ? cloud : local) = v;
  };
}

void ZQAddDeviceChoicesPanel::onSdkTypeButtonClick() {
  using P = ZQAddDeviceChoicesPanel;
  sdkTypeSheet =
      zqShowProtocolSheet(owner_, intoShownSet<const char *>(&P::localSdkType, &P::cloudSdkType),
                          whileAlive([this] { host_->choicesChanged(); }));
}

void ZQAddDeviceChoicesPanel::onLiveButtonClick() {
  using P = ZQAddDeviceChoicesPanel;
  liveSheet = zqShowLiveStreamSheet(
      owner_, intoShownSet<int>(&P::localLiveStreamType, &P::cloudLiveStreamType),
      whileAlive([this] { host_->choicesChanged(); }));
}

void ZQAddDeviceChoicesPanel::onPlaybackButtonClick() {
  using P = ZQAddDeviceChoicesPanel;
  playbackSheet = zqShowPlaybackStreamSheet(
      owner_, intoShownSet<int>(&P::localRecordingStreamType, &P::cloudRecordingStreamType),
      whileAlive([this] { host_->choicesChanged(); }));
}
