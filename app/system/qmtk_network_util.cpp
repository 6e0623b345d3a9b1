/*
 * Answers questions about the connection by asking platform::Reachability anew on each call; no
 * status is kept here. The LAN question goes further and, when the default route does not settle
 * it, looks at the machine's own links or asks an injected reader. The radio technology and
 * carrier name come from a setter or, when that is empty, from the environment. These two settings
 * and the reader share one mutex.
 */
#include "app/system/qmtk_network_util.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/foundation/http_session.h"
#include "platform/foundation/route_watcher.h"

namespace {

// Guards the three variables below. It is not recursive, so code holding it must not call the
// setters.
std::mutex settingsMutex;
std::string radioSetting, carrierSetting;
std::function<bool()> localLinkReader;

// A non-empty value wins over the environment, and an unset variable gives an empty string. The
// callers hold settingsMutex, because value refers to the shared string itself.
std::string setting(const std::string &value, const char *env) {
  if (!value.empty()) return value;
  const char *e = std::getenv(env);
  return e ? e : "";
}

// An Ethernet or Wi-Fi link that is up and holds an IPv4 address: the LAN
// search's probes leave from every such address, default route or not.
bool hasLocalLink() {
  ifaddrs *all = nullptr;
  if (getifaddrs(&all) != 0) return false;
  bool found = false;
  for (ifaddrs *i = all; i != nullptr && !found; i = i->ifa_next) {
    // getifaddrs lists an interface once per address and may give a null address, so the pointer
    // is tested before its family is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_name) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const platform::NetworkLink kind =
        platform::RouteWatcher::linkKind("/sys/class/net", i->ifa_name);
    // A hit ends the loop through its condition instead of a return, so the list is still freed
    // below.
    found = kind == platform::NetworkLink::Wired || kind == platform::NetworkLink::WiFi;
  }
  freeifaddrs(all);
  return found;
}

}  // namespace

bool QMTKNetworkUtil::isConnected() {
  int s = platform::Reachability::status();
  // An unknown status counts as connected, so requests are not held back before the first report.
  return s == platform::kReachabilityUnknown || s == platform::kReachabilityViaWWAN ||
         s == platform::kReachabilityViaWiFi;
}

bool QMTKNetworkUtil::isConnectedWIFI() {
  return platform::Reachability::status() == platform::kReachabilityViaWiFi;
}

bool QMTKNetworkUtil::isConnectedLAN() {
  if (isConnected()) {
    const platform::NetworkLink link = platform::Reachability::link();
    if (link == platform::NetworkLink::WiFi || link == platform::NetworkLink::Wired) return true;
  }
  // Reached also when there is no connection at all, since a LAN without a gateway has no default
  // route. The reader is copied under the lock and called after its release, so it may take its
  // time or call the setter without a deadlock.
  std::function<bool()> reader;
  {
    std::lock_guard<std::mutex> lock(settingsMutex);
    reader = localLinkReader;
  }
  return reader ? reader() : hasLocalLink();
}

void QMTKNetworkUtil::setLocalLinkReader(std::function<bool()> reader) {
  std::lock_guard<std::mutex> lock(settingsMutex);
  localLinkReader = std::move(reader);
}

bool QMTKNetworkUtil::isConnectedWWAN() {
  return platform::Reachability::status() == platform::kReachabilityViaWWAN;
}

bool QMTKNetworkUtil::isConnectedMobileData() {
  if (isConnectedWWAN()) return true;
  // The link kind counts only while connected; a mobile link with status "not reachable" gives
  // false.
  return isConnected() && platform::Reachability::link() == platform::NetworkLink::Mobile;
}

bool QMTKNetworkUtil::isShowAlertIfNotWifi() { return isConnectedWWAN(); }

int QMTKNetworkUtil::currentNetworkStatus() {
  if (!isConnected()) return 0;
  if (isConnectedWWAN()) return 1;
  if (isConnectedWIFI()) return 2;
  // What remains is connected with an unknown status, kept apart from 0 for no network.
  return -1;
}

std::string QMTKNetworkUtil::radioTextForTechnology(const std::string &technology) {
  static const std::map<std::string, std::string> table = {
      {"CTRadioAccessTechnologyGPRS", "GPRS"},
      {"CTRadioAccessTechnologyEdge", "2.75G EDGE"},
      {"CTRadioAccessTechnologyWCDMA", "3G"},
      {"CTRadioAccessTechnologyHSDPA", "3.5G HSDPA"},
      {"CTRadioAccessTechnologyHSUPA", "3.5G HSUPA"},
      {"CTRadioAccessTechnologyCDMA1x", "2G"},
      {"CTRadioAccessTechnologyCDMAEVDORev0", "3G"},
      {"CTRadioAccessTechnologyCDMAEVDORevA", "3G"},
      {"CTRadioAccessTechnologyCDMAEVDORevB", "3G"},
      {"CTRadioAccessTechnologyeHRPD", "eHRPD"},
      {"CTRadioAccessTechnologyLTE", "4G"},
  };
  // The match is exact and case-sensitive; a name outside the table gives "unknown", as does the
  // empty string of an unset technology.
  auto it = table.find(technology);
  return it == table.end() ? "unknown" : it->second;
}

std::string QMTKNetworkUtil::getCurrentNetConnectType() {
  switch (platform::Reachability::status()) {
    case platform::kReachabilityNotReachable: return "no network";
    case platform::kReachabilityViaWiFi: return "WIFI";
    case platform::kReachabilityViaWWAN: {
      // Held while setting() reads radioSetting by reference. radioTextForTechnology takes no
      // lock, so it can be called here.
      std::lock_guard<std::mutex> lock(settingsMutex);
      return radioTextForTechnology(setting(radioSetting, "APP_RADIO_TECHNOLOGY"));
    }
    default: return "unknown";
  }
}

std::string QMTKNetworkUtil::getCarrierName() {
  std::lock_guard<std::mutex> lock(settingsMutex);
  std::string name = setting(carrierSetting, "APP_CARRIER_NAME");
  return name.empty() ? "unknown" : name;
}

void QMTKNetworkUtil::setRadioAccessTechnology(const std::string &technology) {
  std::lock_guard<std::mutex> lock(settingsMutex);
  radioSetting = technology;
}

void QMTKNetworkUtil::setCarrierName(const std::string &name) {
  std::lock_guard<std::mutex> lock(settingsMutex);
  carrierSetting = name;
}
