#pragma once
// The set-up flows' configuration values: the camera access point's name
// prefix, its passphrase and the gateway address it hands out. The
// passphrase and the gateway are settings with the factory values as their
// defaults, never constants of a code path.

#include <string>

class ZQAppStorage;

struct ZQWiFiSetupSettings {
  static constexpr const char *kApPrefix = "IPCWiFi";
  static constexpr const char *kApPassphraseKey = "ZQ_WIFI_AP_PASSPHRASE";
  static constexpr const char *kApPassphraseDefault = "93071846";
  static constexpr const char *kApGatewayKey = "ZQ_WIFI_AP_GATEWAY";
  static constexpr const char *kApGatewayDefault = "192.168.1.1";
  // The Wi-Fi interface to read when NetworkManager does not manage it;
  // none by default.
  static constexpr const char *kWiFiInterfaceKey = "ZQ_WIFI_INTERFACE";

  // The stored values; the defaults when none, or an empty one, is stored.
  static std::string apPassphrase(ZQAppStorage &storage);
  static std::string apGateway(ZQAppStorage &storage);
  static std::string wifiInterface(ZQAppStorage &storage);
};
