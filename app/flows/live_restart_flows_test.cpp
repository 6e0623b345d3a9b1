// What a person picked in live view through the window is there again after
// the window is closed and the program started anew on the same home: one
// pane on the third camera at 标清, the four-pane layout, or nine panes
// kept through a visit to the recordings left by their jump to live view.
// The first run is this flow's program run once more in a process of its
// own (a program starts once per process), on the same X server and the
// same simulated recorder; its home and keychain are where the second run
// starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace live_restart_flow {

using appflow::FlowApp;
using appflow::LivePaneShown;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Set for the first run's process: the recorder's port. Its home's folder
// is printed on a line of its own, kept for the second run.
constexpr const char *kFirstRunPort = "TALVEX_FLOW_FIRST_RUN_PORT";
constexpr const char *kHomeLine = "FIRST RUN HOME ";

std::string describe(FlowApp &app) {
  std::string s;
  for (const LivePaneShown &p : appflow::livePanesShown(app))
    s += "  pane at " + std::to_string(p.rect.x()) + "," + std::to_string(p.rect.y()) + ": \"" +
         p.title.toStdString() + "\"\n";
  return s;
}

const LivePaneShown *paneOf(const std::vector<LivePaneShown> &panes, const QString &camera) {
  for (const LivePaneShown &p : panes)
    if (p.title.startsWith(camera)) return &p;
  return nullptr;
}

// Until `count` panes show (0: any number) and each pane with a camera
// draws its picture.
bool panesPlaying(FlowApp &app, size_t count, double seconds) {
  size_t cameras = 0;
  const bool shown = app.waitUntil(
      [&] {
        const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
        if (panes.empty() || (count && panes.size() != count)) return false;
        cameras = 0;
        for (const LivePaneShown &p : panes)
          if (p.title.startsWith("Demo camera")) ++cameras;
        return cameras > 0;
      },
      seconds);
  return shown && appflow::waitForPictures(app, cameras, seconds);
}

// The layout chooser's row for `panes` panes a page, picked.
::testing::AssertionResult pickLayout(FlowApp &app, int panes) {
  const std::string row = "screenButton_" + std::to_string(panes);
  if (!app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton"); }, 20))
    return ::testing::AssertionFailure() << "no layout button\n" << app.screenText();
  if (!app.waitUntil([&] { return app.clickIcon("QWidget", row.c_str()); }, 30))
    return ::testing::AssertionFailure() << "no " << row << "\n" << app.screenText();
  if (!app.waitUntil([&] { return appflow::livePanesShown(app).size() == size_t(panes); }, 30))
    return ::testing::AssertionFailure() << "not " << panes << " panes\n" << describe(app);
  return ::testing::AssertionSuccess();
}

// The first run's picks: `steps` on the live view of the added recorder,
// then the window closed as a person closes it.
void firstRun(const std::string &flow, int port, const std::function<void(FlowApp &)> &steps) {
  FlowApp app(flow + ", the first run", appflow::addedByTheProgram(port));
  ASSERT_TRUE(app.waitFor("Demo camera 4", 90)) << app.screenText();
  ASSERT_TRUE(panesPlaying(app, 0, 90)) << describe(app);
  steps(app);
  if (::testing::Test::HasFatalFailure()) return;
  app.shot("picked, before the window closes");
  app.closeWindow();
  ASSERT_TRUE(app.waitUntil([&] { return !app.window()->isVisible(); }, 30));
  // What the end wrote is on the disk by now.
  app.pump(2);
  std::cout << kHomeLine << app.home().string() << std::endl;
}

// This test run again in a process of its own as the first run; its home
// once it has ended.
::testing::AssertionResult runFirst(testsupport::PeerProcess &run, int port, fs::path *home) {
  const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
  testsupport::PeerProcess::Options options;
  options.env = {std::string(kFirstRunPort) + "=" + std::to_string(port), "TALVEX_FLOW_KEEP=1"};
  if (!run.start({fs::read_symlink("/proc/self/exe").string(),
                  std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()},
                 options))
    return ::testing::AssertionFailure() << "the first run did not start";
  const std::optional<std::string> line = run.waitLine(kHomeLine, 280s);
  const std::optional<int> status = run.waitExit(60s);
  if (!line || !status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
    return ::testing::AssertionFailure() << "the first run failed:\n"
                                         << run.output() << run.errors();
  *home = *line;
  return ::testing::AssertionSuccess();
}

// The second run on the first run's home and keychain.
appflow::FlowOptions onTheFirstRunsHome(const fs::path &home) {
  appflow::FlowOptions options;
  for (const auto &entry : fs::recursive_directory_iterator(home)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    options.files.emplace_back(fs::relative(entry.path(), home).string(), bytes.str());
  }
  options.env = {"TALVEX_KEYCHAIN_DIR=" + (home.parent_path() / "keychain").string()};
  return options;
}

// The first run's folder, made by its flow, removed with this one.
struct FirstRunScratch {
  fs::path home;
  ~FirstRunScratch() {
    std::error_code ec;
    if (!home.empty() && !std::getenv("TALVEX_FLOW_KEEP"))
      fs::remove_all(home.parent_path().parent_path(), ec);
  }
};

class LiveRestartFlow : public ::testing::Test {
 protected:
  // The first run's steps in the first run's process, or, in the test's
  // own, the recorder started, the first run run and the second started on
  // what it left, past the launch's advertisement.
  std::unique_ptr<FlowApp> restartAfter(const std::string &flow,
                                        const std::function<void(FlowApp &)> &steps) {
    if (const char *port = std::getenv(kFirstRunPort)) {
      firstRun(flow, std::atoi(port), steps);
      return nullptr;
    }
    port_ = appflow::startAppCamera(camera_, peers_.path());
    if (port_ <= 0) {
      ADD_FAILURE() << camera_.errors();
      return nullptr;
    }
    testsupport::PeerProcess first;
    const ::testing::AssertionResult ran = runFirst(first, port_, &scratch_.home);
    if (!ran) {
      ADD_FAILURE() << ran.message();
      return nullptr;
    }
    auto app =
        std::make_unique<FlowApp>(flow + ", after the restart", onTheFirstRunsHome(scratch_.home));
    if (!app->waitGone("跳过", 30)) ADD_FAILURE() << app->screenText();
    return app;
  }
  void TearDown() override { camera_.closeInput(); }

  foundation_test::ScratchFolder peers_;
  testsupport::PeerProcess camera_;
  FirstRunScratch scratch_;
  int port_ = 0;
};

}  // namespace live_restart_flow

using live_restart_flow::LiveRestartFlow;

// One pane on the third camera at 标清, each picked in the window: the
// third pane picked on the page of panes, the one-pane layout, then 标清 in
// the stream menu. The next start shows that one pane on that stream.
TEST_F(LiveRestartFlow, OnePaneOnTheThirdCameraAtStandardComesBack) {
  using namespace live_restart_flow;
  auto app = restartAfter("one pane on camera 3 at 标清", [](FlowApp &app) {
    {
      const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
      const LivePaneShown *third = paneOf(panes, "Demo camera 3");
      ASSERT_TRUE(third) << describe(app);
      app.clickAt(third->rect.center());
    }
    app.pump(1);
    ASSERT_TRUE(pickLayout(app, 1));
    ASSERT_TRUE(app.waitUntil(
        [&] {
          const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
          return panes.size() == 1 && panes[0].title.startsWith("Demo camera 3") &&
                 panes[0].title.contains("bps");
        },
        60))
        << describe(app);
    app.shot("one pane on camera 3");
    ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("streamButton"); }, 20));
    ASSERT_TRUE(appflow::settled(app, "标清", 30)) << app.screenText();
    ASSERT_TRUE(app.click("标清"));
    ASSERT_TRUE(app.waitUntil(
        [&] {
          const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
          return panes.size() == 1 && panes[0].title.startsWith("Demo camera 3(标清)") &&
                 panes[0].title.contains("bps");
        },
        60))
        << describe(app);
  });
  if (!app) return;
  ASSERT_TRUE(panesPlaying(*app, 1, 90)) << describe(*app);
  app->pump(2);
  app->shot("live view after the restart");
  const std::vector<LivePaneShown> panes = appflow::livePanesShown(*app);
  ASSERT_EQ(panes.size(), 1u) << describe(*app);
  EXPECT_TRUE(panes[0].title.startsWith("Demo camera 3(标清)")) << describe(*app);
}

