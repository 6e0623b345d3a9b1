// Putting a camera on the home Wi-Fi through its own access point, on a
// desktop whose Wi-Fi is the Wi-Fi lab's phone (tools/wifi_lab.py): its
// "wl0" on the home network, NetworkManager telling the joined network's
// name (tools/nm_mock.py on a bus of the flow's own), the camera's access
// point at 10.77.0.1 and the camera, once joined, at 10.78.0.10 on the home
// network. A desktop joins another Wi-Fi only when its user does, so the
// flow does what the user does in the desktop's network menu: joins the
// camera's network, and the home network again when the camera leaves
// set-up. In English the add ends on the camera's time settings, whose rule
// the camera is sent, upright and in the landscape window, where the page's
// texts read whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/config/screens/zq_daylight_saving_time_cell.h"
#include "app/flows/flow_app.h"
#include "app/flows/flow_lab.h"
#include "app/flows/flow_support.h"
#include "app/kit/screens/zq_base_switch.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/ui/wheel_picker.h"
#include "testsupport/peer_process.h"

namespace wifi_setup_flows_lab {

using namespace std::chrono_literals;

const std::string kLab = std::string(TALVEX_SOURCE_DIR) + "/tools/wifi_lab.py";
const char kCode[] = "ABCDEFGHJKLMNPQRSTUVWXYZ2";  // the lab's access point's
const char kHome[] = "TalvexHome";
const char kHomePassword[] = "home-pass-1";
const char kBase[] = "onvif://www.onvif.org";

// The camera on the home network answers the search for its code.
std::string cameraTable() {
  const std::string x = "http://10.78.0.10/onvif/device_service";
  return std::string(
             R"({"answers": [{"on": "CorvaneProbe", "element": "CorvaneProbeMatches", "from": "10.78.0.10", "matches": [{"xaddrs": ")") +
         x + R"(", "scopes": ")" + kBase + "/type/IPC " + kBase + "/ActiveCode/" + kCode +
         R"("}]}, {"on": "Probe", "from": "10.78.0.10", "matches": [{"xaddrs": ")" + x +
         R"(", "scopes": ")" + kBase + "/type/IPC " + kBase + "/serial/CAM-1 " + kBase +
         R"(/hardware/M-IPC"}]}]})";
}

// A Python line run in the lab's namespace `role`; its output.
std::string inLab(const std::string &role, const std::string &python) {
  std::string out;
  testsupport::runToEnd({"/usr/bin/python3", kLab, "exec", role, "/usr/bin/python3", "-c", python},
                        60s, &out);
  return out;
}

// The camera's ZEZE side at `address` takes its factory account; `more`
// adds to its settings.
std::string setUpCamera(const std::string &address, const std::string &more = "") {
  return inLab(address == "10.77.0.1" ? "cam" : "home",
               "import urllib.request;print(urllib.request.urlopen(urllib.request.Request("
               "'http://" +
                   address +
                   "/__sim/config',method='PUT',data=b'{\"auth\":\"digest\",\"user\":\"admin\","
                   "\"password\":\"580294\"" +
                   more + "}')).status)");
}

// The Wi-Fi settings the access point's camera was sent, one line each:
// "<method> <body>".
std::string wifiWrites() {
  return inLab("cam",
               "import json,urllib.request;[print(e['method'], e['body']) for e in "
               "json.load(urllib.request.urlopen('http://10.77.0.1/__sim/log')) "
               "if e['path'].endswith('/NetWork/WiFi/Configuration') and e['method']=='PUT']");
}

// This flow run again inside the Wi-Fi lab: the camera's access point, the
// camera on the home network and the search's answers for it.
void runInTheLab() {
  appflow::runFlowInWiFiLab({"--join", "home", "--do", "start zeze-ap", "--do", "start zeze-home",
                             "--do", "start discovery --table '" + cameraTable() + "'"});
}

// The user's move in the desktop's network menu: the lab's link and
// NetworkManager's word of it.
bool joinWiFi(appflow::WiFiLabNetworkManager &nm, const std::string &network) {
  return appflow::wifiLabCommand({"join", network == "cam" ? "ap" : network}) &&
         nm.run("active wlan " + network);
}

