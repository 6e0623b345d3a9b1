#include "app/config/screens/config_screens.h"

void registerConfigScreens() {
  registerUpgradeScreens();
  registerFirmwareVersionScreens();
  registerRemoteConfigScreens();
  registerDaylightSavingScreens();
  registerAudioImportScreens();
}
