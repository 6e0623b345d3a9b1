/*
 * Answers every question about the link from scratch, keeping nothing between calls. The access
 * point is found by walking NetworkManager's objects over D-Bus: the device list, then each
 * device's properties, then those of its active access point. One BusReader serves one such walk
 * and owns the connection and the deadline its reads share. A call that fails or comes too late
 * turns into a null reply and then into an empty optional, which makes the walk pass over that
 * device. Addresses come from getifaddrs and the gateway from the route watcher, so both work
 * without a bus.
 */
#include "platform/wifi/wifi_link.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <systemd/sd-bus.h>

#include <cstdint>

#include "platform/foundation/route_watcher.h"

namespace platform {

namespace {

constexpr const char *kNetworkManager = "org.freedesktop.NetworkManager";
constexpr const char *kManagerPath = "/org/freedesktop/NetworkManager";
constexpr const char *kDeviceIface = "org.freedesktop.NetworkManager.Device";
constexpr const char *kWirelessIface = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char *kAccessPointIface = "org.freedesktop.NetworkManager.AccessPoint";
constexpr uint32_t kDeviceTypeWifi = 2;
constexpr uint32_t kDeviceStateActivated = 100;

using Clock = std::chrono::steady_clock;

// One conversation with the bus, every call bounded by what is left of
// the caller's time.
class BusReader {
public:
    // The deadline is set once, so the whole walk shares it: with 2000 ms given and 1500 ms used
    // up by earlier calls, the next one may wait 500 ms. The steady clock keeps it unaffected by
    // changes to the system time.
    explicit BusReader(std::chrono::milliseconds timeout) : deadline_(Clock::now() + timeout) {
        if (sd_bus_open_system(&bus_) < 0) bus_ = nullptr;
    }
    // sd-bus accepts null here, so this also holds after a failed open.
    ~BusReader() { sd_bus_flush_close_unref(bus_); }
    // A copy would release the same connection a second time.
    BusReader(const BusReader &) = delete;
    BusReader &operator=(const BusReader &) = delete;

    bool usable() const { return bus_ != nullptr; }

    // Calls `method` or reads a property ("Get"); the reply positioned at
    // the value, or null.
    sd_bus_message *property(const char *path, const char *iface, const char *name,
                             const char *type) {
        // Properties.Get wraps its answer in a variant, which has to be entered before the value
        // can be read. Entering fails when the content is not of `type`, so the readers below
        // never read a value of another type. A reply that is returned belongs to the caller, who
        // must unref it.
        sd_bus_message *reply =
            call(path, "org.freedesktop.DBus.Properties", "Get", "ss", iface, name);
        if (!reply) return nullptr;
        if (sd_bus_message_enter_container(reply, 'v', type) < 0) {
            sd_bus_message_unref(reply);
            return nullptr;
        }
        return reply;
    }

    std::vector<std::string> devices() {
        std::vector<std::string> paths;
        sd_bus_message *reply = call(kManagerPath, kNetworkManager, "GetDevices", nullptr);
        if (!reply) return paths;
        readPaths(reply, paths);
        sd_bus_message_unref(reply);
        return paths;
    }

    std::optional<uint32_t> u32(const char *path, const char *iface, const char *name) {
        sd_bus_message *reply = property(path, iface, name, "u");
        if (!reply) return std::nullopt;
        uint32_t value = 0;
        const bool ok = sd_bus_message_read_basic(reply, 'u', &value) >= 0;
        sd_bus_message_unref(reply);
        return ok ? std::optional<uint32_t>(value) : std::nullopt;
    }

    std::optional<std::string> text(const char *path, const char *iface, const char *name,
                                    char type) {
        const char signature[2] = {type, 0};
        sd_bus_message *reply = property(path, iface, name, signature);
        if (!reply) return std::nullopt;
        // sd-bus hands out a pointer into the reply, so the string is copied into `out` before the
        // reply is released.
        const char *value = nullptr;
        const bool ok = sd_bus_message_read_basic(reply, type, &value) >= 0 && value;
        std::optional<std::string> out = ok ? std::optional<std::string>(value) : std::nullopt;
        sd_bus_message_unref(reply);
        return out;
    }

    std::optional<std::string> bytes(const char *path, const char *iface, const char *name) {
        sd_bus_message *reply = property(path, iface, name, "ay");
        if (!reply) return std::nullopt;
        const void *data = nullptr;
        size_t size = 0;
        const bool ok = sd_bus_message_read_array(reply, 'y', &data, &size) >= 0;
        std::optional<std::string> out;
        // An empty array is still an answer and gives an empty string, not nullopt. The length is
        // taken as 0 when sd-bus gives no data pointer.
        if (ok) out = std::string(static_cast<const char *>(data), data ? size : 0);
        sd_bus_message_unref(reply);
        return out;
    }

private:
    template <typename... Args>
    sd_bus_message *call(const char *path, const char *iface, const char *method,
                         const char *signature, Args... args) {
        // sd_bus_call counts in microseconds and takes 0 to mean its own default timeout. Time
        // that has run out must therefore be refused here and not passed on as 0.
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline_ - Clock::now());
        if (!bus_ || left.count() <= 0) return nullptr;
        sd_bus_message *request = nullptr;
        if (sd_bus_message_new_method_call(bus_, &request, kNetworkManager, path, iface, method) <
            0)
            return nullptr;
        // A null signature means a method without arguments, as with GetDevices. Otherwise the
        // signature must match `args` in number and type, because they go through C varargs
        // unchecked.
        if (signature && sd_bus_message_append(request, signature, args...) < 0) {
            sd_bus_message_unref(request);
            return nullptr;
        }
        sd_bus_message *reply = nullptr;
        const int r =
            sd_bus_call(bus_, request, static_cast<uint64_t>(left.count()), nullptr, &reply);
        sd_bus_message_unref(request);
        if (r < 0) {
            sd_bus_message_unref(reply);
            return nullptr;
        }
        return reply;
    }

