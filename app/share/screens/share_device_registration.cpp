/*
 * Forwards the device area's registration to the step declared in share_device_parts.h.
 */
#include "app/share/screens/share_device_parts.h"
#include "app/share/screens/share_screens.h"

void registerShareDeviceScreens() { registerShareDeviceViewController(); }
