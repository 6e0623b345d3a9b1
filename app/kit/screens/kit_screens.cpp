#include "app/kit/screens/kit_screens.h"

void registerKitScreens() {
  installScreenTextLocalisation();
  registerBaseScreens();
}

void registerKitShots() {
  registerBaseScreenShots();
  registerAlertShots();
  registerCategoryShots();
  registerPickerShots();
  registerVideoShots();
}
