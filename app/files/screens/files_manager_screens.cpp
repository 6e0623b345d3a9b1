#include "app/files/screens/files_screens.h"

// Placeholder until the area's screens land.
void registerFilesManagerScreens() {}
void registerFilesManagerShots() {}
