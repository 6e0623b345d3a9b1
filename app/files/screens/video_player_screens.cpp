#include "app/files/screens/files_screens.h"

// Placeholder until the area's screens land.
void registerVideoPlayerScreens() {}
void registerVideoPlayerShots() {}
