#pragma once
// A scripted Wi-Fi back end for tests, shots and the lab probe: the joined
// network, the interface, and the gateway readings in turn (the last one
// repeats). Thread-safe; `install()` makes it the tool's back end.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/wifi/wifi_info_tool.h"

class ScriptedWiFiInfo : public WiFiInfoBackend,
                         public std::enable_shared_from_this<ScriptedWiFiInfo> {
 public:
  static std::shared_ptr<ScriptedWiFiInfo> install() {
    auto fake = std::make_shared<ScriptedWiFiInfo>();
    WiFiInfoTool::setBackend(fake);
    return fake;
  }

  // An empty name: not on Wi-Fi.
  void setSSID(const std::string &ssid) {
    std::lock_guard<std::mutex> g(lock_);
    ssid_ = ssid;
  }
  void setInterface(const std::string &name, const std::string &ip,
                    const std::string &netmask = "255.255.255.0",
                    const std::string &broadcast = "") {
    std::lock_guard<std::mutex> g(lock_);
    local_.clear();
    if (name.empty()) return;
    local_[WiFiInfoTool::kInterfaceKey] = name;
    local_[WiFiInfoTool::kLocalIpKey] = ip;
    local_[WiFiInfoTool::kNetmaskKey] = netmask;
    if (!broadcast.empty()) local_[WiFiInfoTool::kBroadcastKey] = broadcast;
  }
  // The readings the next gateway reads give, in turn; the last repeats.
  void setGatewayReadings(std::vector<std::string> readings) {
    std::lock_guard<std::mutex> g(lock_);
    gateways_ = std::move(readings);
    next_ = 0;
  }
  size_t gatewayReads() const {
    std::lock_guard<std::mutex> g(lock_);
    return reads_;
  }

  std::map<std::string, std::string> ssidInfo() override {
    std::lock_guard<std::mutex> g(lock_);
    if (ssid_.empty()) return {};
    return {{WiFiInfoTool::kSSIDKey, ssid_}};
  }
  std::string gatewayIp() override {
    std::lock_guard<std::mutex> g(lock_);
    ++reads_;
    if (gateways_.empty()) return "0.0.0.0";
    const std::string &reading = gateways_[next_];
    if (next_ + 1 < gateways_.size()) ++next_;
    return reading;
  }
  std::map<std::string, std::string> localInfo() override {
    std::lock_guard<std::mutex> g(lock_);
    return local_;
  }

 private:
  mutable std::mutex lock_;
  std::string ssid_;
  std::map<std::string, std::string> local_;
  std::vector<std::string> gateways_;
  size_t next_ = 0;
  size_t reads_ = 0;
};
