#include "app/files/screens/files_screens.h"

void registerFilesScreens() {
  registerFilesManagerScreens();
  registerVideoPlayerScreens();
  registerCachingPlayerScreens();
  registerFilesShareScreens();
}

void registerFilesShots() {
  registerFilesManagerShots();
  registerVideoPlayerShots();
  registerCachingPlayerShots();
  registerFilesShareShots();
}
