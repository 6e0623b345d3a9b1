// Devices and cameras that go away and come back, while a person watches
// live view on the simulated four-channel recorder
// (tools/liveview/sim_app_camera.sh): a camera switched off and on again
// plays again in every pane without a tap, its panes saying that they
// reconnect meanwhile; a recorder that reboots quickly, back on the same
// port before the keep-alive counted it away, is logged in again and kept
// alive, and its panes play again; one away longer is listed offline until
// the keep-alive has logged it in again; one whose password was changed
// says so in its panes, costing it one refused request whether its streams
// were cut or played on. Another maker's ONVIF camera whose stream service
// goes away plays again seconds after it is back (with a new picture size
// too), one whose stream falls silent says it reconnects, one whose stream
// server refuses or garbles the stream at its start plays once the server
// is good, without a tap, one whose pictures the decoder refuses says why,
// and one whose password was changed says so rather than trying for ever.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace come_back_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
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

// How many shown panes hold a picture on the screen.
size_t panesShowingAPicture(FlowApp &app) {
  const QImage screen = appflow::grabWindow(app);
  size_t n = 0;
  for (const LivePaneShown &p : appflow::livePanesShown(app))
    if (appflow::holdsAPicture(screen, p.rect)) ++n;
  return n;
}

// How many shown panes show a bright picture: a pane whose message cover
// is up shows its ground, or the channel's still shaded under the words,
// never a picture that reads as its stream playing on. The words, the
// retry, the title and the pane's frame are left out; bright: more than a
// twentieth of the rest.
size_t panesShowingABrightPicture(FlowApp &app) {
  const QImage screen = appflow::grabWindow(app);
  QWidget *top = static_cast<QWidget *>(app.window());
  size_t n = 0;
  for (const LivePaneShown &p : appflow::livePanesShown(app)) {
    QRegion words;
    for (QWidget *w :
         {static_cast<QWidget *>(p.cell->errorLabel), static_cast<QWidget *>(p.cell->refreshButton),
          static_cast<QWidget *>(p.cell->infoLabel)})
      if (w->isVisible()) words += QRect(w->mapTo(top, QPoint(0, 0)), w->size());
    // Inside the pane's frame.
    const QRect r = p.rect.adjusted(2, 2, -2, -2).intersected(screen.rect());
    int samples = 0, bright = 0;
    for (int y = r.top(); y <= r.bottom(); y += 3)
      for (int x = r.left(); x <= r.right(); x += 3) {
        if (words.contains(QPoint(x, y))) continue;
        ++samples;
        if (qGray(screen.pixel(x, y)) > 150) ++bright;
      }
    if (bright * 20 > samples) ++n;
  }
  return n;
}

class DevicesComeBackFlow : public appflow::AppCameraFlow {
 protected:
  void SetUp() override {
    AppCameraFlow::SetUp();
    if (HasFatalFailure()) return;
    // The recorder's own control endpoints, on the port the camera's
    // script started it on.
    sim_.port = port_;
  }

  void fourPanesPlaying(FlowApp &app) {
    ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton"); }, 20));
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton_4"); }, 30));
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 4; }, 30));
    ASSERT_TRUE(appflow::waitForPictures(app, 4, 60)) << paneMessages(app);
  }

  // The recorder's password changed on the recorder, then the recorder
  // restarted: its streams cut, and the keep-alive finds it again.
  void passwordChangedAndRecorderRestarted(FlowApp &app) {
    sim_.config(R"({"password": "Changed-On-The-Recorder-7"})");
    ASSERT_TRUE(appflow::cameraStep(camera_, "switch-off"));
    sim_.post("/__sim/reboot", R"({"seconds": 2})");
    app.pump(3);
    ASSERT_TRUE(appflow::cameraStep(camera_, "switch-on"));
  }

  // The recorder's record searches and day distributions answered so far.
  size_t recordSearches() {
    size_t n = 0;
    for (const auto &a : sim_.answeredUnder("/ZEZE/V1.0/Channels"))
      if (a.path.find("/Records") != std::string::npos) ++n;
    return n;
  }

  SimDevice sim_;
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

