/*
 * Registers the sharing screenshots by area: registerShareShots runs the QR code, record and
 * device groups in turn, and each calls its own files' functions.
 */
#include "app/share/shots/share_shots.h"

#include "app/share/shots/zq_qr_code_shots.h"

void registerShareShots() {
  registerShareQrShots();
  registerShareRecordShots();
  registerShareDeviceShots();
}

void registerShareQrShots() { registerQRCodeShots(); }

void registerShareRecordShots() {
  registerSharePasswordShots();
  registerShareRecordListShots();
  registerShareChannelsChooseShots();
}

void registerShareDeviceShots() {
  registerShareViewsShots();
  registerShareDeviceScreenShots();
}
