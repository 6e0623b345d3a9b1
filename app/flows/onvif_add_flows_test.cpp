// Adding another maker's ONVIF camera as a person does it: the add screen's
// address form, with the protocol left at 默认 (the app finds out the camera
// speaks ONVIF) or set to ZEZE/ONVIF, against the simulated ONVIF camera on
// 127.0.0.1 (tools/onvif_sim.py, behind it tools/rtsp_server.py's stream, as
// scripts/run.sh --onvif starts them), which serves none of the ZEZE pages;
// then its live view plays the camera's stream.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;
using appflow::FlowApp;
using appflow::FlowOptions;

// The account of tools/liveview/sim_camera.sh's ONVIF camera, which is also
// its stream's.
constexpr const char *kUser = "admin";
constexpr const char *kPassword = "pa:ss@w0rd";

FlowOptions aReturningUser() {
  FlowOptions options;
  options.consented = true;
  return options;
}

// Whether `rect` shows the simulated camera's picture (a white ball moving
// on black): mostly black, and the white above the pane's captions round,
// not a line of words. A pane waiting for its stream is grey, or dark
// with a caption.
bool showsTheBall(const QImage &image, const QRect &rect) {
  const QRect r = rect.adjusted(0, 0, 0, -rect.height() / 4).intersected(image.rect());
  int all = 0, black = 0;
  QRect white;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      ++all;
      if (c.red() < 40 && c.green() < 40 && c.blue() < 40) ++black;
      if (c.red() > 220 && c.green() > 220 && c.blue() > 220) white |= QRect(x, y, 1, 1);
    }
  if (all == 0 || black * 2 <= all || white.height() < 8) return false;
  const double shape = double(white.width()) / white.height();
  return shape > 0.6 && shape < 1.6;
}

// Whether one of the window's video panes plays the camera's picture.
bool aPanePlays(FlowApp &app) {
  const QImage image = appflow::grabWindow(app);
  for (const appflow::VideoPaneShown &p : appflow::videoPanesShown(app))
    if (showsTheBall(image, p.rect)) return true;
  return false;
}

// The SOAP requests the camera was sent, in order: each one's operation
// ("PTZContinuousMove", "PTZStop", ...) and its envelope, from its journal.
struct CameraRequest {
  QString op;
  QString body;
};
std::vector<CameraRequest> requestsOfTheCamera(int port) {
  const std::string log = foundation_test::ScratchFolder::run(
      "curl -sf http://127.0.0.1:" + std::to_string(port) + "/__sim/log");
  std::vector<CameraRequest> out;
  for (const QJsonValue &v : QJsonDocument::fromJson(QByteArray::fromStdString(log)).array())
    out.push_back({v.toObject().value("op").toString(), v.toObject().value("body").toString()});
  return out;
}

