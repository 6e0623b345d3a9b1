#pragma once
// The channel picker's named shots ("devices.picker.*") for the screenshot
// tool. Call once, after registerDevicesPickerScreens().

void registerDevicesPickerShots();
