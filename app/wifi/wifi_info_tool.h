#pragma once
// What the set-up screens ask of the computer's current wireless network:
// the joined network's name, the Wi-Fi interface's address, netmask,
// broadcast address and name, and the gateway. Every call reads afresh
// through the installed back end; until the desktop's back end is
// installed, the null one answers "no Wi-Fi". Any thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One reading of the platform: what the back end knows right now.
class WiFiInfoBackend {
 public:
  virtual ~WiFiInfoBackend() = default;
  // The joined network's record ("SSID" among its keys), empty when none.
  virtual std::map<std::string, std::string> ssidInfo() = 0;
  // The gateway address in dotted-decimal text, "0.0.0.0" when none.
  virtual std::string gatewayIp() = 0;
  // "localIp", "netmask", "broadcast", "interface" of the Wi-Fi interface's
  // first IPv4 address; empty when there is none.
  virtual std::map<std::string, std::string> localInfo() = 0;
  // The same for each IPv4 address of the Wi-Fi interface, in the
  // kernel's order; the first is `localInfo()`.
  virtual std::vector<std::map<std::string, std::string>> localInfoList() {
    auto first = localInfo();
    if (first.empty()) return {};
    return {first};
  }
};

class WiFiInfoTool {
 public:
  static constexpr const char *kSSIDKey = "SSID";
  static constexpr const char *kLocalIpKey = "localIp";
  static constexpr const char *kNetmaskKey = "netmask";
  static constexpr const char *kBroadcastKey = "broadcast";
  static constexpr const char *kInterfaceKey = "interface";

  static std::map<std::string, std::string> fetchSSIDInfo();
  // The value under "SSID"; nothing when not on Wi-Fi.
  static std::optional<std::string> fetchWiFiName();
  // Never empty: "0.0.0.0" while the gateway is not known. Logs each of
  // the Wi-Fi interface's IPv4 addresses first.
  static std::string getGatewayIpForCurrentWiFi();
  static std::optional<std::string> getLocalIPAddressForCurrentWiFi();
  static std::map<std::string, std::string> getLocalInfoForCurrentWiFi();

  // nullptr puts the null back end back.
  static void setBackend(std::shared_ptr<WiFiInfoBackend> backend);
  static std::shared_ptr<WiFiInfoBackend> backend();
};
