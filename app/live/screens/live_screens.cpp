#include "app/live/screens/live_screens.h"

void registerLiveScreens() {
  registerRenderScreens();
  registerImageSettingScreens();
  registerPtzScreens();
}

void registerLiveShots() {
  registerRenderShots();
  registerImageSettingShots();
  registerPtzShots();
}
