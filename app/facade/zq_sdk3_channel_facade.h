#pragma once
// The device manager's channel reader over ZQTalvexSDK: a camera's PTZ
// support, a recorder's channel list and the logout of an "SDK3" handle.
// The VexTal and platform paths are not wired here: their reads keep
// failing with -1.

#include "app/device/zq_device_channel_services.h"

class ZQSdk3ChannelFacade : public ZQDeviceChannelFacade {
 public:
  bool queryIPCPtzSupportSDK3(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void queryChannerListSDK3(Channels &out,
                            const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void logoutSDK3(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
};
