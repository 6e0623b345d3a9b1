#pragma once
// What the devices manager's action list and add button lead to: each row
// closes the list, checks what its action needs (the network, the device's
// login, its kind and recorder type) and pushes its screen with the device,
// or says why not; live view jumps to the live section with the channels
// collected; the alarm outputs and the face and vehicle libraries are
// queried off the main queue first, their answers coming back to a panel
// that may be gone; the network test, deletion and binding go to their
// flows over the screen's ZQDevicesManagerHost. Main thread only.

#include <memory>
#include <string>

#include "app/devices/screens/zq_device_manager_list_view.h"
#include "app/devices/screens/zq_devices_manager_host.h"
#include "app/devices/screens/zq_devices_manager_services.h"

namespace platform::ui {
class ViewController;
}

class ZQDevicesManagerActionsPanel : public ZQDeviceManagerListViewDelegate {
 public:
  using Channels = ZQDevicesManagerServices::Channels;

  // `host` (the screen) outlives the panel; the services are read at each
  // action.
  ZQDevicesManagerActionsPanel(ZQDevicesManagerHost &host,
                               const ZQDevicesManagerServices &services);
  ~ZQDevicesManagerActionsPanel() override;

  // The add button: the add menu.
  void onSwitchDeviceAddModeClick();
  void showNoChannelAlertView();

  bool answersRow(int rowType) const override;
  void onEditButtonClickWithDeviceInfo(const Device &device) override;
  void onShareButtonClickWithDeviceInfo(const Device &device) override;
  void onLiveButtonClickWithDeviceInfo(const Device &device) override;
  void onUpgradeButtonClickWithDeviceInfo(const Device &device) override;
  void onAlarmOutButtonClickWithDeviceInfo(const Device &device) override;
  void onDiagnosisExportButtonClickWithDeviceInfo(const Device &device) override;
  void onFaceDistingguishButtonClickWithDeviceInfo(const Device &device) override;
  void onCarDistingguishButtonClickWithDeviceInfo(const Device &device) override;
  void onNetworkTestButtonClickWithDeviceInfo(const Device &device) override;
  void onDeleteButtonClickWithDeviceInfo(const Device &device) override;
  void onBoundToCloudClickWithDeviceInfo(const Device &device) override;
  // The list reloads the channels itself.
  void onReloadChannelButtonClickWithDeviceInfo(const Device &) override {}

 private:
  void pushScreen(platform::ui::ViewController *screen);
  void queryLibraries(const Device &device, bool faces);

  ZQDevicesManagerHost &host_;
  const ZQDevicesManagerServices &services_;
  // Answers queued after the panel went find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
