#include "platform/foundation/route_watcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/route_lab_test_support.h"

using foundation_test::insideLab;
using foundation_test::ip;
using foundation_test::runInLab;
using foundation_test::ScratchFolder;
using platform::NetworkLink;
using platform::RouteReading;
using platform::RouteWatcher;

namespace {

// Two links joined as a pair, each with an address of its own network, so
// that a default route may go over either: lab0 is marked wireless in the
// test's link folder, lab1 is an Ethernet link there.
void makeLinks(const ScratchFolder &links) {
    ip("link add lab0 type veth peer name lab1");
    ip("addr add 10.77.0.2/24 dev lab0");
    ip("addr add 10.78.0.2/24 dev lab1");
    ip("link set lab0 up");
    ip("link set lab1 up");
    ScratchFolder::run("mkdir -p '" + (links / "lab0/wireless") + "' '" + (links / "lab1") +
                       "' && echo 1 > '" + (links / "lab1/type") + "'");
}

// The readings a watcher tells, waited for as they come.
class Readings {
public:
    void add(const RouteReading &reading) {
        std::lock_guard<std::mutex> lock(mutex_);
        all_.push_back(reading);
        cv_.notify_all();
    }
    // True once the latest reading satisfies `want`; the limit only guards
    // against a watcher that never answers.
    template <typename Want>
    bool waitUntil(Want want) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(20),
                            [&] { return !all_.empty() && want(all_.back()); });
    }
    bool waitFor(int status) {
        return waitUntil([status](const RouteReading &r) { return r.status == status; });
    }
    std::vector<RouteReading> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return all_;
    }
    std::vector<int> statuses() const {
        std::vector<int> out;
        for (const auto &r : all()) out.push_back(r.status);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<RouteReading> all_;
};

}  // namespace

TEST(RouteWatcher, WirelessMarksAreReadFromTheLinksFolder) {
    ScratchFolder links;
    ScratchFolder::run("mkdir -p '" + (links / "wl0/wireless") + "' '" + (links / "eth0") + "' '" +
                       (links / "wl1") + "' && ln -s /nowhere '" + (links / "wl1/phy80211") + "'");
    struct Case {
        const char *link;
        bool wireless;
    } cases[] = {{"wl0", true}, {"wl1", true}, {"eth0", false},  {"absent", false},
                 {"", false},   {"..", false}, {"wl0/..", false}};
    for (const auto &c : cases)
        EXPECT_EQ(RouteWatcher::isWireless(links.path(), c.link), c.wireless) << c.link;
}

TEST(RouteWatcher, EachKindOfLinkIsToldFromItsSysfsFolder) {
    ScratchFolder links;
    // name, files: "type" (the ARPHRD number), "uevent" and the wireless mark.
    const struct {
        const char *link, *type, *devType;
        bool wirelessMark;
        NetworkLink want;
    } cases[] = {
        {"wlp2s0", "1", "wlan", true, NetworkLink::WiFi},
        {"wlx0011", "1", "wlan", false, NetworkLink::WiFi},
        {"enp1s0", "1", nullptr, false, NetworkLink::Wired},
        {"br0", "1", "bridge", false, NetworkLink::Wired},
        {"eth0.7", "1", "vlan", false, NetworkLink::Wired},
        {"wwan0", "1", "wwan", false, NetworkLink::Mobile},
        {"tun0", "65534", nullptr, false, NetworkLink::Other},
        {"ppp0", "512", nullptr, false, NetworkLink::Other},
        {"lo", "772", nullptr, false, NetworkLink::Other},
    };
    for (const auto &c : cases) {
        const std::string folder = links / c.link;
        ScratchFolder::run("mkdir -p '" + folder + "' && echo " + c.type + " > '" + folder +
                           "/type'");
        if (c.devType)
            ScratchFolder::run("printf 'INTERFACE=%s\\nDEVTYPE=%s\\nIFINDEX=3\\n' '" +
                               std::string(c.link) + "' " + c.devType + " > '" + folder +
                               "/uevent'");
        if (c.wirelessMark) ScratchFolder::run("mkdir -p '" + folder + "/wireless'");
    }
    for (const auto &c : cases)
        EXPECT_EQ(RouteWatcher::linkKind(links.path(), c.link), c.want) << c.link;
    for (const char *odd : {"absent", "", "..", "wlp2s0/.."})
        EXPECT_EQ(RouteWatcher::linkKind(links.path(), odd), NetworkLink::Other) << odd;
}

