/*
 * Hands the access point area's registration on to registerWifiConnectApScreen().
 */
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_connect_ap_model_view_controller.h"

void registerWifiApScreens() { registerWifiConnectApScreen(); }
