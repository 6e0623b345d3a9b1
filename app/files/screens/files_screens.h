#pragma once
// The local files screens: programs and tests call these once before opening
// any of them.

void registerFilesScreens();
void registerFilesShots();

// One pair per area, each in its own file.
void registerFilesManagerScreens();  // the files manager and the picture viewer
void registerFilesManagerShots();
void registerVideoPlayerScreens();  // the local recording player
void registerVideoPlayerShots();
void registerCachingPlayerScreens();  // the caching video player's view
void registerCachingPlayerShots();
void registerFilesShareScreens();  // the share sheet and the mail composer
void registerFilesShareShots();
