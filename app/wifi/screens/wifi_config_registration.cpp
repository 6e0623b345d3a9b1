#include "app/wifi/screens/wifi_screens.h"

void registerWifiConfigScreens() {}
void registerWifiConfigShots() {}
