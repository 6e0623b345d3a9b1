#pragma once
// What the sharing screens add to the registries of platform/ui: each screen
// under its routing identifier, and the named screenshots ("share.*").
// Programs and tests call these once, after registerKitScreens().

void registerShareScreens();
void registerShareShots();

// One pair per area; each area's files define its own.
void registerShareQrScreens();
void registerShareQrShots();
void registerShareRecordScreens();
void registerShareRecordShots();
void registerShareDeviceScreens();
void registerShareDeviceShots();
