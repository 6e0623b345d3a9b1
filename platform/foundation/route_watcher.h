#pragma once
// The desktop's source of reachability: the kernel's routing table, watched
// over a NETLINK_ROUTE socket on a thread of its own. Every link, address or
// route event leads to a fresh reading of the table: a default route over a
// wireless link reads as Wi-Fi (2), over any other link as not known (-1: a
// desktop cannot tell a wired network from mobile data), and no usable
// default route as not reachable (0).
//
// The desktop reports no BSSID: reading it would take the nl80211 family of
// generic netlink (resolving the family, dumping the scan results, picking
// the associated station), which cannot be exercised without a wireless
// device. The app treats a missing BSSID as "no Wi-Fi change".

#include <functional>
#include <memory>
#include <string>

namespace platform {

class RouteWatcher {
public:
    // Called on the watcher's thread with the first reading and then with
    // each reading that differs from the one before.
    using Listener = std::function<void(int status)>;

    // `netClassFolder` holds a folder per link (sysfs's class/net): a
    // "wireless" or "phy80211" entry in it marks a wireless link.
    explicit RouteWatcher(Listener listener, std::string netClassFolder = "/sys/class/net");
    // Stops the thread and waits for it.
    ~RouteWatcher();
    RouteWatcher(const RouteWatcher &) = delete;
    RouteWatcher &operator=(const RouteWatcher &) = delete;

    // Subscribes to the events, reads the table once (telling the listener)
    // and starts the thread. False when netlink cannot be opened; nothing
    // runs then. Once started, further calls answer true.
    bool start();
    void stop();

    // One reading of the table on the calling thread: the status and, when
    // there is a default route, the name of its link. -1 when the table
    // cannot be read.
    static int readStatus(const std::string &netClassFolder, std::string *linkName = nullptr);
    // The gateway of `linkName`'s IPv4 default route in the main table (the
    // lowest metric among several), in dotted-decimal text; "0.0.0.0" when
    // that link has none or the table cannot be read. Routes over other
    // links never count.
    static std::string ipv4DefaultGateway(const std::string &linkName);
    static bool isWireless(const std::string &netClassFolder, const std::string &linkName);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
