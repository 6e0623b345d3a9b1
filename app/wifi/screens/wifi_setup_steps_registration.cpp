// The screens and shots of the newer flow's prepare, QR, help and question steps.
#include "app/wifi/screens/wifi_screens.h"

void registerWifiSetupStepsScreens() {}
void registerWifiSetupStepsShots() {}
