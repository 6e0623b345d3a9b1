#pragma once
// The device list and management screens' named screenshots ("devices.*")
// for the screenshot tool. Call once, after registerDevicesScreens().

void registerDevicesShots();

// One per screen file, called by the one above.
void registerDevicesManagerShots();        // "devices.manager.*"
void registerDevicesNetworkDeleteShots();  // the manager's network test ("devices.network-test.*")
// The device tree: "devices.camera-list.devices" (a camera and a recorder
// with channels, one channel checked, one device offline),
// "devices.camera-list.platform" (a platform with organisations, a recorder
// and a camera inside), "devices.camera-list.search-empty" (a keyword
// without matches) and "devices.camera-list.empty" (no devices).
void registerCameraListShots();
void registerDevicesLanEditShots();     // the address form and the DDNS form
void registerDevicePwdRecoveryShots();  // the device password's recovery
// The device header and the channel rows ("devices.rows.*"): views of other
// screens, with no identifier of their own.
void registerDeviceRowsShots();
void registerDevicesAddBatchShots();     // the auto-search list, the new devices, the account form
void registerScanQRCodeShots();          // the code scanner
void registerLaunchSearchPromptShots();  // "devices.launch-search.prompt"
// The cloud-device edit ("devices.cloud-edit.*") with the recovery's result
// page ("devices.recovery.result-*", registerShowResultShots()).
void registerDevicesCloudEditShots();
void registerShowResultShots();
void registerDevicesAddShots();  // the add menu and the manual add
void registerQuickAddShots();    // the quick-add form after a scan, and the naming screen
