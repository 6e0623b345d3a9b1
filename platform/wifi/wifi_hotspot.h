#pragma once
// Joining a Wi-Fi network by name and WPA passphrase, as a phone's hotspot
// configuration service does. A desktop has none: `shared()` is null there
// and the set-up leaves joining the camera's access point to the user.
// Tests install a scripted one.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class WifiHotspot {
public:
    virtual ~WifiHotspot() = default;

    // Joins `ssid` with `passphrase`; `done` runs once, on a thread of the
    // hotspot's own, with 0 or the service's error code (8: already joined
    // or joining).
    virtual void apply(const std::string &ssid, const std::string &passphrase,
                       std::function<void(int error)> done) = 0;

    static std::shared_ptr<WifiHotspot> shared();
    // nullptr: none (the desktop).
    static void setShared(std::shared_ptr<WifiHotspot> hotspot);
};

}  // namespace platform
