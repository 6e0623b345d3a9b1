// The program's end as a person meets it: with a recorder and another
// maker's ONVIF camera logged in (the simulated ones on 127.0.0.1), the
// window's ✕ ends the process within a second, both when the devices
// answer and when one has stopped answering (its process stopped: the
// connection is taken, nothing is said); and a start made while the first
// run is still ending waits for it and opens its window, rather than
// ending without a word.
//
// The devices are added through the window by this flow's own test run in
// a process of its own (the home stays once it has ended); the runs that
// are closed are the built talvex_app on that home, closed by the window
// system's close request (WM_DELETE_WINDOW) as a window manager's ✕ sends
// it, and timed from that request to the process gone.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <cJSON.h>
#include <sys/wait.h>

#include "app/flows/flow_app.h"
#include "app/flows/flow_process.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace app_exit_flow {

using appflow::FlowApp;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Set for the first run's process: "RECORDER_PORT:CAMERA_PORT".
constexpr const char *kFirstRunPorts = "TALVEX_FLOW_EXIT_FIRST_RUN";
constexpr const char *kHomeLine = "FIRST RUN HOME ";
// From the close request to the process gone.
constexpr auto kExitBudget = 1000ms;

// The pull points the camera has made for its subscribers so far.
int pullPointsMade(ns_RirIRE::onvif_test::OnvifSim &sim) {
  const std::string state = sim.fetch("/__sim/state");
  cJSON *root = cJSON_Parse(state.c_str());
  const cJSON *made = root ? cJSON_GetObjectItem(root, "state_pull_made") : nullptr;
  const int n = cJSON_IsNumber(made) ? made->valueint : 0;
  cJSON_Delete(root);
  return n;
}

