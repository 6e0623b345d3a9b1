#pragma once
// The local files screens' named shots ("files.*") for the screenshot tool.
// Call once, after registerFilesScreens().

void registerFilesShots();

// One per area, each in its own file.
void registerFilesManagerShots();   // the files manager and the picture viewer
void registerVideoPlayerShots();    // the local recording player
void registerCachingPlayerShots();  // the caching video player's view
void registerFilesShareShots();     // the share sheet and the mail composer
