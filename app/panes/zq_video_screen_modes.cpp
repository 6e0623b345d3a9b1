/*
 * Holds three process-wide layout flags behind plain functions; each is atomic on its own, and
 * setting full screen also passes the value to one installed hook.
 */
#include "app/panes/zq_video_screen_modes.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<bool> landScreenMode{false};
std::atomic<bool> fullScreenMode{false};
std::atomic<bool> fishEyeMode{false};
std::mutex fullScreenHookLock;
std::function<void(bool)> fullScreenHook;
}  // namespace

bool zqVideoLandScreen() { return landScreenMode.load(); }
void zqSetVideoLandScreen(bool landScreen) { landScreenMode.store(landScreen); }

bool zqVideoFullScreen() { return fullScreenMode.load(); }
void zqSetVideoFullScreen(bool fullScreen) {
  fullScreenMode.store(fullScreen);
  std::function<void(bool)> hook;
  {
    // Only the copy is made under the lock: the mutex is not recursive, so a hook that installs
    // another would otherwise deadlock.
    std::lock_guard<std::mutex> lock(fullScreenHookLock);
    hook = fullScreenHook;
  }
  if (hook) hook(fullScreen);
}
void zqSetVideoFullScreenHook(std::function<void(bool)> hook) {
  std::lock_guard<std::mutex> lock(fullScreenHookLock);
  fullScreenHook = std::move(hook);
}

bool zqVideoFishEyeMode() { return fishEyeMode.load(); }
void zqSetVideoFishEyeMode(bool fishEye) { fishEyeMode.store(fishEye); }
