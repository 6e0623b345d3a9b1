#pragma once
// The Wi-Fi information of the lab's phone (tools/wifi_lab.py), for the
// programs the lab runs in its phone namespace: every reading takes the
// joined network afresh from $WIFILAB_DIR/wifi, which the lab rewrites at
// each `join`, so a program sees the phone move between the camera's access
// point and the home network as it happens. `inWiFiLab()` tells whether the
// program runs in that namespace (the lab's "wl0" holding the address the
// lab wrote); a lab program sends nothing anywhere else.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "app/wifi/wifi_info_tool.h"

class WiFiLabInfo : public WiFiInfoBackend {
 public:
  // "network" (ap, home or none), "ssid", "interface", "ip", "netmask",
  // "gateway"; empty outside the lab.
  static std::map<std::string, std::string> readFields() {
    std::map<std::string, std::string> fields;
    const char *dir = std::getenv("WIFILAB_DIR");
    if (!dir) return fields;
    std::ifstream in(std::string(dir) + "/wifi");
    std::string line;
    while (std::getline(in, line)) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
  }

  static bool inWiFiLab() {
    const auto fields = readFields();
    if (!std::getenv("WIFILAB") || !fields.count("network") || if_nametoindex("wl0") == 0)
      return false;
    const std::string ip = value(fields, "ip");
    return ip.empty() || addressOnWl0(ip);  // off every network: nothing can leave
  }

  std::map<std::string, std::string> ssidInfo() override {
    const std::string ssid = value(readFields(), "ssid");
    if (ssid.empty()) return {};
    return {{WiFiInfoTool::kSSIDKey, ssid}};
  }
  std::string gatewayIp() override {
    const std::string gateway = value(readFields(), "gateway");
    return gateway.empty() ? "0.0.0.0" : gateway;
  }
  std::map<std::string, std::string> localInfo() override {
    const auto fields = readFields();
    if (value(fields, "ip").empty()) return {};
    return {{WiFiInfoTool::kInterfaceKey, value(fields, "interface")},
            {WiFiInfoTool::kLocalIpKey, value(fields, "ip")},
            {WiFiInfoTool::kNetmaskKey, value(fields, "netmask")}};
  }

 private:
  static std::string value(const std::map<std::string, std::string> &fields,
                           const std::string &key) {
    const auto it = fields.find(key);
    return it == fields.end() ? "" : it->second;
  }
  static bool addressOnWl0(const std::string &ip) {
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs *a = list; a; a = a->ifa_next) {
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(a->ifa_addr)->sin_addr, text,
                sizeof(text));
      if (std::string(a->ifa_name) == "wl0" && ip == text) found = true;
    }
    freeifaddrs(list);
    return found;
  }
};
