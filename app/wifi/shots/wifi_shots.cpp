/*
 * Gathers the registration of each Wi-Fi area behind one call, and forwards two of the area names
 * to functions that are defined under other names.
 */
#include "app/wifi/shots/wifi_shots.h"

#include "app/wifi/shots/zq_wifi_connect_ap_shots.h"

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

void registerWifiApShots() { registerWifiConnectApShots(); }
void registerWifiPagesShots() { zqRegisterWifiPagesShots(); }
