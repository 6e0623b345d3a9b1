#include "app/devices/screens/devices_screens.h"

#include "app/devices/screens/devices_network_delete_screens.h"

// One line per screen file: each registers its own identifiers and shots.
void registerDevicesScreens() {}

void registerDevicesShots() {
  registerDevicesNetworkDeleteShots();
}
