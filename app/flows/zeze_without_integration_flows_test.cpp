// A recorder that lacks the ZEZE integration page (its port answers that
// one path with 404, before any challenge) still speaks ZEZE on its other
// paths: added by address against the simulated four-channel recorder on
// 127.0.0.1 (tools/liveview/sim_app_camera.sh), it is logged in over ZEZE,
// listed online and its live panes play.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "platform/foundation/foundation_test_support.h"
#include "sdk/http/http.h"
#include "testsupport/peer_process.h"

namespace zeze_without_integration_flows {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::startAppCamera;
using appflow::waitForPictures;
using namespace std::chrono_literals;

FlowOptions aReturningOwner() {
  FlowOptions options;
  options.consented = true;
  return options;
}

std::string simUrl(int port, const std::string &path) {
  return "HTTP://127.0.0.1:" + std::to_string(port) + path;
}

bool configure(int port, const std::string &json) {
  std::string reply;
  long status = 0;
  ns_RirIRE::HttpCallOptions opts;
  opts.status = &status;
  return ns_RirIRE::httpPutAll(simUrl(port, "/__sim/config"), "", json, reply, opts) == 0 &&
         status == 200;
}

std::string requestLog(int port) {
  std::string reply;
  ns_RirIRE::httpGet(simUrl(port, "/__sim/log"), reply);
  return reply;
}

}  // namespace zeze_without_integration_flows

TEST(ZezeWithoutIntegrationFlow, ARecorderWithoutTheIntegrationPageIsAddedAndPlays) {
  using namespace zeze_without_integration_flows;
  foundation_test::ScratchFolder work;
  testsupport::PeerProcess camera;
  const int port = startAppCamera(camera, work.path());
  ASSERT_GT(port, 0) << camera.errors();
  // The integration page is a route the device lacks: 404 at once, no
  // challenge. Every other ZEZE path asks for the account as before.
  ASSERT_TRUE(configure(port, R"({"routes":{"GET /ZEZE/V1.0/System/IntegrationInfo":
      {"status":404,"body":"not found\n","noauth":true}}})"));

  FlowApp app("a recorder without the integration page is added and plays", aReturningOwner());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, port, "admin", "admin123"));
  app.shot("the form filled in");
  // The form's 开始预览 adds the recorder and opens its live view, where
  // the four panes play its channels.
  ASSERT_TRUE(app.click("开始预览"));
  EXPECT_TRUE(waitForPictures(app, 4, 90)) << app.screenText();
  EXPECT_FALSE(app.shows("消息超时")) << app.screenText();
  app.shot("four panes playing");

  // The recorder was logged in over ZEZE, never asked as an ONVIF camera.
  const std::string log = requestLog(port);
  EXPECT_NE(log.find("/ZEZE/V1.0/System/Security/Login"), std::string::npos);
  EXPECT_EQ(log.find("/onvif/"), std::string::npos);

  // The device list counts it online.
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("ZQBaseNavigationMenuButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备管理", 10)) << app.screenText();
  app.pump(0.5);
  ASSERT_TRUE(app.click("设备管理")) << app.screenText();
  EXPECT_TRUE(app.waitFor("共1台，在线1台", 15)) << app.screenText();
  EXPECT_TRUE(app.shows("类型:NVR")) << app.screenText();
  app.shot("the device list");
}
