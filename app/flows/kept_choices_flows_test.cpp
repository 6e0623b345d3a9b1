// What a person picked in live view stays picked, and is there again
// after a restart: on the simulated
// four-channel recorder, whose third channel is a PTZ dome, the third pane
// is picked and set to the main stream; enlarging it and going back, the
// PTZ panel opened and closed, and a visit to the recordings each bring
// live view back with the third pane picked and on the stream chosen; left
// by the recordings' own jump to live view, live view is on its own pane
// count and cameras again, whatever count the recordings were switched to.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace kept_choices_flow {

using appflow::FlowApp;
using appflow::LivePaneShown;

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

// Whether most of the pane's top row is drawn in the selection frame's
// yellow, on the screen.
bool framed(const QImage &image, const QRect &pane) {
  int yellow = 0, seen = 0;
  for (int x = pane.left() + 4; x < pane.right() - 4; x += 2) {
    const QRgb c = image.pixel(x, pane.top());
    ++seen;
    if (qRed(c) > 200 && qGreen(c) > 170 && qBlue(c) < 160) ++yellow;
  }
  return seen > 0 && yellow * 10 > seen * 8;
}

// The titles of the panes framed as picked.
QStringList framedPanes(FlowApp &app) {
  const QImage image = appflow::grabWindow(app);
  QStringList out;
  for (const LivePaneShown &p : appflow::livePanesShown(app))
    if (framed(image, p.rect)) out << p.title;
  return out;
}

// Four panes, the third framed alone and playing the main stream (its
// title names the stream, then the rate once it plays).
::testing::AssertionResult thirdPickedOnMain(FlowApp &app, double seconds = 60) {
  const bool ok = app.waitUntil(
      [&] {
        const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
        const LivePaneShown *third = paneOf(panes, "Demo camera 3");
        if (panes.size() != 4 || !third || !third->title.startsWith("Demo camera 3(高清)"))
          return false;
        const QStringList picked = framedPanes(app);
        return picked.size() == 1 && picked.first().startsWith("Demo camera 3");
      },
      seconds);
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "framed: " << framedPanes(app).join(" | ").toStdString() << "\n"
         << describe(app);
}

class KeptChoicesFlow : public appflow::AppCameraFlow {
 protected:
  std::vector<std::string> cameraSettings() const override { return {"SIM_PTZ_CHANNEL=3"}; }

  // Live view on four panes, the third picked and set to the main stream.
  void pickTheThirdOnMain(FlowApp &app) {
    ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton"); }, 20));
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton_4"); }, 30));
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 4; }, 30))
        << describe(app);
    {
      const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
      const LivePaneShown *third = paneOf(panes, "Demo camera 3");
      ASSERT_TRUE(third) << describe(app);
      app.clickAt(third->rect.center());
    }
    // A pane still loading refuses the stream choice: it waits for the
    // rate in the title.
    ASSERT_TRUE(app.waitUntil(
        [&] {
          const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
          const LivePaneShown *third = paneOf(panes, "Demo camera 3");
          const QStringList picked = framedPanes(app);
          return third && third->title.contains("bps") && picked.size() == 1 &&
                 picked.first().startsWith("Demo camera 3");
        },
        60))
        << describe(app);
    ASSERT_TRUE(app.clickNamed("streamButton"));
    ASSERT_TRUE(appflow::settled(app, "高清", 30)) << app.screenText();
    ASSERT_TRUE(app.click("高清"));
    ASSERT_TRUE(thirdPickedOnMain(app));
    // Playing the new stream before the next step.
    ASSERT_TRUE(app.waitUntil(
        [&] {
          const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
          const LivePaneShown *third = paneOf(panes, "Demo camera 3(高清)");
          return third && third->title.contains("bps");
        },
        60))
        << describe(app);
    app.shot("the third pane picked, on 高清");
  }
};

