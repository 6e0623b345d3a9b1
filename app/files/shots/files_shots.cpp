/*
 * Gathers the registration of four groups of named shots behind one call.
 */
#include "app/files/shots/files_shots.h"

#include "app/files/shots/zq_files_manager_shots.h"

void registerFilesManagerShots() { zqRegisterFilesManagerShots(); }

void registerFilesShots() {
  registerFilesManagerShots();
  registerVideoPlayerShots();
  registerCachingPlayerShots();
  registerFilesShareShots();
}
