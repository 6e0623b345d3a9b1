#include "app/shell/screens/shell_screens.h"

void registerShellScreens() {
  registerRootScreens();
  registerWelcomeScreens();
  registerWebScreens();
  registerH5Screens();
}

void registerShellShots() {
  registerRootShots();
  registerWelcomeShots();
  registerWebShots();
  registerH5Shots();
}
