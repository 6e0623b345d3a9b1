#pragma once
// Adding a camera the LAN search found as a local device: the one routine
// the access-point page, the LAN search page and the set-up model share.

#include <cstdint>
#include <memory>
#include <string>

#include "app/devices/zq_discovery_device_info_bean.h"

class ZQDeviceInfoBean;
struct ZQWiFiSetupServices;

struct ZQWiFiLocalAddOutcome {
  // 0 on success, else the device manager's code.
  int32_t errorCode = 0;
  std::shared_ptr<ZQDeviceInfoBean> device;
  bool ok() const { return errorCode == 0 && device != nullptr; }
};

// Adds `found` under `deviceName` with the default device account, live
// stream 4, recording stream 3, protocol "Default". A stored local record
// at the same address with another port is deleted (with its favourites)
// only once the add has succeeded. Blocks while the device logs in; never
// on the main thread.
ZQWiFiLocalAddOutcome zqWiFiAddFoundCamera(ZQWiFiSetupServices &services,
                                           const ZQDiscoveryDeviceInfoBean &found,
                                           const std::string &deviceName);
