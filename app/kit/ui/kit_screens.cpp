/*
 * Registers the kit's screens, with text localisation installed first, and its screenshot groups.
 */
#include "app/kit/ui/kit_screens.h"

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
