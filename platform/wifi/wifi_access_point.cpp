/*
 * Finds the BSSID a Wi-Fi interface is joined to and tells the reachability monitor when to read
 * it again. joinedBssid asks NetworkManager first and falls back to kernelBssid, which looks up
 * nl80211's family number, requests a dump of the scan results and feeds each datagram to
 * readScanDatagram until the dump ends. The watch runs a thread that waits on the system bus and
 * on an eventfd; a matching signal calls the callback, and the destructor writes the eventfd to
 * end the thread. installForReachability ties both halves to the monitor.
 */
#include "platform/wifi/wifi_access_point.h"

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/http_session.h"
#include "platform/wifi/wifi_link.h"

namespace platform {

namespace {

// Large enough for one datagram of a scan dump (the kernel fills up to a
// page or two); a longer one arrives truncated and the reading gives up.
constexpr size_t kReceiveBytes = 64 * 1024;
constexpr size_t kBssidBytes = 6;

// Owns one descriptor and closes it on every return path. Copying is deleted because two owners
// would close the same number twice.
struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

// A whole message lies within `left`.
bool fits(const nlmsghdr *msg, size_t left) {
    return left >= sizeof(nlmsghdr) && msg->nlmsg_len >= sizeof(nlmsghdr) && msg->nlmsg_len <= left;
}

// The attributes of a block, each one checked to lie within it.
template <typename Visit>
void eachAttribute(const char *data, size_t size, Visit visit) {
    size_t at = 0;
    // at never exceeds size, so the unsigned subtraction cannot wrap. Fewer bytes than a header
    // end the walk.
    while (size - at >= NLA_HDRLEN) {
        nlattr a;
        // Copied out rather than read in place, so the header's alignment in the block does not
        // matter.
        std::memcpy(&a, data + at, sizeof a);
        if (a.nla_len < NLA_HDRLEN || a.nla_len > size - at) return;
        // The mask strips the nested and byte-order flag bits, so visitors can compare plain
        // attribute numbers.
        visit(a.nla_type & NLA_TYPE_MASK, data + at + NLA_HDRLEN, a.nla_len - NLA_HDRLEN);
        const size_t step = NLA_ALIGN(a.nla_len);
        // The last attribute may come without its padding: with a length of 10 in a 10-byte block,
        // the aligned step of 12 would move past the end.
        if (step > size - at) return;
        at += step;
    }
}

// Reads exactly kBssidBytes bytes, so the caller must have checked the length. The bytes are
// unsigned, which keeps the shifted value within 0 to 15: 0x3F becomes "3F".
std::string bssidText(const unsigned char *b) {
    static const char *digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < kBssidBytes; ++i) {
        if (i) out += ':';
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}

// The stored length covers header and payload but not the padding: 6 bytes of data give nla_len 10
// and take 12 bytes, the last two zero. The length field has 16 bits, so this suits small payloads
// only.
void appendAttribute(std::vector<char> &out, uint16_t type, const void *data, size_t size) {
    nlattr a{};
    a.nla_len = static_cast<uint16_t>(NLA_HDRLEN + size);
    a.nla_type = type;
    const size_t at = out.size();
    out.resize(at + NLA_ALIGN(a.nla_len), 0);
    std::memcpy(out.data() + at, &a, sizeof a);
    std::memcpy(out.data() + at + NLA_HDRLEN, data, size);
}

// A generic netlink request: header, command and attributes.
std::vector<char> request(uint16_t family, uint8_t command, uint16_t flags,
                          const std::vector<char> &attributes) {
    // Both headers are filled in at the end, once the total is known. A request with one 4-byte
    // attribute is 16 + 4 + 8 = 28 bytes.
    std::vector<char> out(NLMSG_HDRLEN + GENL_HDRLEN, 0);
    out.insert(out.end(), attributes.begin(), attributes.end());
    nlmsghdr h{};
    h.nlmsg_len = static_cast<uint32_t>(out.size());
    h.nlmsg_type = family;
    h.nlmsg_flags = static_cast<uint16_t>(NLM_F_REQUEST | flags);
    h.nlmsg_seq = 1;
    genlmsghdr g{};
    g.cmd = command;
    g.version = 1;
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + NLMSG_HDRLEN, &g, sizeof g);
    return out;
}

// Receives one datagram; 0 on a failure or a truncated one.
size_t receive(int fd, std::vector<char> &buffer) {
    for (;;) {
        iovec iov{buffer.data(), buffer.size()};
        msghdr mh{};
        mh.msg_iov = &iov;
        mh.msg_iovlen = 1;
        const ssize_t n = recvmsg(fd, &mh, 0);
        // A signal interrupting the wait is no failure, so the read is repeated. A receive timeout
        // ends up in the next line and gives 0.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || (mh.msg_flags & MSG_TRUNC)) return 0;
        return static_cast<size_t>(n);
    }
}

// nl80211's family number, or 0 when the kernel has none.
uint16_t nl80211Family(int fd, std::vector<char> &buffer) {
    std::vector<char> attributes;
    // sizeof includes the terminating null, which the kernel expects as part of the name.
    appendAttribute(attributes, CTRL_ATTR_FAMILY_NAME, NL80211_GENL_NAME, sizeof NL80211_GENL_NAME);
    const auto ask = request(GENL_ID_CTRL, CTRL_CMD_GETFAMILY, 0, attributes);
    // No connect or bind is needed: a netlink message sent without an address goes to the kernel.
    if (send(fd, ask.data(), ask.size(), 0) < 0) return 0;
    const size_t n = receive(fd, buffer);
    uint16_t family = 0;
    const auto *msg = reinterpret_cast<const nlmsghdr *>(buffer.data());
    // An unknown family is answered with an NLMSG_ERROR message, which the type check turns into
    // 0. The length check keeps the subtraction below from wrapping.
    if (!fits(msg, n) || msg->nlmsg_type != GENL_ID_CTRL ||
        msg->nlmsg_len < NLMSG_HDRLEN + GENL_HDRLEN)
        return 0;
    eachAttribute(buffer.data() + NLMSG_HDRLEN + GENL_HDRLEN,
                  msg->nlmsg_len - NLMSG_HDRLEN - GENL_HDRLEN,
                  [&](uint16_t type, const char *data, size_t size) {
                      if (type == CTRL_ATTR_FAMILY_ID && size >= sizeof family)
                          std::memcpy(&family, data, sizeof family);
                  });
    return family;
}

// Uses CLOCK_MONOTONIC because sd_bus_get_timeout gives its deadline as an absolute time on that
// clock.
int64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

// Walks the messages of one datagram. bssid is written only on a match, so a result from an
// earlier datagram survives later ones without one.
bool WifiAccessPoints::readScanDatagram(const char *data, size_t size,
                                        std::optional<std::string> &bssid) {
    size_t left = size;
    const char *at = data;
    while (fits(reinterpret_cast<const nlmsghdr *>(at), left)) {
        nlmsghdr h;
        std::memcpy(&h, at, sizeof h);
        // Checked before the generic header's length, since these control messages carry no such
        // header.
        if (h.nlmsg_type == NLMSG_DONE || h.nlmsg_type == NLMSG_ERROR) return false;
        if (h.nlmsg_len < NLMSG_HDRLEN + GENL_HDRLEN) return false;
        eachAttribute(at + NLMSG_HDRLEN + GENL_HDRLEN, h.nlmsg_len - NLMSG_HDRLEN - GENL_HDRLEN,
                      [&](uint16_t type, const char *value, size_t valueSize) {
                          if (type != NL80211_ATTR_BSS) return;
                          const unsigned char *address = nullptr;
                          // Starts at a value that matches neither joined state, so an entry
                          // without a status attribute is not taken for the joined one.
                          uint32_t status = UINT32_MAX;
                          eachAttribute(
                              value, valueSize, [&](uint16_t inner, const char *v, size_t n) {
                                  if (inner == NL80211_BSS_BSSID && n == kBssidBytes)
                                      address = reinterpret_cast<const unsigned char *>(v);
                                  if (inner == NL80211_BSS_STATUS && n >= sizeof status)
                                      std::memcpy(&status, v, sizeof status);
                              });
                          // Decided only after the whole entry is read, because address and status
                          // are separate attributes and may come in either order. The address
                          // still points into the datagram, so the text is built here.
                          if (address && (status == NL80211_BSS_STATUS_ASSOCIATED ||
                                          status == NL80211_BSS_STATUS_IBSS_JOINED))
                              bssid = bssidText(address);
                      });
        const size_t step = NLMSG_ALIGN(h.nlmsg_len);
        // Also covers a last message without padding: with length and left both 101, the step is
        // 104 and subtracting it would wrap left.
        if (step >= left) return true;  // the datagram's last message; more may follow
        left -= step;
        at += step;
    }
    // Reached when no whole message fits. Only an empty datagram leaves 0 here; leftover bytes
    // mean a malformed one and end the reading.
    return left == 0;
}

std::optional<std::string> WifiAccessPoints::kernelBssid(const std::string &interfaceName) {
    // if_nametoindex gives 0 for an unknown name, so 0 stands for both an empty and a missing
    // interface.
    const unsigned index = interfaceName.empty() ? 0 : if_nametoindex(interfaceName.c_str());
    if (index == 0) return std::nullopt;
    Fd sock(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_GENERIC));
    if (sock.fd < 0) return std::nullopt;
    timeval guard{2, 0};  // the kernel answers at once; never hang on it
    // Must be set before the first receive, as the family lookup reads from this socket too. It
    // bounds each receive, not the whole dump.
    setsockopt(sock.fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    std::vector<char> buffer(kReceiveBytes);
    const uint16_t family = nl80211Family(sock.fd, buffer);
    if (family == 0) return std::nullopt;
    std::vector<char> attributes;
    const uint32_t ifindex = index;
    appendAttribute(attributes, NL80211_ATTR_IFINDEX, &ifindex, sizeof ifindex);
    const auto ask = request(family, NL80211_CMD_GET_SCAN, NLM_F_DUMP, attributes);
    if (send(sock.fd, ask.data(), ask.size(), 0) < 0) return std::nullopt;
    std::optional<std::string> bssid;
    // A dump of a few hundred networks fits in a few datagrams; the bound
    // only keeps a misbehaving answer from holding the caller.
    for (int i = 0; i < 256; ++i) {
        const size_t n = receive(sock.fd, buffer);
        // Stopping early keeps a BSSID already found, so a failure late in the dump does not
        // discard it.
        if (n == 0 || !readScanDatagram(buffer.data(), n, bssid)) break;
    }
    return bssid;
}

std::optional<std::string> WifiAccessPoints::joinedBssid(const std::string &interfaceName) {
    if (interfaceName.empty()) return std::nullopt;
    const auto ap = WifiLink::activeAccessPoint(interfaceName, std::chrono::seconds(1));
    // An access point reported without a BSSID counts as no answer and goes on to the kernel.
    if (ap && !ap->bssid.empty()) return ap->bssid;
    return kernelBssid(interfaceName);
}

void WifiAccessPoints::installForReachability() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The reader is set before the watch starts, so a refresh caused by an early signal
        // already uses it.
        Reachability::setAccessPointReader(&WifiAccessPoints::joinedBssid);
        // Lives as long as the process, as the monitor does.
        static NetworkManagerWatch *const watch =
            new NetworkManagerWatch([] { Reachability::refreshMonitoring(); });
        (void)watch;
    });
}

