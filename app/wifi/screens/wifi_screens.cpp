#include "app/wifi/screens/wifi_screens.h"

// One line per area: each registers its own identifiers.
void registerWifiScreens() {
  registerWifiConfigScreens();
  registerWifiApScreens();
  registerWifiLanScreens();
  registerWifiPagesScreens();
  registerWifiSetupStepsScreens();
  registerWifiSetupSettingsScreens();
  registerWifiSetupConnectScreens();
  registerWifiSetupFinishScreens();
  registerWifiQrCodeScreens();
}
