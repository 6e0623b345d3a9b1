/*
 * Registers the library's shots, one area after the other.
 */
#include "app/library/shots/library_shots.h"

void registerLibraryShots() {
  registerLibraryListShots();
  registerImportResultShots();
  registerFaceCameraShots();
  registerFaceCropShots();
}
