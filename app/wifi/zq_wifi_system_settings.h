#pragma once
// The open-settings buttons of the set-up screens: the phone opened its
// Wi-Fi settings; the desktop runs the command the setting names (without a
// shell), and tests install an opener that records.

#include <functional>
#include <string>

class ZQAppStorage;

struct ZQWiFiSystemSettings {
  static constexpr const char *kCommandKey = "ZQ_WIFI_SETTINGS_COMMAND";
  static constexpr const char *kCommandDefault = "nm-connection-editor";

  // Opens the network settings; false when nothing could be opened.
  static bool openWiFiSettings();
  // nullptr puts the desktop's opener back.
  static void setOpener(std::function<bool()> opener);
};