// The recorder's password changed on the recorder while its panes play,
// and the recorder restarted: its streams cut, the keep-alive finds it and
// its login again is refused. Its panes say so, as the device list does,
// rather than reconnecting for ever or calling a recorder that answers
// offline; the device list asks for the new password.
TEST_F(DevicesComeBackFlow, APasswordChangedOnTheRecorderIsSaidInItsPanes) {
  FlowApp app("a password changed on the recorder", appflow::addedByTheProgram(port_));
  fourPanesPlaying(app);
  ASSERT_TRUE(app.waitUntil([&] { return !sim_.requestsTo(kKeepAlivePath).empty(); }, 40));

  passwordChangedAndRecorderRestarted(app);
  if (HasFatalFailure()) return;
  // Three keep-alives unanswered count it away; its login is refused.
  const auto refusalShown = [&] {
    const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
    return panes.size() == 4 && std::all_of(panes.begin(), panes.end(), [](const LivePaneShown &p) {
             return p.cell->coverView3->isVisible() && !p.cell->errorLabel->text().isEmpty() &&
                    p.cell->errorLabel->text() != kReconnecting &&
                    !p.cell->deviceOffLineLabel->isVisible();
           });
  };
  ASSERT_TRUE(app.waitUntil(refusalShown, 120)) << paneMessages(app) << app.screenText();
  app.shot("the panes say the login was refused");
  EXPECT_EQ(panesShowingABrightPicture(app), 0u) << "a picture reads as playing under the refusal";
  // And keep saying it: nothing tries the refused password again meanwhile.
  const QString said = appflow::livePanesShown(app)[0].cell->errorLabel->text();
  app.pump(10);
  EXPECT_TRUE(refusalShown()) << paneMessages(app);
  EXPECT_EQ(panesShowingABrightPicture(app), 0u) << "a picture reads as playing under the refusal";
  EXPECT_EQ(panesSaying(app, said), 4u) << paneMessages(app);
  EXPECT_FALSE(app.shows("离线")) << app.screenText();

  // The device list says what to do.
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台"));
  EXPECT_TRUE(app.shows("密码错误，请编辑设备修改密码")) << app.screenText();
  app.shot("the device list asks for the new password");
}

// The same refusal seen in both windows: turned to the landscape window and
// back, the panes are laid out again and their covers take the channels'
// stills, taken while they played. Each pane shows its camera's still
// shaded under the message, never as bright as the stream it was, and
// says the password was refused, in either window.
TEST_F(DevicesComeBackFlow, ARefusedPaneShowsItsCamerasStillShadedInEitherWindow) {
  FlowApp app("a refused pane's still in either window", appflow::addedByTheProgram(port_));
  fourPanesPlaying(app);
  ASSERT_TRUE(app.waitUntil([&] { return !sim_.requestsTo(kKeepAlivePath).empty(); }, 40));
  passwordChangedAndRecorderRestarted(app);
  if (HasFatalFailure()) return;
  const QString refusal = QStringLiteral("密码错误，请编辑设备修改密码");
  ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, refusal) == 4; }, 120))
      << paneMessages(app);

  QWidget *window = app.window();
  const QSize narrow = window->size();
  const auto stillsShown = [&] {
    const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
    return !panes.empty() && std::all_of(panes.begin(), panes.end(), [](const LivePaneShown &p) {
      const QLabel *still = ZQLivePaneGrid::cellPictures(p.cell).errorLiveImageView;
      return still->isVisible() && !still->pixmap().isNull();
    });
  };
  for (const QSize size : {QSize(1280, 712), narrow}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    window->resize(size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == size; }, 10));
    ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, refusal) == 4; }, 20))
        << paneMessages(app);
    ASSERT_TRUE(app.waitUntil(stillsShown, 20)) << "no still under the message";
    app.shot("the refused panes over their stills, " + at);
    EXPECT_EQ(panesShowingABrightPicture(app), 0u) << "a still reads as playing";
    // The still is there, shaded: the camera's picture, not a plain cover.
    const QImage screen = appflow::grabWindow(app);
    for (const LivePaneShown &p : appflow::livePanesShown(app))
      EXPECT_GT(appflow::colourCount(screen, p.rect), 12u) << p.title.toStdString();

    // 重试 on the first click says it connects, then the refusal again,
    // without the refused password going to the recorder.
    const int refused = sim_.refusedCount();
    QPushButton *retry = appflow::livePanesShown(app)[0].cell->refreshButton;
    ASSERT_TRUE(retry->isVisible());
    app.clickAt(retry->mapTo(window, retry->rect().center()));
    EXPECT_EQ(panesSaying(app, refusal), 3u) << paneMessages(app);
    ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, refusal) == 4; }, 30))
        << paneMessages(app);
    EXPECT_EQ(sim_.refusedCount(), refused) << "the refused password went again";
  }
}