// The four-pane layout picked in the window comes back as four panes, the
// four cameras on them.
TEST_F(LiveRestartFlow, TheFourPaneLayoutComesBackAsFour) {
  using namespace live_restart_flow;
  auto app = restartAfter("the four-pane layout", [](FlowApp &app) {
    ASSERT_TRUE(pickLayout(app, 4));
    ASSERT_TRUE(panesPlaying(app, 4, 60)) << describe(app);
  });
  if (!app) return;
  ASSERT_TRUE(panesPlaying(*app, 4, 90)) << describe(*app);
  app->pump(2);
  app->shot("live view after the restart");
  const std::vector<LivePaneShown> panes = appflow::livePanesShown(*app);
  ASSERT_EQ(panes.size(), 4u) << describe(*app);
  for (int camera = 1; camera <= 4; ++camera)
    EXPECT_TRUE(paneOf(panes, QString("Demo camera %1").arg(camera))) << describe(*app);
}

// Nine panes picked, then the recordings opened and left by their own jump
// to live view: live view is on its nine panes again, and they are what
// comes back after the restart, the four cameras on them.
TEST_F(LiveRestartFlow, TheNinePaneLayoutKeptThroughTheRecordingsComesBackAsNine) {
  using namespace live_restart_flow;
  auto app = restartAfter("nine panes through the recordings", [](FlowApp &app) {
    ASSERT_TRUE(pickLayout(app, 9));
    ASSERT_TRUE(panesPlaying(app, 9, 60)) << describe(app);
    ASSERT_TRUE(app.click("查看回放")) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("liveButton"); }, 30))
        << app.screenText();
    ASSERT_TRUE(app.waitFor("实况", 20)) << app.screenText();
    ASSERT_TRUE(panesPlaying(app, 9, 60)) << describe(app);
  });
  if (!app) return;
  ASSERT_TRUE(panesPlaying(*app, 9, 90)) << describe(*app);
  app->pump(2);
  app->shot("live view after the restart");
  const std::vector<LivePaneShown> panes = appflow::livePanesShown(*app);
  ASSERT_EQ(panes.size(), 9u) << describe(*app);
  for (int camera = 1; camera <= 4; ++camera)
    EXPECT_TRUE(paneOf(panes, QString("Demo camera %1").arg(camera))) << describe(*app);
}