// The lab's cameras set up, the program started (`english`: in English; in
// a window of `window`'s size when given) and driven through the Wi-Fi
// set-up until the camera is added; then `added` on the window that says so.
void putTheCameraOnTheHomeWiFi(const std::string &flow, bool english,
                               const std::function<void(appflow::FlowApp &)> &added,
                               const char *window = nullptr) {
  ASSERT_EQ(setUpCamera("10.77.0.1"), "200\n");
  // Joined, the camera is a one-channel camera that names the newer SDK,
  // as a ZEZE camera does.
  ASSERT_EQ(setUpCamera("10.78.0.10",
                        R"(,"family_state":{"system":{"channels":1,"sdk_infos":[{"Type":"SDK3",)"
                        R"("Version":"2.0.0"}],"device_info":{"ID":1,"DeviceName":"Sim IPC",)"
                        R"("DeviceType":0,"DeviceCode":7,"DeviceModel":"IPC-1","SerialNumber":)"
                        R"("CAM-1","SoftwareVersion":"V2.1.0","FirmwareVersion":"F2.1.0",)"
                        R"("Manufacturer":"Acme"}}})"),
            "200\n");
  ASSERT_TRUE(appflow::showWiFiLabLinkAsWireless());
  // NetworkManager's word of the network wl0 is on.
  appflow::WiFiLabNetworkManager nm;
  std::string why;
  ASSERT_TRUE(nm.start(&why)) << why;
  ASSERT_TRUE(nm.addAccessPoint("home", kHome, "02:00:00:00:00:01"));
  ASSERT_TRUE(nm.addAccessPoint("cam", std::string("IPCWiFi") + kCode, "02:00:00:00:00:02"));
  ASSERT_TRUE(nm.run("active wlan home"));
  appflow::FlowOptions options;
  options.consented = true;
  options.env = {"DBUS_SYSTEM_BUS_ADDRESS=" + nm.bus()};
  // The desktop's network settings, as the user names them: a program that
  // leaves a mark when it starts.
  const std::filesystem::path opened = std::filesystem::temp_directory_path() /
                                       ("talvex-network-settings-" + std::to_string(getpid()));
  std::filesystem::remove(opened);
  options.settings = {{"ZQ_WIFI_SETTINGS_COMMAND", "touch " + opened.string()}};
  // The app's own language English, as a person picks it, on an English
  // desktop.
  if (english) {
    options.jsonSettings.push_back({"AppleLanguages", R"(["en-US"])"});
    options.lang = "en_US.UTF-8";
  }
  if (window) options.args = {"--window", window};
  appflow::FlowApp app(flow, options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("Wi-Fi摄像机配置", 10)) << app.screenText();
  ASSERT_TRUE(app.click("Wi-Fi摄像机配置"));
  ASSERT_TRUE(app.waitFor("准备配置", 10)) << app.screenText();
  app.shot("the prepare step");
  ASSERT_TRUE(app.clickNamed("checkDevBtn"));
  ASSERT_TRUE(app.click("Wi-Fi单品添加为本地设备"));
  ASSERT_TRUE(app.waitFor("设备名称", 10)) << app.screenText();
  // The joined network is NetworkManager's, and a Wi-Fi card's link carries
  // it: no word of a missing card.
  EXPECT_TRUE(app.waitFor(kHome, 10)) << app.screenText();
  EXPECT_FALSE(app.shows("这台电脑没有无线网卡，")) << app.screenText();
  app.shot("the settings step");
  ASSERT_TRUE(app.fill("请输入Wi-Fi密码", kHomePassword)) << app.screenText();
  ASSERT_TRUE(app.fill("扫一扫或手动输入", kCode)) << app.screenText();
  app.shot("the settings filled");
  ASSERT_TRUE(app.click("自动连接")) << app.screenText();
  // A desktop joins the camera's network only by its user's hand.
  ASSERT_TRUE(app.waitFor("连接成功，下一步", 30)) << app.screenText();
  EXPECT_TRUE(app.shows("本机无法自动连接设备Wi-Fi，请尝试如下操作")) << app.screenText();
  EXPECT_TRUE(app.shows(QString("IPCWiFi") + kCode)) << app.screenText();
  app.shot("told to join the camera's Wi-Fi");
  // Its button opens the desktop's network settings, where the user joins.
  ASSERT_TRUE(app.click("前往系统设置")) << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return std::filesystem::exists(opened); }, 10))
      << "the network settings did not start: " << app.screenText();
  EXPECT_FALSE(app.shows("无法打开电脑的网络设置")) << app.screenText();
  std::filesystem::remove(opened);
  ASSERT_TRUE(joinWiFi(nm, "cam"));
  ASSERT_TRUE(app.click("连接成功，下一步")) << app.screenText();
  std::string writes;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        writes = wifiWrites();
        return writes.find("PUT") != std::string::npos;
      },
      60))
      << app.screenText();
  app.shot("the camera has the settings");
  // The camera was sent the home network's name and password as typed.
  const std::string last = writes.substr(writes.rfind("PUT"));
  EXPECT_NE(last.find(std::string(R"("SSID":")") + kHome + "\""), std::string::npos) << writes;
  EXPECT_NE(last.find(std::string(R"("Key":")") + kHomePassword + "\""), std::string::npos)
      << writes;
  // The camera leaves its set-up for the home network, and so does the
  // user.
  ASSERT_TRUE(joinWiFi(nm, "home"));
  // Added: in English the time settings say so in English.
  ASSERT_TRUE(app.waitFor(english ? "Device added." : "设备添加成功", 90)) << app.screenText();
  app.shot("added");
  added(app);
}

