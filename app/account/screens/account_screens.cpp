#include "app/account/screens/account_screens.h"

#include "app/account/screens/account_sign_up_screens.h"

// One line per screen file: each registers its own identifiers and shots.
void registerAccountScreens() { registerSignUpScreens(); }

void registerAccountShots() { registerSignUpShots(); }
