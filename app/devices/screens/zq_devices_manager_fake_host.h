#pragma once
// A plain devices manager host for the tests and shots of the network test,
// the deletion and the binding: a base screen that writes down what the
// flows asked of it.

#include <string>
#include <vector>

#include "app/devices/screens/zq_devices_manager_host.h"
#include "app/kit/screens/zq_base_view_controller.h"

class ZQFakeDevicesManagerHost : public ZQBaseViewController, public ZQDevicesManagerHost {
 public:
  ZQBaseViewController *managerViewController() override { return this; }
  void removeDeviceManagerListView() override { asked.push_back("close list animated"); }
  void JustNowRemoveDeviceManagerListView() override { asked.push_back("close list"); }
  void refreshDeviceList() override { asked.push_back("refresh"); }
  void setNetworkTestOverlay(QWidget *overlay) override {
    networkTextView = overlay;
    asked.push_back(overlay ? "overlay shown" : "overlay gone");
  }
  bool isNetworkTestViewShowed() const { return networkTextView != nullptr; }

  QWidget *networkTextView = nullptr;
  std::vector<std::string> asked;
};
