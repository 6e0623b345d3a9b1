// The access point the Wi-Fi link is joined to: NetworkManager's answer
// (its dbusmock template on a private bus, tools/nm_mock.py), the kernel's
// nl80211 scan dump read from crafted datagrams, and a move between access
// points reaching the route watcher through NetworkManager's signals.
#include "platform/wifi/wifi_access_point.h"

#include <gtest/gtest.h>
#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/http_session.h"
#include "platform/foundation/route_lab_test_support.h"
#include "platform/foundation/route_watcher.h"
#include "platform/wifi/nm_mock_test_support.h"

namespace {

using foundation_test::insideLab;
using foundation_test::ip;
using foundation_test::runInLab;
using foundation_test::ScratchFolder;
using platform::NetworkManagerWatch;
using platform::RouteReading;
using platform::RouteWatcher;
using platform::WifiAccessPoints;
using testsupport::Hex;

// ------------------------------------------------------ crafted datagrams

void attribute(std::vector<char> &out, uint16_t type, const std::string &value) {
    nlattr a{};
    a.nla_len = static_cast<uint16_t>(NLA_HDRLEN + value.size());
    a.nla_type = type;
    const size_t at = out.size();
    out.resize(at + NLA_ALIGN(a.nla_len), 0);
    std::memcpy(out.data() + at, &a, sizeof a);
    std::memcpy(out.data() + at + NLA_HDRLEN, value.data(), value.size());
}

std::string u32(uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), sizeof v); }

// One scan entry: its BSSID bytes and, when given, its status.
std::string bss(const std::string &bssid, std::optional<uint32_t> status) {
    std::vector<char> inner;
    attribute(inner, NL80211_BSS_FREQUENCY, u32(2437));
    attribute(inner, NL80211_BSS_BSSID, bssid);
    if (status) attribute(inner, NL80211_BSS_STATUS, u32(*status));
    std::vector<char> outer;
    attribute(outer, NL80211_ATTR_IFINDEX, u32(3));
    attribute(outer, NL80211_ATTR_BSS | NLA_F_NESTED, std::string(inner.begin(), inner.end()));
    return std::string(outer.begin(), outer.end());
}

// A message of type `type` carrying `body` after the generic header.
std::string message(uint16_t type, const std::string &body) {
    std::string out(NLMSG_HDRLEN + GENL_HDRLEN, '\0');
    out += body;
    nlmsghdr h{};
    h.nlmsg_len = static_cast<uint32_t>(out.size());
    h.nlmsg_type = type;
    h.nlmsg_flags = NLM_F_MULTI;
    std::memcpy(out.data(), &h, sizeof h);
    out.resize(NLMSG_ALIGN(out.size()), '\0');
    return out;
}

const std::string kA("\x02\x00\x00\x00\x00\x0a", 6), kB("\xaa\xbb\xcc\xdd\xee\x0b", 6);
constexpr uint16_t kFamily = 30;

TEST(WifiAccessPointKernel, TheAssociatedEntryOfTheScanDumpGivesTheBssid) {
    const std::string done = message(NLMSG_DONE, u32(0));
    struct Case {
        const char *what;
        std::string datagram;
        bool goesOn;
        std::optional<std::string> bssid;
    };
    std::string cut = message(kFamily, bss(kB, NL80211_BSS_STATUS_ASSOCIATED));
    cut.resize(cut.size() - 12);  // the message claims more than arrived
    std::string longAttribute = message(kFamily, bss(kB, NL80211_BSS_STATUS_ASSOCIATED));
    // The nested entry's length runs past its message: the entry is skipped.
    const size_t bssAt = NLMSG_HDRLEN + GENL_HDRLEN + NLA_ALIGN(NLA_HDRLEN + 4);
    const uint16_t tooLong = 0x7ff0;
    std::memcpy(longAttribute.data() + bssAt, &tooLong, sizeof tooLong);
    const Case cases[] = {
        {"associated second, then more to come",
         message(kFamily, bss(kA, NL80211_BSS_STATUS_AUTHENTICATED)) +
             message(kFamily, bss(kB, NL80211_BSS_STATUS_ASSOCIATED)),
         true, "AA:BB:CC:DD:EE:0B"},
        {"an ad-hoc network joined", message(kFamily, bss(kA, NL80211_BSS_STATUS_IBSS_JOINED)),
         true, "02:00:00:00:00:0A"},
        {"seen but not joined, then the end",
         message(kFamily, bss(kA, std::nullopt)) + message(kFamily, bss(kB, 0)) + done, false,
         std::nullopt},
        {"a BSSID of the wrong length",
         message(kFamily, bss(kA.substr(0, 5), NL80211_BSS_STATUS_ASSOCIATED)), true, std::nullopt},
        {"a message cut short", cut, false, std::nullopt},
        {"an entry longer than its message", longAttribute, true, std::nullopt},
        {"an error", message(NLMSG_ERROR, u32(static_cast<uint32_t>(-19))), false, std::nullopt},
        {"less than a header", std::string(8, '\0'), false, std::nullopt},
    };
    for (const Case &c : cases) {
        // Netlink's own alignment, as the kernel's datagrams have it.
        std::vector<uint32_t> aligned((c.datagram.size() + 3) / 4);
        std::memcpy(aligned.data(), c.datagram.data(), c.datagram.size());
        std::optional<std::string> bssid;
        EXPECT_EQ(WifiAccessPoints::readScanDatagram(reinterpret_cast<const char *>(aligned.data()),
                                                     c.datagram.size(), bssid),
                  c.goesOn)
            << c.what;
        EXPECT_EQ(bssid, c.bssid) << c.what;
    }
}

