/*
 * Gathers the registration of the device screens into one entry point, so that callers need to
 * know a single function. It only delegates: the identifiers and factories live with the functions
 * it calls, and a new screen file joins by its include and one more call here.
 */
#include "app/devices/screens/devices_screens.h"

#include "app/devices/screens/devices_add_batch_screens.h"
#include "app/devices/screens/devices_add_screens.h"
#include "app/devices/screens/devices_cloud_edit_screens.h"
#include "app/devices/screens/devices_lan_edit_screens.h"
#include "app/devices/screens/devices_manager_screens.h"
#include "app/devices/screens/zq_camera_list_view_controller.h"
#include "app/devices/screens/zq_device_pwd_recovery_screens.h"
#include "app/devices/screens/zq_quick_add_screens.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"

// One line per screen file: each registers its own identifiers.
void registerDevicesScreens() {
  registerDevicesManagerScreens();
  registerDevicesLanEditScreens();
  registerDevicePwdRecoveryScreens();
  registerDevicesAddBatchScreens();
  registerScanQRCodeScreens();
  registerDevicesCloudEditScreens();
  registerDevicesAddScreens();
  registerQuickAddScreens();
  registerCameraListScreens();
}
