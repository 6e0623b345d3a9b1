/*
 * Registers the files screens by calling each area's own function.
 */
#include "app/files/screens/files_screens.h"

void registerFilesScreens() {
  registerFilesManagerScreens();
  registerVideoPlayerScreens();
}