TEST(WifiAccessPointKernel, ALinkWithoutWirelessOrNoLinkHasNoBssid) {
    // Asks the running kernel: the loopback is no Wi-Fi link.
    EXPECT_EQ(WifiAccessPoints::kernelBssid("lo"), std::nullopt);
    EXPECT_EQ(WifiAccessPoints::kernelBssid("no-such-if0"), std::nullopt);
    EXPECT_EQ(WifiAccessPoints::kernelBssid(""), std::nullopt);
}

// ------------------------------------------------------ NetworkManager

using WifiAccessPointBus = testsupport::NmMockTest;

TEST_F(WifiAccessPointBus, NetworkManagersAccessPointComesFirstAndItsChangesAreSignalled) {
    std::mutex lock;
    std::condition_variable cv;
    int signals = 0;
    NetworkManagerWatch watch([&] {
        std::lock_guard<std::mutex> hold(lock);
        ++signals;
        cv.notify_all();
    });
    ASSERT_TRUE(watch.watching());
    auto signalled = [&](int before) {
        std::unique_lock<std::mutex> hold(lock);
        return cv.wait_for(hold, std::chrono::seconds(20), [&] { return signals > before; });
    };
    Do("wifi wlan0 wlp2s0 100");
    Do("ap wlan0 a " + Hex("Home") + " 02:00:00:00:00:0A");
    Do("ap wlan0 b " + Hex("Home") + " 02:00:00:00:00:0B");
    int before = signals;
    Do("active wlan0 a");
    EXPECT_TRUE(signalled(before));
    EXPECT_EQ(WifiAccessPoints::joinedBssid("wlp2s0"), "02:00:00:00:00:0A");
    before = signals;
    Do("active wlan0 b");
    EXPECT_TRUE(signalled(before));
    EXPECT_EQ(WifiAccessPoints::joinedBssid("wlp2s0"), "02:00:00:00:00:0B");
    // NetworkManager has no such link, nor has the kernel.
    EXPECT_EQ(WifiAccessPoints::joinedBssid("wlp9s0"), std::nullopt);
    EXPECT_EQ(WifiAccessPoints::joinedBssid(""), std::nullopt);
    // NetworkManager gone, and the kernel knows no such link.
    Do("bus-gone");
    EXPECT_EQ(WifiAccessPoints::joinedBssid("wlp2s0"), std::nullopt);
}

TEST(WifiAccessPointNoBus, WithoutASystemBusNothingIsWatched) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/talvex-bus", 1);
    NetworkManagerWatch watch([] {});
    EXPECT_FALSE(watch.watching());
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

// NetworkManager on the lab's own bus, inside the lab.
class WifiAccessPointLab : public testsupport::NmMockTest {
protected:
    void SetUp() override {
        if (insideLab()) NmMockTest::SetUp();
    }
    void TearDown() override {
        if (insideLab()) NmMockTest::TearDown();
    }
};

// A move between two access points of one network changes no route: the
// watch of NetworkManager has the route watcher read again, and the reading
// tells the new BSSID.
TEST_F(WifiAccessPointLab, AMoveBetweenAccessPointsReachesTheRouteWatcher) {
    if (!insideLab()) return runInLab();
    ScratchFolder links;
    ip("link add wlp2s0 type veth peer name lab1");
    ip("addr add 10.77.0.2/24 dev wlp2s0");
    ip("link set wlp2s0 up");
    ip("link set lab1 up");
    ip("route add default via 10.77.0.1 dev wlp2s0");
    ScratchFolder::run("mkdir -p '" + (links / "wlp2s0/wireless") + "'");
    Do("wifi wlan0 wlp2s0 100");
    Do("ap wlan0 a " + Hex("Home") + " 02:00:00:00:00:0A");
    Do("ap wlan0 b " + Hex("Home") + " 02:00:00:00:00:0B");
    Do("active wlan0 a");

    std::mutex lock;
    std::condition_variable cv;
    std::vector<RouteReading> readings;
    RouteWatcher watcher(
        [&](const RouteReading &r) {
            std::lock_guard<std::mutex> hold(lock);
            readings.push_back(r);
            cv.notify_all();
        },
        links.path(), &WifiAccessPoints::joinedBssid);
    auto latestIs = [&](std::optional<std::string> bssid) {
        std::unique_lock<std::mutex> hold(lock);
        return cv.wait_for(hold, std::chrono::seconds(20),
                           [&] { return !readings.empty() && readings.back().bssid == bssid; });
    };
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(latestIs("02:00:00:00:00:0A"));
    EXPECT_EQ(readings.back().status, platform::kReachabilityViaWiFi);
    EXPECT_EQ(readings.back().link, platform::NetworkLink::WiFi);
    NetworkManagerWatch watch([&] { watcher.refresh(); });
    ASSERT_TRUE(watch.watching());
    Do("active wlan0 b");
    EXPECT_TRUE(latestIs("02:00:00:00:00:0B"));
    // Off the access point: NetworkManager tells none, nor does the kernel
    // (the lab's link is no wireless device).
    Do("active wlan0 -");
    EXPECT_TRUE(latestIs(std::nullopt));
    EXPECT_EQ(readings.back().status, platform::kReachabilityViaWiFi);
}

}  // namespace
