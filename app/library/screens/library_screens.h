#pragma once
// The face and vehicle library import screens: programs and tests call these
// once before opening any of them.

void registerLibraryScreens();
void registerLibraryShots();

// One pair per area, each in its own file.
void registerLibraryListScreens();  // the library lists and the person and plate forms
void registerLibraryListShots();
void registerImportResultScreens();  // the success and failure pages
void registerImportResultShots();
void registerFaceCameraScreens();  // the face camera
void registerFaceCameraShots();
void registerFaceCropScreens();  // the face crop
void registerFaceCropShots();
