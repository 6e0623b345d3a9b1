/*
 * Reads the wireless state from platform::WifiLink on each call and keeps only the callback that
 * names an interface. ssidInfo asks for the active access point on the named interface, while the
 * address and gateway answers first settle on an interface name and give their empty answer when
 * there is none. localInfo is the first entry of localInfoList, so the two agree.
 */
#include "app/wifi/zq_desktop_wifi_info.h"

#include <utility>

#include "platform/wifi/wifi_link.h"

ZQDesktopWiFiInfo::ZQDesktopWiFiInfo(std::function<std::string()> namedInterface)
    : namedInterface_(std::move(namedInterface)) {}

std::string ZQDesktopWiFiInfo::interfaceName() {
  std::string named = namedInterface_ ? namedInterface_() : std::string();
  // A named interface is taken as it is, without looking for an access point, so addresses and
  // gateway don't depend on NetworkManager then.
  if (!named.empty()) return named;
  const auto ap = platform::WifiLink::activeAccessPoint();
  return ap ? ap->interfaceName : std::string();
}

std::map<std::string, std::string> ZQDesktopWiFiInfo::ssidInfo() {
  const std::string named = namedInterface_ ? namedInterface_() : std::string();
  const auto ap = platform::WifiLink::activeAccessPoint(named);
  if (!ap) return {};
  std::map<std::string, std::string> info{
      {WiFiInfoTool::kSSIDKey, platform::WifiLink::ssidText(ap->ssid)}, {kSSIDDataKey, ap->ssid}};
  // The key is left out rather than set to an empty text, so readers should look it up with find.
  if (!ap->bssid.empty()) info[kBSSIDKey] = ap->bssid;
  return info;
}

std::string ZQDesktopWiFiInfo::gatewayIp() {
  const std::string name = interfaceName();
  return name.empty() ? "0.0.0.0" : platform::WifiLink::gateway(name);
}

std::vector<std::map<std::string, std::string>> ZQDesktopWiFiInfo::localInfoList() {
  std::vector<std::map<std::string, std::string>> list;
  const std::string name = interfaceName();
  if (name.empty()) return list;
  for (const auto &address : platform::WifiLink::ipv4Addresses(name)) {
    std::map<std::string, std::string> entry{{WiFiInfoTool::kInterfaceKey, name},
                                             {WiFiInfoTool::kLocalIpKey, address.address}};
    if (!address.netmask.empty()) entry[WiFiInfoTool::kNetmaskKey] = address.netmask;
    if (!address.broadcast.empty()) entry[WiFiInfoTool::kBroadcastKey] = address.broadcast;
    list.push_back(std::move(entry));
  }
  return list;
}

std::map<std::string, std::string> ZQDesktopWiFiInfo::localInfo() {
  auto list = localInfoList();
  return list.empty() ? std::map<std::string, std::string>() : list.front();
}