TEST_F(KeptChoicesFlow, EnlargingAPaneAndGoingBackKeepsThePickAndTheStream) {
  FlowApp app("enlarging and back keeps the pick and the stream",
              appflow::addedByTheProgram(port_));
  pickTheThirdOnMain(app);
  {
    const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
    app.doubleClickAt(paneOf(panes, "Demo camera 3")->rect.center());
  }
  ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 1; }, 30))
      << describe(app);
  app.pump(0.8);  // a person looks before the next double click
  app.shot("the third pane enlarged");
  app.doubleClickAt(appflow::livePanesShown(app).front().rect.center());
  EXPECT_TRUE(thirdPickedOnMain(app));
  app.shot("back on four panes");
}

TEST_F(KeptChoicesFlow, ThePtzPanelOpenedAndClosedKeepsThePickAndTheStream) {
  FlowApp app("the PTZ panel keeps the pick and the stream", appflow::addedByTheProgram(port_));
  pickTheThirdOnMain(app);
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("ptzButton"); }, 10)) << describe(app);
  ASSERT_TRUE(app.waitFor("云台控制", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 1; }, 10))
      << describe(app);
  app.shot("the PTZ panel on the third channel");
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("ptzButton"); }, 10)) << app.screenText();
  ASSERT_TRUE(app.waitGone("云台控制", 10));
  EXPECT_TRUE(thirdPickedOnMain(app));
  app.shot("the PTZ panel closed");
}

TEST_F(KeptChoicesFlow, AVisitToTheRecordingsKeepsThePickAndTheStream) {
  FlowApp app("the recordings keep the pick and the stream", appflow::addedByTheProgram(port_));
  pickTheThirdOnMain(app);
  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ASSERT_TRUE(app.waitFor("回放", 20)) << app.screenText();
  app.pump(1);
  app.shot("the recordings");
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "实时预览", "Demo camera 3"));
  EXPECT_TRUE(thirdPickedOnMain(app));
  app.shot("live view again");
}

// The panes' titles left to right and top to bottom, for a comparison.
QStringList paneTitles(FlowApp &app) {
  QStringList out;
  for (const LivePaneShown &p : appflow::livePanesShown(app)) out << p.title.section('(', 0, 0);
  return out;
}

// Each view keeps a pane count of its own: live view on nine panes, the
// recordings switched between their one and four, and live view is on its
// nine panes again, the same cameras on them, in the narrow window and in a
// landscape one.
// A click on the control of that object name once the pointer moved over
// the window has brought the bars it stands on.
bool clickOnTheBars(FlowApp &app, const char *name) {
  const QPoint middle(app.window()->width() / 2, app.window()->height() / 2);
  int step = 0;
  return app.waitUntil(
      [&] {
        const int k = step++;
        app.hover(middle + QPoint(k % 2 ? 9 : -9, k % 7));
        app.pump(0.2);
        return app.clickNamed(name);
      },
      20);
}

// (The program starts once per process: a flow per window.)
void liveKeepsItsPaneCount(int port, const char *window) {
  {
    const std::string at = *window ? std::string(" at ") + window : std::string(" narrow");
    appflow::FlowOptions options = appflow::addedByTheProgram(port);
    if (*window) options.args.insert(options.args.end(), {"--window", window});
    FlowApp app("live view keeps its pane count" + at, options);
    ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
    const QPoint middle(app.window()->width() / 2, app.window()->height() / 2);
    app.hover(middle);
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton"); }, 20));
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton_9"); }, 30));
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 9; }, 30))
        << describe(app);
    ASSERT_TRUE(appflow::waitForPictures(app, 4, 60)) << describe(app);
    const QStringList live = paneTitles(app);
    app.shot("live view on nine panes");

    // The recordings, on the panes' channels, switched to the other count
    // and back to one.
    ASSERT_TRUE(*window ? clickOnTheBars(app, "playBackButton") : app.click("查看回放"))
        << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return appflow::land::recordingsShown(app) != nullptr; }, 20))
        << app.screenText();
    size_t count = 0;
    ASSERT_TRUE(app.waitUntil(
        [&] { return (count = appflow::livePanesShown(app).size()) == 1 || count == 4; }, 20));
    app.shot("the recordings on " + std::to_string(count));
    for (const size_t other : {count == 1 ? size_t(4) : size_t(1)}) {
      ASSERT_TRUE(clickOnTheBars(app, "screenButton")) << app.screenText();
      ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == other; }, 20))
          << describe(app);
      app.pump(0.5);
      app.shot("the recordings switched to " + std::to_string(other));
    }

    // Back in live view: its nine panes, its cameras where they were.
    ASSERT_TRUE(clickOnTheBars(app, "liveButton")) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return !appflow::land::recordingsShown(app); }, 20));
    EXPECT_TRUE(app.waitUntil(
        [&] { return appflow::livePanesShown(app).size() == 9 && paneTitles(app) == live; }, 30))
        << "live view was on\n  " << live.join(" | ").toStdString() << "\nnow on\n"
        << describe(app);
    app.pump(1);
    app.shot("live view again");
  }
}

