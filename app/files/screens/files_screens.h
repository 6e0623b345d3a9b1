#pragma once
// The local files screens: programs and tests call this once before opening
// any of them. Their named shots are app/files/shots' (files_shots.h).

void registerFilesScreens();

// One per area, each in its own file.
void registerFilesManagerScreens();  // the files manager and the picture viewer
void registerVideoPlayerScreens();   // the local recording player
