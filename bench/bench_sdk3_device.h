#pragma once
// The start benches' camera: a LAN record of the simulated device, logged in
// through the "SDK3" facade (its `userId1` stays null when that failed).

#include <memory>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

inline std::shared_ptr<ZQDeviceInfoBean> benchSdk3Device(const char *address, int port,
                                                         const char *user, const char *password,
                                                         bool setSdkType = false) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = address;
  row->port = port;
  row->deviceUserName = user;
  row->password = password;
  row->sdkTypeProtocol = "SDK3";
  row->deviceName = "bench camera";
  device->setLocalDeviceInfo(row);
  device->setIsSupportZEZE(true);
  if (setSdkType) device->setSdkType("SDK3");
  ZQTalvexSDK::localLoginSDK3(device);
  return device;
}
