// The program itself: `talvex_app --headless` in a fresh home runs the
// launch in its order, logs "[DeviceLogin]APP Run" and the file server's
// address, makes the four folders, and ends on SIGTERM through the
// termination handling with exit status 0; SIGINT alike. What it makes and
// what an earlier build left in its home is its owner's alone.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "app/main/talvex_app_test_support.h"
#include "testsupport/peer_process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The file server and the termination's effects (usage record, intercom
// flags, the SDK's clean-up) are other owners' parts of the program: true
// once they are in. The lines that need them are marked.
constexpr bool kNeighboursBuilt = true;

using talvex_app_test::logText;
using talvex_app_test::waitForLog;

// One run in a fresh home, ended by `sig`.
void runUntilSignal(int sig) {
  foundation_test::ScratchFolder scratch;
  const fs::path home = scratch.path();
  // The intercom prompts were answered in an earlier run: the run clears
  // them. Nothing else is stored.
  {
    platform::Defaults settings((home / "Library/Preferences/settings.json").string());
    for (const char *key :
         {"STORAGE_VOICEINTERCOM_TO_VOICEINTERCOM_ALERT_FLAG",
          "STORAGE_SOUND_TO_VOICE_INTERCOM_ALERT_FLAG", "STORAGE_VOICEINTERCOM_TO_SOUND_ALERT_FLAG",
          "STORAGE_RECORD_VOICEINTERCOM_TO_SOUND_ALERT_FLAG"})
      settings.set(key, true);
    ASSERT_TRUE(settings.synchronize());
  }

  // The program inherits the home from this process's environment.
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

  std::vector<std::string> awaited = {"[DeviceLogin]APP Run", "PUSH:push client set up"};
  if (kNeighboursBuilt) awaited.push_back("local file server: http://127.0.0.1:");  // merge
  std::string text;
  ASSERT_TRUE(waitForLog(app, home, awaited, text)) << text;

  // The launch's lines in their order.
  size_t at = 0;
  for (const char *line :
       {"didFinishLaunchingWithOptions: start", "local file server: ", "[DeviceLogin]APP Run",
        "H5 runtime start: ", "[SDK3.0]:", "stringWithFormat:Initialization",
        "Set Mtus recode is = ", "PUSH:Start", "PUSH:push client set up"}) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    at = found;
  }
  EXPECT_NE(text.find("[SDK3.0]:[NSString stringWithFormat:[Initialization result SDK3] "
                      "Initialized successfully"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Set Mtus recode is = 1"), std::string::npos) << text;

  // The folders come from a background batch of the launch.
  const char *folders[] = {"Documents/Save", "Library/Caches/Thumb", "Documents/QRCodeImage",
                           "Library/Caches/ThumbH265"};
  const auto until = std::chrono::steady_clock::now() + 30s;
  auto allMade = [&] {
    for (const char *f : folders)
      if (!fs::is_directory(home / f)) return false;
    return true;
  };
  while (!allMade() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(50ms);
  for (const char *f : folders) EXPECT_TRUE(fs::is_directory(home / f)) << f;

  ASSERT_TRUE(app.running());
  kill(app.pid(), sig);
  const std::optional<int> status = app.waitExit(60s);
  ASSERT_TRUE(status.has_value()) << "still running after the signal";
  ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status << "\n" << logText(app, home);
  EXPECT_EQ(WEXITSTATUS(*status), 0) << logText(app, home);

  platform::Defaults settings((home / "Library/Preferences/settings.json").string());
  std::ifstream file(settings.path());
  std::stringstream stored;
  stored << file.rdbuf();
  EXPECT_TRUE(settings.boolFor("STORAGE_LAUNCH_FLAG")) << stored.str();
  if (kNeighboursBuilt) {  // merge: the termination's effects
    EXPECT_TRUE(settings.has("STORAGE_COLLECT_USER_INFO"));
    for (const char *key :
         {"STORAGE_VOICEINTERCOM_TO_VOICEINTERCOM_ALERT_FLAG",
          "STORAGE_SOUND_TO_VOICE_INTERCOM_ALERT_FLAG", "STORAGE_VOICEINTERCOM_TO_SOUND_ALERT_FLAG",
          "STORAGE_RECORD_VOICEINTERCOM_TO_SOUND_ALERT_FLAG"})
      EXPECT_FALSE(settings.boolFor(key)) << key;
    EXPECT_NE(logText(app, home).find("TALVEX_Cleanup"), std::string::npos);
  }
}

}  // namespace

TEST(TalvexAppHeadless, LaunchesAndEndsOnSigtermOrSigint) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    runUntilSignal(sig);
  }
}

