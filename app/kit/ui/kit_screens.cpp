#include "app/kit/ui/kit_screens.h"

void registerKitScreens() { registerBaseScreens(); }

void registerKitShots() {
  registerBaseScreenShots();
  registerAlertShots();
  registerCategoryShots();
  registerPickerShots();
  registerVideoShots();
}
