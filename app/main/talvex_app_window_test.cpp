// The program with its window, on an X server of its own: the first start
// shows the welcome section; once consent and the launch flag are stored
// the live section comes first; the side menu opens over it with the alarm
// dot of an unread event. `--snapshot` draws both states and closes the
// window, which ends the program through the termination.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_data_base.h"
#include "app/main/talvex_app_test_support.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A PNG file's first bytes.
bool isPng(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  char head[8] = {};
  in.read(head, sizeof head);
  return in && std::string(head + 1, 3) == "PNG" && fs::file_size(path) > 1000;
}

// One windowed run in `home`, drawn into `shots`; answers the program's log.
std::string runWindowed(const fs::path &home, const fs::path &shots) {
  testsupport::PeerProcess::Options options;
  // libxkbcommon-x11 hands length-bounded names that are not terminated to
  // the string functions, which strict string checks take for overflows;
  // no session bus answers under the X server of the run.
  std::string asan = "strict_string_checks=0";
  if (const char *old = std::getenv("ASAN_OPTIONS")) asan = std::string(old) + ":" + asan;
  options.env = {"ASAN_OPTIONS=" + asan,
                 "DBUS_SESSION_BUS_ADDRESS=disabled:", "QT_QPA_PLATFORM=xcb"};
  testsupport::PeerProcess app;
  EXPECT_TRUE(app.start({"/usr/bin/xvfb-run", "-a", TALVEX_APP_PATH, "--home", home.string(),
                         "--snapshot", shots.string()},
                        options));
  const std::optional<int> status = app.waitExit(120s);
  EXPECT_TRUE(status.has_value()) << "the window was not closed";
  const std::string text = talvex_app_test::logText(app, home);
  if (status) {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << text;
  }
  EXPECT_TRUE(isPng(shots / "window.png")) << text;
  EXPECT_TRUE(isPng(shots / "window-menu.png")) << text;
  return text;
}

}  // namespace

TEST(TalvexAppWindow, FirstStartThenLiveWithTheMenuOpen) {
  foundation_test::ScratchFolder scratch;
  const fs::path home = fs::path(scratch.path()) / "home";
  const fs::path first = fs::path(scratch.path()) / "first";
  const fs::path later = fs::path(scratch.path()) / "later";
  fs::create_directories(home);

  std::string text = runWindowed(home, first);
  EXPECT_NE(text.find("[DeviceLogin]APP Run"), std::string::npos) << text;
  EXPECT_NE(text.find("window content: welcomeLoginNavigationController, menu: open"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("TALVEX_Cleanup"), std::string::npos) << text;

  // The user agreed; the app ran before (the first launch stored its flag).
  {
    platform::Defaults settings((home / "Library/Preferences/settings.json").string());
    EXPECT_TRUE(settings.boolFor("STORAGE_LAUNCH_FLAG"));
    settings.set("PRIVACY_POLICY_FLAG", true);
    ASSERT_TRUE(settings.synchronize());
    ZQDataBase db((home / "Documents").string());
    ZQAlarmEventDao events(db, [] { return std::string("DefaultUID"); });
    auto event = std::make_shared<ZQAlarmEventBean>();
    event->uid = "DefaultUID";
    event->deviceId = "cam-1";
    event->timestamp = static_cast<int32_t>(std::time(nullptr));
    ASSERT_TRUE(events.insertAlarmEvent(event));
  }
  text = runWindowed(home, later);
  EXPECT_NE(text.find("window content: LiveNavigationController, menu: open, alarm dot: shown"),
            std::string::npos)
      << text;
}
