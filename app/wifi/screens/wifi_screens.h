#pragma once
// What the Wi-Fi set-up screens add to the registries of platform/ui: each
// screen under its routing identifier, and the named screenshots ("wifi.*").
// Programs and tests call these once, after registerKitScreens().

void registerWifiScreens();
void registerWifiShots();

// One pair per area; each area's files define its own.
void registerWifiConfigScreens();
void registerWifiConfigShots();
void registerWifiApScreens();
void registerWifiApShots();
void registerWifiLanScreens();
void registerWifiLanShots();
void registerWifiPagesScreens();
void registerWifiPagesShots();
void registerWifiStepShots();
void registerWifiSetupStepsScreens();
void registerWifiSetupStepsShots();
void registerWifiSetupSettingsScreens();
void registerWifiSetupSettingsShots();
void registerWifiSetupConnectScreens();
void registerWifiSetupConnectShots();
void registerWifiSetupFinishScreens();
void registerWifiSetupFinishShots();
void registerWifiQrCodeScreens();
void registerWifiQrCodeShots();
