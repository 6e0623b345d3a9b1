/*
 * Starts this test executable again under a Python lab tool, filtered to the running test, and
 * turns the child's exit status into that test's result. A variable set for the child tells the
 * runs apart, so a flow checks insideLab() first, or each run would start another.
 */
#include "app/flows/flow_lab.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "testsupport/peer_process.h"

namespace appflow {

namespace {
constexpr const char *kInLab = "TALVEX_FLOW_IN_LAB";
}

// Presence alone counts: even an empty value means inside.
bool insideLab() { return std::getenv(kInLab) != nullptr; }

namespace {

void runFlowInLabTool(const char *tool, const std::vector<std::string> &labArgs) {
  using namespace std::chrono_literals;
  // Null outside a running test, so this must be called from a test's body.
  const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   std::string(TALVEX_SOURCE_DIR) + "/tools/" + tool};
  argv.insert(argv.end(), labArgs.begin(), labArgs.end());
  // The executable's link is resolved here, because in the child /proc/self/exe names the child's
  // own program.
  argv.push_back("--");
  // The X server's socket is a file, which every namespace reaches.
  argv.insert(argv.end(),
              {"/usr/bin/env", std::string(kInLab) + "=1",
               std::filesystem::read_symlink("/proc/self/exe").string(),
               std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
  std::string out;
  const int status = testsupport::runToEnd(argv, 240s, &out);
  // Exit status 77 becomes a skip, which returns from this function only, so the flow must itself
  // return after the call.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespaces here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the flow in the lab ended with " << status << ":\n"
      << out;
}

}  // namespace

void runFlowInLab(const std::vector<std::string> &labArgs) {
  runFlowInLabTool("discovery_lab.py", labArgs);
}

void runFlowInWiFiLab(const std::vector<std::string> &labArgs) {
  runFlowInLabTool("wifi_lab.py", labArgs);
}

}  // namespace appflow
