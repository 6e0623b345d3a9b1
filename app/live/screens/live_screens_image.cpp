/*
 * Defines two registration functions with empty bodies, so calling them registers nothing.
 */
#include "app/live/screens/live_screens.h"

void registerImageSettingScreens() {}

void registerImageSettingShots() {}
