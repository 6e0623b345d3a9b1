// The older flow's Wi-Fi QR code and add-mode pages under their
// identifiers.
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_choose_add_mode_view_controller.h"
#include "app/wifi/screens/zq_wifi_qr_code_view_controller.h"
#include "platform/ui/registry.h"

void registerWifiQrCodeScreens() {
  registerWifiQRCodeScreen();
  registerWifiChooseAddModeScreen();
}
