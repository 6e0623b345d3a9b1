#include "app/library/screens/library_screens.h"

void registerLibraryScreens() {
  registerLibraryListScreens();
  registerImportResultScreens();
  registerFaceCameraScreens();
}
