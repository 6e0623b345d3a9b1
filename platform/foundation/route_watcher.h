#pragma once
// The desktop's source of reachability: the kernel's routing table, watched
// over a NETLINK_ROUTE socket on a thread of its own. Every link, address or
// route event leads to a fresh reading of the table: a default route over a
// wireless link reads as Wi-Fi (2), over any other link as not known (-1,
// the status keeping the phone's values, which have none for a cable), and
// no usable default route as not reachable (0). Each reading also names the
// kind of link the route goes over, so that a wired LAN is told apart from
// a tunnel or a modem.
//
// The access point a Wi-Fi link is joined to comes from a reader the owner
// hands in (platform/wifi asks NetworkManager, then the kernel's nl80211);
// without one the reading has no BSSID. Moving between access points of one
// network changes no route, so whoever sees such moves (NetworkManager's
// signals, a wireless event) calls refresh() for a fresh reading.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// What a default route goes over: a Wi-Fi link, a wired (Ethernet) link, a
// mobile-data modem's link (WWAN), anything else (a tunnel, PPP), or no
// route at all.
enum class NetworkLink { None, WiFi, Wired, Other, Mobile };

struct RouteReading {
    int status = -1;  // as Reachability counts it (-1, 0, 2)
    NetworkLink link = NetworkLink::None;
    std::string linkName;  // the default route's link; empty with none
    // The access point's BSSID, on Wi-Fi and when the reader tells one.
    std::optional<std::string> bssid;
    bool operator==(const RouteReading &) const = default;
};

class RouteWatcher {
public:
    // Called on the watcher's thread with the first reading and then with
    // each reading that differs from the one before.
    using Listener = std::function<void(const RouteReading &reading)>;
    // The BSSID of the access point the named Wi-Fi link is joined to, or
    // nothing; called on the watcher's thread, so it may take its time.
    using AccessPointReader = std::function<std::optional<std::string>(const std::string &link)>;

    // `netClassFolder` holds a folder per link (sysfs's class/net): see
    // linkKind() for what marks each kind.
    explicit RouteWatcher(Listener listener, std::string netClassFolder = "/sys/class/net",
                          AccessPointReader accessPoint = {});
    // Stops the thread and waits for it.
    ~RouteWatcher();
    RouteWatcher(const RouteWatcher &) = delete;
    RouteWatcher &operator=(const RouteWatcher &) = delete;

    // Subscribes to the events, reads the table once (telling the listener)
    // and starts the thread. False when netlink cannot be opened; nothing
    // runs then. Once started, further calls answer true.
    bool start();
    void stop();
    // Reads the table (and the access point) again on the watcher's thread
    // soon; any thread. Nothing while stopped.
    void refresh();

    // One whole reading on the calling thread.
    static RouteReading read(const std::string &netClassFolder,
                             const AccessPointReader &accessPoint = {});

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
    // The link's kind from its sysfs folder: "wireless" or "phy80211" (or a
    // uevent DEVTYPE of wlan) is Wi-Fi; a modem's link (DEVTYPE wwan) is
    // Mobile; any other Ethernet-framed link ("type" 1) is wired, bridges,
    // bonds and VLANs over Ethernet included; anything else, or no folder,
    // is Other.
    static NetworkLink linkKind(const std::string &netClassFolder, const std::string &linkName);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
