#include "app/share/screens/share_screens.h"

void registerShareRecordScreens() {}
void registerShareRecordShots() {}
