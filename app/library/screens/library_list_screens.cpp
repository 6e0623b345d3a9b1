#include "app/library/screens/library_screens.h"

// Placeholder until the area's screens land.
void registerLibraryListScreens() {}
void registerLibraryListShots() {}
