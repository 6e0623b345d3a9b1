#include "app/share/screens/share_screens.h"

// One line per area: each registers its own identifiers.
void registerShareScreens() {
  registerShareQrScreens();
  registerShareRecordScreens();
  registerShareDeviceScreens();
}
