/*
 * Holds one process-wide hotspot pointer behind a mutex; a caller of `shared()` gets its own
 * shared_ptr copy, so the object lives on for it after a later `setShared` swaps the pointer.
 */
#include "platform/wifi/wifi_hotspot.h"

#include <mutex>

namespace platform {

namespace {

std::mutex &hotspotLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<WifiHotspot> &installedHotspot() {
    static std::shared_ptr<WifiHotspot> hotspot;
    return hotspot;
}

}  // namespace

std::shared_ptr<WifiHotspot> WifiHotspot::shared() {
    std::lock_guard<std::mutex> g(hotspotLock());
    return installedHotspot();
}

void WifiHotspot::setShared(std::shared_ptr<WifiHotspot> hotspot) {
    std::lock_guard<std::mutex> g(hotspotLock());
    installedHotspot() = std::move(hotspot);
}

}  // namespace platform
