#include "app/live/screens/live_screens.h"

void registerLiveScreens() {
  registerRenderScreens();
  registerImageSettingScreens();
  registerPtzScreens();
  registerPaneScreens();
}

void registerLiveShots() {
  registerRenderShots();
  registerImageSettingShots();
  registerPtzShots();
  registerPaneShots();
}
