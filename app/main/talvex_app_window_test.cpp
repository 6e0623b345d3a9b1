// The program with its window, on an X server of its own: the first start
// shows the welcome section and sends nothing to the cloud before the
// consent; once consent and the launch flag are stored the live section
// comes first, the cloud is asked, and the side menu opens over it with the
// alarm dot of an unread event. `--snapshot` draws both states and closes
// the window, which ends the program through the termination.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A TCP listener on 127.0.0.1 that the cloud's hosts point at: the
// connections the program opened wait in its queue and are counted after
// the run.
struct CloudListener {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  CloudListener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        listen(fd, 128) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    fcntl(fd, F_SETFL, O_NONBLOCK);
  }
  ~CloudListener() { close(fd); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port); }
  int connections() const {
    int n = 0;
    for (int c; (c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++n) close(c);
    return n;
  }
};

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
  std::vector<std::string> argv = talvex_app_test::underXvfb();
  argv.insert(argv.end(), {TALVEX_APP_PATH, "--home", home.string(), "--snapshot", shots.string()});
  EXPECT_TRUE(app.start(argv, options));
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
  // Both service areas' cloud hosts are the listener.
  CloudListener cloud;
  ASSERT_NE(cloud.port, 0);
  {
    platform::Defaults settings((home / "Library/Preferences/settings.json").string());
    settings.set("ZQ_DEFAULT_HOST_CHINA", cloud.host());
    settings.set("ZQ_DEFAULT_HOST_FOREIGN", cloud.host());
    ASSERT_TRUE(settings.synchronize());
  }

  std::string text = runWindowed(home, first);
  EXPECT_EQ(cloud.connections(), 0) << "the cloud was asked before the consent\n" << text;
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
  // The app configuration, the theme, the advertisement and the notices.
  EXPECT_GT(cloud.connections(), 0) << text;
  EXPECT_NE(text.find("window content: LiveNavigationController, menu: open, alarm dot: shown"),
            std::string::npos)
      << text;
}