TEST(RouteWatcher, DefaultRouteDecidesTheStatusAsItComesAndGoes) {
    if (!insideLab()) return runInLab();
    ScratchFolder links;
    makeLinks(links);
    Readings readings;
    RouteWatcher watcher([&](const RouteReading &r) { readings.add(r); }, links.path());
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(readings.waitFor(platform::kReachabilityNotReachable));

    struct Step {
        const char *ip;  // the change made
        int want;        // the reading that follows
        const char *wantLink;
    } steps[] = {
        {"route add default via 10.77.0.1 dev lab0 metric 100", platform::kReachabilityViaWiFi,
         "lab0"},
        {"route del default", platform::kReachabilityNotReachable, ""},
        {"route add default via 10.78.0.1 dev lab1 metric 100", platform::kReachabilityUnknown,
         "lab1"},
        {"route replace default via 10.77.0.1 dev lab0 metric 100", platform::kReachabilityViaWiFi,
         "lab0"},
        // The lower metric wins, whichever link it goes over.
        {"route add default via 10.78.0.1 dev lab1 metric 50", platform::kReachabilityUnknown,
         "lab1"},
        {"route del default via 10.78.0.1 dev lab1 metric 50", platform::kReachabilityViaWiFi,
         "lab0"},
        // The link taken down takes its routes with it.
        {"link set lab0 down", platform::kReachabilityNotReachable, ""},
    };
    for (const auto &s : steps) {
        ip(s.ip);
        EXPECT_TRUE(readings.waitFor(s.want)) << s.ip;
        std::string link;
        EXPECT_EQ(RouteWatcher::readStatus(links.path(), &link), s.want) << s.ip;
        EXPECT_EQ(link, s.wantLink) << s.ip;
    }
    watcher.stop();
    // Each reading is told once: no two alike in a row.
    const auto all = readings.statuses();
    for (size_t i = 1; i < all.size(); ++i) EXPECT_NE(all[i], all[i - 1]) << i;
    // Stopped: later changes are not told.
    const size_t told = all.size();
    ip("link set lab0 up");
    ip("route add default via 10.77.0.1 dev lab0");
    EXPECT_EQ(readings.all().size(), told);
}