// The recorder locks its account after five refused requests, and its
// password changed on the recorder while four panes play, their streams
// cut. The panes reconnecting at once, the keep-alive and the logout share
// what the recorder made of the password: it gets one refused request, no
// other for the next two minutes, and is never locked. The panes say the
// password was refused; the new password typed on the edit screen plays
// them again.
TEST_F(DevicesComeBackFlow, APasswordChangedWhilePanesPlayCostsTheRecorderOneTry) {
  sim_.config(R"({"login":{"session":1001,"fail_status":11211,"remain_lock_times":5,
      "lock_seconds":600}})");
  FlowApp app("a password changed while four panes play", appflow::addedByTheProgram(port_));
  fourPanesPlaying(app);
  ASSERT_TRUE(app.waitUntil([&] { return !sim_.requestsTo(kKeepAlivePath).empty(); }, 40));
  app.shot("four panes playing");
  ASSERT_EQ(sim_.refusedCount(), 0);

  const std::string changed = "NewPass2027";
  sim_.config(R"({"password": ")" + changed + R"("})");
  const auto changedAt = std::chrono::steady_clock::now();
  // The recorder's streams restart with the new password: its fast-play
  // front takes the device's own account.
  ASSERT_TRUE(appflow::cameraStep(camera_, "switch-off"));
  ASSERT_TRUE(appflow::cameraStep(camera_, "password=" + changed));
  app.pump(2);
  ASSERT_TRUE(appflow::cameraStep(camera_, "switch-on"));
  const QString refusal = QStringLiteral("密码错误，请编辑设备修改密码");
  ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, refusal) == 4; }, 90))
      << paneMessages(app);
  app.shot("the panes say the password was refused");
  EXPECT_EQ(panesShowingABrightPicture(app), 0u) << "a picture reads as playing under the refusal";

  // Until two minutes from the change: the refused requests, each second.
  std::vector<std::pair<double, int>> seen;  // seconds since the change, refused so far
  while (std::chrono::steady_clock::now() - changedAt < 120s) {
    app.pump(1);
    seen.emplace_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - changedAt).count(),
        sim_.refusedCount());
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_GE(seen.back().second, 1);
  // Within any minute, at most one more.
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i; j < seen.size() && seen[j].first - seen[i].first < 60; ++j)
      EXPECT_LE(seen[j].second - (i == 0 ? 0 : seen[i - 1].second), 1)
          << "from " << seen[i].first << " s to " << seen[j].first << " s";
  RecordProperty("refusedInTwoMinutes", std::to_string(seen.back().second));
  EXPECT_EQ(sim_.lockedSeconds(), 0);
  EXPECT_EQ(panesSaying(app, refusal), 4u) << paneMessages(app);
  app.shot("two minutes on: one refused request, not locked");

  // The new password, typed on the device's edit screen.
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台"));
  EXPECT_TRUE(app.shows("密码错误，请编辑设备修改密码")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "编辑")) << app.screenText();
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("修改设备", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("密码", QString::fromStdString(changed))) << app.screenText();
  app.shot("the edit screen with the new password");
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 30)) << app.screenText();
  app.shot("saved: online");
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "实时预览", "实况"));
  ASSERT_TRUE(appflow::waitForPictures(app, 4, 60)) << paneMessages(app);
  // With no message left over the pictures.
  const auto uncovered = [&] {
    const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
    return panes.size() == 4 &&
           std::none_of(panes.begin(), panes.end(),
                        [](const LivePaneShown &p) { return p.cell->coverView3->isVisible(); });
  };
  EXPECT_TRUE(app.waitUntil(uncovered, 30)) << paneMessages(app);
  app.pump(3);  // the saved note gone
  app.shot("the panes play again");
  EXPECT_EQ(sim_.lockedSeconds(), 0);
}

