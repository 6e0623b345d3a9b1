#include "platform/foundation/route_watcher.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/http_session.h"

namespace platform {

namespace {

// Large enough for any one datagram the kernel sends in a dump; a longer one
// arrives truncated and the reading fails instead of being misread.
constexpr size_t kReceiveBytes = 64 * 1024;

struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

int openRouteSocket(uint32_t groups) {
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = groups;
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The default route the kernel would pick first: the lowest metric, IPv4
// before IPv6 at the same metric.
struct DefaultRoute {
    bool found = false;
    uint32_t metric = 0;
    bool v6 = false;
    int linkIndex = 0;
    bool hasGateway = false;
    in_addr gateway{};  // IPv4 routes only, network order
    bool betterThan(const DefaultRoute &other) const {
        if (!other.found) return true;
        if (metric != other.metric) return metric < other.metric;
        return !v6 && other.v6;
    }
};

// A usable default route of the main table from one RTM_NEWROUTE message;
// nothing for any other route. Every attribute is read within the message.
DefaultRoute defaultRouteOf(const nlmsghdr *msg) {
    DefaultRoute route;
    if (msg->nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) return route;
    const auto *rt = static_cast<const rtmsg *>(NLMSG_DATA(msg));
    if (rt->rtm_dst_len != 0 || rt->rtm_type != RTN_UNICAST) return route;
    // A route over a link without carrier (or one the kernel gave up) carries
    // nothing.
    if (rt->rtm_flags & (RTNH_F_LINKDOWN | RTNH_F_DEAD)) return route;
    uint32_t table = rt->rtm_table;
    int link = 0;
    uint32_t metric = 0;
    bool hasGateway = false;
    in_addr gateway{};
    int len = static_cast<int>(RTM_PAYLOAD(msg));
    for (const rtattr *a = RTM_RTA(rt); RTA_OK(a, len); a = RTA_NEXT(a, len)) {
        const size_t payload = RTA_PAYLOAD(a);
        switch (a->rta_type) {
            case RTA_TABLE:
                if (payload >= sizeof(uint32_t)) std::memcpy(&table, RTA_DATA(a), sizeof table);
                break;
            case RTA_OIF:
                if (payload >= sizeof(int)) std::memcpy(&link, RTA_DATA(a), sizeof link);
                break;
            case RTA_PRIORITY:
                if (payload >= sizeof(uint32_t)) std::memcpy(&metric, RTA_DATA(a), sizeof metric);
                break;
            case RTA_GATEWAY:
                if (rt->rtm_family == AF_INET && payload >= sizeof(in_addr)) {
                    std::memcpy(&gateway, RTA_DATA(a), sizeof gateway);
                    hasGateway = true;
                }
                break;
            case RTA_MULTIPATH:
                // Several next hops: the first one's link stands for the route.
                if (link == 0 && payload >= sizeof(rtnexthop)) {
                    rtnexthop hop;
                    std::memcpy(&hop, RTA_DATA(a), sizeof hop);
                    if (hop.rtnh_len >= sizeof(rtnexthop) && hop.rtnh_len <= payload &&
                        !(hop.rtnh_flags & (RTNH_F_LINKDOWN | RTNH_F_DEAD)))
                        link = hop.rtnh_ifindex;
                }
                break;
            default: break;
        }
    }
    if (table != RT_TABLE_MAIN || link <= 0) return route;
    route.found = true;
    route.metric = metric;
    route.v6 = rt->rtm_family == AF_INET6;
    route.linkIndex = link;
    route.hasGateway = hasGateway;
    route.gateway = gateway;
    return route;
}

// NLMSG_OK with the signs kept apart: a whole message lies within `left`.
bool fits(const nlmsghdr *msg, int left) {
    return left >= static_cast<int>(sizeof(nlmsghdr)) && msg->nlmsg_len >= sizeof(nlmsghdr) &&
           msg->nlmsg_len <= static_cast<uint32_t>(left);
}

// Dumps the routing table on a socket of its own; false when it cannot be
// read whole. `onlyLink` (an interface index, 0 for any) and `onlyV4` narrow
// the routes that take part.
bool readDefaultRoute(DefaultRoute &best, int onlyLink = 0, bool onlyV4 = false) {
    Fd sock(openRouteSocket(0));
    if (sock.fd < 0) return false;
    timeval guard{5, 0};  // the kernel answers at once; never hang on it
    setsockopt(sock.fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    struct {
        nlmsghdr header;
        rtmsg body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.body.rtm_family = AF_UNSPEC;
    if (send(sock.fd, &request, request.header.nlmsg_len, 0) < 0) return false;

    std::vector<char> buffer(kReceiveBytes);
    for (;;) {
        iovec iov{buffer.data(), buffer.size()};
        msghdr mh{};
        mh.msg_iov = &iov;
        mh.msg_iovlen = 1;
        const ssize_t n = recvmsg(sock.fd, &mh, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || (mh.msg_flags & MSG_TRUNC)) return false;
        int left = static_cast<int>(n);
        for (auto *msg = reinterpret_cast<nlmsghdr *>(buffer.data()); fits(msg, left);
             msg = NLMSG_NEXT(msg, left)) {
            if (msg->nlmsg_type == NLMSG_DONE) return true;
            if (msg->nlmsg_type == NLMSG_ERROR) return false;
            if (msg->nlmsg_type != RTM_NEWROUTE) continue;
            const DefaultRoute route = defaultRouteOf(msg);
            if (!route.found || (onlyLink && route.linkIndex != onlyLink) || (onlyV4 && route.v6))
                continue;
            if (route.betterThan(best)) best = route;
        }
    }
}

bool exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A link name never holds "/" and is never "." or "..".
bool plainLinkName(const std::string &name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The first line of a small sysfs file, or "" when it cannot be read.
std::string firstLine(const std::string &path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    return line.substr(0, 256);
}

// The DEVTYPE the link's uevent names ("wlan", "wwan", "bridge", ...), or "".
std::string devType(const std::string &folder) {
    std::ifstream in(folder + "/uevent");
    std::string line;
    for (int i = 0; i < 64 && std::getline(in, line); ++i)
        if (line.rfind("DEVTYPE=", 0) == 0) return line.substr(8, 64);
    return "";
}

void wakeOnce(int fd) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
}

}  // namespace

struct RouteWatcher::Impl {
    Listener listener;
    std::string netClassFolder;
    AccessPointReader accessPoint;
    std::mutex mutex;  // start, stop and refresh
    int events = -1;
    int wake = -1;
    int poke = -1;
    std::thread thread;
    std::optional<RouteReading> last;  // nothing told yet; the thread's own

    void tell() {
        const RouteReading reading = read(netClassFolder, accessPoint);
        if (last && *last == reading) return;
        last = reading;
        if (listener) listener(reading);
    }

    void run() {
        std::vector<char> buffer(kReceiveBytes);
        pollfd fds[3] = {{events, POLLIN, 0}, {wake, POLLIN, 0}, {poke, POLLIN, 0}};
        for (;;) {
            if (poll(fds, 3, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (fds[2].revents & POLLIN) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t n = ::read(poke, &count, sizeof count);
                if (!(fds[0].revents & POLLIN)) {
                    tell();
                    continue;
                }
            }
            if (!(fds[0].revents & POLLIN)) {
                if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
                continue;
            }
            // A burst of events (a link coming up brings addresses and routes)
            // makes one reading. The events' contents are not needed: the
            // table is read whole, so an overrun (ENOBUFS) loses nothing.
            for (;;) {
                const ssize_t n = recv(events, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (n > 0 || (n < 0 && (errno == EINTR || errno == ENOBUFS))) continue;
                break;
            }
            tell();
        }
    }
};

RouteWatcher::RouteWatcher(Listener listener, std::string netClassFolder,
                           AccessPointReader accessPoint)
    : impl_(std::make_unique<Impl>()) {
    impl_->listener = std::move(listener);
    impl_->netClassFolder = std::move(netClassFolder);
    impl_->accessPoint = std::move(accessPoint);
}

RouteWatcher::~RouteWatcher() { stop(); }

bool RouteWatcher::start() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->thread.joinable()) return true;
    // Subscribed before the first reading, so that no change falls between.
    const int events = openRouteSocket(RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR |
                                       RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE);
    if (events < 0) return false;
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int poke = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0 || poke < 0) {
        close(events);
        if (wake >= 0) close(wake);
        if (poke >= 0) close(poke);
        return false;
    }
    impl_->events = events;
    impl_->wake = wake;
    impl_->poke = poke;
    impl_->last.reset();
    impl_->tell();
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
    return true;
}

void RouteWatcher::stop() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->thread.joinable()) return;
    wakeOnce(impl_->wake);
    impl_->thread.join();
    close(impl_->events);
    close(impl_->wake);
    close(impl_->poke);
    impl_->events = impl_->wake = impl_->poke = -1;
}

void RouteWatcher::refresh() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->thread.joinable()) wakeOnce(impl_->poke);
}

