#pragma once
// The remote configuration and firmware upgrade screens: programs and tests
// call this once before opening any of them. Their named screenshots are
// app/config/shots' (config_shots.h).

void registerConfigScreens();

// One per area, each in its own file.
void registerUpgradeScreens();
void registerFirmwareVersionScreens();
void registerRemoteConfigScreens();
void registerDaylightSavingScreens();
void registerAudioImportScreens();