// The recorder locks its account after five refused requests, and its
// password changed on the recorder while four panes play, their streams
// NOT cut: nothing tells the program until it asks. Some seconds later the
// person closes every pane with ⏻ and brings them back with ↻: four panes
// ask for their streams at once with the old password. The recorder gets
// one refused request, not one or two each, and is never locked; the panes
// say the password was refused, and the new password typed on the edit
// screen plays them again.
TEST_F(DevicesComeBackFlow, APasswordChangedWhileStreamsGoOnIsRefusedOnceWhenThePanesRestart) {
  sim_.config(R"({"login":{"session":1001,"fail_status":11211,"remain_lock_times":5,
      "lock_seconds":600}})");
  FlowApp app("a password changed while the streams go on", appflow::addedByTheProgram(port_));
  fourPanesPlaying(app);
  ASSERT_TRUE(app.waitUntil([&] { return !sim_.requestsTo(kKeepAlivePath).empty(); }, 40));
  ASSERT_EQ(sim_.refusedCount(), 0);

  // Changed when the program has asked the recorder nothing for longer
  // than its last answer is taken as proof of the password (a request
  // sent just after an answer goes on that proof, with the answer it
  // keeps, and costs the account its try and one more).
  size_t asked = sim_.requestCount();
  auto quietSince = std::chrono::steady_clock::now();
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const size_t now = sim_.requestCount();
        if (now != asked) {
          asked = now;
          quietSince = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - quietSince > 6s;
      },
      90))
      << "the program never left the recorder alone for 6 s";
  // The password the recorder's streams take already beside the old one
  // (tools/liveview/sim_camera.sh): its streams go on, uncut, and once the
  // person types it their fast start takes it too.
  const std::string changed = "pa:ss@w0rd";
  sim_.config(R"({"password": ")" + changed + R"("})");
  app.pump(2);  // the streams play on meanwhile
  EXPECT_TRUE(appflow::waitForPictures(app, 4, 1)) << paneMessages(app);
  app.shot("password changed on the recorder, the panes play on");

  const auto camerasShown = [&] {
    size_t n = 0;
    for (const LivePaneShown &p : appflow::livePanesShown(app))
      if (p.title.startsWith("Demo camera")) ++n;
    return n;
  };
  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "remenberButton"); }, 20))
      << app.screenText();
  ASSERT_TRUE(app.waitFor("确认关闭所有画面？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("关闭")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return camerasShown() == 0; }, 20)) << paneMessages(app);
  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "remenberButton"); }, 20))
      << app.screenText();
  const QString refusal = QStringLiteral("密码错误，请编辑设备修改密码");
  ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, refusal) == 4; }, 60))
      << paneMessages(app) << "refused: " << sim_.refusedCount();
  app.shot("the panes back, saying the password was refused");
  app.pump(10);  // nothing more tries the old password meanwhile
  EXPECT_LE(sim_.refusedCount(), 1);
  EXPECT_GE(sim_.remainLockTimes(), 4);
  EXPECT_EQ(sim_.lockedSeconds(), 0);
  EXPECT_EQ(panesSaying(app, refusal), 4u) << paneMessages(app);
  RecordProperty("refused", std::to_string(sim_.refusedCount()));

  // The new password, typed on the device's edit screen.
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "编辑")) << app.screenText();
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("修改设备", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("密码", QString::fromStdString(changed))) << app.screenText();
  app.shot("the edit screen with the new password");
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 30)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "实时预览", "实况"));
  ASSERT_TRUE(appflow::waitForPictures(app, 4, 60)) << paneMessages(app);
  // Playing, with no message left over the pictures.
  EXPECT_TRUE(app.waitUntil(
      [&] {
        const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
        return panes.size() == 4 && std::none_of(panes.begin(), panes.end(), [](const auto &p) {
                 return p.cell->coverView3->isVisible();
               });
      },
      30))
      << paneMessages(app);
  app.pump(3);  // the saved note gone
  app.shot("the panes play again");
  EXPECT_LE(sim_.refusedCount(), 1);
  EXPECT_EQ(sim_.lockedSeconds(), 0);
}

