// The upgrade manager in the program: a run without a cloud login starts
// the status timer at launch and, ended by SIGTERM, leaves the upgrades an
// earlier run saved as they were, for the next logged-in run to restore.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "app/main/talvex_app_test_support.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(TalvexAppUpgrade, ARunWithoutLoginKeepsTheSavedUpgrades) {
  foundation_test::ScratchFolder scratch;
  const fs::path home = scratch.path();
  const std::string settingsPath = (home / "Library/Preferences/settings.json").string();
  {
    platform::Defaults settings(settingsPath);
    settings.set("STORAGE_UPGRADING_DEVICE_LIST",
                 platform::Value(platform::Value::Dict{{"u1jq1", platform::Value("2/37")}}));
    ASSERT_TRUE(settings.synchronize());
  }
  const char *was = std::getenv("APP_HOME");
  const std::string previous = was ? was : "";
  setenv("APP_HOME", home.c_str(), 1);
  testsupport::PeerProcess app;
  const bool started = app.start({TALVEX_APP_PATH, "--headless"});
  if (was)
    setenv("APP_HOME", previous.c_str(), 1);
  else
    unsetenv("APP_HOME");
  ASSERT_TRUE(started);
  std::string text;
  ASSERT_TRUE(talvex_app_test::waitForLog(app, home, {"PUSH:push client set up"}, text)) << text;
  ASSERT_TRUE(app.running());
  kill(app.pid(), SIGTERM);
  const std::optional<int> status = app.waitExit(60s);
  ASSERT_TRUE(status.has_value()) << "still running after the signal";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << talvex_app_test::logText(app, home);

  platform::Defaults settings(settingsPath);
  auto saved = settings.dictionaryFor("STORAGE_UPGRADING_DEVICE_LIST");
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->count("u1jq1"), 1u);
  EXPECT_EQ(saved->at("u1jq1").asString(), "2/37");
}
