#pragma once
// The remote configuration and firmware upgrade screens: programs and tests
// call these once before opening any of them.

void registerConfigScreens();
void registerConfigShots();

// One pair per area, each in its own file.
void registerUpgradeScreens();
void registerUpgradeShots();
void registerFirmwareVersionScreens();
void registerFirmwareVersionShots();
void registerRemoteConfigScreens();
void registerRemoteConfigShots();
void registerDaylightSavingScreens();
void registerDaylightSavingShots();
void registerAudioImportScreens();
void registerAudioImportShots();
