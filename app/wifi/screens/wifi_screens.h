#pragma once
// What the Wi-Fi set-up screens add to the screen registry of platform/ui:
// each screen under its routing identifier. Programs and tests call this
// once, after registerKitScreens(). The named screenshots are
// app/wifi/shots' (wifi_shots.h).

void registerWifiScreens();

// One per area; each area's files define its own.
void registerWifiConfigScreens();
void registerWifiApScreens();
void registerWifiLanScreens();
void registerWifiPagesScreens();
void registerWifiSetupStepsScreens();
void registerWifiSetupSettingsScreens();
void registerWifiSetupConnectScreens();
void registerWifiSetupFinishScreens();
void registerWifiQrCodeScreens();
