#include "app/shell/screens/shell_screens.h"

void registerRootScreens() {}

void registerRootShots() {}