// The pan speed (x) of a ContinuousMove's envelope, NaN when it names none.
double panSpeedOf(const QString &body) {
  const QRegularExpressionMatch m =
      QRegularExpression(R"re(PanTilt[^>]*\bx="([-+0-9.eE]+)")re").match(body);
  return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

class OnvifAddFlow : public ::testing::Test {
 protected:
  void TearDown() override { camera_.closeInput(); }

  // The camera with `args` for tools/onvif_sim.py, made another maker's: no
  // ZEZE on its port, every "/ZEZE/" path a 404; `config` is merged into
  // its scenario.
  void startCamera(const std::string &args, const std::string &config = R"({"zeze": false})") {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/liveview/sim_camera.sh";
    ASSERT_TRUE(camera_.start({"/bin/bash", "-c",
                               "source \"$0\"; trap sim_camera_stop EXIT; SIM_ONVIF_ARGS=\"$2\" "
                               "sim_onvif_camera_start \"$1\" || exit 1; "
                               "curl -sf -X PUT --data-binary \"$3\" "
                               "http://127.0.0.1:$SIM_PORT/__sim/config >/dev/null || exit 1; "
                               "echo \"PORT $SIM_PORT\"; read -r _",
                               script, peers_.path(), args, config}));
    port_ = camera_.waitPort(60s);
    ASSERT_GT(port_, 0) << camera_.errors();
  }

  // From the launch to the filled address form: the launch's no-device
  // prompt leads to the add screen, whose address entry opens the form.
  // The protocol row stays at 默认 unless `pickOnvif`.
  void fillTheForm(FlowApp &app, bool pickOnvif) {
    ASSERT_TRUE(appflow::openAddressForm(app));
    ASSERT_TRUE(appflow::fillAddressForm(app, port_, kUser, kPassword));
    ASSERT_TRUE(app.shows("默认")) << app.screenText();
    if (!pickOnvif) {
      app.shot("the form filled in");
      return;
    }
    // The form's protocols say what each speaks: the older devices' own
    // protocol, or ZEZE and ONVIF.
    QMenu *choice = nullptr;
    ASSERT_TRUE(appflow::openRowMenu(app, "媒体流协议", &choice));
    // The menu's rows are actions, not widgets the flow reads: they are
    // checked on the menu, and ZEZE/ONVIF picked with the keys.
    QStringList rows;
    for (QAction *a : choice->actions()) rows << a->text();
    ASSERT_EQ(rows, QStringList({"选择协议", "默认", "旧设备私有协议", "ZEZE/ONVIF", "取消"}));
    app.shot("the protocols");
    ASSERT_TRUE(appflow::chooseMenuRowByKeys(app, 3));
    EXPECT_TRUE(app.shows("ZEZE/ONVIF")) << app.screenText();
    app.shot("the form filled in");
  }

  // Adds the camera with the form's 保存: the add says it is added.
  void addAndSave(const std::string &flow, const std::string &args, bool pickOnvif = true) {
    startCamera(args);
    if (HasFatalFailure()) return;
    FlowApp app(flow, aReturningUser());
    fillTheForm(app, pickOnvif);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.click("保存")) << app.screenText();
    EXPECT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();
    app.shot("added");
  }

  // Adds the camera with the form's 开始预览: live view opens on it and
  // plays its stream in a pane.
  void addAndPlay(const std::string &flow, const std::string &args, bool pickOnvif = true) {
    startCamera(args);
    if (HasFatalFailure()) return;
    FlowApp app(flow, aReturningUser());
    fillTheForm(app, pickOnvif);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.click("开始预览")) << app.screenText();
    ASSERT_TRUE(app.waitFor("实况", 60)) << app.screenText();
    EXPECT_TRUE(app.waitUntil([&] { return aPanePlays(app); }, 60)) << app.screenText();
    app.shot("a pane playing");
  }

  // Adds the camera with the form's name emptied: the device list shows it
  // under `shown`, the name it gives itself.
  void addWithoutAName(const std::string &flow, const std::string &config, const QString &shown) {
    startCamera("", config);
    if (HasFatalFailure()) return;
    FlowApp app(flow, aReturningUser());
    fillTheForm(app, false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.shows("我的设备")) << app.screenText();
    ASSERT_TRUE(app.fill("设备名称", "")) << app.screenText();
    app.shot("the name emptied");
    ASSERT_TRUE(app.click("保存")) << app.screenText();
    ASSERT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();
    ASSERT_TRUE(app.waitFor("实况", 10)) << app.screenText();
    ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台，在线1台"));
    EXPECT_TRUE(app.shows(shown)) << app.screenText();
    EXPECT_FALSE(app.shows("我的设备")) << app.screenText();
    ASSERT_TRUE(appflow::settled(app, "共1台，在线1台", 10)) << app.screenText();
    app.shot("the device list");
  }

  foundation_test::ScratchFolder peers_;
  testsupport::PeerProcess camera_;
  int port_ = 0;
};

}  // namespace

TEST_F(OnvifAddFlow, AddAnOnvifCameraByAddress) {
  addAndSave("add an onvif camera by address", "");
}

// Left at 默认, the camera's 404s to both ZEZE probes do not leave it to
// the older devices' protocol, which it never answers: the app finds it
// speaks ONVIF, within the time a person waits.
TEST_F(OnvifAddFlow, AddAnOnvifCameraAtTheDefaultProtocol) {
  addAndSave("add an onvif camera at the default protocol", "", false);
}