    static void readPaths(sd_bus_message *reply, std::vector<std::string> &paths) {
        // A reply that is not an array of object paths leaves the list empty, which the caller
        // sees as no devices.
        if (sd_bus_message_enter_container(reply, 'a', "o") < 0) return;
        const char *path = nullptr;
        while (sd_bus_message_read_basic(reply, 'o', &path) > 0 && path) paths.emplace_back(path);
    }

    sd_bus *bus_ = nullptr;
    Clock::time_point deadline_;
};

// Gives an empty string for a null address or another family, which is how a missing netmask or
// broadcast address comes out empty.
std::string dotted(const sockaddr *address) {
    if (!address || address->sa_family != AF_INET) return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto *v4 = reinterpret_cast<const sockaddr_in *>(address);
    return inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text) ? text : "";
}

}  // namespace

std::optional<WifiAccessPoint> WifiLink::activeAccessPoint(const std::string &interfaceName,
                                                           std::chrono::milliseconds timeout) {
    BusReader bus(timeout);
    if (!bus.usable()) return std::nullopt;
    for (const std::string &device : bus.devices()) {
        const char *path = device.c_str();
        // An empty optional differs from any number, so a failed read skips the device just as a
        // wrong type or state does.
        if (bus.u32(path, kDeviceIface, "DeviceType") != kDeviceTypeWifi) continue;
        if (bus.u32(path, kDeviceIface, "State") != kDeviceStateActivated) continue;
        const auto name = bus.text(path, kDeviceIface, "Interface", 's');
        if (!name || (!interfaceName.empty() && *name != interfaceName)) continue;
        const auto ap = bus.text(path, kWirelessIface, "ActiveAccessPoint", 'o');
        // D-Bus has no null object path; "/" is how NetworkManager says that the device is on no
        // access point.
        if (!ap || *ap == "/") continue;
        const auto ssid = bus.bytes(ap->c_str(), kAccessPointIface, "Ssid");
        if (!ssid) continue;
        WifiAccessPoint found;
        found.interfaceName = *name;
        found.ssid = *ssid;
        // Only the BSSID may be missing. Without a name the device is skipped, while a failed read
        // here still gives a result with an empty `bssid`.
        found.bssid = bus.text(ap->c_str(), kAccessPointIface, "HwAddress", 's').value_or("");
        return found;
    }
    return std::nullopt;
}

std::vector<WifiInterfaceAddress> WifiLink::ipv4Addresses(const std::string &interfaceName) {
    std::vector<WifiInterfaceAddress> out;
    ifaddrs *list = nullptr;
    if (interfaceName.empty() || getifaddrs(&list) != 0) return out;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        // getifaddrs gives one entry per address, so an interface with two IPv4 addresses adds two
        // results. `ifa_addr` can be null for an interface without an address and must be tested
        // before its family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name ||
            interfaceName != entry->ifa_name)
            continue;
        WifiInterfaceAddress address;
        address.address = dotted(entry->ifa_addr);
        address.netmask = dotted(entry->ifa_netmask);
        // ifa_broadaddr and ifa_dstaddr share one field.
        address.broadcast = dotted(entry->ifa_broadaddr);
        out.push_back(address);
    }
    freeifaddrs(list);
    return out;
}

// Decodes one character at a time and copies its bytes only once the whole of it has proved valid.
// For E5 AE B6 the lead byte gives length 3 and code 5, the next byte makes it 0x16E and the last
// 0x5BB6, so the three bytes are kept.
std::string WifiLink::ssidText(const std::string &bytes) {
    std::string out;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        size_t length = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Bytes that cannot start a character (80 to C1 and F5 to FF) match no branch and keep
        // length 0. C0 and C1 could only start overlong two-byte forms, so the later overlong
        // check needs no case for length 2.
        if (c >= 0xC2 && c <= 0xDF)
            length = 2, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4, code = c & 0x07;
        // This bound comes first because the loop below reads up to `p[i + length - 1]`.
        bool whole = length != 0 && i + length <= n;
        for (size_t k = 1; whole && k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                whole = false;
            else
                code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (whole && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                      (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            whole = false;
        if (whole) {
            out.append(bytes, i, length);
            i += length;
        } else {
            // Only the lead byte is given up, and decoding resumes at the very next one. E5 AE 41
            // thus gives two replacement characters and then "A", so a valid character after a
            // broken one is not lost.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::string WifiLink::gateway(const std::string &interfaceName) {
    return RouteWatcher::ipv4DefaultGateway(interfaceName);
}

}  // namespace platform
