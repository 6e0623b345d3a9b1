// The screens and shots of the older flow's Wi-Fi QR code and add-mode pages.
#include "app/wifi/screens/wifi_screens.h"

void registerWifiQrCodeScreens() {}
void registerWifiQrCodeShots() {}