TEST_F(OnvifAddFlow, AddAnOnvifCameraThatTakesHttpDigestAtTheDefaultProtocolAndPlayIt) {
  addAndPlay("add an onvif camera that takes http digest at the default protocol and play it",
             "--auth digest", false);
}

TEST_F(OnvifAddFlow, AddAnOnvifCameraThatTakesHttpDigest) {
  addAndSave("add an onvif camera that takes http digest", "--auth digest");
}

TEST_F(OnvifAddFlow, AddAnOnvifCameraWithOnlyMedia2) {
  addAndSave("add an onvif camera with only media2", "--media2-only");
}

TEST_F(OnvifAddFlow, AddAnOnvifCameraAndPlayIt) {
  addAndPlay("add an onvif camera and play it", "");
}

TEST_F(OnvifAddFlow, AddAnOnvifCameraWithOnlyMedia2AndPlayIt) {
  addAndPlay("add an onvif camera with only media2 and play it", "--media2-only");
}

// The name emptied on the form: the camera is kept under the name its scopes
// give it.
TEST_F(OnvifAddFlow, AnOnvifCameraAddedWithoutANameIsListedUnderItsNameScope) {
  addWithoutAName("an onvif camera added without a name is listed under its name scope",
                  R"({"zeze": false})", "Front Door");
}

// A camera whose scopes name it not: its maker and model.
TEST_F(OnvifAddFlow, AnOnvifCameraWithoutANameScopeIsListedUnderItsMakerAndModel) {
  addWithoutAName(
      "an onvif camera without a name scope is listed under its maker and model",
      R"({"zeze": false, "scopes": [["Fixed", "onvif://www.onvif.org/type/video_encoder"]]})",
      "SimVendor SIM-CAM-1");
}

// A PTZ camera's profiles carry their PTZ configuration: its pane's PTZ
// button opens the panel, and the picture held on its right edge pans the
// camera right until the hand lets go, when the camera is told to stop.
TEST_F(OnvifAddFlow, APtzCameraPansWhileItsPictureIsHeldAndStopsAtTheRelease) {
  startCamera("", R"({"zeze": false, "ptz": true})");
  if (HasFatalFailure()) return;
  FlowApp app("a ptz camera pans while its picture is held", aReturningUser());
  fillTheForm(app, true);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.click("开始预览")) << app.screenText();
  ASSERT_TRUE(app.waitFor("实况", 60)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return aPanePlays(app); }, 60)) << app.screenText();
  app.shot("the camera playing");

  auto panes = [&] { return appflow::livePanesShown(app); };
  ASSERT_FALSE(panes().empty());
  app.clickAt(panes().front().rect.center());
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("ptzButton"); }, 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("云台控制", 10)) << app.screenText();
  app.shot("the PTZ panel");
  ASSERT_TRUE(app.waitUntil([&] { return panes().size() == 1; }, 10))
      << panes().size() << " panes\n"
      << app.screenText();

  const QRect pane = panes().front().rect;
  const QPoint right(pane.right() - pane.width() / 10, pane.center().y());
  const size_t before = requestsOfTheCamera(port_).size();
  auto since = [&](const QString &op) {
    std::vector<CameraRequest> all = requestsOfTheCamera(port_), out;
    for (size_t i = std::min(before, all.size()); i < all.size(); ++i)
      if (all[i].op == op) out.push_back(all[i]);
    return out;
  };
  app.press(right);
  ASSERT_TRUE(app.waitUntil([&] { return !since("PTZContinuousMove").empty(); }, 15))
      << "no move reached the camera";
  app.shot("the picture held on its right: panning");
  // Held a while, it keeps turning: no stop until the hand lets go.
  app.pump(1);
  EXPECT_TRUE(since("PTZStop").empty()) << "a stop before the release";
  EXPECT_GT(panSpeedOf(since("PTZContinuousMove").front().body), 0.0)
      << since("PTZContinuousMove").front().body.toStdString();
  app.release(right);
  ASSERT_TRUE(app.waitUntil([&] { return !since("PTZStop").empty(); }, 15))
      << "the release sent no stop";
  app.shot("released: stopped");
}
