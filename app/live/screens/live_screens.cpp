#include "app/live/screens/live_screens.h"

void registerLiveScreens() {
  registerRenderScreens();
  registerImageSettingScreens();
  registerFishEyeScreens();
}

void registerLiveShots() {
  registerRenderShots();
  registerImageSettingShots();
  registerFishEyeShots();
}
