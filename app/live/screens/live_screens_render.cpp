#include "app/live/screens/live_screens.h"

void registerRenderScreens() {}

void registerRenderShots() {}
