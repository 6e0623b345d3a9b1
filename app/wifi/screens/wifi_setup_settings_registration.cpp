// The screens and shots of the newer flow's settings step.
#include "app/wifi/screens/wifi_screens.h"

void registerWifiSetupSettingsScreens() {}
void registerWifiSetupSettingsShots() {}
