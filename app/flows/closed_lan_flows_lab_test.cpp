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
#include "app/shell/screens/zq_app_window.h"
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
  // Live view plays it, and says nothing of a missing network: the camera
  // it shows answers over the LAN.
  ASSERT_TRUE(app.waitFor("实况", 60)) << app.screenText();
  EXPECT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  EXPECT_FALSE(app.shows("当前网络不可用")) << app.screenText();
  // The camera answers over the LAN: its pane does not call it offline.
  EXPECT_FALSE(app.shows("离线")) << app.screenText();
  app.shot("the camera playing");
}

namespace {

// Sends the lab's ZEZE recorder on LAN 1 one control request.
void toRecorder(const char *path, const char *body, bool put) {
  std::string reply;
  long status = 0;
  ns_RirIRE::HttpCallOptions call;
  call.status = &status;
  const std::string url = std::string("http://10.61.1.10:8080") + path;
  ASSERT_EQ(put ? ns_RirIRE::httpPutAll(url, "", body, reply, call)
                : ns_RirIRE::httpPostBody(url, body, reply, call),
            0);
  ASSERT_EQ(status, 200) << reply;
}

// The lab's ZEZE recorder, its channel's streams those of the RTSP server on
// LAN 2 under that server's account, typed in by its address on the closed
// LAN and playing in live view; then the device list calls it online.
void recorderTypedInPlays(FlowApp &app) {
  toRecorder("/__sim/config", R"({"stream_base": "rtsp://10.61.2.10:8554", "password": "pa:ss@w0rd",
      "live_user": "admin", "live_pin": "pa:ss@w0rd", "family_state": {"system": {"channels": 1,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})",
             true);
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
  if (app.shows("当前网络不可用")) {
    ASSERT_TRUE(app.click("确定")) << app.screenText();
  }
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

}  // namespace

TEST(ClosedLanFlow, ARecorderTypedInPlaysAndTheDeviceListCallsItOnline) {
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--zeze-sim", "--onvif-stream"});
  FlowOptions options;
  options.consented = true;
  FlowApp app("a recorder typed in plays and is online", options);
  ASSERT_NO_FATAL_FAILURE(recorderTypedInPlays(app));
  // Live started from the device list plays it: the list's own check of
  // the network leaves a device that answers over the LAN alone. Live view
  // may say what it reads of the network once it shows, the list not.
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "开始实况")) << app.screenText();
  ASSERT_TRUE(app.click("开始实况")) << app.screenText();
  ASSERT_TRUE(app.waitUntil(
      [&] { return app.shows("当前网络不可用") || appflow::waitForPictures(app, 1, 0); }, 60))
      << app.screenText();
  if (app.shows("当前网络不可用")) {
    app.shot("no network said on live start");
    EXPECT_FALSE(app.shows("共1台，在线1台")) << "said on the device list: " << app.screenText();
    ASSERT_TRUE(app.click("确定")) << app.screenText();
  }
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  EXPECT_FALSE(app.shows("未查询到通道，请添加通道或下拉刷新。")) << app.screenText();
  app.shot("live started from the device list");
}

// The LAN search on the closed LAN: the desktop's cable has an address but
// no gateway, and the search finds the camera over it (cam1's answers: one
// camera at 10.61.1.10).
TEST(ClosedLanFlow, TheLanSearchFindsTheCameraOnACableWithoutAGateway) {
  const std::string base = "onvif://www.onvif.org";
  const std::string x = "http://10.61.1.10:8080/onvif/device_service";
  const std::string answers =
      R"({"answers": [{"on": "Probe", "from": "10.61.1.10", "matches": [{"xaddrs": ")" + x +
      R"(", "scopes": ")" + base + "/type/IPC " + base + "/serial/CAM-1 " + base +
      R"(/hardware/M-IPC"}]}]})";
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--cam1", answers});
  FlowOptions options;
  options.consented = true;
  FlowApp app("the LAN search on a cable without a gateway", options);
  ASSERT_TRUE(app.waitUntil(
      [] { return platform::Reachability::status() == platform::kReachabilityNotReachable; }, 10));
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("局域网搜索")) << app.screenText();
  ASSERT_TRUE(app.click("局域网搜索"));
  app.pump(0.5);
  EXPECT_FALSE(app.shows("请先将手机连接Wi-Fi网络")) << app.screenText();
  ASSERT_TRUE(app.waitFor("10.61.1.10(IPC)", 20)) << app.screenText();
  app.shot("the camera found over the cable");
}

// Live view's camera picker on the closed LAN: the recorder typed in by its
// address is picked and live starts from the picker without a word of a
// missing network from it.
TEST(ClosedLanFlow, TheCameraPickerStartsLiveOfTheRecorderWithoutAGateway) {
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--zeze-sim", "--onvif-stream"});
  FlowOptions options;
  options.consented = true;
  FlowApp app("the camera picker without a gateway", options);
  ASSERT_NO_FATAL_FAILURE(recorderTypedInPlays(app));
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "实时预览"));
  // Once the side menu has slid away and live view stands still.
  ASSERT_TRUE(appflow::settled(app, "查看回放", 10)) << app.screenText();
  app.pump(1);
  // The picker's button, at the right of live view's head.
  QPushButton *picker = nullptr;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        picker = nullptr;
        for (auto *b : app.window()->findChildren<QPushButton *>())
          if (b->isVisible() && b->inherits("ZQBaseNavigationMenuButton") &&
              (!picker || b->mapTo(app.window(), QPoint(0, 0)).x() >
                              picker->mapTo(app.window(), QPoint(0, 0)).x()))
            picker = b;
        return picker != nullptr;
      },
      10))
      << app.screenText();
  app.clickAt(appflow::centreIn(picker, app.window()));
  // The channel playing comes checked.
  ASSERT_TRUE(appflow::settled(app, "开始实况（1）", 10)) << app.screenText();
  app.shot("the camera picker");
  ASSERT_TRUE(app.click("开始实况（1）")) << app.screenText();
  // Back on live view: neither the picker nor live view stopped at the
  // network.
  EXPECT_TRUE(app.waitGone("开始实况（1）", 10)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  EXPECT_FALSE(app.shows("当前网络不可用")) << app.screenText();
  app.shot("live started from the picker");
}