// Another maker's ONVIF camera (tools/onvif_sim.py, no ZEZE on its port)
// whose media profile hands out the stream of GStreamer's RTSP server
// (tools/rtsp_server.py, Digest with the camera's account), added by
// address with ZEZE/ONVIF and played from the form's 开始预览. The flow
// stops the RTSP server and starts it again on its port, as a camera's
// stream service goes away and comes back.
class OnvifCameraComesBackFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startStream(0, {}));
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"zeze": false, "stream_uri": "rtsp://127.0.0.1:)" +
                std::to_string(streamPort_) + R"(/h264"})");
  }

  // The RTSP server on `port` (0: a free one), with `more` options.
  bool startStream(int port, const std::vector<std::string> &more,
                   const std::string &password = ns_RirIRE::onvif_test::kSimPassword) {
    std::vector<std::string> argv = {
        "/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py",
        "--auth",           "digest",
        "--user",           ns_RirIRE::onvif_test::kSimUser,
        "--password",       password,
        "--slices",         "4",
        "--port",           std::to_string(port),
        "--pattern",        "smpte"};
    argv.insert(argv.end(), more.begin(), more.end());
    if (!stream_.start(argv)) return false;
    const int got = stream_.waitPort();
    if (got <= 0) return false;
    streamPort_ = got;
    return port == 0 || got == port;
  }

  // The camera added with ZEZE/ONVIF and its live view playing.
  void addAndPlay(FlowApp &app) {
    addAndOpen(app);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << paneMessages(app);
  }

  // The camera added with ZEZE/ONVIF and its live view open.
  // `started`, when given, is when 开始预览 was clicked: the start of the
  // pane's stream.
  void addAndOpen(FlowApp &app, std::chrono::steady_clock::time_point *started = nullptr) {
    ASSERT_TRUE(appflow::openAddressForm(app));
    ASSERT_TRUE(appflow::fillOnvifAddressForm(app, sim_.port, ns_RirIRE::onvif_test::kSimUser,
                                              ns_RirIRE::onvif_test::kSimPassword));
    ASSERT_TRUE(app.shows("ZEZE/ONVIF")) << app.screenText();
    if (started) *started = std::chrono::steady_clock::now();
    ASSERT_TRUE(app.click("开始预览")) << app.screenText();
    ASSERT_TRUE(app.waitFor("实况", 60)) << app.screenText();
  }

  void awayAndBack(const std::string &flow, double seconds, const std::vector<std::string> &more);
  void refusedAtStart(const std::string &flow, const std::vector<std::string> &refusal);

  static FlowOptions aReturningUser() {
    FlowOptions options;
    options.consented = true;
    return options;
  }

  ns_RirIRE::onvif_test::OnvifSim sim_;
  testsupport::PeerProcess stream_;
  int streamPort_ = 0;
};

