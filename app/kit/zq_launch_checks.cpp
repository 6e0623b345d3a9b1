/*
 * Keeps one installable object for each of the two launch helpers, with a plain built-in one to
 * fall back on. Static calls on either class go through that class's slot, which swaps and reads
 * the shared pointer under its mutex. The action that ends the app is stored apart from both
 * slots, so resetting a helper leaves it in place.
 */
#include "app/kit/zq_launch_checks.h"

#include <mutex>

#include "platform/foundation/logger.h"

namespace {

// The installed one of each kind beside its plain stand-in. Screens read them
// on the main queue and the launch installs from its own queue, so the
// pointer is handed over under a lock; what it points to stays alive while
// installed.
template <class T>
struct ZQLaunchCheckSlot {
  std::mutex mutex;
  std::shared_ptr<T> installed;
  T plain;
  // Returns a bare pointer that holds no share, so a caller that must outlive a later `set` needs
  // `get()` instead. The result is never null.
  T *current() {
    std::lock_guard<std::mutex> guard(mutex);
    return installed ? installed.get() : &plain;
  }
  std::shared_ptr<T> get() {
    std::lock_guard<std::mutex> guard(mutex);
    return installed;
  }
  void set(std::shared_ptr<T> next) {
    std::lock_guard<std::mutex> guard(mutex);
    installed = std::move(next);
  }
};

ZQLaunchCheckSlot<ZQLaunchSearchUtils> &zqLaunchSearchSlot() {
  // Allocated on first use and never deleted, so calls made while other statics are being
  // destroyed still find the slot and its mutex.
  static auto *slot = new ZQLaunchCheckSlot<ZQLaunchSearchUtils>;
  return *slot;
}

ZQLaunchCheckSlot<ZQVersionCheckUtil> &zqVersionCheckSlot() {
  static auto *slot = new ZQLaunchCheckSlot<ZQVersionCheckUtil>;
  return *slot;
}

std::function<void()> &zqInstalledExitApplication() {
  static auto *exit = new std::function<void()>;
  return *exit;
}

}  // namespace

ZQLaunchSearchUtils *ZQLaunchSearchUtils::sharedInstance() {
  return zqLaunchSearchSlot().current();
}
std::shared_ptr<ZQLaunchSearchUtils> ZQLaunchSearchUtils::installed() {
  return zqLaunchSearchSlot().get();
}
void ZQLaunchSearchUtils::install(std::shared_ptr<ZQLaunchSearchUtils> search) {
  zqLaunchSearchSlot().set(std::move(search));
}
void ZQLaunchSearchUtils::reset() {
  ZQLaunchCheckSlot<ZQLaunchSearchUtils> &slot = zqLaunchSearchSlot();
  // The plain object is cleared in place rather than replaced, so pointers to it handed out
  // earlier stay valid.
  slot.set(nullptr);
  slot.plain.setIsFindNewDeviceVC(false);
  slot.plain.setIsAlertViewShowed(false);
  slot.plain.setNeedShowLaunchSearchAlertView(false);
  slot.plain.closeAlertAndNewVCBlock = nullptr;
}

ZQVersionCheckUtil *ZQVersionCheckUtil::sharedInstance() { return zqVersionCheckSlot().current(); }
std::shared_ptr<ZQVersionCheckUtil> ZQVersionCheckUtil::installed() {
  return zqVersionCheckSlot().get();
}
void ZQVersionCheckUtil::install(std::shared_ptr<ZQVersionCheckUtil> check) {
  zqVersionCheckSlot().set(std::move(check));
}
void ZQVersionCheckUtil::reset() {
  ZQLaunchCheckSlot<ZQVersionCheckUtil> &slot = zqVersionCheckSlot();
  slot.set(nullptr);
  slot.plain.isShowing = false;
  slot.plain.liveAlertUpgrade = false;
  slot.plain.getVersionSuccess = false;
  slot.plain.closeVersionCheckBlock = nullptr;
}

void ZQVersionCheckUtil::exitApplication() {
  // Runs a copy, so an exit that installs another one does not destroy the function being
  // executed.
  if (const std::function<void()> exit = zqInstalledExitApplication()) {
    exit();
    return;
  }
  APP_LOG_INFO("no exit installed: the app keeps running");
}

void ZQVersionCheckUtil::setExitApplication(std::function<void()> exit) {
  zqInstalledExitApplication() = std::move(exit);
}
