#include "app/account/screens/account_screens.h"

#include "app/account/screens/account_login_screens.h"

// One line per screen file: each registers its own identifiers and shots.
void registerAccountScreens() { registerLoginScreens(); }

void registerAccountShots() { registerLoginShots(); }