TEST_F(KeptChoicesFlow, LiveViewKeepsItsOwnPaneCountAcrossTheRecordings) {
  liveKeepsItsPaneCount(port_, "");
}

TEST_F(KeptChoicesFlow, LiveViewKeepsItsOwnPaneCountAcrossTheRecordingsInALandscapeWindow) {
  liveKeepsItsPaneCount(port_, "1280x701");
}

// The bar's ⏻ closes every pane and the same button, now ↻, brings them
// back as they were: the third still picked and still on 高清.
TEST_F(KeptChoicesFlow, ThePanesStoppedAllComeBackWithThePickAndTheStream) {
  FlowApp app("the panes stopped all keep the pick and the stream",
              appflow::addedByTheProgram(port_));
  pickTheThirdOnMain(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "remenberButton"); }, 20))
      << app.screenText();
  ASSERT_TRUE(app.waitFor("确认关闭所有画面？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("关闭")) << app.screenText();
  ASSERT_TRUE(app.waitUntil(
      [&] {
        for (const LivePaneShown &p : appflow::livePanesShown(app))
          if (!p.title.isEmpty()) return false;
        return true;
      },
      20))
      << describe(app);
  app.shot("every pane stopped");
  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "remenberButton"); }, 20))
      << app.screenText();
  EXPECT_TRUE(thirdPickedOnMain(app));
  app.shot("back, the third picked on 高清");
}

// A first run adds the recorder on one pane of its main stream (高清) and
// ends as the desktop's log-out ends it; the next start on what it stored
// opens live view on that one pane and stream again, not on every channel
// at the default stream.
TEST_F(KeptChoicesFlow, TheLayoutAndStreamAreKeptAcrossARestart) {
  namespace fs = std::filesystem;
  using namespace std::chrono_literals;
  const fs::path first = fs::path(peers_.path()) / "first";
  fs::create_directories(first / "home");
  {
    testsupport::PeerProcess run;
    testsupport::PeerProcess::Options options;
    options.env = {"TALVEX_PASSWORD=admin123",
                   "TALVEX_KEYCHAIN_DIR=" + (first / "keychain").string(), "LANG=zh_CN.UTF-8"};
    ASSERT_TRUE(run.start({TALVEX_APP_PATH, "--home", (first / "home").string(), "--add-device",
                           "127.0.0.1:" + std::to_string(port_), "--user", "admin", "--panes", "1",
                           "--stream", "main"},
                          options));
    ASSERT_TRUE(run.waitLine("device added:", 90s)) << run.output() << run.errors();
    std::this_thread::sleep_for(5s);  // live view plays a while
    run.stop(10s);
  }
  appflow::FlowOptions options;
  for (const auto &entry : fs::recursive_directory_iterator(first / "home")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    options.files.emplace_back(fs::relative(entry.path(), first / "home").string(), bytes.str());
  }
  options.env = {"TALVEX_KEYCHAIN_DIR=" + (first / "keychain").string()};
  FlowApp app("the layout and stream after a restart", options);
  // Past the launch's advertisement.
  ASSERT_TRUE(app.waitGone("跳过", 30)) << app.screenText();
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
        return !panes.empty() && panes[0].title.contains("bps");
      },
      60))
      << describe(app);
  app.pump(2);
  app.shot("live view after the restart");
  const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
  ASSERT_EQ(panes.size(), 1u) << describe(app);
  EXPECT_TRUE(panes[0].title.startsWith("Demo camera 1(高清)")) << describe(app);
}

}  // namespace kept_choices_flow
