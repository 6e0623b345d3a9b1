// The program's --add-device on a fresh home, on Qt's offscreen platform,
// against tools/zeze_sim.py as a recorder on 127.0.0.1: the consent is
// agreed, the app entered without an account, the LAN device added with its
// channels and live view opened on the online ones; the device's row is
// stored, its password nowhere in the home. A refused login ends the
// program with the reason; a missing password is refused before anything
// starts. The timed runs (with pictures, the two window pictures, the
// recording and live.json; and measured only, on a window, pane count and
// stream asked for) are the last tests (they need the live screen).
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/main/talvex_app_test_support.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "platform/graphics/bitmap.h"
#include "testsupport/peer_process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using ns_RirIRE::zeze_test::SimDevice;

std::string sqlite(const fs::path &db, const std::string &sql) {
  const std::string cmd = "sqlite3 '" + db.string() + "' \"" + sql + "\"";
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Whether any file under `folder` holds `text`.
bool anyFileHolds(const fs::path &folder, const std::string &text) {
  for (const auto &entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    if (s.str().find(text) != std::string::npos) return true;
  }
  return false;
}

// A scratch folder holding the app's home and, beside it, its keychain.
struct AppRun {
  foundation_test::ScratchFolder scratch;
  fs::path home = fs::path(scratch.path()) / "home";
  fs::path keychain = fs::path(scratch.path()) / "keychain";
  testsupport::PeerProcess app;
  // A command the program runs under (its argv follows), or none.
  std::vector<std::string> wrap;

  AppRun() { fs::create_directories(home); }

  // `env` holds NAME=VALUE, or NAME alone for a variable the program must
  // not see; set in this process while the program starts, since a
  // variable of this process would come first.
  bool start(const std::vector<std::string> &args, std::vector<std::string> env,
             bool window = false) {
    env.insert(env.end(),
               {"TALVEX_KEYCHAIN_DIR=" + keychain.string(), "DBUS_SESSION_BUS_ADDRESS=disabled:",
                window ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=offscreen"});
    if (window) {
      // libxkbcommon-x11 hands the string functions names that are not
      // terminated, which strict string checks take for overflows.
      std::string asan = "strict_string_checks=0";
      if (const char *old = std::getenv("ASAN_OPTIONS")) asan = std::string(old) + ":" + asan;
      env.push_back("ASAN_OPTIONS=" + asan);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> before;
    for (const std::string &e : env) {
      const size_t eq = e.find('=');
      const std::string name = e.substr(0, eq);
      const char *old = std::getenv(name.c_str());
      before.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (eq == std::string::npos)
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), e.c_str() + eq + 1, 1);
    }
    std::vector<std::string> argv = wrap;
    if (window) {
      const std::vector<std::string> xvfb = talvex_app_test::underXvfb();
      argv.insert(argv.end(), xvfb.begin(), xvfb.end());
    }
    argv.push_back(TALVEX_APP_PATH);
    argv.insert(argv.end(), {"--home", home.string()});
    argv.insert(argv.end(), args.begin(), args.end());
    const bool started = app.start(argv);
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
    return started;
  }
  std::string log() const { return talvex_app_test::logText(app, home); }
};

std::string target(int port) { return "127.0.0.1:" + std::to_string(port); }

class TalvexAppAddDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    // A recorder of four channels that names the newer SDK among its
    // integration SDKs.
    sim_.config(R"({"family_state":{"system":{"channels":4,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  }
  SimDevice sim_;
};

TEST_F(TalvexAppAddDevice, FreshHomeAddsTheDeviceAndOpensLiveOnItsOnlineChannels) {
  AppRun run;
  ASSERT_TRUE(run.start({"--add-device", target(sim_.port), "--user", "admin"},
                        {"TALVEX_PASSWORD=admin123"}));
  const std::optional<std::string> live = run.app.waitLine("live view: ", 90s);
  ASSERT_TRUE(live) << run.log();
  EXPECT_EQ(*live,
            "ZQLiveViewController on 4 channels: Camera 001, Camera 002, Camera 003, Camera 004");
  const std::string out = run.app.output();
  size_t at = 0;
  for (const char *line :
       {"privacy consent: agreed", "entered without a cloud account",
        "adding device 127.0.0.1:", "device added: ", ", 4 channels, 4 online"}) {
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << out;
  }

  kill(run.app.pid(), SIGTERM);
  const std::optional<int> status = run.app.waitExit(60s);
  ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << run.log();

  platform::Defaults settings((run.home / "Library/Preferences/settings.json").string());
  EXPECT_TRUE(settings.boolFor("PRIVACY_POLICY_FLAG"));
  EXPECT_EQ(sqlite(run.home / "Documents/db/talvex.db",
                   "SELECT ip, port, deviceUserName, sdkTypeProtocol, serialNumber "
                   "FROM ZQLocalDeviceInfo WHERE isDemo = 0"),
            "127.0.0.1|" + std::to_string(sim_.port) + "|admin|SDK3|SN0123456789");
  EXPECT_FALSE(anyFileHolds(run.home, "admin123"));
  EXPECT_EQ(talvex_app_test::sanitizerReports(run.app), "") << run.app.errors();
}

// A recorder that has stopped answering does not hold the program's end:
// its logout, held here for a minute, gets a goodbye's short deadline
// rather than the request's own 10 s time-out, and what the end saves
// (the panes, as the automatic favourites) is saved all the same.
TEST_F(TalvexAppAddDevice, ARecorderThatNeverAnswersTheLogoutDoesNotHoldTheEnd) {
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/System/Security/Logout":{"delay":60}}})");
  AppRun run;
  ASSERT_TRUE(run.start({"--add-device", target(sim_.port), "--user", "admin"},
                        {"TALVEX_PASSWORD=admin123"}));
  ASSERT_TRUE(run.app.waitLine("live view: ", 90s)) << run.log();
  kill(run.app.pid(), SIGTERM);
  // Many times what the end takes when the recorder answers, well short
  // of the request's time-out.
  const std::optional<int> status = run.app.waitExit(5s);
  ASSERT_TRUE(status.has_value()) << "still running 5 s after SIGTERM\n" << run.log();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_NE(run.log().find("/ZEZE/V1.0/System/Security/Logout"), std::string::npos)
      << "the logout was not tried";
  EXPECT_EQ(sqlite(run.home / "Documents/db/talvex.db",
                   "SELECT count(*) FROM ZQFavoritesChannel c JOIN ZQFavorites f "
                   "ON c.fid = f.rowid WHERE f.favoritesName = 'JQViewAuto'"),
            "4");
}

TEST_F(TalvexAppAddDevice, ARefusedLoginEndsWithTheReason) {
  AppRun run;
  ASSERT_TRUE(
      run.start({"--add-device", target(sim_.port), "--user", "admin"}, {"TALVEX_PASSWORD=wrong"}));
  const std::optional<int> status = run.app.waitExit(90s);
  ASSERT_TRUE(status.has_value()) << run.log();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_NE(run.app.errors().find("talvex_app: the device was not added: "), std::string::npos)
      << run.app.errors();
  EXPECT_EQ(run.app.output().find("live view: "), std::string::npos);
  EXPECT_EQ(sqlite(run.home / "Documents/db/talvex.db",
                   "SELECT count(*) FROM ZQLocalDeviceInfo WHERE isDemo = 0"),
            "0");
}

TEST(TalvexAppAddDeviceOptions, APasswordOnlyFromTheEnvironment) {
  AppRun run;
  ASSERT_TRUE(run.start({"--add-device", "127.0.0.1:80", "--user", "admin"}, {"TALVEX_PASSWORD"}));
  const std::optional<int> status = run.app.waitExit(30s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << *status;
  EXPECT_NE(run.app.errors().find("TALVEX_PASSWORD, which is not set"), std::string::npos)
      << run.app.errors();
  EXPECT_NE(run.app.errors().find("--add-device HOST:PORT --user NAME"), std::string::npos);
}

// The whole run against the simulated camera of scripts/run.sh, on an X
// server of its own.
// The recorder of tools/liveview/sim_app_camera.sh, four channels, its
// files in `work`, until its input closes; answers the device's port.
int startAppCamera(testsupport::PeerProcess &camera, const fs::path &work) {
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/liveview/sim_app_camera.sh";
  if (!camera.start({"/bin/bash", "-c",
                     "source \"$0\"; trap sim_camera_stop EXIT; "
                     "sim_app_camera_start \"$1\" || exit 1; echo \"PORT $SIM_PORT\"; read -r _",
                     script, work.string()}))
    return 0;
  return camera.waitPort(60s);
}

TEST(TalvexAppLiveRun, PicturesOfEveryPaneThenPicturesRecordingAndReport) {
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = startAppCamera(camera, peers.path());
  ASSERT_GT(port, 0) << camera.errors();

  AppRun run;
  const fs::path out = fs::path(run.scratch.path()) / "out";
  ASSERT_TRUE(run.start({"--add-device", target(port), "--user", "admin", "--run-seconds", "3",
                         "--out", out.string()},
                        {"TALVEX_PASSWORD=admin123"}, true));
  const std::optional<int> status = run.app.waitExit(180s);
  ASSERT_TRUE(status.has_value()) << run.log();
  ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << run.log();

  for (const char *png : {"live-portrait.png", "live-landscape.png"}) {
    std::ifstream in(out / png, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    EXPECT_EQ(std::string(head + 1, 3), "PNG") << png;
  }
  {
    std::ifstream in(out / "live.mp4", std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    EXPECT_EQ(std::string(head + 4, 4), "ftyp");
    EXPECT_GT(fs::file_size(out / "live.mp4"), 10000u);
  }
  std::ifstream json(out / "live.json");
  const nlohmann::json doc = nlohmann::json::parse(json);
  // The tall window's six panes, four of them with the four channels.
  ASSERT_EQ(doc["panes"].size(), 6u) << doc.dump();
  int playing = 0;
  std::ifstream portraitFile(out / "live-portrait.png", std::ios::binary);
  const std::string portraitBytes((std::istreambuf_iterator<char>(portraitFile)),
                                  std::istreambuf_iterator<char>());
  const std::optional<platform::Bitmap> portrait = platform::Bitmap::decodePNG(portraitBytes);
  ASSERT_TRUE(portrait);
  for (const auto &pane : doc["panes"]) {
    if (pane["channel"] == "") continue;
    ++playing;
    EXPECT_GE(pane["first_picture_s"].get<double>(), 0) << pane.dump();
    EXPECT_GT(pane["fps"].get<double>(), 12) << pane.dump();  // the camera's 25, under ASan
    const auto &r = pane["rect"];
    const int x = r[0].get<int>(), y = r[1].get<int>(), w = r[2].get<int>(), h = r[3].get<int>();
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    ASSERT_LE(x + w, portrait->width());
    ASSERT_LE(y + h, portrait->height());
    // A picture, not a flat cover: the pane's pixels spread over many
    // values and none fills most of it (the camera's patterns are
    // full-frame; a grey one comes to about sixteen coarse values).
    std::map<uint32_t, int> colours;
    int samples = 0;
    for (int py = y + 2; py < y + h - 2; py += 3)
      for (int px = x + 2; px < x + w - 2; px += 3) {
        const platform::Rgba c = portrait->pixel(px, py);
        ++colours[(c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)];
        ++samples;
      }
    int most = 0;
    for (const auto &[colour, n] : colours) most = std::max(most, n);
    EXPECT_GT(colours.size(), 12u) << pane.dump();
    EXPECT_LT(most * 5, samples * 4) << pane.dump();
  }
  EXPECT_EQ(playing, 4);
  EXPECT_NE(run.app.output().find("time to first picture: "), std::string::npos);
  EXPECT_EQ(talvex_app_test::sanitizerReports(run.app), "") << run.app.errors();
  camera.closeInput();
}

// The recording meets a disk with no room (its folder a full tmpfs of its
// own, in a private mount namespace): the run fails saying so, and no empty
// recording is left among the user's files.
TEST(TalvexAppLiveRun, ARecordingOnAFullDiskFailsTheRunAndLeavesNoFile) {
  int status = -1;
  if (FILE *probe = popen("unshare -rm sh -c 'mount -t tmpfs -o size=64k x /mnt' 2>&1", "r"))
    status = pclose(probe);
  if (status != 0) GTEST_SKIP() << "no private mount namespace with a tmpfs here";
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = startAppCamera(camera, peers.path());
  ASSERT_GT(port, 0) << camera.errors();

  AppRun run;
  const fs::path out = fs::path(run.scratch.path()) / "out";
  const fs::path save = run.home / "Documents/Save", listing = run.home / "save-listing.txt";
  fs::create_directories(save);
  // The folder full before the recording starts; what it holds at the end
  // listed beside it, since the tmpfs goes with the namespace.
  run.wrap = {"/usr/bin/unshare",
              "-rm",
              "sh",
              "-c",
              "mount -t tmpfs -o size=64k talvex-full \"$SAVE\" && "
              "cat /dev/zero > \"$SAVE/.room\" 2>/dev/null; \"$@\"; rc=$?; "
              "ls -A \"$SAVE\" > \"$LISTING\"; exit $rc",
              "full-save"};
  ASSERT_TRUE(run.start(
      {"--add-device", target(port), "--user", "admin", "--run-seconds", "2", "--out",
       out.string()},
      {"TALVEX_PASSWORD=admin123", "SAVE=" + save.string(), "LISTING=" + listing.string()}, true));
  const std::optional<int> exit = run.app.waitExit(180s);
  ASSERT_TRUE(exit.has_value()) << run.log();
  EXPECT_TRUE(WIFEXITED(*exit) && WEXITSTATUS(*exit) == 1) << *exit << "\n" << run.log();
  EXPECT_NE(run.app.errors().find("the recording was not written"), std::string::npos)
      << run.app.errors();
  EXPECT_FALSE(fs::exists(out / "live.mp4"));
  std::ifstream in(listing);
  std::stringstream left;
  left << in.rdbuf();
  EXPECT_EQ(left.str(), ".room\n") << "no recording is left in the full folder";
  EXPECT_NE(run.log().find("the disk is full"), std::string::npos) << run.log();
  camera.closeInput();
}

// A fresh home on a disk of 256 KB (a tmpfs of its own in a private mount
// namespace): the panes play, the disk fills as the recording starts, before
// a picture of it is written. The run fails saying why, and no recording
// without a picture is left among the user's files.
TEST(TalvexAppLiveRun, AFreshHomeOnASmallDiskKeepsNoRecordingWithoutAPicture) {
  int status = -1;
  if (FILE *probe = popen("unshare -rm sh -c 'mount -t tmpfs -o size=256k x /mnt' 2>&1", "r"))
    status = pclose(probe);
  if (status != 0) GTEST_SKIP() << "no private mount namespace with a tmpfs here";
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = startAppCamera(camera, peers.path());
  ASSERT_GT(port, 0) << camera.errors();

  AppRun run;
  const fs::path out = fs::path(run.scratch.path()) / "out";
  // What the home's recordings folder holds at the end, listed beside the
  // home, since the tmpfs goes with the namespace.
  const fs::path listing = fs::path(run.scratch.path()) / "save-listing.txt";
  run.wrap = {"/usr/bin/unshare",
              "-rm",
              "sh",
              "-c",
              "mount -t tmpfs -o size=256k talvex-small \"$HOME_DIR\" && \"$@\"; rc=$?; "
              "ls -A \"$HOME_DIR/Documents/Save\" > \"$LISTING\" 2>&1; exit $rc",
              "small-home"};
  ASSERT_TRUE(run.start(
      {"--add-device", target(port), "--user", "admin", "--run-seconds", "10", "--out",
       out.string()},
      {"TALVEX_PASSWORD=admin123", "HOME_DIR=" + run.home.string(), "LISTING=" + listing.string()},
      true));
  const std::optional<int> exit = run.app.waitExit(240s);
  ASSERT_TRUE(exit.has_value()) << run.app.output() << run.app.errors();
  if (WIFEXITED(*exit) && WEXITSTATUS(*exit) == 0) {
    // The channels' still pictures usually fill the disk first; where they
    // left room for a picture, what was kept must hold more than a header.
    ASSERT_TRUE(fs::exists(out / "live.mp4"));
    EXPECT_GT(fs::file_size(out / "live.mp4"), 4096u) << "a recording without a sample was kept";
    camera.closeInput();
    GTEST_SKIP() << "the small disk had room for a picture this time";
  }
  EXPECT_TRUE(WIFEXITED(*exit) && WEXITSTATUS(*exit) == 1) << *exit << "\n" << run.app.errors();
  EXPECT_NE(run.app.errors().find("the recording was not written: no picture reached"),
            std::string::npos)
      << run.app.errors();
  EXPECT_FALSE(fs::exists(out / "live.mp4"));
  std::ifstream in(listing);
  std::stringstream left;
  left << in.rdbuf();
  EXPECT_EQ(left.str(), "") << "no recording is left in the full home";
  camera.closeInput();
}

// A landscape window of nine panes a page playing the sub stream, which
// the automatic choice would not take for nine panes; measured only: the
// report, no pictures, no recording.
TEST(TalvexAppLiveRun, MeasureOnlyOnTheWindowPanesAndStreamAskedFor) {
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = startAppCamera(camera, peers.path());
  ASSERT_GT(port, 0) << camera.errors();

  AppRun run;
  const fs::path out = fs::path(run.scratch.path()) / "out";
  ASSERT_TRUE(run.start(
      {"--window", "600x400", "--add-device", target(port), "--user", "admin", "--panes", "9",
       "--stream", "sub", "--run-seconds", "2", "--out", out.string(), "--measure-only"},
      {"TALVEX_PASSWORD=admin123"}, true));
  const std::optional<int> status = run.app.waitExit(180s);
  ASSERT_TRUE(status.has_value()) << run.log();
  ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << run.log();

  for (const char *left : {"live-portrait.png", "live-landscape.png", "live.mp4"})
    EXPECT_FALSE(fs::exists(out / left)) << left;
  std::ifstream json(out / "live.json");
  const nlohmann::json doc = nlohmann::json::parse(json);
  ASSERT_EQ(doc["panes"].size(), 9u) << doc.dump();
  int playing = 0, right = 0, bottom = 0;
  for (const auto &pane : doc["panes"]) {
    const auto &r = pane["rect"];
    right = std::max(right, r[0].get<int>() + r[2].get<int>());
    bottom = std::max(bottom, r[1].get<int>() + r[3].get<int>());
    if (pane["channel"] != "") ++playing;
  }
  EXPECT_EQ(playing, 4);
  // Wider than the phone's 390, within the window asked for.
  EXPECT_GT(right, 390);
  EXPECT_LE(right, 600);
  EXPECT_LE(bottom, 400);
  EXPECT_EQ(run.app.output().find("time to first picture: "), std::string::npos);
  // The seconds counted are of watching: the bars over the panes, up for a
  // moment after the panes start, had hidden.
  EXPECT_NE(run.app.output().find("the bars hidden\n"), std::string::npos) << run.app.output();

  // Every session the panes opened is a sub stream: /live/<channel>/1.
  std::ifstream sessions(fs::path(peers.path()) / "rtsp.out");
  int opened = 0;
  for (std::string line; std::getline(sessions, line);) {
    if (line.rfind("SESSION OPEN ", 0) != 0) continue;
    ++opened;
    const std::string mount = line.substr(13, line.find(' ', 13) - 13);
    EXPECT_EQ(mount.substr(mount.rfind('/')), "/1") << line;
  }
  EXPECT_GE(opened, 4);
  EXPECT_EQ(talvex_app_test::sanitizerReports(run.app), "") << run.app.errors();
  camera.closeInput();
}

}  // namespace
