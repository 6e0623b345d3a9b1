#include "app/wifi/zq_wifi_local_add.h"

#include "app/wifi/zq_wifi_setup_services.h"

ZQWiFiLocalAddOutcome zqWiFiAddFoundCamera(ZQWiFiSetupServices &, const ZQDiscoveryDeviceInfoBean &,
                                           const std::string &) {
  return {-1, nullptr};
}
