#pragma once
// What the device list and management screens add to the registries of
// platform/ui: each screen under its routing identifier, and the named
// screenshots ("devices.*"). Programs and tests call these once, after
// registerKitScreens().

void registerDevicesScreens();
void registerDevicesShots();
