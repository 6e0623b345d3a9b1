#include "app/settings/screens/settings_screens.h"

// Placeholder until the area's screens land.
void registerMailScreens() {}
void registerMailShots() {}
