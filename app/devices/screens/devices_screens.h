#pragma once
// What the device list and management screens add to the screen registry
// of platform/ui: each screen under its routing identifier. Programs and
// tests call this once, after registerKitScreens(). The named screenshots
// are app/devices/shots' (devices_shots.h).

void registerDevicesScreens();
