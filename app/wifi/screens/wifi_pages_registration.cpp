#include "app/wifi/screens/wifi_screens.h"

void registerWifiPagesScreens() {}
void registerWifiPagesShots() {}
