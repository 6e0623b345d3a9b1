// The screens and shots of the newer flow's connect-to-access-point step.
#include "app/wifi/screens/wifi_screens.h"

void registerWifiSetupConnectScreens() {}
void registerWifiSetupConnectShots() {}
