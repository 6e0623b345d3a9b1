#pragma once
// The video screens' app-wide layout flags, shared by the live screen, the
// playback screens and the pane views: laid out in landscape, portrait full
// screen, fisheye mode. Off at start. Written on the main thread; atomics so
// that the stream threads that read them see one value or the other.
//
// The full-screen flag has a second reader below the screens (the root
// container refuses to turn while it is set): the screens set it with
// zqSetLiveFullScreen, which also tells that reader.

#include <atomic>
#include <functional>

extern std::atomic<bool> gIsLandScreen;
extern std::atomic<bool> gIsFullScreen;
extern std::atomic<bool> gIsFishEyeModel;

// Sets gIsFullScreen and hands the value to the hook the app installs (the
// shell's full-screen flag).
void zqSetLiveFullScreen(bool fullScreen);
void zqSetLiveFullScreenHook(std::function<void(bool)> hook);
