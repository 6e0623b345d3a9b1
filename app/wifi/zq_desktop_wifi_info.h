#pragma once
// The desktop's answers to the set-up screens' Wi-Fi questions: the joined
// network's name and access point from NetworkManager, the Wi-Fi
// interface's addresses and the gateway of its own default route. The
// interface is NetworkManager's activated Wi-Fi device, or the one a
// setting names (a machine whose Wi-Fi NetworkManager does not manage, the
// lab). Every call reads afresh.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/wifi/wifi_info_tool.h"

class ZQDesktopWiFiInfo : public WiFiInfoBackend {
 public:
  static constexpr const char *kBSSIDKey = "BSSID";
  static constexpr const char *kSSIDDataKey = "SSIDDATA";

  // `namedInterface` gives the setting's interface name, empty for none.
  explicit ZQDesktopWiFiInfo(std::function<std::string()> namedInterface = {});

  // "SSID" (text), "BSSID" and "SSIDDATA" (the name's bytes as sent).
  std::map<std::string, std::string> ssidInfo() override;
  std::string gatewayIp() override;
  std::map<std::string, std::string> localInfo() override;
  std::vector<std::map<std::string, std::string>> localInfoList() override;

 private:
  std::string interfaceName();

  std::function<std::string()> namedInterface_;
};