// Live view's alarm-output panel on the closed LAN: the recorder typed in
// by its address is asked for its outputs, and its siren is listed, with
// no word of a missing network.
TEST(ClosedLanFlow, TheAlarmOutputsOfTheRecorderOpenWithoutAGateway) {
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--zeze-sim", "--onvif-stream"});
  FlowOptions options;
  options.consented = true;
  FlowApp app("the alarm outputs without a gateway", options);
  ASSERT_NO_FATAL_FAILURE(recorderTypedInPlays(app));
  // The recorder's siren, output 1 of its channel (a recorder's output IDs
  // are channel x 100 + index); its system as the add found it.
  toRecorder("/__sim/config", R"({"family_state": {"system": {"channels": 1,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}, "io": {"outputs": [{"ID": 101,
      "Name": "Siren", "Status": 1, "VMSCommon": {"DevID": 1, "OrgID": 1, "ChlIndex": 1,
      "Permission": 15}, "RunMode": 1, "Duration": 10000, "RelayMode": 1}]}}})",
             true);
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "实时预览"));
  ASSERT_TRUE(appflow::settled(app, "查看回放", 10)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  bool refused = false;
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("alarmOutButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil(
      [&] {
        refused = refused || app.shows("当前网络不可用");
        return app.shows("告警输出1");
      },
      15))
      << app.screenText();
  EXPECT_FALSE(refused) << "the panel said the network is missing";
  app.pump(0.5);  // the panel slides up
  app.shot("the alarm outputs on the closed LAN");
}

TEST(ClosedLanFlow, ARecorderRestartedOnTheClosedLanComesBackOnline) {
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--zeze-sim", "--onvif-stream"});
  FlowOptions options;
  options.consented = true;
  FlowApp app("a recorder restarted on the closed LAN comes back", options);
  ASSERT_NO_FATAL_FAILURE(recorderTypedInPlays(app));
  // Away for a minute: the keep-alive counts it away; once it is back the
  // program logs it in again by itself, though the network reads as none.
  toRecorder("/__sim/reboot", R"({"seconds": 60})", false);
  ASSERT_TRUE(app.waitFor("共1台，在线0台", 90)) << app.screenText();
  app.shot("the recorder away, listed offline");
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 150)) << app.screenText();
  EXPECT_FALSE(app.shows("离线")) << app.screenText();
  app.shot("the recorder back, listed online");
}

// A new user on the closed LAN, with no device yet, goes in without an
// account: there is nothing a network would reach, and the no-device
// prompt offers the add, with no word of a missing network.
TEST(ClosedLanFlow, ANewUserWithoutADeviceIsOfferedTheAddNotToldTheNetworkIsMissing) {
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--zeze-sim"});
  FlowApp app("a new user on the closed LAN");
  ASSERT_TRUE(app.waitUntil(
      [] { return platform::Reachability::status() == platform::kReachabilityNotReachable; }, 10));
  ASSERT_TRUE(app.waitFor("同意", 30)) << app.screenText();
  ASSERT_TRUE(app.click("同意")) << app.screenText();
  ASSERT_TRUE(app.waitFor("立即体验", 30)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "立即体验")) << app.screenText();
  ASSERT_TRUE(app.click("立即体验")) << app.screenText();
  bool refused = false;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        refused = refused || app.shows("当前网络不可用");
        return app.shows("检测到您未添加任何设备");
      },
      40))
      << app.screenText();
  EXPECT_FALSE(refused) << "live view said the network is missing";
  EXPECT_TRUE(app.shows("去添加")) << app.screenText();
  app.shot("the no-device prompt on the closed LAN");
}

// The recorder's image panel on the closed LAN: the recorder typed in by
// its address answers over the LAN, and the panel opens on its picture's
// settings, with no word of a missing network.
TEST(ClosedLanFlow, TheImagePanelOfTheRecorderOpensWithoutAGateway) {
  if (!appflow::insideLab()) return appflow::runFlowInLab({"--zeze-sim", "--onvif-stream"});
  FlowOptions options;
  options.consented = true;
  FlowApp app("the image panel without a gateway", options);
  ASSERT_NO_FATAL_FAILURE(recorderTypedInPlays(app));
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "实时预览"));
  ASSERT_TRUE(appflow::settled(app, "查看回放", 10)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  bool refused = false;
  bool shown = false;
  for (int tries = 0; tries < 5 && !shown && !refused; ++tries) {
    ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("imageSettingButton"); }, 10))
        << app.screenText();
    app.waitUntil(
        [&] {
          refused = refused || app.shows("当前网络不可用");
          return refused || app.shows("亮度") || app.shows("正在加载中，请稍后");
        },
        20);
    shown = app.shows("亮度");
    if (!shown) app.waitGone("正在加载中，请稍后", 10);
  }
  EXPECT_FALSE(refused) << "the panel said the network is missing\n" << app.screenText();
  EXPECT_TRUE(shown) << app.screenText();
  app.shot("the image panel on the closed LAN");
}
