/*
 * Registers the kit's screenshots, handing over to one function per area.
 */
#include "app/kit/shots/kit_shots.h"

void registerKitShots() {
  registerBaseScreenShots();
  registerAlertShots();
  registerCategoryShots();
  registerPickerShots();
  registerVideoShots();
}
