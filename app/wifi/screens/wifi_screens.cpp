#include "app/wifi/screens/wifi_screens.h"

// One line per area: each registers its own identifiers and shots.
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

void registerWifiShots() {
  registerWifiConfigShots();
  registerWifiApShots();
  registerWifiLanShots();
  registerWifiPagesShots();
  registerWifiStepShots();
  registerWifiSetupStepsShots();
  registerWifiSetupSettingsShots();
  registerWifiSetupConnectShots();
  registerWifiSetupFinishShots();
  registerWifiQrCodeShots();
}