// The stream service away for `seconds`, then back on its port (with
// `more` options: another picture size, so a new SDP and new parameter
// sets): the pane says it reconnects meanwhile and plays again by itself,
// seconds after the service is back, not after minutes of backing off.
void OnvifCameraComesBackFlow::awayAndBack(const std::string &flow, double seconds,
                                           const std::vector<std::string> &more) {
  FlowApp app(flow, aReturningUser());
  addAndPlay(app);
  if (HasFatalFailure()) return;
  app.shot("playing");
  const int port = streamPort_;
  stream_.stop();
  ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, kReconnecting) == 1; }, 30))
      << paneMessages(app);
  app.pump(seconds);
  app.shot("the stream away, the pane reconnects");
  EXPECT_EQ(panesSaying(app, kReconnecting), 1u) << paneMessages(app);
  EXPECT_EQ(panesShowingAPicture(app), 0u) << "the last picture shows through 重新连接中";
  ASSERT_TRUE(startStream(port, more)) << stream_.errors();
  const auto back = std::chrono::steady_clock::now();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 20)) << paneMessages(app);
  RecordProperty(
      "secondsToPicture",
      std::to_string(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count()));
  app.shot("the stream back, the pane plays");
  EXPECT_EQ(panesSaying(app, kReconnecting), 0u) << paneMessages(app);
  EXPECT_EQ(panesShowingAPicture(app), 1u) << paneMessages(app);
}

TEST_F(OnvifCameraComesBackFlow, AStreamAwayFiveSecondsPlaysAgainWithoutATap) {
  awayAndBack("an onvif camera's stream away five seconds", 5, {});
}

TEST_F(OnvifCameraComesBackFlow, AStreamAwayHalfAMinutePlaysAgainWithoutATap) {
  awayAndBack("an onvif camera's stream away half a minute", 30, {});
}

TEST_F(OnvifCameraComesBackFlow, AStreamBackWithAnotherPictureSizePlaysAgainWithoutATap) {
  awayAndBack("an onvif camera's stream back with another picture size", 5, {"--size", "640x480"});
}

// The stream server on the camera's port answers the pane's first request
// with `refusal` (tools/hostile_rtsp_server.py: a refusal, or bytes that are
// no RTSP reply) every time, as a camera whose encoder is not up yet or a
// service in front of it does; then the real server takes the port. The
// pane tries again meanwhile and plays without a tap.
void OnvifCameraComesBackFlow::refusedAtStart(const std::string &flow,
                                              const std::vector<std::string> &refusal) {
  const int port = streamPort_;
  stream_.stop();
  testsupport::PeerProcess hostile;
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   std::string(TALVEX_SOURCE_DIR) + "/tools/hostile_rtsp_server.py",
                                   "--port", std::to_string(port)};
  argv.insert(argv.end(), refusal.begin(), refusal.end());
  ASSERT_TRUE(hostile.start(argv));
  ASSERT_EQ(hostile.waitPort(), port) << hostile.errors();
  FlowApp app(flow, aReturningUser());
  addAndOpen(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, kReconnecting) == 1; }, 30))
      << paneMessages(app);
  app.pump(6);  // a few tries, each refused
  app.shot("the stream refused at its start, the pane tries again");
  EXPECT_EQ(panesSaying(app, kReconnecting), 1u) << paneMessages(app);
  hostile.stop();
  ASSERT_TRUE(startStream(port, {})) << stream_.errors();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 20)) << paneMessages(app);
  app.shot("the stream server good, the pane plays");
  EXPECT_EQ(panesSaying(app, kReconnecting), 0u) << paneMessages(app);
}

