#include "app/shell/shots/shell_shots.h"

void registerShellShots() {
  registerRootShots();
  registerWelcomeShots();
  registerWebShots();
  registerH5Shots();
}
