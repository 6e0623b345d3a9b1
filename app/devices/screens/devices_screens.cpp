#include "app/devices/screens/devices_screens.h"

#include "app/devices/screens/zq_device_pwd_recovery_screens.h"
#include "app/devices/screens/zq_device_rows_screens.h"

// One line per screen file: each registers its own identifiers and shots.
void registerDevicesScreens() { registerDevicePwdRecoveryScreens(); }

void registerDevicesShots() {
  registerDevicePwdRecoveryShots();
  registerDeviceRowsShots();
}
