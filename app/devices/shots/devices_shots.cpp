/*
 * Runs the device screens' registration functions in a fixed order; the result-page shots arrive
 * through registerDevicesCloudEditShots().
 */
#include "app/devices/shots/devices_shots.h"

void registerDevicesShots() {
  registerDevicesManagerShots();
  registerDevicesNetworkDeleteShots();
  registerCameraListShots();
  registerDevicesLanEditShots();
  registerDevicePwdRecoveryShots();
  registerDeviceRowsShots();
  registerDevicesAddBatchShots();
  registerScanQRCodeShots();
  registerLaunchSearchPromptShots();
  registerDevicesCloudEditShots();
  registerDevicesAddShots();
  registerQuickAddShots();
}
