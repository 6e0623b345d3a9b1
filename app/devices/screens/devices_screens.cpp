#include "app/devices/screens/devices_screens.h"

#include "app/devices/screens/camera_list_screens.h"

// One line per screen file: each registers its own identifiers and shots.
void registerDevicesScreens() {}

void registerDevicesShots() { registerCameraListShots(); }