// The reading names the link's kind, and on Wi-Fi the access point the reader
// tells; a move to another access point changes no route and is read when
// someone asks for a fresh reading.
TEST(RouteWatcher, ReadingsTellTheLinksKindAndTheAccessPoint) {
    if (!insideLab()) return runInLab();
    ScratchFolder links;
    makeLinks(links);
    std::mutex apLock;
    std::string joined = "02:00:00:00:00:01";
    std::vector<std::string> asked;
    Readings readings;
    RouteWatcher watcher([&](const RouteReading &r) { readings.add(r); }, links.path(),
                         [&](const std::string &link) -> std::optional<std::string> {
                             std::lock_guard<std::mutex> lock(apLock);
                             asked.push_back(link);
                             if (joined.empty()) return std::nullopt;
                             return joined;
                         });
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(
        readings.waitUntil([](const RouteReading &r) { return r.link == NetworkLink::None; }));
    ip("route add default via 10.78.0.1 dev lab1");
    ASSERT_TRUE(
        readings.waitUntil([](const RouteReading &r) { return r.link == NetworkLink::Wired; }));
    EXPECT_EQ(readings.all().back(),
              (RouteReading{platform::kReachabilityUnknown, NetworkLink::Wired, "lab1", {}}));
    {
        std::lock_guard<std::mutex> lock(apLock);
        EXPECT_TRUE(asked.empty()) << "no access point asked of a wired link";
    }
    ip("route replace default via 10.77.0.1 dev lab0");
    ASSERT_TRUE(
        readings.waitUntil([](const RouteReading &r) { return r.link == NetworkLink::WiFi; }));
    EXPECT_EQ(readings.all().back(),
              (RouteReading{platform::kReachabilityViaWiFi, NetworkLink::WiFi, "lab0",
                            std::string("02:00:00:00:00:01")}));
    {
        std::lock_guard<std::mutex> lock(apLock);
        joined = "02:00:00:00:00:02";
    }
    watcher.refresh();
    EXPECT_TRUE(readings.waitUntil([](const RouteReading &r) {
        return r.bssid == std::optional<std::string>("02:00:00:00:00:02");
    }));
    const size_t told = readings.all().size();
    // The same access point read again is not told again; once the reader
    // has answered, nothing is pending.
    {
        std::lock_guard<std::mutex> lock(apLock);
        asked.clear();
    }
    auto askedAtLeast = [&](size_t n) {
        for (int i = 0; i < 4000; ++i) {
            {
                std::lock_guard<std::mutex> lock(apLock);
                if (asked.size() >= n) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    watcher.refresh();
    ip("route add 10.79.0.0/24 via 10.77.0.1 dev lab0");  // an event: read once more
    ASSERT_TRUE(askedAtLeast(2));
    // Readings are told in turn: once a third is asked, the first two were
    // told or not.
    watcher.refresh();
    ASSERT_TRUE(askedAtLeast(3));
    EXPECT_EQ(readings.all().size(), told);
    {
        std::lock_guard<std::mutex> lock(apLock);
        for (const auto &link : asked) EXPECT_EQ(link, "lab0");
    }
    watcher.stop();
    watcher.refresh();  // stopped: nothing
}

// A link whose other end goes away loses its carrier: its default route stays
// in the table, marked down, and carries nothing.
TEST(RouteWatcher, ARouteOverALinkWithoutCarrierDoesNotCount) {
    if (!insideLab()) return runInLab();
    ScratchFolder links;
    makeLinks(links);
    ip("route add default via 10.77.0.1 dev lab0");
    Readings readings;
    RouteWatcher watcher([&](const RouteReading &r) { readings.add(r); }, links.path());
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(readings.waitFor(platform::kReachabilityViaWiFi));
    ip("link set lab1 down");
    EXPECT_TRUE(readings.waitFor(platform::kReachabilityNotReachable));
    ip("link set lab1 up");
    EXPECT_TRUE(readings.waitFor(platform::kReachabilityViaWiFi));
}

// The process-wide monitor hands each change to the observers on the main
// queue, with no BSSID. The system's link folder does not know the lab's
// links, so a default route over one reads as not known (-1).
TEST(RouteWatcher, ReachabilityMonitorTellsObserversOnTheMainQueue) {
    if (!insideLab()) return runInLab();
    ScratchFolder links;
    makeLinks(links);
    platform::Reachability::setStatus(platform::kReachabilityViaWWAN);
    platform::Reachability::setBSSID(std::string("02:00:00:00:00:01"));
    std::vector<int> seen;
    bool onMain = true;
    const auto id = platform::Reachability::addObserver([&](int status) {
        seen.push_back(status);
        onMain = onMain && platform::mainQueue()->isMainThread();
    });
    platform::Reachability::startMonitoring();
    platform::Reachability::startMonitoring();  // once is enough; twice changes nothing
    auto status = [] { return platform::Reachability::status(); };
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [&] { return status() == platform::kReachabilityNotReachable; }, 20));
    EXPECT_EQ(platform::Reachability::currentBSSID(), std::nullopt);
    ip("route add default via 10.77.0.1 dev lab0");
    EXPECT_TRUE(platform::mainQueue()->runUntil(
        [&] { return status() == platform::kReachabilityUnknown; }, 20));
    ip("route del default");
    EXPECT_TRUE(platform::mainQueue()->runUntil(
        [&] { return status() == platform::kReachabilityNotReachable; }, 20));
    platform::Reachability::removeObserver(id);
    EXPECT_EQ(seen,
              (std::vector<int>{platform::kReachabilityNotReachable, platform::kReachabilityUnknown,
                                platform::kReachabilityNotReachable}));
    EXPECT_TRUE(onMain);
}

// Observers hear of a new status, and on Wi-Fi of an access point other than
// the one at their last report, even through a moment where none was known.
TEST(RouteWatcher, ReachabilityTellsAMoveBetweenAccessPoints) {
    using platform::Reachability;
    Reachability::setStatus(platform::kReachabilityNotReachable);
    Reachability::setBSSID(std::nullopt);
    std::vector<std::pair<int, std::optional<std::string>>> told;
    const auto id = Reachability::addObserver(
        [&](int status) { told.emplace_back(status, Reachability::currentBSSID()); });
    const std::optional<std::string> none, ap1("02:00:00:00:00:01"), ap2("02:00:00:00:00:02");
    const int wifi = platform::kReachabilityViaWiFi, unknown = platform::kReachabilityUnknown;
    const struct {
        const char *what;
        int status;
        NetworkLink link;
        std::optional<std::string> bssid;
        bool told;
    } steps[] = {
        {"joined", wifi, NetworkLink::WiFi, ap1, true},
        {"same access point", wifi, NetworkLink::WiFi, ap1, false},
        {"access point not known for a moment", wifi, NetworkLink::WiFi, none, false},
        {"another access point", wifi, NetworkLink::WiFi, ap2, true},
        {"a cable instead", unknown, NetworkLink::Wired, none, true},
        {"a tunnel instead", unknown, NetworkLink::Other, none, false},
        {"Wi-Fi, its access point not known", wifi, NetworkLink::WiFi, none, true},
        {"its access point known", wifi, NetworkLink::WiFi, ap1, true},
    };
    for (const auto &s : steps) {
        const size_t before = told.size();
        Reachability::setReading(s.status, s.link, s.bssid);
        EXPECT_EQ(told.size(), before + (s.told ? 1 : 0)) << s.what;
        if (s.told && told.size() > before) {
            EXPECT_EQ(told.back().second, s.bssid) << s.what;
        }
        EXPECT_EQ(Reachability::link(), s.link) << s.what;
        EXPECT_EQ(Reachability::currentBSSID(), s.bssid) << s.what;
    }
    // The status alone sets a link that follows it.
    Reachability::setStatus(platform::kReachabilityNotReachable);
    EXPECT_EQ(Reachability::link(), NetworkLink::None);
    Reachability::setStatus(platform::kReachabilityViaWiFi);
    EXPECT_EQ(Reachability::link(), NetworkLink::WiFi);
    Reachability::setStatus(platform::kReachabilityViaWWAN);
    EXPECT_EQ(Reachability::link(), NetworkLink::Mobile);
    Reachability::setStatus(platform::kReachabilityUnknown);
    EXPECT_EQ(Reachability::link(), NetworkLink::Other);
    Reachability::removeObserver(id);
}
