#include "app/live/screens/live_screens.h"

void registerLiveScreens() {
  registerRenderScreens();
  registerImageSettingScreens();
  registerPtzScreens();
  registerFishEyeScreens();
  registerZoomScreens();
}

void registerLiveShots() {
  registerRenderShots();
  registerImageSettingShots();
  registerPtzShots();
  registerFishEyeShots();
  registerZoomShots();
}
