#pragma once
// The screens' side of the launch search (app/devices' ZQLaunchDeviceSearch):
// whether the screens now up allow the new-device prompt, the prompt itself
// (tag 1005, through the UI kit's prompt queue) and the new-device screen it
// opens by identifier ("ZQFindNewDeviceViewController"), which receives the
// found devices as its "devices" property: a list of maps, one per device,
// keyed by the found-device fields (ip, port, deviceType, deviceCategory,
// deviceSN, deviceMAC, deviceVersion, deviceName, activeCode, cloudUserName,
// isAdd).

#include <QPointer>
#include <QVariantList>
#include <memory>

#include "app/devices/zq_launch_device_search.h"
#include "platform/ui/view_controller.h"

class ZQCustomAlertView;

// False while the add menu, the cloud login or the new-device screen is in
// the key window's navigation stack (also inside the side menu); records the
// stack's top screen as the one to present over.
bool zqLaunchSearchScreensAllowPrompt(QWidget *window);

class ZQLaunchSearchPrompt {
 public:
  explicit ZQLaunchSearchPrompt(std::shared_ptr<ZQLaunchDeviceSearch> search);
  ~ZQLaunchSearchPrompt();
  // Hands the search its screens' side and installs it as the kit's launch
  // search; the prompt lives as long as this.
  static std::shared_ptr<ZQLaunchSearchPrompt> install(
      std::shared_ptr<ZQLaunchDeviceSearch> search);

  // The prompt, made on first use.
  ZQCustomAlertView *alertView();
  // The new-device screen's navigation stack, once "去添加" opened it.
  platform::ui::ViewController *newDeviceScreen() const { return newDevice_; }

 private:
  void addTapped();
  void removePrompt();

  std::shared_ptr<ZQLaunchDeviceSearch> search_;
  QPointer<ZQCustomAlertView> alertView_;
  QPointer<platform::ui::ViewController> newDevice_;
};
