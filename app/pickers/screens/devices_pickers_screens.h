#pragma once
// What the channel picker of live view and playback adds to the screen
// registry of platform/ui: "ZQLiveCameraListViewController". Programs and
// tests call this once, after registerKitScreens(). Its shots are
// app/pickers/shots' (devices_pickers_shots.h).

void registerDevicesPickerScreens();
