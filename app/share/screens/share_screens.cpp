#include "app/share/screens/share_screens.h"

// One line per area: each registers its own identifiers and shots.
void registerShareScreens() {
  registerShareQrScreens();
  registerShareRecordScreens();
  registerShareDeviceScreens();
}

void registerShareShots() {
  registerShareQrShots();
  registerShareRecordShots();
  registerShareDeviceShots();
}
