#pragma once
// The video screens' layout modes, one value for the whole app: laid out in
// landscape, portrait full screen, fisheye mode. Off at start.
//
// One value and not one per screen because the screens hand it on: the
// segment screen keeps the fisheye mode of the screen it was opened from and
// gives it back on leaving, a screen pushed over another lays itself out
// from the orientation the one below last wrote, and the live model orders a
// saved group's panes by it. The live screen reaches it only through its
// state object (app/live/zq_live_screen_state.h); the recordings and segment
// screens through these functions.
//
// Written on the main thread; atomics so that the stream threads that read
// them see one value or the other.
//
// The full-screen mode has a second reader below the screens (the root
// container refuses to turn while it is on): zqSetVideoFullScreen also hands
// the value to the hook the composition root installs.

#include <functional>

bool zqVideoLandScreen();
void zqSetVideoLandScreen(bool landScreen);

bool zqVideoFullScreen();
void zqSetVideoFullScreen(bool fullScreen);
void zqSetVideoFullScreenHook(std::function<void(bool)> hook);

bool zqVideoFishEyeMode();
void zqSetVideoFishEyeMode(bool fishEye);
