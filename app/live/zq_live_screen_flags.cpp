/*
 * Holds the layout flags and one replaceable hook, which is told of each full-screen value set
 * through zqSetLiveFullScreen.
 */
#include "app/live/zq_live_screen_flags.h"

#include <mutex>

std::atomic<bool> gIsLandScreen{false};
std::atomic<bool> gIsFullScreen{false};
std::atomic<bool> gIsFishEyeModel{false};

namespace {
std::mutex gFullScreenHookLock;
std::function<void(bool)> gFullScreenHook;
}  // namespace

void zqSetLiveFullScreen(bool fullScreen) {
  gIsFullScreen.store(fullScreen);
  std::function<void(bool)> hook;
  {
    std::lock_guard<std::mutex> lock(gFullScreenHookLock);
    // Copied under the lock but called after it, so a hook may install another without
    // deadlocking.
    hook = gFullScreenHook;
  }
  if (hook) hook(fullScreen);
}

void zqSetLiveFullScreenHook(std::function<void(bool)> hook) {
  std::lock_guard<std::mutex> lock(gFullScreenHookLock);
  gFullScreenHook = std::move(hook);
}
