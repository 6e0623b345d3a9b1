#pragma once
// What the sharing screens add to the screen registry of platform/ui: each
// screen under its routing identifier. Programs and tests call this once,
// after registerKitScreens(). The named screenshots are app/share/shots'
// (share_shots.h).

void registerShareScreens();

// One per area; each area's files define its own.
void registerShareQrScreens();
void registerShareRecordScreens();
void registerShareDeviceScreens();
