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

void ZQAddDeviceChoicesPanel::onSdkTypeButtonClick() {
  std::weak_ptr<int> life = life_;
  sdkTypeSheet = zqShowProtocolSheet(
      owner_,
      [this, life](const char *protocol) {
        if (life.lock()) (host_->choosesForP2P() ? cloudSdkType : localSdkType) = protocol;
      },
      whileAlive([this] { host_->choicesChanged(); }));
}

void ZQAddDeviceChoicesPanel::onLiveButtonClick() {
  std::weak_ptr<int> life = life_;
  liveSheet = zqShowLiveStreamSheet(
      owner_,
      [this, life](int v) {
        if (life.lock()) (host_->choosesForP2P() ? cloudLiveStreamType : localLiveStreamType) = v;
      },
      whileAlive([this] { host_->choicesChanged(); }));
}

void ZQAddDeviceChoicesPanel::onPlaybackButtonClick() {
  std::weak_ptr<int> life = life_;
  playbackSheet = zqShowPlaybackStreamSheet(
      owner_,
      [this, life](int v) {
        if (life.lock())
          (host_->choosesForP2P() ? cloudRecordingStreamType : localRecordingStreamType) = v;
      },
      whileAlive([this] { host_->choicesChanged(); }));
}
