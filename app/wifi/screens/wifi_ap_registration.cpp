#include "app/wifi/screens/wifi_screens.h"

void registerWifiApScreens() {}
void registerWifiApShots() {}
