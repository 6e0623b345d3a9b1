#pragma once
// The lab of the tests that change links and routes: each such test runs
// again, as a process of its own, inside a fresh user and network namespace
// (`unshare -rn`), so that nothing it does reaches the machine's own network.
//
//   TEST(Suite, Name) {
//       if (!insideLab()) return runInLab();
//       ... ip("link add ...") ...
//   }

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/foundation_test_support.h"

namespace foundation_test {

inline constexpr const char *kInsideLab = "TALVEX_ROUTE_LAB";

inline bool insideLab() { return std::getenv(kInsideLab) != nullptr; }

// Runs the current test inside the lab and expects it to pass there; skips
// when the machine offers no unprivileged namespaces or no `ip`.
inline void runInLab() {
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
inline void ip(const std::string &args) {
    int status = -1;
    const std::string out = ScratchFolder::run("ip " + args + " 2>&1", &status);
    ASSERT_EQ(status, 0) << "ip " << args << ": " << out;
}

}  // namespace foundation_test
