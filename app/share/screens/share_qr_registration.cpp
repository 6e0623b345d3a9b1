/*
 * Registers the QR code area by running the record and detail screens' own steps.
 */
#include "app/share/screens/share_screens.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"

void registerShareQrScreens() {
  registerQRCodeRecordScreens();
  registerQRCodeDetailScreens();
}
