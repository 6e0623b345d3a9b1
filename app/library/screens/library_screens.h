#pragma once
// The face and vehicle library import screens: programs and tests call this
// once before opening any of them. Their named screenshots are
// app/library/shots' (library_shots.h).

void registerLibraryScreens();

// One per area, each in its own file.
void registerLibraryListScreens();   // the library lists and the person and plate forms
void registerImportResultScreens();  // the success and failure pages
void registerFaceCameraScreens();    // the face camera
