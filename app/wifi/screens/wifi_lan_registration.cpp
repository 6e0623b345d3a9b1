#include "app/wifi/screens/wifi_screens.h"

void registerWifiLanScreens() {}
void registerWifiLanShots() {}
