/*
 * Answers questions about the current Wi-Fi through one back end shared by the whole process.
 * setBackend swaps the shared pointer under a lock; each question copies that pointer under the
 * same lock and reads with the lock released, so a slow platform call doesn't block a swap. The
 * copy keeps the old back end alive until a reading in progress has finished.
 */
#include "app/wifi/wifi_info_tool.h"

#include <mutex>

#include "platform/foundation/logger.h"

namespace {

class NullWiFiInfo : public WiFiInfoBackend {
 public:
  std::map<std::string, std::string> ssidInfo() override { return {}; }
  std::string gatewayIp() override { return "0.0.0.0"; }
  std::map<std::string, std::string> localInfo() override { return {}; }
};

// Diagnostics only: the lines a reading of the interface leaves in the log.
void logLocalInfo(const std::map<std::string, std::string> &info) {
  // A missing key logs as an empty text instead of throwing; a record may lack the broadcast
  // address or the netmask.
  const auto value = [&info](const char *key) {
    const auto it = info.find(key);
    return it == info.end() ? std::string() : it->second;
  };
  APP_LOG_INFO("broadcast address--%s", value(WiFiInfoTool::kBroadcastKey).c_str());
  APP_LOG_INFO("local device ip--%s", value(WiFiInfoTool::kLocalIpKey).c_str());
  APP_LOG_INFO("netmask--%s", value(WiFiInfoTool::kNetmaskKey).c_str());
  APP_LOG_INFO("interface--%s", value(WiFiInfoTool::kInterfaceKey).c_str());
}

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
  // The questions dereference the pointer unchecked, so a null one is replaced before it is
  // stored.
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
  // Held for both readings, so the logged addresses and the gateway come from the same back end
  // even if setBackend runs in between.
  const auto tool = backend();
  for (const auto &info : tool->localInfoList()) logLocalInfo(info);
  std::string gateway = tool->gatewayIp();
  return gateway.empty() ? "0.0.0.0" : gateway;
}

std::optional<std::string> WiFiInfoTool::getLocalIPAddressForCurrentWiFi() {
  const auto info = getLocalInfoForCurrentWiFi();
  const auto it = info.find(kLocalIpKey);
  if (it == info.end()) return std::nullopt;
  return it->second;
}

std::map<std::string, std::string> WiFiInfoTool::getLocalInfoForCurrentWiFi() {
  auto info = backend()->localInfo();
  if (!info.empty()) logLocalInfo(info);
  return info;
}
