#include "app/settings/screens/settings_screens.h"

// Placeholder until the area's screens land.
void registerHelpScreens() {}
void registerHelpShots() {}
