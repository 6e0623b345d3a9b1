#include "app/shell/screens/shell_screens.h"

void registerWelcomeScreens() {}

void registerWelcomeShots() {}
