/*
 * Puts the separate areas' shot registrations behind one call.
 */
#include "app/config/shots/config_shots.h"

void registerConfigShots() {
  registerUpgradeShots();
  registerFirmwareVersionShots();
  registerRemoteConfigShots();
  registerDaylightSavingShots();
  registerAudioImportShots();
}
