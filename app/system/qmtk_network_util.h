#pragma once
// Network state as the reachability monitor last reported it, and the
// connection kind and carrier the cloud login reports. The carrier name and
// the radio access technology are settings of this host ($APP_CARRIER_NAME,
// $APP_RADIO_TECHNOLOGY, or the setters); the phone's telephony has no
// equivalent here.

#include <functional>
#include <string>

class QMTKNetworkUtil {
 public:
  static bool isConnected();
  static bool isConnectedWIFI();
  // On a local network the LAN search can reach: a default route over
  // Wi-Fi or a wired (Ethernet) link, or, with none beyond the LAN (a
  // recorder's LAN without a gateway), such a link up with an IPv4 address
  // of its own; not mobile data, a tunnel alone or no network.
  static bool isConnectedLAN();
  // Who tells whether such a link is up with an address (tests); empty:
  // the system's links (getifaddrs, their kind from sysfs).
  static void setLocalLinkReader(std::function<bool()> reader);
  static bool isConnectedWWAN();
  // On mobile data: the phone's cellular status, or a default route over a
  // modem's (WWAN) link. A cable, Wi-Fi, a tunnel or no network is not.
  static bool isConnectedMobileData();
  static bool isShowAlertIfNotWifi();
  static int currentNetworkStatus();
  static std::string getCurrentNetConnectType();
  static std::string getCarrierName();

  // A radio access technology name as the phone reports it
  // ("CTRadioAccessTechnologyLTE"); empty: none / back to the environment.
  static void setRadioAccessTechnology(const std::string &technology);
  static void setCarrierName(const std::string &name);
  static std::string radioTextForTechnology(const std::string &technology);
};
