#include "app/live/screens/live_screens.h"

void registerLiveScreens() {
  registerRenderScreens();
  registerImageSettingScreens();
}

void registerLiveShots() {
  registerRenderShots();
  registerImageSettingShots();
}
