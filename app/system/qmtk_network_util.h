#pragma once
// Network state as the reachability monitor last reported it, and the
// connection kind and carrier the cloud login reports. The carrier name and
// the radio access technology are settings of this host ($APP_CARRIER_NAME,
// $APP_RADIO_TECHNOLOGY, or the setters); the phone's telephony has no
// equivalent here.

#include <string>

class QMTKNetworkUtil {
 public:
  static bool isConnected();
  static bool isConnectedWIFI();
  // On a local network the LAN search can reach: Wi-Fi or a wired
  // (Ethernet) link; not mobile data, a tunnel or no network.
  static bool isConnectedLAN();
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
