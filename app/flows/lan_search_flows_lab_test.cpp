// Adding a camera found by the LAN search, on a desktop whose only link is
// a cable: the discovery lab's LAN, its camera's ZEZE device behind it.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_lab.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/http/http.h"

namespace {

using appflow::FlowApp;
using appflow::FlowOptions;

const char kBase[] = "onvif://www.onvif.org";

// cam1's answers: one camera at 10.61.1.10, its ZEZE device on port 8080.
std::string cameraTable() {
  const std::string x = "http://10.61.1.10:8080/onvif/device_service";
  return std::string(
             R"({"answers": [{"on": "Probe", "from": "10.61.1.10", "matches": [{"xaddrs": ")") +
         x + R"(", "scopes": ")" + kBase + "/type/IPC " + kBase + "/serial/CAM-1 " + kBase +
         R"(/hardware/M-IPC"}]}, {"on": "CorvaneProbe", "element": "CorvaneProbeMatches", "from": "10.61.1.10", "matches": [{"xaddrs": ")" +
         x + R"(", "scopes": ")" + kBase + "/type/IPC " + kBase + R"(/ActiveCode/IPC-CODE"}]}]})";
}

}  // namespace

TEST(LanSearchFlow, FindTheCameraOnTheCableAndAddIt) {
  if (!appflow::insideLab())
    return appflow::runFlowInLab({"--zeze-sim", "--default-route", "--cam1", cameraTable()});
  // The camera behind the answers names the newer SDK, as a ZEZE camera
  // does.
  std::string reply;
  long status = 0;
  ns_RirIRE::HttpCallOptions call;
  call.status = &status;
  ASSERT_EQ(
      ns_RirIRE::httpPutAll(
          "HTTP://10.61.1.10:8080/__sim/config", "",
          R"({"family_state":{"system":{"channels":1,"sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})",
          reply, call),
      0);
  ASSERT_EQ(status, 200);
  FlowOptions options;
  options.consented = true;
  FlowApp app("find the camera on the cable and add it", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("局域网搜索")) << app.screenText();
  ASSERT_TRUE(app.click("局域网搜索"));
  ASSERT_TRUE(app.waitFor("10.61.1.10(IPC)", 20)) << app.screenText();
  app.shot("the search");
  // The row, not only its small box, ticks the camera.
  ASSERT_TRUE(app.click("10.61.1.10(IPC)"));
  ASSERT_TRUE(app.waitFor("添加(1)", 5)) << app.screenText();
  ASSERT_TRUE(app.click("添加(1)")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备账号")) << app.screenText();
  ASSERT_TRUE(app.fill("请输入设备用户名", "admin")) << app.screenText();
  ASSERT_TRUE(app.fill("请输入设备密码", "admin123")) << app.screenText();
  app.shot("the account");
  ASSERT_TRUE(app.click("添加")) << app.screenText();
  EXPECT_TRUE(app.waitFor("已添加", 30)) << app.screenText();
  app.shot("added");
}

TEST(LanSearchFlow, ASearchThatFindsNothingSaysSoAndSearchesAgain) {
  if (!appflow::insideLab())
    return appflow::runFlowInLab(
        {"--default-route", "--cam1", R"({"answers": []})", "--cam2", R"({"answers": []})"});
  FlowOptions options;
  options.consented = true;
  FlowApp app("a search that finds nothing", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("局域网搜索")) << app.screenText();
  ASSERT_TRUE(app.click("局域网搜索"));
  const QString note = "未搜索到设备，请确认设备已通电并与电脑连接在同一局域网";
  ASSERT_TRUE(app.waitFor(note, 20)) << app.screenText();
  EXPECT_FALSE(app.shows("全选")) << app.screenText();
  EXPECT_EQ(appflow::textsCutOff(app.seen(), app.window()), "");
  app.shot("nothing found");
  // The search runs again; the note stands aside while it does.
  ASSERT_TRUE(app.click("重新搜索")) << app.screenText();
  EXPECT_FALSE(app.shows(note)) << app.screenText();
  ASSERT_TRUE(app.waitFor(note, 20)) << app.screenText();
  app.shot("nothing found again");
}
