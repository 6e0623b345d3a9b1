// The screens and shots of the newer flow's finish step.
#include "app/wifi/screens/wifi_screens.h"

void registerWifiSetupFinishScreens() {}
void registerWifiSetupFinishShots() {}