// The shown texts that hold a Chinese character, one a line; "" when none.
std::string hanShown(const std::vector<appflow::Seen> &seen) {
  std::string chinese;
  for (const appflow::Seen &v : seen)
    for (QChar ch : v.text)
      if (ch.unicode() >= 0x4e00 && ch.unicode() <= 0x9fff) {
        chinese += "  \"" + v.text.toStdString() + "\"\n";
        break;
      }
  return chinese;
}

// The open picker's cover; null while none shows.
QWidget *pickerCover(appflow::FlowApp &app) {
  for (auto *w : app.window()->findChildren<QWidget *>("timePickerViewBackgroundView"))
    if (w->isVisible()) return w;
  return nullptr;
}

// The chosen row of each column of the wheels under `cover`, the wheels in
// their order.
std::vector<QWidget *> chosenRows(QWidget *cover) {
  std::vector<QWidget *> rows;
  // The wheel declares no meta-object of its own: found among the widgets.
  for (QWidget *w : cover->findChildren<QWidget *>())
    if (auto *wheel = dynamic_cast<platform::ui::WheelPicker *>(w); wheel && wheel->isVisible())
      for (int c = 0; c < wheel->numberOfComponents(); ++c)
        rows.push_back(wheel->viewForRow(wheel->selectedRowInComponent(c), c));
  return rows;
}

// What the open picker's chosen rows read, one after the other.
std::string chosenRowsText(appflow::FlowApp &app) {
  QWidget *cover = pickerCover(app);
  if (!cover) return {};
  QStringList texts;
  for (QWidget *row : chosenRows(cover))
    if (auto *label = qobject_cast<QLabel *>(row)) texts << label->text();
  return texts.join(' ').toStdString();
}

// The texts of the open picker a person reads: its titles and buttons and
// each wheel's chosen row (not the page dimmed behind it, nor the rows a
// wheel turns half out of its window).
std::vector<appflow::Seen> pickerTexts(appflow::FlowApp &app) {
  QWidget *cover = pickerCover(app);
  if (!cover) return {};
  std::set<const QWidget *> chosen;
  for (QWidget *row : chosenRows(cover)) chosen.insert(row);
  std::vector<appflow::Seen> out;
  for (const appflow::Seen &v : app.seen()) {
    if (!v.widget || !cover->isAncestorOf(v.widget)) continue;
    bool inWheel = false;
    for (const QWidget *w = v.widget; w && w != cover; w = w->parentWidget())
      inWheel = inWheel || dynamic_cast<const platform::ui::WheelPicker *>(w);
    if (!inWheel || chosen.count(v.widget)) out.push_back(v);
  }
  return out;
}

