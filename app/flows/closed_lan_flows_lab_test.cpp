// A recorder LAN with no gateway: the desktop's cable has no default route,
// the network counts as not reachable, and the camera the person types in
// by its address is still asked and played, and listed online. The
// discovery lab's ONVIF camera (tools/onvif_sim.py in "cam2", its stream
// tools/rtsp_server.py's) is another maker's: no ZEZE on its port; its
// ZEZE recorder (tools/zeze_sim.py in "cam1") hands out that stream.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <cstdlib>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_lab.h"
#include "app/flows/flow_support.h"
#include "platform/foundation/http_session.h"
#include "sdk/http/http.h"

namespace {

using appflow::FlowApp;
using appflow::FlowOptions;

constexpr const char *kCamera = "10.61.2.10";
constexpr int kOnvifPort = 8000;

}  // namespace

TEST(ClosedLanFlow, AnOnvifCameraTypedInPlaysWithoutAGateway) {
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--onvif-stream"});
  // Another maker's camera: every "/ZEZE/" path is a 404.
  std::string reply;
  long status = 0;
  ns_RirIRE::HttpCallOptions call;
  call.status = &status;
  ASSERT_EQ(ns_RirIRE::httpPutAll("http://10.61.2.10:8000/__sim/config", "", R"({"zeze": false})",
                                  reply, call),
            0);
  ASSERT_EQ(status, 200);
  FlowOptions options;
  options.consented = true;
  FlowApp app("an onvif camera typed in plays without a gateway", options);
  // The program reads the lab's routes: a LAN and no way beyond it.
  ASSERT_TRUE(app.waitUntil(
      [] { return platform::Reachability::status() == platform::kReachabilityNotReachable; }, 10));
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(app.fill("地址", kCamera)) << app.screenText();
  ASSERT_TRUE(app.fill("端口", QString::number(kOnvifPort))) << app.screenText();
  ASSERT_TRUE(app.fill("用户名", "admin")) << app.screenText();
  ASSERT_TRUE(app.fill("密码", "pa:ss@w0rd")) << app.screenText();
  // The newer SDK's protocol (ZEZE/ONVIF) logs in over ONVIF a camera without ZEZE.
  QMenu *choice = nullptr;
  ASSERT_TRUE(appflow::openRowMenu(app, "媒体流协议", &choice));
  QStringList rows;
  for (QAction *a : choice->actions()) rows << a->text();
  ASSERT_EQ(rows.indexOf("ZEZE/ONVIF"), 3) << rows.join(",").toStdString();
  ASSERT_TRUE(appflow::chooseMenuRowByKeys(app, 3));
  app.shot("the form filled in");
  ASSERT_TRUE(app.click("开始预览")) << app.screenText();
  // Live view says what it reads of the network, and plays all the same.
  ASSERT_TRUE(app.waitFor("当前网络不可用", 60)) << app.screenText();
  app.shot("no network said");
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitFor("实况", 10)) << app.screenText();
  EXPECT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  // The camera answers over the LAN: its pane does not call it offline.
  EXPECT_FALSE(app.shows("离线")) << app.screenText();
  app.shot("the camera playing");
}

TEST(ClosedLanFlow, ARecorderTypedInPlaysAndTheDeviceListCallsItOnline) {
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--zeze-sim", "--onvif-stream"});
  // The lab's ZEZE recorder on LAN 1, its channel's streams those of the
  // RTSP server on LAN 2, under that server's account.
  const char *recorder = R"({"stream_base": "rtsp://10.61.2.10:8554", "password": "pa:ss@w0rd",
      "live_user": "admin", "live_pin": "pa:ss@w0rd", "family_state": {"system": {"channels": 1,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})";
  std::string reply;
  long status = 0;
  ns_RirIRE::HttpCallOptions call;
  call.status = &status;
  ASSERT_EQ(ns_RirIRE::httpPutAll("http://10.61.1.10:8080/__sim/config", "", recorder, reply, call),
            0);
  ASSERT_EQ(status, 200) << reply;
  FlowOptions options;
  options.consented = true;
  FlowApp app("a recorder typed in plays and is online", options);
  ASSERT_TRUE(app.waitUntil(
      [] { return platform::Reachability::status() == platform::kReachabilityNotReachable; }, 10));
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(app.fill("地址", "10.61.1.10")) << app.screenText();
  ASSERT_TRUE(app.fill("端口", "8080")) << app.screenText();
  ASSERT_TRUE(app.fill("用户名", "admin")) << app.screenText();
  ASSERT_TRUE(app.fill("密码", "pa:ss@w0rd")) << app.screenText();
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  ASSERT_TRUE(app.waitFor("实况", 10)) << app.screenText();
  // Live view says what it reads of the network when the reading came
  // before it showed, and plays all the same.
  ASSERT_TRUE(app.waitUntil(
      [&] { return app.shows("当前网络不可用") || appflow::waitForPictures(app, 1, 0); }, 60))
      << app.screenText();
  if (app.shows("当前网络不可用")) ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  app.shot("the recorder playing");
  // It answers and plays: the device list counts it online.
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitFor("共1台", 10)) << app.screenText();
  app.pump(3);
  app.shot("the device list");
  EXPECT_TRUE(app.shows("共1台，在线1台")) << app.screenText();
  EXPECT_FALSE(app.shows("离线")) << app.screenText();
}