TEST_F(OnvifCameraComesBackFlow, AStreamRefusedAtItsStartPlaysOnceItsServerIsGood) {
  refusedAtStart("an onvif camera's stream refused at its start", {"--status", "503"});
}

TEST_F(OnvifCameraComesBackFlow, AStreamGarbledAtItsStartPlaysOnceItsServerIsGood) {
  refusedAtStart("an onvif camera's stream garbled at its start", {"--not-rtsp"});
}

// The camera's H.265 encoder set up without a picture format sends 4:4:4
// 12-bit pictures, which the decoder refuses: the pane says why it shows
// nothing, from the player's reason, within 5 s of the stream's start (one
// budget from the click on 开始预览 over the login, the stream's start and
// the refusal) rather than loading for ever, and does not ask for the same
// stream again.
TEST_F(OnvifCameraComesBackFlow, AStreamTheDecoderRefusesSaysWhyInItsPane) {
  const int port = streamPort_;
  stream_.stop();
  ASSERT_TRUE(startStream(port, {"--format", "any"})) << stream_.errors();
  sim_.config(R"({"stream_uri": "rtsp://127.0.0.1:)" + std::to_string(port) + R"(/h265"})");
  FlowApp app("an onvif camera whose pictures the decoder refuses", aReturningUser());
  std::chrono::steady_clock::time_point started;
  addAndOpen(app, &started);
  if (HasFatalFailure()) return;
  const QString reason = QStringLiteral("解码器不支持此画面格式");
  const auto said = [&] {
    return paneMessages(app).find(reason.toStdString()) != std::string::npos;
  };
  const auto secondsSince = [](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  };
  const double left = 5 - secondsSince(started);
  const bool inTime = left > 0 && app.waitUntil(said, left);
  app.shot("at most 5 s after the start");
  // Later, for what the pane said instead.
  ASSERT_TRUE(inTime || app.waitUntil(said, 30)) << paneMessages(app);
  RecordProperty("secondsToReason", std::to_string(secondsSince(started)));
  EXPECT_TRUE(inTime) << "the reason shown only " << secondsSince(started)
                      << " s after the start, not within 5 s";
  app.shot("the pane says why it shows nothing");
  const std::string message = paneMessages(app);
  app.pump(10);
  EXPECT_EQ(paneMessages(app), message);
  EXPECT_EQ(panesSaying(app, kReconnecting), 0u) << paneMessages(app);
}

// The camera's password changed on the camera while its pane plays: its
// stream service restarts with the new one and turns the pane's
// credentials away. The pane says the credentials were refused, and stops
// asking: each refused try costs the account one of its tries.
TEST_F(OnvifCameraComesBackFlow, APasswordChangedOnTheCameraIsSaidNotRetriedForEver) {
  FlowApp app("a password changed on the onvif camera", aReturningUser());
  addAndPlay(app);
  app.shot("playing");
  const int port = streamPort_;
  stream_.stop();
  sim_.config(R"({"password": "Changed-On-The-Camera-7"})");
  ASSERT_TRUE(startStream(port, {}, "Changed-On-The-Camera-7")) << stream_.errors();
  const auto refused = [&] {
    const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
    return !panes.empty() && panes[0].cell->coverView3->isVisible() &&
           !panes[0].cell->errorLabel->text().isEmpty() &&
           panes[0].cell->errorLabel->text() != kReconnecting;
  };
  ASSERT_TRUE(app.waitUntil(refused, 90)) << paneMessages(app);
  app.shot("the pane says the password was refused");
  const std::string said = paneMessages(app);
  EXPECT_NE(said.find("密码"), std::string::npos) << said;
  app.pump(15);
  EXPECT_TRUE(refused()) << paneMessages(app);
  EXPECT_EQ(paneMessages(app), said);
}

// The camera's password changed while its pane plays (a camera that hands
// out its events only at a pull point), then set back. Once the camera
// refused a request, it gets no other refused one for a minute: the
// keep-alive, the pull point and the pane's stream address stop asking,
// and the device is listed offline without a login to try the old
// password again. The pane's 重试 tries it once. With the password set
// back on the camera, 编辑 → 保存 with the password as it was logs the
// camera in and its pane plays.
TEST_F(OnvifCameraComesBackFlow, APasswordChangedAndSetBackIsTriedAgainWhenThePersonAsks) {
  sim_.config(R"({"pull_only": true})");
  FlowApp app("a password changed on the onvif camera and set back", aReturningUser());
  addAndPlay(app);
  if (HasFatalFailure()) return;
  app.shot("playing");
  ASSERT_EQ(sim_.refusedCount(), 0);
  const int port = streamPort_;
  stream_.stop();
  sim_.config(R"({"password": "Changed-On-The-Camera-7"})");
  ASSERT_TRUE(startStream(port, {}, "Changed-On-The-Camera-7")) << stream_.errors();
  ASSERT_TRUE(app.waitUntil([&] { return sim_.refusedCount() > 0; }, 60));
  app.pump(60);
  EXPECT_EQ(sim_.refusedCount(), 1);
  const auto refusedPane = [&] {
    const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
    return !panes.empty() && panes[0].cell->coverView3->isVisible() &&
           panes[0].cell->refreshButton->isVisible() &&
           panes[0].cell->errorLabel->text() != kReconnecting;
  };
  ASSERT_TRUE(app.waitUntil(refusedPane, 30)) << paneMessages(app);
  app.shot("a minute after the password changed, one refused request");

  // The pane's 重试: one more try, refused, and nothing after it.
  QPushButton *retry = appflow::livePanesShown(app)[0].cell->refreshButton;
  app.clickAt(retry->mapTo(app.window(), retry->rect().center()));
  ASSERT_TRUE(app.waitUntil([&] { return sim_.refusedCount() == 2; }, 30)) << paneMessages(app);
  app.pump(25);
  EXPECT_EQ(sim_.refusedCount(), 2);
  EXPECT_TRUE(refusedPane()) << paneMessages(app);
  app.shot("the pane's retry tried once");

  // Set back on the camera; saved again as it was.
  stream_.stop();
  sim_.config(std::string(R"({"password": ")") + ns_RirIRE::onvif_test::kSimPassword + R"("})");
  ASSERT_TRUE(startStream(port, {})) << stream_.errors();
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台，在线0台"));
  EXPECT_TRUE(app.shows("密码错误，请编辑设备修改密码")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "编辑")) << app.screenText();
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("修改设备", 10)) << app.screenText();
  app.shot("the edit screen, the password as it was");
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 30)) << app.screenText();
  app.shot("saved: online");
  EXPECT_EQ(sim_.refusedCount(), 2);
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "实时预览", "实况"));
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 30)) << paneMessages(app);
  app.shot("the pane plays again");
}

// The network to the camera cut without a word (nothing refused, nothing
// closed: the stream service stopped where it stands, its connection
// open): the pane's read time-out notices that nothing comes and the pane
// says it reconnects; once the bytes flow again it plays by itself.
TEST_F(OnvifCameraComesBackFlow, AStreamThatFallsSilentSaysSoAndPlaysAgainWhenItFlows) {
  FlowApp app("an onvif camera's stream falls silent", aReturningUser());
  addAndPlay(app);
  app.shot("playing");
  stream_.signal(SIGSTOP);
  ASSERT_TRUE(app.waitUntil([&] { return panesSaying(app, kReconnecting) == 1; }, 40))
      << paneMessages(app);
  app.shot("the stream silent, the pane reconnects");
  app.pump(5);
  stream_.signal(SIGCONT);
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 40)) << paneMessages(app);
  app.shot("the stream flows again, the pane plays");
  EXPECT_EQ(panesSaying(app, kReconnecting), 0u) << paneMessages(app);
}

}  // namespace come_back_flow
