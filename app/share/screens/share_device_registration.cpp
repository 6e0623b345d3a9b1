#include "app/share/screens/share_screens.h"

void registerShareDeviceScreens() {}
void registerShareDeviceShots() {}
