#include "app/live/screens/live_screens.h"

void registerLiveScreens() {
  registerRenderScreens();
  registerImageSettingScreens();
  registerZoomScreens();
}

void registerLiveShots() {
  registerRenderShots();
  registerImageSettingShots();
  registerZoomShots();
}
