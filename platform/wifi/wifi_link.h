#pragma once
// The desktop's Wi-Fi link, read afresh at every call: the network name
// and access point from NetworkManager over the system bus, the
// interface's IPv4 addresses from the kernel (getifaddrs) and its gateway
// from the routing table. Stateless; any thread.
//
// The system bus is the one DBUS_SYSTEM_BUS_ADDRESS names, else the
// standard one. Without a bus or NetworkManager, or when it does not
// answer within the time given, there is no access point: the link's
// name can still be given (a setting) to read its addresses and gateway.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct WifiAccessPoint {
    std::string interfaceName;  // the Wi-Fi device's interface, e.g. "wlp2s0"
    std::string ssid;           // the network name's bytes as sent (0-32, any values)
    std::string bssid;          // "AA:BB:CC:DD:EE:FF", empty when not given
};

struct WifiInterfaceAddress {
    std::string address;    // dotted-decimal IPv4
    std::string netmask;    // empty when the kernel gives none
    std::string broadcast;  // the broadcast or point-to-point address, empty when none
};

class WifiLink {
public:
    // The access point of NetworkManager's first activated Wi-Fi device
    // (its `Interface` equal to `interfaceName` when that is not empty);
    // nothing when there is none or no answer comes within `timeout`.
    static std::optional<WifiAccessPoint> activeAccessPoint(
        const std::string &interfaceName = {},
        std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // The interface's IPv4 addresses in the kernel's order; empty when it
    // has none or the list cannot be read.
    static std::vector<WifiInterfaceAddress> ipv4Addresses(const std::string &interfaceName);

    // The gateway of the interface's own IPv4 default route; "0.0.0.0"
    // when it has none.
    static std::string gateway(const std::string &interfaceName);

    // A network name's bytes as text: unchanged when they are UTF-8, else
    // each byte that is not part of a whole UTF-8 character shows as U+FFFD.
    static std::string ssidText(const std::string &bytes);
};

}  // namespace platform
