/*
 * Fills the screen registry in one call, one area after another.
 */
#include "app/shell/screens/shell_screens.h"

void registerShellScreens() {
  registerRootScreens();
  registerWelcomeScreens();
  registerWebScreens();
}