TEST(TalvexAppHeadless, AnUnknownOptionSaysHow) {
  testsupport::PeerProcess app;
  ASSERT_TRUE(app.start({TALVEX_APP_PATH, "--bogus"}));
  const std::optional<int> status = app.waitExit(20s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2);
  EXPECT_NE(app.errors().find("--headless"), std::string::npos);
}

// A home an earlier build left under the usual umask (folders 0755, camera
// pictures and recordings 0644), run by the program: afterwards every
// folder and file in it, those the run made as well, is its owner's alone,
// and another user of the machine (nobody, when the tests run as root)
// neither lists a folder nor reads a byte of a file.
TEST(TalvexAppHeadless, NoOtherUserReadsAnythingInTheHome) {
  foundation_test::ScratchFolder scratch;
  const fs::path root = scratch.path(), home = root / "home";
  // The way to the home is open: only the home's own modes keep it.
  ASSERT_EQ(chmod(root.c_str(), 0755), 0);
  {
    const mode_t was = umask(022);
    for (const char *file :
         {"Library/Caches/ThumbH265/2026-12-01-10-00-00-000.jpg",
          "Library/Caches/Thumb/2026-12-01-10-00-00-000.jpg",
          "Documents/Save/2026-12-01-10-00-00-000.mp4", "Library/Caches/JQViewLog/old.log"}) {
      fs::create_directories((home / file).parent_path());
      std::ofstream(home / file) << "an earlier run's bytes";
    }
    umask(was);
  }
  // Beside the home, as open as the home's files were: the other user
  // reads it, so a refusal below is the modes' and not the test's.
  const fs::path open = root / "open.txt";
  std::ofstream(open) << "anyone's";
  ASSERT_EQ(chmod(open.c_str(), 0644), 0);

  testsupport::PeerProcess app;
  testsupport::PeerProcess::Options run;
  run.env = {"TALVEX_KEYCHAIN_DIR=" + (root / "keychain").string()};
  ASSERT_TRUE(app.start({TALVEX_APP_PATH, "--headless", "--home", home.string()}, run));
  std::string text;
  ASSERT_TRUE(waitForLog(app, home, {"PUSH:push client set up"}, text)) << text;
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (!fs::is_directory(home / "Documents/QRCodeImage") &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(50ms);
  kill(app.pid(), SIGTERM);
  ASSERT_TRUE(app.waitExit(60s).has_value()) << "still running after the signal";

  std::vector<std::string> folders = {home.string()}, files;
  for (const auto &entry : fs::recursive_directory_iterator(home)) {
    struct stat st {};
    ASSERT_EQ(lstat(entry.path().c_str(), &st), 0) << entry.path();
    EXPECT_EQ(st.st_mode & 077, 0u)
        << entry.path() << " is open to others: " << std::oct << (st.st_mode & 07777);
    if (S_ISDIR(st.st_mode)) folders.push_back(entry.path().string());
    if (S_ISREG(st.st_mode)) files.push_back(entry.path().string());
  }
  EXPECT_GT(files.size(), 4u) << "the run wrote its own files too";
  for (const char *made : {"Documents/Save", "Library/Caches/ThumbH265", "Documents/QRCodeImage"})
    EXPECT_NE(std::find(folders.begin(), folders.end(), (home / made).string()), folders.end())
        << made;

  if (geteuid() != 0)
    GTEST_SKIP() << "not root: the modes are checked, no other user can be run to read them";
  // One shell as nobody: each folder it lists and each file it reads is named.
  std::string command =
      "runuser -u nobody -- sh -c 'for p; do if [ -d \"$p\" ]; then ls \"$p\" >/dev/null 2>&1 "
      "&& echo \"listed $p\"; else head -c 4 \"$p\" >/dev/null 2>&1 && echo \"read $p\"; fi; "
      "done; true' sh";
  for (const std::vector<std::string> *paths : {&folders, &files})
    for (const std::string &p : *paths) command += " '" + p + "'";
  command += " '" + open.string() + "'";
  int status = -1;
  const std::string seen = foundation_test::ScratchFolder::run(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << seen;
  EXPECT_EQ(seen, "read " + open.string() + "\n") << "another user reached into the home";
}
