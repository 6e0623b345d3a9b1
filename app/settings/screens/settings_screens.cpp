/*
 * Registers the settings screens by running the registrar of every area in turn.
 */
#include "app/settings/screens/settings_screens.h"

void registerSettingsScreens() {
  registerOptionScreens();
  registerLockScreens();
  registerDiagnosisScreens();
  registerTrafficScreens();
  registerAboutScreens();
  registerMailScreens();
  registerHelpScreens();
}