RouteReading RouteWatcher::read(const std::string &netClassFolder,
                                const AccessPointReader &accessPoint) {
    RouteReading reading;
    reading.status = readStatus(netClassFolder, &reading.linkName);
    if (reading.linkName.empty()) return reading;
    reading.link = linkKind(netClassFolder, reading.linkName);
    if (reading.link == NetworkLink::WiFi && accessPoint) {
        reading.bssid = accessPoint(reading.linkName);
        if (reading.bssid && reading.bssid->empty()) reading.bssid.reset();
    }
    return reading;
}

int RouteWatcher::readStatus(const std::string &netClassFolder, std::string *linkName) {
    if (linkName) linkName->clear();
    DefaultRoute best;
    if (!readDefaultRoute(best)) return kReachabilityUnknown;
    if (!best.found) return kReachabilityNotReachable;
    char name[IF_NAMESIZE + 1] = {};
    if (!if_indextoname(static_cast<unsigned>(best.linkIndex), name)) return kReachabilityUnknown;
    if (linkName) *linkName = name;
    return linkKind(netClassFolder, name) == NetworkLink::WiFi ? kReachabilityViaWiFi
                                                               : kReachabilityUnknown;
}

std::string RouteWatcher::ipv4DefaultGateway(const std::string &linkName) {
    const unsigned index = linkName.empty() ? 0 : if_nametoindex(linkName.c_str());
    DefaultRoute best;
    if (index == 0 || !readDefaultRoute(best, static_cast<int>(index), true) || !best.found ||
        !best.hasGateway)
        return "0.0.0.0";
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &best.gateway, text, sizeof text)) return "0.0.0.0";
    return text;
}

bool RouteWatcher::isWireless(const std::string &netClassFolder, const std::string &linkName) {
    if (!plainLinkName(linkName)) return false;
    const std::string folder = netClassFolder + "/" + linkName;
    return exists(folder + "/wireless") || exists(folder + "/phy80211");
}

NetworkLink RouteWatcher::linkKind(const std::string &netClassFolder, const std::string &linkName) {
    if (!plainLinkName(linkName)) return NetworkLink::Other;
    if (isWireless(netClassFolder, linkName)) return NetworkLink::WiFi;
    const std::string folder = netClassFolder + "/" + linkName;
    const std::string kind = devType(folder);
    if (kind == "wlan") return NetworkLink::WiFi;
    // A USB modem's link is Ethernet-framed too; it reaches no LAN, and what
    // goes over it is mobile data.
    if (kind == "wwan") return NetworkLink::Mobile;
    return firstLine(folder + "/type") == "1" ? NetworkLink::Wired : NetworkLink::Other;
}

}  // namespace platform
