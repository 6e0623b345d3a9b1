#pragma once
// The remote configuration and firmware upgrade screens' named screenshots
// ("config.*") for the screenshot tool. Call once, after
// registerConfigScreens().

void registerConfigShots();

// One per area, each in its own file.
void registerUpgradeShots();
void registerFirmwareVersionShots();
void registerRemoteConfigShots();
void registerDaylightSavingShots();
void registerAudioImportShots();
