#include "app/wifi/zq_wifi_gateway_wait.h"

#include "app/foundation/zq_app_storage.h"
#include "app/wifi/wifi_info_tool.h"
#include "app/wifi/zq_wifi_setup_services.h"
#include "app/wifi/zq_wifi_setup_settings.h"
#include "platform/foundation/logger.h"

namespace {

constexpr int kApGatewayReads = 4;  // after the first
constexpr int kAnyGatewayReads = 9;
const char *const kWaitNoGateway = "0.0.0.0";

}  // namespace

std::string zqWiFiApGateway(ZQWiFiSetupServices &services) {
  ZQAppStorage *storage = services.device.storage;
  return storage ? ZQWiFiSetupSettings::apGateway(*storage)
                 : ZQWiFiSetupSettings::kApGatewayDefault;
}

std::string zqWiFiWaitForGateway(ZQWiFiSetupServices &services, const std::string &logTag) {
  const std::string expected = zqWiFiApGateway(services);
  std::string g = WiFiInfoTool::getGatewayIpForCurrentWiFi();
  if (g != expected) {
    services.sleep(1);
    bool seen = false;
    for (int i = 0; i < kApGatewayReads && !seen; ++i) {
      g = WiFiInfoTool::getGatewayIpForCurrentWiFi();
      seen = g == expected;
      if (!seen) services.sleep(1);
    }
    if (!seen) APP_LOG_INFO("%@[gatewayIp][CheckDefaultIP][timeOut][%@]", logTag, g);
  }
  if (g == kWaitNoGateway) {
    services.sleep(1);
    bool seen = false;
    for (int i = 0; i < kAnyGatewayReads && !seen; ++i) {
      g = WiFiInfoTool::getGatewayIpForCurrentWiFi();
      seen = g != kWaitNoGateway;
      if (!seen) services.sleep(1);
    }
    if (!seen) APP_LOG_INFO("%@[gatewayIp][CheckEmptyIP][timeOut][%@]", logTag, g);
  }
  return g;
}