// The first run: the recorder and the camera added by address, then the
// window closed.
void firstRun(int recorderPort, int cameraPort) {
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("the program's end, the devices added", options);
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, recorderPort, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();

  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("ZQBaseNavigationMenuButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "设备管理")) << app.screenText();
  ASSERT_TRUE(app.click("设备管理"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "addDeviceButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.clickIcon("QPushButton", "addDeviceButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("IP/域名添加", 10)) << app.screenText();
  ASSERT_TRUE(app.click("IP/域名添加"));
  ASSERT_TRUE(app.waitFor("请输入IP地址/域名")) << app.screenText();
  ASSERT_TRUE(appflow::fillOnvifAddressForm(app, cameraPort, ns_RirIRE::onvif_test::kSimUser,
                                            ns_RirIRE::onvif_test::kSimPassword));
  ASSERT_TRUE(app.shows("ZEZE/ONVIF")) << app.screenText();
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();
  app.shot("both devices added");
  app.closeWindow();
  ASSERT_TRUE(app.waitUntil([&] { return !app.window()->isVisible(); }, 30));
  app.pump(1);
  std::cout << kHomeLine << app.home().string() << std::endl;
}

// The X connection of this process's Qt, for the close request.
xcb_connection_t *xConnection() {
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
  xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  const xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  free(reply);
  return a;
}

// The viewable top-level window of process `pid` that holds the most
// pixels (the main window, not a tool tip), 0 while there is none.
xcb_window_t windowOf(pid_t pid) {
  xcb_connection_t *c = xConnection();
  if (!c) return 0;
  const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return 0;
  xcb_window_t found = 0;
  int most = 0;
  const xcb_window_t *children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    // A window manager's frame holds the client one level down.
    std::vector<xcb_window_t> candidates = {children[i]};
    if (xcb_query_tree_reply_t *sub =
            xcb_query_tree_reply(c, xcb_query_tree(c, children[i]), nullptr)) {
      const xcb_window_t *inner = xcb_query_tree_children(sub);
      candidates.insert(candidates.end(), inner, inner + xcb_query_tree_children_length(sub));
      free(sub);
    }
    for (xcb_window_t w : candidates) {
      xcb_get_property_reply_t *p = xcb_get_property_reply(
          c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
      const bool mine =
          p && xcb_get_property_value_length(p) == 4 &&
          *static_cast<uint32_t *>(xcb_get_property_value(p)) == static_cast<uint32_t>(pid);
      free(p);
      if (!mine) continue;
      xcb_get_window_attributes_reply_t *a =
          xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
      const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      free(a);
      xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
      const int pixels = g ? g->width * g->height : 0;
      free(g);
      if (viewable && pixels > most) {
        most = pixels;
        found = w;
      }
    }
  }
  free(tree);
  return found;
}

// The window manager's ✕: WM_DELETE_WINDOW sent to the window.
void sendClose(xcb_window_t w) {
  xcb_connection_t *c = xConnection();
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = w;
  event.type = atom(c, "WM_PROTOCOLS");
  event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
  xcb_flush(c);
}

// The window's picture as the screen shows it, saved under the flow's shots.
void shotOf(xcb_window_t w, const fs::path &shots, const std::string &step) {
  fs::create_directories(shots);
  QGuiApplication::primaryScreen()->grabWindow(w).save(
      QString::fromStdString((shots / (step + ".png")).string()), "PNG", FlowApp::kShotPngQuality);
}

// A run of the built program on the first run's home.
struct ProgramRun {
  testsupport::PeerProcess process;
  bool start(const fs::path &home) {
    testsupport::PeerProcess::Options options;
    std::string asan = "strict_string_checks=0";
    if (const char *old = std::getenv("ASAN_OPTIONS")) asan = std::string(old) + ":" + asan;
    options.env = {"ASAN_OPTIONS=" + asan,
                   "DBUS_SESSION_BUS_ADDRESS=disabled:", "QT_QPA_PLATFORM=xcb", "LANG=zh_CN.UTF-8",
                   "TALVEX_KEYCHAIN_DIR=" + (home.parent_path() / "keychain").string()};
    return process.start({TALVEX_APP_PATH, "--home", home.string(), "--window", "420x760"},
                         options);
  }
  // Its window once it is shown.
  xcb_window_t waitWindow(std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until && process.running()) {
      if (const xcb_window_t w = windowOf(process.pid())) return w;
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }
};

class AppExitFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first run's process adds the parent's devices.
    if (std::getenv(kFirstRunPorts)) return;
    ASSERT_TRUE(recorder_.start());
    recorder_.config(R"({"nat_ip": "127.0.0.1", "family_state": {"system": {"channels": 2,
        "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})");
    ASSERT_TRUE(camera_.start());
    // A camera that hands out pull points only, as many do.
    camera_.config(R"({"zeze": false, "pull_only": true})");
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    testsupport::PeerProcess run;
    testsupport::PeerProcess::Options options;
    options.env = {std::string(kFirstRunPorts) + "=" + std::to_string(recorder_.port) + ":" +
                       std::to_string(camera_.port),
                   "TALVEX_FLOW_KEEP=1"};
    ASSERT_TRUE(
        run.start({fs::read_symlink("/proc/self/exe").string(),
                   std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()},
                  options));
    const std::optional<std::string> line = run.waitLine(kHomeLine, 280s);
    const std::optional<int> status = run.waitExit(60s);
    ASSERT_TRUE(line && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "the first run failed:\n"
        << run.output() << run.errors();
    home_ = *line;
    shots_ = appflow::flowShotsRoot() / ("the program's end, " + std::string(test->name()));
    fs::remove_all(shots_);
  }
  void TearDown() override {
    if (!home_.empty() && !std::getenv("TALVEX_FLOW_KEEP")) fs::remove_all(home_.parent_path());
  }

  // True in the first run's process, which adds the devices and ends.
  bool firstRunDone() {
    const char *ports = std::getenv(kFirstRunPorts);
    if (!ports) return false;
    int recorder = 0, camera = 0;
    EXPECT_EQ(std::sscanf(ports, "%d:%d", &recorder, &camera), 2) << ports;
    firstRun(recorder, camera);
    return true;
  }

  // A run on the home with both devices logged in: its window, shown.
  xcb_window_t startLoggedIn(ProgramRun &run) {
    const int before = pullPointsMade(camera_);
    if (!run.start(home_)) return 0;
    const xcb_window_t w = run.waitWindow(60s);
    if (!w) {
      ADD_FAILURE() << "no window";
      return 0;
    }
    // The camera's login made its pull point; the recorder's panes play.
    const auto until = Clock::now() + 60s;
    while (Clock::now() < until && pullPointsMade(camera_) <= before)
      std::this_thread::sleep_for(100ms);
    if (pullPointsMade(camera_) <= before) {
      ADD_FAILURE() << "the camera's pull point was not made";
      return 0;
    }
    std::this_thread::sleep_for(5s);  // past the launch's advertisement, for the picture
    shotOf(w, shots_, "01-logged in");
    return w;
  }

  ns_RirIRE::zeze_test::SimDevice recorder_;
  ns_RirIRE::onvif_test::OnvifSim camera_;
  fs::path home_;
  fs::path shots_;
};

// Closes `w` and answers how long the process took to end after the request.
std::optional<std::chrono::milliseconds> closeAndTime(ProgramRun &run, xcb_window_t w) {
  const auto asked = Clock::now();
  sendClose(w);
  if (!run.process.waitExit(30s)) return std::nullopt;
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
  std::cout << "the process ended " << took.count() << " ms after the close" << std::endl;
  return took;
}

TEST_F(AppExitFlow, TheProcessEndsWithinASecondOfTheCloseWithBothDevicesAnswering) {
  if (firstRunDone()) return;
  ProgramRun run;
  const xcb_window_t w = startLoggedIn(run);
  ASSERT_NE(w, 0u) << run.process.output() << run.process.errors();
  const std::optional<std::chrono::milliseconds> took = closeAndTime(run, w);
  ASSERT_TRUE(took) << "the process did not end\n" << run.process.errors();
  EXPECT_LE(*took, kExitBudget) << run.process.errors();
}

TEST_F(AppExitFlow, TheProcessEndsWithinASecondOfTheCloseWithTheRecorderSilent) {
  if (firstRunDone()) return;
  ProgramRun run;
  const xcb_window_t w = startLoggedIn(run);
  ASSERT_NE(w, 0u) << run.process.output() << run.process.errors();
  recorder_.signal(SIGSTOP);
  std::this_thread::sleep_for(200ms);
  const std::optional<std::chrono::milliseconds> took = closeAndTime(run, w);
  recorder_.signal(SIGCONT);
  ASSERT_TRUE(took) << "the process did not end\n" << run.process.errors();
  EXPECT_LE(*took, kExitBudget) << run.process.errors();
}

TEST_F(AppExitFlow, TheProcessEndsWithinASecondOfTheCloseWithTheCameraSilentAndANewStartOpens) {
  if (firstRunDone()) return;
  ProgramRun run;
  const xcb_window_t w = startLoggedIn(run);
  ASSERT_NE(w, 0u) << run.process.output() << run.process.errors();
  // The camera stops answering: its port still takes connections.
  camera_.signal(SIGSTOP);
  std::this_thread::sleep_for(200ms);
  const auto asked = Clock::now();
  sendClose(w);
  // A start while the first run is ending.
  ProgramRun second;
  ASSERT_TRUE(second.start(home_));
  const bool ended = run.process.waitExit(30s).has_value();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
  std::cout << "the process ended " << took.count() << " ms after the close" << std::endl;
  camera_.signal(SIGCONT);
  ASSERT_TRUE(ended) << "the process did not end\n" << run.process.errors();
  EXPECT_LE(took, kExitBudget) << run.process.errors();

  const xcb_window_t opened = second.waitWindow(60s);
  ASSERT_NE(opened, 0u) << "the second start opened nothing\n"
                        << second.process.output() << second.process.errors();
  std::this_thread::sleep_for(5s);
  shotOf(opened, shots_, "02-the second start's window");
  EXPECT_TRUE(second.process.running());
  const std::optional<std::chrono::milliseconds> again = closeAndTime(second, opened);
  ASSERT_TRUE(again) << second.process.errors();
}

}  // namespace app_exit_flow
