#pragma once
// What the channel picker of live view and playback adds to the registries
// of platform/ui: "ZQLiveCameraListViewController", and the shots
// "devices.picker.*". Programs and tests call these once, after
// registerKitScreens().

void registerDevicesPickerScreens();
void registerDevicesPickerShots();
