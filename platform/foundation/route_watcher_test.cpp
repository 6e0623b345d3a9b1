#include "platform/foundation/route_watcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"

using foundation_test::ScratchFolder;
using platform::RouteWatcher;

namespace {

// The lab: each test that changes links and routes runs again, as a process
// of its own, inside a fresh user and network namespace (`unshare -rn`), so
// that nothing it does reaches the machine's own network.
constexpr const char *kInsideLab = "TALVEX_ROUTE_LAB";

bool insideLab() { return std::getenv(kInsideLab) != nullptr; }

// Runs the current test inside the lab and expects it to pass there; skips
// when the machine offers no unprivileged namespaces or no `ip`.
void runInLab() {
    if (std::system("unshare -rn true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no unprivileged user and network namespaces here (unshare -rn failed)";
    if (std::system("unshare -rn ip link show lo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the ip tool (iproute2) is missing";
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    int status = -1;
    const std::string out = ScratchFolder::run(
        std::string(kInsideLab) + "=1 unshare -rn '" + exe + "' --gtest_filter=" + filter + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << out;
    // The filter found the test inside, and it ran whole.
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

// Runs an `ip` command inside the lab; the test fails when it does.
void ip(const std::string &args) {
    int status = -1;
    const std::string out = ScratchFolder::run("ip " + args + " 2>&1", &status);
    ASSERT_EQ(status, 0) << "ip " << args << ": " << out;
}

// Two links joined as a pair, each with an address of its own network, so
// that a default route may go over either: lab0 is marked wireless in the
// test's link folder, lab1 is not.
void makeLinks(const ScratchFolder &links) {
    ip("link add lab0 type veth peer name lab1");
    ip("addr add 10.77.0.2/24 dev lab0");
    ip("addr add 10.78.0.2/24 dev lab1");
    ip("link set lab0 up");
    ip("link set lab1 up");
    ScratchFolder::run("mkdir -p '" + (links / "lab0/wireless") + "' '" + (links / "lab1") + "'");
}

// The readings a watcher tells, waited for as they come.
class Readings {
public:
    void add(int status) {
        std::lock_guard<std::mutex> lock(mutex_);
        all_.push_back(status);
        cv_.notify_all();
    }
    // True once the latest reading is `want`; the limit only guards against
    // a watcher that never answers.
    bool waitFor(int want) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(20),
                            [&] { return !all_.empty() && all_.back() == want; });
    }
    std::vector<int> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return all_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<int> all_;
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

TEST(RouteWatcher, DefaultRouteDecidesTheStatusAsItComesAndGoes) {
    if (!insideLab()) return runInLab();
    ScratchFolder links;
    makeLinks(links);
    Readings readings;
    RouteWatcher watcher([&](int status) { readings.add(status); }, links.path());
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
    const auto all = readings.all();
    for (size_t i = 1; i < all.size(); ++i) EXPECT_NE(all[i], all[i - 1]) << i;
    // Stopped: later changes are not told.
    const size_t told = all.size();
    ip("link set lab0 up");
    ip("route add default via 10.77.0.1 dev lab0");
    EXPECT_EQ(readings.all().size(), told);
}

// A link whose other end goes away loses its carrier: its default route stays
// in the table, marked down, and carries nothing.
TEST(RouteWatcher, ARouteOverALinkWithoutCarrierDoesNotCount) {
    if (!insideLab()) return runInLab();
    ScratchFolder links;
    makeLinks(links);
    ip("route add default via 10.77.0.1 dev lab0");
    Readings readings;
    RouteWatcher watcher([&](int status) { readings.add(status); }, links.path());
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
