#include "app/wifi/wifi_info_tool.h"

#include <mutex>

namespace {

class NullWiFiInfo : public WiFiInfoBackend {
 public:
  std::map<std::string, std::string> ssidInfo() override { return {}; }
  std::string gatewayIp() override { return "0.0.0.0"; }
  std::map<std::string, std::string> localInfo() override { return {}; }
};

std::mutex &backendLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<WiFiInfoBackend> &installed() {
  static std::shared_ptr<WiFiInfoBackend> backend = std::make_shared<NullWiFiInfo>();
  return backend;
}

}  // namespace

void WiFiInfoTool::setBackend(std::shared_ptr<WiFiInfoBackend> backend) {
  std::lock_guard<std::mutex> g(backendLock());
  installed() = backend ? std::move(backend) : std::make_shared<NullWiFiInfo>();
}

std::shared_ptr<WiFiInfoBackend> WiFiInfoTool::backend() {
  std::lock_guard<std::mutex> g(backendLock());
  return installed();
}

std::map<std::string, std::string> WiFiInfoTool::fetchSSIDInfo() { return backend()->ssidInfo(); }

std::optional<std::string> WiFiInfoTool::fetchWiFiName() {
  const auto info = fetchSSIDInfo();
  const auto it = info.find(kSSIDKey);
  if (it == info.end()) return std::nullopt;
  return it->second;
}

std::string WiFiInfoTool::getGatewayIpForCurrentWiFi() {
  std::string gateway = backend()->gatewayIp();
  return gateway.empty() ? "0.0.0.0" : gateway;
}

std::optional<std::string> WiFiInfoTool::getLocalIPAddressForCurrentWiFi() {
  const auto info = getLocalInfoForCurrentWiFi();
  const auto it = info.find(kLocalIpKey);
  if (it == info.end()) return std::nullopt;
  return it->second;
}

std::map<std::string, std::string> WiFiInfoTool::getLocalInfoForCurrentWiFi() {
  return backend()->localInfo();
}