// The camera's time settings the English add ends on, in the window the
// flow opened: in English alone, their rules as their rows and buttons, each
// text whole and none over another; daylight saving turned off there and OK
// sends the rule to the camera on the home network.
void timeSettingsInEnglishSendTheirRule(appflow::FlowApp &app) {
  ASSERT_TRUE(app.waitFor("Time settings", 20)) << app.screenText();
  ZQDaylightSavingTimeCell *enable = nullptr;
  const auto enableRow = [&] {
    for (auto *row : app.window()->findChildren<ZQDaylightSavingTimeCell *>())
      if (row->isVisible() && row->titleLabel->text() == "Daylight saving time") return row;
    return static_cast<ZQDaylightSavingTimeCell *>(nullptr);
  };
  ASSERT_TRUE(app.waitUntil([&] { return (enable = enableRow()) != nullptr; }, 10))
      << app.screenText();
  // The added toast gone, the page alone.
  EXPECT_TRUE(app.waitGone("Device added. Please set its time.", 20)) << app.screenText();
  app.pump(0.5);
  app.shot("the time settings");
  // Every text of the page in English: its rules, rows and buttons.
  const std::vector<appflow::Seen> seen = app.seen();
  EXPECT_EQ(hanShown(seen), "") << app.screenText();
  for (const char *text : {"Time settings", "Daylight saving time", "Daylight saving period",
                           "Starts", "Ends", "Time offset", "Mar last Sun 01:00", "60 min", "OK"})
    EXPECT_TRUE(app.shows(text)) << text << "\n" << app.screenText();
  const QWidget *top = app.window();
  EXPECT_EQ(appflow::textsCutOff(seen, top), "");
  EXPECT_EQ(appflow::textsOverlapping(seen, top), "");
  // The period's and the offset's pickers, each opened by its row, read in
  // English and whole too; Cancel leaves the rule as it was.
  // Each opens on the rule as its row reads.
  const std::pair<const char *, const char *> pickers[] = {
      {"Starts", "Mar last Sun 01:00 Oct last Sun 02:00"}, {"Time offset", "60 min"}};
  for (const auto &[row, opensOn] : pickers) {
    ASSERT_TRUE(app.click(row)) << app.screenText();
    ASSERT_TRUE(app.waitFor("Cancel", 5)) << row << " opens no picker\n" << app.screenText();
    app.pump(0.5);
    app.shot(std::string("the picker of ") + row);
    EXPECT_EQ(hanShown(app.seen()), "") << row;
    const std::vector<appflow::Seen> picker = pickerTexts(app);
    EXPECT_GE(picker.size(), 4u) << row << ": its title, chosen rows and buttons";
    EXPECT_EQ(chosenRowsText(app), opensOn) << row;
    EXPECT_EQ(appflow::textsCutOff(picker, top), "") << row;
    EXPECT_EQ(appflow::textsOverlapping(picker, top), "") << row;
    ASSERT_TRUE(app.click("Cancel")) << app.screenText();
    ASSERT_TRUE(app.waitGone("Cancel", 5)) << row << "'s picker stays\n" << app.screenText();
  }
  EXPECT_TRUE(app.shows("Mar last Sun 01:00")) << app.screenText();
  ASSERT_TRUE(enable->isEnable->isOn()) << "daylight saving starts off";
  app.clickAt(appflow::centreIn(enable->isEnable, app.window()));
  ASSERT_TRUE(app.waitUntil([&] { return !enableRow()->isEnable->isOn(); }, 5))
      << "the switch's click leaves daylight saving on";
  app.pump(0.3);
  app.shot("daylight saving off");
  EXPECT_EQ(appflow::textsCutOff(app.seen(), top), "") << "with daylight saving off";
  ASSERT_TRUE(app.click("OK")) << app.screenText();
  // The last rule the camera was sent, as one line of JSON.
  std::string sent;
  EXPECT_TRUE(app.waitUntil(
      [&] {
        sent = inLab("home",
                     "import json,urllib.request;r=[json.loads(e['body']) for e in "
                     "json.load(urllib.request.urlopen('http://10.78.0.10/__sim/log')) "
                     "if e['path'].endswith('/System/Time/DST') and e['method']=='PUT'];"
                     "r and print(json.dumps(r[-1]))");
        return !sent.empty();
      },
      30))
      << app.screenText();
  const nlohmann::json rule = nlohmann::json::parse(sent, nullptr, false);
  ASSERT_TRUE(rule.is_object()) << sent;
  EXPECT_EQ(rule.value("Enabled", -1), 0) << sent;
  EXPECT_EQ(rule.value("DSTBias", -1), 60) << sent;
  EXPECT_TRUE(app.waitGone("Time settings", 10)) << app.screenText();
  app.shot("the rule sent");
}

}  // namespace wifi_setup_flows_lab

TEST(WiFiSetUpLabFlow, PutTheCameraOnTheHomeWiFiThroughItsAccessPointAndAddIt) {
  using namespace wifi_setup_flows_lab;
  if (!appflow::insideLab()) return runInTheLab();
  putTheCameraOnTheHomeWiFi("put the camera on the home Wi-Fi", false, [](appflow::FlowApp &app) {
    // Gone by itself after five seconds, or at once by the button, to live
    // view; the camera is in the side menu's device management, online.
    app.click("直接跳转");
    ASSERT_TRUE(app.waitFor("实况", 20)) << app.screenText();
    ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
    EXPECT_TRUE(app.waitFor("共1台，在线1台", 20)) << app.screenText();
    EXPECT_TRUE(appflow::settled(app, "我的摄像机")) << app.screenText();
    EXPECT_TRUE(app.shows("类型:IPC")) << app.screenText();
    app.shot("the camera in the device list");
  });
}

// In English the add ends on the camera's time settings, which read in
// English alone, their rules as their rows and buttons: daylight saving
// turned off there and OK sends the rule to the camera on the home network.
TEST(WiFiSetUpLabFlow, InEnglishTheAddEndsOnTheTimeSettingsWhoseRuleTheCameraGets) {
  using namespace wifi_setup_flows_lab;
  if (!appflow::insideLab()) return runInTheLab();
  putTheCameraOnTheHomeWiFi("the camera's time settings after its Wi-Fi set-up", true,
                            timeSettingsInEnglishSendTheirRule);
}

// The same in the landscape window a desktop opens, a layout of its own.
TEST(WiFiSetUpLabFlow, InEnglishInALandscapeWindowTheTimeSettingsReadWholeAndTheCameraGetsTheRule) {
  using namespace wifi_setup_flows_lab;
  if (!appflow::insideLab()) return runInTheLab();
  putTheCameraOnTheHomeWiFi("the camera's time settings in a landscape window", true,
                            timeSettingsInEnglishSendTheirRule, "1280x712");
}
