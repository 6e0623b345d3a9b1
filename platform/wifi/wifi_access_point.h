#pragma once
// The access point the desktop's Wi-Fi link is joined to, for the
// reachability monitor: NetworkManager's answer over the system bus, else
// the kernel's (nl80211 over generic netlink: the BSS its scan results mark
// associated), and a watch of NetworkManager's signals that makes the
// monitor read again when the access point may have changed. A move
// between access points of one network changes no route, so without the
// watch it would be read only at the next link or route event.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class WifiAccessPoints {
public:
    // The BSSID ("AA:BB:CC:DD:EE:FF") `interfaceName` is joined to:
    // NetworkManager's when it manages that interface and tells one, else
    // the kernel's; nothing when neither does.
    static std::optional<std::string> joinedBssid(const std::string &interfaceName);

    // The kernel's answer alone; nothing without nl80211 or an association.
    static std::optional<std::string> kernelBssid(const std::string &interfaceName);
    // One datagram of nl80211's scan dump: `bssid` is set from the entry
    // marked associated (or an ad-hoc network joined). Answers whether the
    // dump goes on: false at its end, on an error or a malformed message.
    // Every length is checked within `size`.
    static bool readScanDatagram(const char *data, size_t size, std::optional<std::string> &bssid);

    // Makes joinedBssid the reachability monitor's reader and starts the
    // watch of NetworkManager that refreshes the monitor; once per process,
    // before the monitor starts.
    static void installForReachability();
};

// Calls `changed` (on a thread of its own) whenever NetworkManager signals
// anything under its object tree, or appears or goes away on the bus.
// Without a system bus it watches nothing.
class NetworkManagerWatch {
public:
    explicit NetworkManagerWatch(std::function<void()> changed);
    ~NetworkManagerWatch();
    NetworkManagerWatch(const NetworkManagerWatch &) = delete;
    NetworkManagerWatch &operator=(const NetworkManagerWatch &) = delete;

    // Whether its subscription is in place (false: no bus); waits for the
    // thread to have tried.
    bool watching();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
