#pragma once
// The face and vehicle library import screens' named screenshots
// ("library.*") for the screenshot tool. Call once, after
// registerLibraryScreens().

void registerLibraryShots();

// One per area, each in its own file.
void registerLibraryListShots();   // the library lists and the person and plate forms
void registerImportResultShots();  // the success and failure pages
void registerFaceCameraShots();    // the face camera
void registerFaceCropShots();      // the face crop
