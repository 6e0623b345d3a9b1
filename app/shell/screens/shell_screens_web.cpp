#include "app/shell/screens/shell_screens.h"

void registerWebScreens() {}

void registerWebShots() {}
