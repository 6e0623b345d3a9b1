#include "app/share/screens/share_screens.h"

void registerShareQrScreens() {}
void registerShareQrShots() {}
