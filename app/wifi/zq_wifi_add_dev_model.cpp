#include "app/wifi/zq_wifi_add_dev_model.h"

#include "app/wifi/zq_wifi_setup_settings.h"

std::string ZQWiFiAddDevModel::apSSID() const {
  return std::string(ZQWiFiSetupSettings::kApPrefix) + wifiDevActCode;
}
