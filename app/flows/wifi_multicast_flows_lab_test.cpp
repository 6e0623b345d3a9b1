// Handing the home Wi-Fi's name and password to a camera that listens on
// the air, from the settings' Wi-Fi configuration, on a desktop whose Wi-Fi
// is the Wi-Fi lab's phone (tools/wifi_lab.py): its "wl0", NetworkManager
// telling the joined network's name (tools/nm_mock.py on a bus of the
// flow's own) and the camera's ear on the far end of wl0
// (tools/ulink_receiver.py), which decodes the burst from the datagrams'
// addresses. The phone's multicast route leads to its wired link, so what
// the camera hears left through the Wi-Fi on purpose. Having heard them,
// the camera joins the home network (the lab's ZEZE and discovery
// simulators at 10.78.0.10), where the LAN search finds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_lab.h"
#include "app/flows/flow_support.h"
#include "sdk/http/http.h"

namespace wifi_multicast_flows_lab {

const char kHomeNetwork[] = "TalvexHome";
// What a password may hold: URL and format characters, and more than
// ASCII, which travels as its UTF-8 bytes.
const char kHomeNetworkPassword[] = "p@ss:w/rd%20家里";
const char kNetworkNameBeyondAscii[] = "客厅Wi-Fi";
const char kAsciiNamesOnly[] = "配置失败，设备仅支持名称为英文、数字、符号的Wi-Fi";
const char kRunningTip[] = "正在配置，请将电脑靠近设备，等待设备的语音提示";

// The block the camera decodes, written out from the layout it knows:
// 01 03, the name's byte count and bytes, the password's, 00.
std::string blockHex(const std::string &name, const std::string &password) {
  std::string block = {'\x01', '\x03', static_cast<char>(name.size())};
  block += name;
  block += static_cast<char>(password.size());
  block += password;
  block += '\0';
  return appflow::hexOfBytes(block);
}

// The camera's answers once it is on the home network: a ZEZE camera at
// 10.78.0.10.
std::string homeCameraTable() {
  const std::string base = "onvif://www.onvif.org";
  return R"({"answers": [{"on": "Probe", "from": "10.78.0.10", "matches": [{"xaddrs": )"
         R"("http://10.78.0.10/onvif/device_service", "scopes": ")" +
         base + "/type/IPC " + base + "/serial/CAM-2 " + base + R"(/hardware/M-IPC"}]}]})";
}

std::string receiverLog() {
  return appflow::wifiLabCommand({"log", "receiver"}).value_or("(no log)");
}

// The lines the camera's ear printed that start with `prefix`, without it.
std::vector<std::string> heard(const std::string &prefix) {
  std::vector<std::string> lines;
  std::istringstream in(receiverLog());
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

// Until the camera has heard `count` blocks; the blocks it heard.
std::vector<std::string> waitForBlocks(appflow::FlowApp &app, size_t count = 1) {
  std::vector<std::string> blocks;
  app.waitUntil(
      [&] {
        blocks = heard("BLOCK ");
        return blocks.size() >= count;
      },
      30);
  return blocks;
}

// The encryption type chosen on its sheet, opened from the type's row.
bool chooseType(appflow::FlowApp &app, const QString &shown, const QString &type) {
  if (!app.click(shown)) return false;
  if (!app.waitUntil([&] { return app.menuRows().contains(type); }, 10)) return false;
  return app.choose(type) && app.waitGone(type == "无" ? "WPA/WPA2" : "无", 10);
}

// The side menu brought out by a rightward drag over the content (without
// devices the first screen has no menu button), and a section of it.
bool openSection(appflow::FlowApp &app, const QString &section) {
  return appflow::openSectionFromSideMenu(app, section);
}

bool showsExactly(appflow::FlowApp &app, const QString &text) {
  for (const appflow::Seen &s : app.seen())
    if (s.text == text) return true;
  return false;
}

}  // namespace wifi_multicast_flows_lab

