// Devices and cameras that go away and come back, while a person watches
// live view on the simulated four-channel recorder
// (tools/liveview/sim_app_camera.sh): a camera switched off and on again
// plays again in every pane without a tap, its panes saying that they
// reconnect meanwhile; a recorder that reboots quickly, back on the same
// port before the keep-alive counted it away, is logged in again and kept
// alive, and its panes play again; one away longer is listed offline until
// the keep-alive has logged it in again.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "platform/foundation/foundation_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace come_back_flow {

using appflow::FlowApp;
using appflow::LivePaneShown;
using ns_RirIRE::zeze_test::SimDevice;
using namespace std::chrono_literals;

const QString kReconnecting = QStringLiteral("重新连接中");
const char *const kLoginPath = "/ZEZE/V1.0/System/Security/Login";
const char *const kKeepAlivePath = "/ZEZE/V1.0/System/Security/KeepAlive";

// What each shown pane's message says, one a line.
std::string paneMessages(FlowApp &app) {
  std::string s;
  for (const LivePaneShown &p : appflow::livePanesShown(app))
    s += "  " + p.title.toStdString() + ": \"" +
         (p.cell->coverView3->isVisible() ? p.cell->errorLabel->text().toStdString() : "") + "\"\n";
  return s;
}

// How many shown panes say `text` on their message cover.
size_t panesSaying(FlowApp &app, const QString &text) {
  size_t n = 0;
  for (const LivePaneShown &p : appflow::livePanesShown(app))
    if (p.cell->coverView3->isVisible() && p.cell->errorLabel->text() == text) ++n;
  return n;
}

class DevicesComeBackFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = appflow::startAppCamera(camera_, peers_.path());
    ASSERT_GT(port_, 0) << camera_.errors();
    // The recorder's own control endpoints, on the port the camera's
    // script started it on.
    sim_.port = port_;
  }
  void TearDown() override { camera_.closeInput(); }

  void fourPanesPlaying(FlowApp &app) {
    ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton"); }, 20));
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton_4"); }, 30));
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 4; }, 30));
    ASSERT_TRUE(appflow::waitForPictures(app, 4, 60)) << paneMessages(app);
  }

  // The recorder's record searches and day distributions answered so far.
  size_t recordSearches() {
    size_t n = 0;
    for (const auto &a : sim_.answeredUnder("/ZEZE/V1.0/Channels"))
      if (a.path.find("/Records") != std::string::npos) ++n;
    return n;
  }

  foundation_test::ScratchFolder peers_;
  testsupport::PeerProcess camera_;
  SimDevice sim_;
  int port_ = 0;
};

TEST_F(DevicesComeBackFlow, ACameraSwitchedOffAndOnPlaysAgainInEveryPaneWithoutATap) {
  FlowApp app("a camera switched off and on plays again", appflow::addedByTheProgram(port_));
  fourPanesPlaying(app);
  app.shot("four panes playing");

  ASSERT_TRUE(appflow::cameraStep(camera_, "switch-off"));
  // Every pane says it reconnects, not the cut stream's code, and keeps
  // saying so while the camera is away.
  ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, kReconnecting) == 4; }, 20))
      << paneMessages(app);
  app.pump(4);
  app.shot("camera away, the panes reconnect");
  EXPECT_EQ(panesSaying(app, kReconnecting), 4u) << paneMessages(app);

  ASSERT_TRUE(appflow::cameraStep(camera_, "switch-on"));
  const auto back = std::chrono::steady_clock::now();
  // The pauses between tries are still short: the pictures come within
  // seconds of the camera's return.
  ASSERT_TRUE(appflow::waitForPictures(app, 4, 15)) << paneMessages(app);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
  RecordProperty("secondsToPictures", std::to_string(took));
  app.shot("camera back, every pane plays");
  EXPECT_EQ(panesSaying(app, kReconnecting), 0u) << paneMessages(app);
}

TEST_F(DevicesComeBackFlow, ARecorderRebootedQuicklyIsLoggedInAgainKeptAliveAndPlays) {
  FlowApp app("a recorder rebooted quickly comes back", appflow::addedByTheProgram(port_));
  fourPanesPlaying(app);
  // The keep-alive has heard the recorder once: it knows its boot's code.
  ASSERT_TRUE(app.waitUntil([&] { return !sim_.requestsTo(kKeepAlivePath).empty(); }, 40));
  const size_t logins = sim_.requestsTo(kLoginPath).size();
  ASSERT_GT(logins, 0u);

  // Away for two seconds, back on the same port with another boot's code:
  // the next keep-alive finds it rebooted.
  sim_.post("/__sim/reboot", R"({"seconds": 2, "device_status": "1"})");
  app.pump(3.5);  // its log is read once it is back
  ASSERT_TRUE(app.waitUntil([&] { return sim_.requestsTo(kLoginPath).size() > logins; }, 45))
      << "the recorder was never logged in again";
  // The new session is kept alive.
  const size_t kept = sim_.requestsTo(kKeepAlivePath).size();
  ASSERT_TRUE(app.waitUntil([&] { return sim_.requestsTo(kKeepAlivePath).size() > kept; }, 40))
      << "no keep-alive after the new login";
  ASSERT_TRUE(appflow::waitForPictures(app, 4, 30)) << paneMessages(app);
  app.shot("recorder back, its panes play");
  EXPECT_EQ(panesSaying(app, kReconnecting), 0u) << paneMessages(app);

  // Playback asks the recorder for its recordings on the new session.
  const size_t searches = recordSearches();
  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ASSERT_TRUE(app.waitFor("回放", 20)) << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return recordSearches() > searches; }, 30))
      << "playback did not ask the recorder";
  app.shot("playback asks the recorder");
}

TEST_F(DevicesComeBackFlow, ARecorderAwayLongerIsListedOfflineUntilItIsBack) {
  FlowApp app("a recorder away longer is listed offline", appflow::addedByTheProgram(port_));
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << paneMessages(app);
  ASSERT_TRUE(app.waitUntil([&] { return !sim_.requestsTo(kKeepAlivePath).empty(); }, 40));
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台，在线1台"));
  app.shot("the recorder listed online");

  // Away for a minute: the keep-alive counts it away after its third
  // unanswered pass; the list says so while it is away.
  sim_.post("/__sim/reboot", R"({"seconds": 60})");
  const auto away = std::chrono::steady_clock::now();
  ASSERT_TRUE(app.waitFor("共1台，在线0台", 70)) << app.screenText();
  EXPECT_TRUE(app.shows("离线")) << app.screenText();
  app.shot("the recorder away, listed offline");

  // Back: the keep-alive logs it in again and the list says so.
  const double left =
      60 - std::chrono::duration<double>(std::chrono::steady_clock::now() - away).count();
  app.pump(std::max(0.0, left));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 60)) << app.screenText();
  EXPECT_FALSE(app.shows("离线")) << app.screenText();
  app.shot("the recorder back, listed online");
}

}  // namespace come_back_flow
