// Placeholder until the LAN search lands: every search finds nothing.
#include "app/devices/zq_local_device_auto_search_util.h"

namespace {
ZQLocalDeviceAutoSearchUtil *gAutoSearchOverride = nullptr;
}

ZQLocalDeviceAutoSearchUtil &ZQLocalDeviceAutoSearchUtil::sharedInstance() {
  static ZQLocalDeviceAutoSearchUtil instance;
  return gAutoSearchOverride ? *gAutoSearchOverride : instance;
}

void ZQLocalDeviceAutoSearchUtil::setSharedInstanceForTests(ZQLocalDeviceAutoSearchUtil *instance) {
  gAutoSearchOverride = instance;
}

void ZQLocalDeviceAutoSearchUtil::discoveryWiFiDeviceWithActCode(const std::string &,
                                                                 ResultHandle handler) {
  if (handler) handler(nullptr);
}
void ZQLocalDeviceAutoSearchUtil::discoveryAllLocalIPCWithResultHandle(ResultHandle handler) {
  if (handler) handler(std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>());
}
void ZQLocalDeviceAutoSearchUtil::discoveryAllLocalDeviceWithResultHandle(ResultHandle handler) {
  if (handler) handler(std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>());
}
void ZQLocalDeviceAutoSearchUtil::discoveryLaunchSearchDeviceWithResultHandle(
    ResultHandle handler) {
  if (handler) handler(std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>());
}