TEST(WiFiMulticastLabFlow, HandTheHomeWiFiToAListeningCameraFromTheSettingsAndAddIt) {
  using namespace wifi_multicast_flows_lab;
  if (!appflow::insideLab())
    return appflow::runFlowInWiFiLab({"--join", "none", "--do", "start receiver"});
  ASSERT_TRUE(appflow::showWiFiLabLinkAsWireless());
  appflow::WiFiLabNetworkManager nm;
  std::string why;
  ASSERT_TRUE(nm.start(&why)) << why;
  ASSERT_TRUE(nm.addAccessPoint("home", kHomeNetwork, "02:00:00:00:00:01"));
  appflow::FlowOptions options;
  options.consented = true;
  options.env = {"DBUS_SYSTEM_BUS_ADDRESS=" + nm.bus()};
  appflow::FlowApp app("hand the home Wi-Fi to a listening camera and add it", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(openSection(app, "选项")) << app.screenText();
  ASSERT_TRUE(app.waitFor("Wi-Fi配置", 10)) << app.screenText();
  ASSERT_TRUE(app.click("Wi-Fi配置"));
  ASSERT_TRUE(app.waitFor("开始配置", 10)) << app.screenText();
  // Off the Wi-Fi the name is the user's to type.
  EXPECT_FALSE(app.shows(kHomeNetwork)) << app.screenText();
  app.shot("the configuration screen off the Wi-Fi");

  // A name the camera cannot take: refused before anything goes out.
  ASSERT_TRUE(app.fill("Wi-Fi名称", QString::fromUtf8(kNetworkNameBeyondAscii)))
      << app.screenText();
  ASSERT_TRUE(app.fill("Wi-Fi密码", QString::fromUtf8(kHomeNetworkPassword))) << app.screenText();
  ASSERT_TRUE(app.click("开始配置"));
  ASSERT_TRUE(app.waitFor(kAsciiNamesOnly, 10)) << app.screenText();
  EXPECT_TRUE(app.shows("开始配置")) << app.screenText();
  app.shot("a name the camera cannot take");
  ASSERT_TRUE(app.waitGone(kAsciiNamesOnly, 10)) << app.screenText();

  // The computer not on a Wi-Fi: said so, and nothing goes out on its
  // cable.
  ASSERT_TRUE(app.fill("Wi-Fi名称", kHomeNetwork)) << app.screenText();
  ASSERT_TRUE(app.click("开始配置"));
  ASSERT_TRUE(app.waitFor("这台电脑还没有连接Wi-Fi。", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("开始配置")) << app.screenText();
  app.shot("told the computer is not on a Wi-Fi");
  ASSERT_TRUE(app.waitGone("这台电脑还没有连接Wi-Fi。", 10)) << app.screenText();
  EXPECT_TRUE(heard("BLOCK ").empty()) << receiverLog();

  // The user joins the home Wi-Fi in the desktop's network menu and starts
  // again.
  ASSERT_TRUE(appflow::wifiLabCommand({"join", "home"}));
  ASSERT_TRUE(nm.run("active wlan home"));
  ASSERT_TRUE(app.click("开始配置"));
  ASSERT_TRUE(app.waitFor("停止配置", 10)) << app.screenText();
  EXPECT_TRUE(app.shows(kRunningTip)) << app.screenText();
  std::vector<std::string> blocks = waitForBlocks(app);
  app.shot("the burst on the air");
  // The camera heard the name and the password byte for byte as typed, and
  // nothing else.
  const std::string sent = " ok hex=" + blockHex(kHomeNetwork, kHomeNetworkPassword);
  ASSERT_EQ(blocks.size(), 1u) << receiverLog();
  EXPECT_NE(blocks[0].find(sent), std::string::npos) << blocks[0];
  EXPECT_EQ(heard("CONFIG "), std::vector<std::string>{std::string("name=") + kHomeNetwork +
                                                       " password=" + kHomeNetworkPassword});

  // Having heard them, the camera joins the home network, where it answers
  // a search; it is a ZEZE camera that names the newer SDK.
  ASSERT_TRUE(appflow::wifiLabCommand({"start", "zeze-home"}));
  ASSERT_TRUE(appflow::wifiLabCommand({"start", "discovery", "--table", homeCameraTable()}));
  {
    std::string reply;
    long status = 0;
    ns_RirIRE::HttpCallOptions call;
    call.status = &status;
    ASSERT_EQ(ns_RirIRE::httpPutAll(
                  "HTTP://10.78.0.10/__sim/config", "",
                  R"({"family_state":{"system":{"channels":1,"sdk_infos":[{"Type":"SDK3",)"
                  R"("Version":"2.0.0"}],"device_info":{"ID":1,"DeviceName":"Sim IPC",)"
                  R"("DeviceType":0,"DeviceCode":7,"DeviceModel":"IPC-1","SerialNumber":)"
                  R"("CAM-2","SoftwareVersion":"V2.1.0","FirmwareVersion":"F2.1.0",)"
                  R"("Manufacturer":"Acme"}}}})",
                  reply, call),
              0);
    ASSERT_EQ(status, 200);
  }

  // Leaving while the burst goes out asks first; staying keeps it going.
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("确定停止配置？", 10)) << app.screenText();
  app.shot("asked before leaving");
  ASSERT_TRUE(app.click("否"));
  ASSERT_TRUE(app.waitGone("确定停止配置？", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("停止配置")) << app.screenText();
  // The camera's voice said it joined: the user stops, and leaves.
  ASSERT_TRUE(app.click("停止配置"));
  ASSERT_TRUE(app.waitFor("开始配置", 10)) << app.screenText();
  EXPECT_FALSE(app.shows(kRunningTip)) << app.screenText();
  app.shot("stopped");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("开始配置", 10)) << app.screenText();

  // Another camera later: the screen has the joined network's name and
  // its password from last time.
  ASSERT_TRUE(appflow::wifiLabCommand({"stop", "receiver"}));
  // Every datagram went one hop only, carrying nothing but its "x".
  const std::vector<std::string> summary = heard("SUMMARY ");
  ASSERT_EQ(summary.size(), 1u) << receiverLog();
  EXPECT_NE(summary[0].find(" ttl=1 payload=78 "), std::string::npos) << summary[0];
  ASSERT_TRUE(appflow::wifiLabCommand({"start", "receiver"}));
  ASSERT_TRUE(app.waitFor("Wi-Fi配置", 10)) << app.screenText();
  ASSERT_TRUE(app.click("Wi-Fi配置"));
  ASSERT_TRUE(app.waitFor("开始配置", 10)) << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return showsExactly(app, kHomeNetwork); }, 10))
      << app.screenText();
  app.shot("the name and the password from last time");
  // An open network: no password row, and none sent.
  ASSERT_TRUE(chooseType(app, "WPA/WPA2", "无")) << app.screenText();
  EXPECT_FALSE(app.shows("Wi-Fi密码")) << app.screenText();
  ASSERT_TRUE(app.click("开始配置"));
  ASSERT_TRUE(app.waitFor("停止配置", 10)) << app.screenText();
  app.shot("an open network on the air");
  blocks = waitForBlocks(app);
  ASSERT_EQ(blocks.size(), 1u) << receiverLog();
  EXPECT_NE(blocks[0].find(" ok hex=" + blockHex(kHomeNetwork, "")), std::string::npos)
      << blocks[0];
  ASSERT_TRUE(app.click("停止配置"));
  ASSERT_TRUE(app.waitFor("开始配置", 10)) << app.screenText();
  // Back to WPA/WPA2, the password from last time is there again.
  ASSERT_TRUE(chooseType(app, "无", "WPA/WPA2")) << app.screenText();
  ASSERT_TRUE(app.waitFor("Wi-Fi密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("开始配置"));
  ASSERT_TRUE(app.waitFor("停止配置", 10)) << app.screenText();
  blocks = waitForBlocks(app, 2);
  ASSERT_EQ(blocks.size(), 2u) << receiverLog();
  EXPECT_NE(blocks[1].find(sent), std::string::npos) << blocks[1];
  // Leaving, answered 是, stops the burst on the way back to the settings.
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("确定停止配置？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("是"));
  ASSERT_TRUE(app.waitGone("停止配置", 10)) << app.screenText();
  EXPECT_TRUE(app.waitFor("找回设备密码", 10)) << app.screenText();
  app.shot("back in the settings");

  // The first camera, on the home network now, is found by the LAN search
  // and added.
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "设备管理")) << app.screenText();
  ASSERT_TRUE(app.click("设备管理"));
  ASSERT_TRUE(app.waitFor("共0台，在线0台", 10)) << app.screenText();
  // Its add button once the menu has slid away.
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "addDeviceButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.clickIcon("QPushButton", "addDeviceButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("局域网搜索", 10)) << app.screenText();
  ASSERT_TRUE(app.click("局域网搜索"));
  ASSERT_TRUE(app.waitFor("10.78.0.10(IPC)", 30)) << app.screenText();
  app.shot("the camera found on the home network");
  ASSERT_TRUE(app.click("10.78.0.10(IPC)"));
  ASSERT_TRUE(app.waitFor("添加(1)", 10)) << app.screenText();
  ASSERT_TRUE(app.click("添加(1)")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备账号", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("请输入设备用户名", "admin")) << app.screenText();
  ASSERT_TRUE(app.fill("请输入设备密码", "admin123")) << app.screenText();
  ASSERT_TRUE(app.click("添加")) << app.screenText();
  EXPECT_TRUE(app.waitFor("已添加", 30)) << app.screenText();
  app.shot("added");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("局域网搜索", 10)) << app.screenText();
  app.key(Qt::Key_Escape);
  EXPECT_TRUE(app.waitFor("共1台，在线1台", 20)) << app.screenText();
  EXPECT_TRUE(app.shows("类型:IPC")) << app.screenText();
  app.shot("the camera in the device list");
  // The Wi-Fi password was kept, but nowhere in the clear: not in the
  // home's files (its settings and database) nor in the keychain beside it.
  std::vector<std::string> holding;
  std::error_code error;
  for (const auto &file : std::filesystem::recursive_directory_iterator(
           app.home().parent_path(), std::filesystem::directory_options::skip_permission_denied,
           error)) {
    if (!file.is_regular_file(error)) continue;
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.find(kHomeNetworkPassword) != std::string::npos) holding.push_back(file.path());
  }
  EXPECT_TRUE(holding.empty()) << holding.front();
}
