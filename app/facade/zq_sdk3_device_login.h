#pragma once
// The device manager's login seam over ZQTalvexSDK: a LAN login of an
// "SDK3" device followed by its channel list, and the logout that marks the
// device's channels off line.

#include "app/device/zq_device_manager_services.h"

class ZQSdk3DeviceLogin : public ZQDeviceLoginFacade {
 public:
  void loginDevice(const std::shared_ptr<ZQDeviceInfoBean> &device, ZQError &error) override;
  void logoutDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  // Alarm binding belongs to the VexTal facade; an "SDK3" device needs none.
  void bindAlarmEventWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &) override {}
  int32_t refreshChannelList(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
};
