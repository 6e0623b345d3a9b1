#include "app/settings/screens/settings_screens.h"

void registerSettingsScreens() {
  registerOptionScreens();
  registerLockScreens();
  registerDiagnosisScreens();
  registerTrafficScreens();
  registerAboutScreens();
  registerAdvertisementScreens();
  registerMailScreens();
  registerHelpScreens();
}

void registerSettingsShots() {
  registerOptionShots();
  registerLockShots();
  registerDiagnosisShots();
  registerTrafficShots();
  registerAboutShots();
  registerAdvertisementShots();
  registerMailShots();
  registerHelpShots();
}
