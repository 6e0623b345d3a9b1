/*
 * Runs the eight areas' register functions in turn and adds no shot itself.
 */
#include "app/settings/shots/settings_shots.h"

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
