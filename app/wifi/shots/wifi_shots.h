#pragma once
// The Wi-Fi set-up screens' named screenshots ("wifi.*") for the screenshot
// tool. Call once, after registerWifiScreens().

void registerWifiShots();

// One per area; each area's files define its own.
void registerWifiConfigShots();
void registerWifiApShots();
void registerWifiLanShots();
void registerWifiPagesShots();
void zqRegisterWifiPagesShots();  // wifi_pages_shots.cpp
void registerWifiStepShots();
void registerWifiSetupStepsShots();
void registerWifiSetupSettingsShots();
void registerWifiSetupConnectShots();
void registerWifiSetupFinishShots();
void registerWifiQrCodeShots();
