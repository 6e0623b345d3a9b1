// The crash handler in a real process: the probe program throws under it in
// a fresh app home and must leave one crash block in its log and its usage
// record in the settings file, then end by abort.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <regex>

#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

TEST(AppCrashRecord, ProbeLeavesOneBlockAndItsUsageRecord) {
  foundation_test::ScratchFolder home;
  testsupport::PeerProcess probe;
  ASSERT_TRUE(probe.start({std::string(TALVEX_BINARY_DIR) + "/app/shell/app_shell_crash_probe"},
                          {.env = {"APP_HOME=" + home.path()}}));
  const auto status = probe.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGABRT) << *status;

  const std::string log = probe.errors();
  const std::string head = "[ Uncaught Exception ]";
  const size_t at = log.find(head);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(head, at + 1), std::string::npos) << "one block only";
  const std::regex block(
      "<- \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ->\\[ Uncaught Exception \\]\r\n"
      "Name: std::runtime_error, Reason: probe failure\r\n"
      "\\[ Fe Symbols Start \\]\r\n"
      "([^\r\n]+\r\n){4,}"
      "\\[ Fe Symbols End \\]\r\n\r\n");
  EXPECT_TRUE(std::regex_search(log, block)) << log;

  platform::Defaults settings(home / "Library/Preferences/settings.json");
  const auto record = settings.dictionaryFor("STORAGE_COLLECT_USER_INFO");
  ASSERT_TRUE(record) << "no usage record";
  EXPECT_EQ(record->at("pn").asInt(), 3);
  EXPECT_EQ(record->at("tu").asInt(), 0);
  EXPECT_TRUE(record->count("rt"));
  EXPECT_EQ(record->at("devicesTypeAndCounts").asString(),
            "NVR:0;IPC:0;VMS:0;DVR:0;unknown:0;off:0");
}
