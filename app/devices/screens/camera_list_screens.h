#pragma once
// The device tree screen's shots: "devices.camera-list.devices" (a camera
// and a recorder with channels, one channel checked, one device offline),
// "devices.camera-list.platform" (a platform with organisations, a recorder
// and a camera inside), "devices.camera-list.search-empty" (a keyword
// without matches) and "devices.camera-list.empty" (no devices).

void registerCameraListShots();
