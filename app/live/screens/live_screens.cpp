#include "app/live/screens/live_screens.h"

void registerLiveScreens() {
  registerRenderScreens();
  registerImageSettingScreens();
  registerPtzScreens();
  registerFishEyeScreens();
  registerZoomScreens();
  registerPaneScreens();
  registerLiveViewScreens();
}

void registerLiveShots() {
  registerRenderShots();
  registerImageSettingShots();
  registerPtzShots();
  registerFishEyeShots();
  registerZoomShots();
  registerPaneShots();
  registerLiveViewShots();
}