// State shared between the owner and the watching thread. changed and stop are set before the
// thread starts and need no lock; subscribed is guarded by mutex and stays empty until the
// subscription has been tried.
struct NetworkManagerWatch::Impl {
    std::function<void()> changed;
    int stop = -1;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable tried;
    std::optional<bool> subscribed;

    // Called from sd_bus_process, so changed runs on the watching thread and holds up further
    // signals until it returns. Returning 0 lets other handlers see the message too.
    static int onSignal(sd_bus_message *, void *self, sd_bus_error *) {
        static_cast<Impl *>(self)->changed();
        return 0;
    }

    void run() {
        sd_bus *bus = nullptr;
        // The Wi-Fi devices' own properties (their access point among them),
        // not the access points' signal strengths, which change all the time.
        bool ok =
            sd_bus_open_system(&bus) >= 0 &&
            sd_bus_add_match(bus, nullptr,
                             "type='signal',interface='org.freedesktop.DBus.Properties',"
                             "member='PropertiesChanged',"
                             "path_namespace='/org/freedesktop/NetworkManager/Devices',"
                             "arg0='org.freedesktop.NetworkManager.Device.Wireless'",
                             &Impl::onSignal, this) >= 0 &&
            sd_bus_add_match(bus, nullptr,
                             "type='signal',sender='org.freedesktop.DBus',"
                             "member='NameOwnerChanged',arg0='org.freedesktop.NetworkManager'",
                             &Impl::onSignal, this) >= 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set on failure as well, otherwise watching() would wait forever.
            subscribed = ok;
        }
        tried.notify_all();
        while (ok) {
            const int r = sd_bus_process(bus, nullptr);
            if (r < 0) break;  // the bus went away
            // One call handles at most one message, so the queue is drained before sleeping; poll
            // would not report messages sd-bus has already read.
            if (r > 0) continue;
            const int events = sd_bus_get_events(bus);
            if (events < 0) break;
            pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(events), 0},
                             {stop, POLLIN, 0}};
            // -1 sleeps until a descriptor is ready, used when sd-bus has no deadline.
            int timeout = -1;
            uint64_t until = 0;
            if (sd_bus_get_timeout(bus, &until) > 0 && until != UINT64_MAX) {
                const int64_t wait = static_cast<int64_t>(until) - monotonicMicros();
                // Rounded up to whole milliseconds so poll does not wake just before the deadline:
                // 1500 microseconds become 2 ms. The cap of a minute keeps the value within an
                // int, and waking early only runs the loop again.
                timeout =
                    wait <= 0 ? 0 : static_cast<int>(std::min<int64_t>(wait / 1000 + 1, 60000));
            }
            if (poll(fds, 2, timeout) < 0 && errno != EINTR) break;
            // The eventfd is never read, so it stays readable, and a stop written before the
            // thread reaches poll is not lost.
            if (fds[1].revents) break;
        }
        // Also reached when opening or subscribing failed; sd-bus accepts a null bus here.
        sd_bus_flush_close_unref(bus);
    }
};

NetworkManagerWatch::NetworkManagerWatch(std::function<void()> changed)
    : impl_(std::make_unique<Impl>()) {
    impl_->changed = std::move(changed);
    impl_->stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // No thread is started without a way to stop it. The result is recorded here instead, so
    // watching() returns false at once.
    if (impl_->stop < 0) {
        impl_->subscribed = false;
        return;
    }
    // The thread keeps the Impl pointer, whose heap address stays fixed until the destructor has
    // joined.
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

// Wakes the thread, waits for it and only then closes the eventfd, which the thread polls until it
// ends. A running callback is waited for, so the watch must not be destroyed from inside changed.
NetworkManagerWatch::~NetworkManagerWatch() {
    if (impl_->thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(impl_->stop, &one, sizeof one);
        impl_->thread.join();
    }
    if (impl_->stop >= 0) close(impl_->stop);
}

bool NetworkManagerWatch::watching() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->tried.wait(lock, [&] { return impl_->subscribed.has_value(); });
    return *impl_->subscribed;
}

}  // namespace platform
