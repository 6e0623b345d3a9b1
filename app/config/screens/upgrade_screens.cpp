#include "app/config/screens/config_screens.h"

// Placeholder until the area's screens land.
void registerUpgradeScreens() {}
void registerUpgradeShots() {}
