/*
 * Drives the bridge between the HTML5 page and the app from the page's side: a scripted page calls
 * an operation by name, and the tests look at the notifications posted, the service calls made and
 * the answers that came back. The fixture swaps the plugin's global services for recording fakes
 * before a test and puts the defaults back after it. One operation often leaves traces in several
 * of these records, so the table test compares them all for each case. Later tests cover answers
 * that arrive late, stored settings, generated scripts, JSON text and the folder check of bundled
 * apps.
 */
#include "app/shell/zq_plugin.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/foundation/zq_device_info_bean.h"
#include "app/shell/zq_h5_test_page.h"
#include "app/shell/zq_shell_services.h"
#include "platform/foundation/notification_center.h"

namespace {

using h5_test::ScriptedPage;
using platform::Value;

// Every notification the bridge posts while a test runs, and the bridge's
// services on fakes that record their calls.
struct PluginTest : ::testing::Test {
  std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
  // Declared before the token, so the list exists before the observer can append to it and is
  // destroyed after the token.
  std::vector<platform::Notification> posted;
  platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
      "", [this](const platform::Notification &n) { posted.push_back(n); });
  std::vector<std::string> calls;
  std::vector<std::string> logs;
  // The completion handler of the latest snapshot request. The fake only stores it, so a test
  // decides when the picture "arrives" by calling it.
  std::function<void(const std::string &)> pendingSnapshot;
  std::shared_ptr<ZQDeviceInfoBean> cloudDevice = std::make_shared<ZQDeviceInfoBean>();
  std::shared_ptr<ZQDeviceInfoBean> lanDevice = std::make_shared<ZQDeviceInfoBean>();
  // Must stay above `defaults`, whose initializer reads this path; members are built in
  // declaration order.
  std::string defaultsPath = ::testing::TempDir() + "/zq_plugin_defaults.plist";
  platform::Defaults defaults{defaultsPath};

  void SetUp() override {
    // The two devices differ in one point: this one has a cloud record with a name, while the LAN
    // device below gets only a local record. The time-setting test relies on that difference.
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->deviceJqName = "JQ42";
    cloudDevice->setCloudDeviceInfo(cloud);
    lanDevice->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    auto &s = zqPluginServices();
    s.getLiveChannelScreenShot = [this](const std::string &id, int32_t index,
                                        std::function<void(const std::string &)> done) {
      calls.push_back("snapshot " + id + " " + std::to_string(index));
      pendingSnapshot = std::move(done);
    };
    // Any id other than the two known ones gives a null device, which is how the "nobody" cases
    // reach the unknown-device path.
    s.deviceInfoByDeviceId = [this](const std::string &id) -> std::shared_ptr<ZQDeviceInfoBean> {
      if (id == "cloud") return cloudDevice;
      if (id == "lan") return lanDevice;
      return nullptr;
    };
    s.logoutDevice = [this](const std::shared_ptr<ZQDeviceInfoBean> &d) {
      // Compares pointers, so the record shows that the very object found by the lookup was passed
      // on, not merely an equal one.
      calls.push_back(d == cloudDevice ? "logout cloud" : "logout other");
    };
    s.updateDeviceInfoListAndChannelList = [this] { calls.push_back("refresh lists"); };
    // The prefix of the per-user keys: with the cloud name JQ42 the key becomes "user7_JQ42".
    s.readUserId = [] { return std::string("user7_"); };
    s.userDefaults = [this]() -> platform::Defaults & { return defaults; };
    s.appLog = [this](const std::string &line) { logs.push_back(line); };
  }
  // The fakes capture `this`, so they must not stay in the global services once the fixture is
  // gone.
  void TearDown() override { zqPluginServices() = ZQPluginServices::appDefaults(); }

  std::vector<std::string> postedNames() const {
    std::vector<std::string> names;
    for (const auto &n : posted) names.push_back(n.name);
    return names;
  }
};

// The two answers most operations give: success with the text "1", and failure without text.
const ZQH5Result kOne{true, "1"};
const ZQH5Result kError{false, ""};

// One row per way of calling an operation: complete arguments, then empty, null, blank or missing
// ones. An empty answer list is itself an expectation: "back" and "date" only post, and the page
// hears nothing until someone answers through the plugin.
TEST_F(PluginTest, OperationTableTestsPostsAndAnswers) {
  struct Case {
    const char *name;
    const char *operation;
    Value::Array arguments;
    std::vector<std::string> posts;
    std::vector<ZQH5Result> answers;  // to the callback "cb" (or "" when it is missing)
    std::vector<std::string> calls;
  };
  const Value kNull;
  // An empty callback id and a missing one are different things, and the operations differ in how
  // they treat the empty one: backToApp and webAppReady go on with it, while alreadySetTimeCfg,
  // setAccountLogoutResult and getFirstImg refuse it.
  const Case cases[] = {
      {"back", "backToApp", {"cb"}, {"BACKTOAPP"}, {}, {}},
      {"back, empty id", "backToApp", {""}, {"BACKTOAPP"}, {}, {}},
      {"back, no id", "backToApp", {}, {}, {kError}, {}},
      {"back, null id", "backToApp", {kNull}, {}, {kError}, {}},
      {"log", "printH5Log", {"cb", "hello"}, {}, {kOne}, {}},
      {"log of null", "printH5Log", {"cb", kNull}, {}, {kOne}, {}},
      {"log, short list", "printH5Log", {"cb"}, {}, {kError}, {}},
      {"ready", "webAppReady", {"cb", "0"}, {"H5_FINISH_LOAD"}, {kOne}, {}},
      {"ready, empty id", "webAppReady", {"", "1"}, {"H5_FINISH_LOAD"}, {kOne}, {}},
      {"ready, short list", "webAppReady", {"cb"}, {}, {kError}, {}},
      {"offline", "deviceOffLine", {"cb", "cloud"}, {}, {kOne}, {"logout cloud"}},
      {"offline, unknown device", "deviceOffLine", {"cb", "nobody"}, {}, {kOne}, {}},
      {"offline, short list", "deviceOffLine", {"cb"}, {}, {kError}, {}},
      {"date", "showDate", {"cb", "date", ""}, {"SHOW_TIMEPICKERCONTROLLER"}, {}, {}},
      {"date, short list", "showDate", {"cb", "date"}, {}, {kError}, {}},
      {"DST cleared", "alreadySetTimeCfg", {"cb", "cloud"}, {}, {kOne}, {}},
      {"DST, empty id", "alreadySetTimeCfg", {"", "cloud"}, {}, {kError}, {}},
      {"DST, blank device", "alreadySetTimeCfg", {"cb", " \t"}, {}, {kError}, {}},
      {"DST, short list", "alreadySetTimeCfg", {"cb"}, {}, {kError}, {}},
      {"channels", "updateChannelInfo", {"cb", "a", "b"}, {}, {}, {"refresh lists"}},
      {"channels, empty id", "updateChannelInfo", {"", "a", "b"}, {}, {}, {"refresh lists"}},
      {"channels, short list", "updateChannelInfo", {"cb", "a"}, {}, {kError}, {}},
      {"rotation", "setScreenRotation", {"cb", "1"}, {"H5_NEED_ROTATION"}, {}, {}},
      {"rotation, short list", "setScreenRotation", {"cb"}, {}, {kError}, {}},
      {"cancellation",
       "setAccountLogoutResult",
       {"cb", "0"},
       {"kAccountCancellationResultNotification"},
       {},
       {}},
      {"cancellation, empty id", "setAccountLogoutResult", {"", "0"}, {}, {kError}, {}},
      {"cancellation, short list", "setAccountLogoutResult", {"cb"}, {}, {kError}, {}},
      {"audio import", "showAudioImportVC", {}, {"SHOW_AUDIO_EXPORT_VC"}, {}, {}},
      {"snapshot, empty id", "getFirstImg", {"", "dev", "1"}, {}, {kError}, {}},
      {"snapshot, blank channel", "getFirstImg", {"cb", "dev", " "}, {}, {kError}, {}},
      {"snapshot, short list", "getFirstImg", {"cb", "dev"}, {}, {kError}, {}},
  };
  for (const auto &c : cases) {
    // The fixture lives for the whole table, so the records are emptied for each row; otherwise
    // the traces of one row would count against the next.
    posted.clear();
    calls.clear();
    page->results.clear();
    // True means only that the operation exists. A call with too few arguments is also true here,
    // and its refusal arrives as an error answer instead.
    EXPECT_TRUE(page->call(c.operation, c.arguments)) << c.name;
    EXPECT_EQ(postedNames(), c.posts) << c.name;
    // Null must be told apart before asString, and a missing or null id is looked up under the
    // empty id. "back, no id" therefore finds its error there.
    const std::string cb =
        c.arguments.empty() || c.arguments[0].isNull() ? "" : c.arguments[0].asString();
    EXPECT_EQ(page->resultsFor(cb), c.answers) << c.name;
    // resultsFor sees one callback only; the total count catches an answer sent to a wrong id.
    EXPECT_EQ(page->results.size(), c.answers.size()) << c.name << ": answers to other callbacks";
    EXPECT_EQ(calls, c.calls) << c.name;
  }
  page->results.clear();
  // An unknown name is reported by the return value alone, with no answer to the callback.
  EXPECT_FALSE(page->call("evalAnything", {"cb"})) << "no such operation";
  EXPECT_TRUE(page->results.empty());
}

// Checks the userInfo keys that observers read. The spelling is not uniform: most notifications
// use "callBackID", but the account cancellation uses "callbackId", so renaming either breaks its
// observers.
TEST_F(PluginTest, NotificationsCarryTheirKeysAndTheAnsweringInstance) {
  page->call("showDate", {"cb1", "hdate", "{\"startHour\":1}"});
  page->call("setScreenRotation", {"cb2", "1"});
  page->call("setAccountLogoutResult", {"cb3", "-1"});
  page->call("webAppReady", {"cb4", "3"});
  page->call("backToApp", {"cb5"});
  ASSERT_EQ(posted.size(), 5u);
  const auto &date = posted[0].userInfo;
  EXPECT_EQ(date.value("callBackID").asString(), "cb1");
  EXPECT_EQ(date.value("type").asString(), "hdate");
  EXPECT_EQ(date.value("value").asString(), "{\"startHour\":1}");
  auto plugin = date.object<ZQPlugin>("ZQPlugin");
  ASSERT_NE(plugin, nullptr);
  // The observer gets the plugin instance along with the callback id, and these two are enough to
  // answer the page later.
  plugin->callBackForJSWithCallBackID("cb1", "answer");
  EXPECT_EQ(page->resultsFor("cb1"), (std::vector<ZQH5Result>{{true, "answer"}}))
      << "the stored instance answers through the page's runtime";
  const auto &rotation = posted[1].userInfo;
  EXPECT_EQ(rotation.value("callBackID").asString(), "cb2");
  EXPECT_EQ(rotation.value("rotation").asString(), "1");
  EXPECT_NE(rotation.object<ZQPlugin>("ZQPlugin"), nullptr);
  const auto &cancel = posted[2].userInfo;
  EXPECT_EQ(cancel.value("callbackId").asString(), "cb3");
  // The page sends the text "-1", but observers receive the number -1.
  EXPECT_EQ(cancel.value("accountCancellationResult"), Value(-1));
  EXPECT_NE(cancel.object<ZQPlugin>("ZQPlugin"), nullptr);
  EXPECT_EQ(posted[3].userInfo.value("identify").asString(), "3");
  EXPECT_EQ(posted[4].userInfo.value("callBackID").asString(), "cb5");
  // The sender field stays null; everything an observer needs travels in userInfo.
  for (const auto &n : posted) EXPECT_EQ(n.object, nullptr) << n.name;
}

TEST_F(PluginTest, ReadyIsAnsweredAfterItsObserversRan) {
  std::vector<std::string> order;
  // The returned token is kept in a local until the end of the test, so the observer stays tied to
  // this scope.
  auto ready = platform::NotificationCenter::defaultCenter().addObserver(
      "H5_FINISH_LOAD", [&](const platform::Notification &) {
        // Records the number of answers at the moment of the notification. Zero shows that
        // observers run inside the call, before the page is told "1"; an answer sent first would
        // give 1 here.
        order.push_back("observer, answers so far " + std::to_string(page->results.size()));
      });
  page->call("webAppReady", {"cb", "0"});
  EXPECT_EQ(order, (std::vector<std::string>{"observer, answers so far 0"}));
  EXPECT_EQ(page->resultsFor("cb"), (std::vector<ZQH5Result>{kOne}));
}

TEST_F(PluginTest, SnapshotAnswersLaterWithTheAddressOrOne) {
  page->call("getFirstImg", {"cb", "dev9", "3"});
  // The channel arrives from the page as the text "3" and reaches the service as an integer.
  EXPECT_EQ(calls, (std::vector<std::string>{"snapshot dev9 3"}));
  EXPECT_TRUE(page->results.empty()) << "nothing before the picture";
  ASSERT_TRUE(pendingSnapshot);
  pendingSnapshot("http://127.0.0.1:8080/Documents/CameraThumb/dev9/3.jpg");
  page->call("getFirstImg", {"cb2", "dev9", "4"});
  // The second request has replaced the stored handler, so this call answers cb2. The first
  // handler had to run before that request was made.
  pendingSnapshot("1");
  EXPECT_EQ(
      page->resultsFor("cb"),
      (std::vector<ZQH5Result>{{true, "http://127.0.0.1:8080/Documents/CameraThumb/dev9/3.jpg"}}));
  EXPECT_EQ(page->resultsFor("cb2"), (std::vector<ZQH5Result>{kOne}));
  EXPECT_NE(std::find(logs.begin(), logs.end(),
                      "getFirstImg address:http://127.0.0.1:8080/Documents/CameraThumb/dev9/3.jpg"),
            logs.end());
}

// The key is the user id followed by the device's cloud name, here "user7_" + "JQ42". The bare
// "user7_" entry is a trap: it would vanish if a missing name were treated as an empty one.
TEST_F(PluginTest, TimeSettingWaitingForTheDeviceIsRemovedOnlyForItsCloudName) {
  defaults.set("user7_JQ42", "pending");
  defaults.set("user7_", "other");
  page->call("alreadySetTimeCfg", {"cb", "lan"});
  page->call("alreadySetTimeCfg", {"cb", "nobody"});
  EXPECT_TRUE(defaults.has("user7_JQ42"));
  EXPECT_TRUE(defaults.has("user7_")) << "a device without a cloud record names no key";
  page->call("alreadySetTimeCfg", {"cb", "cloud"});
  EXPECT_FALSE(defaults.has("user7_JQ42"));
  // The page is told "1" in all three cases, also when there was no key to remove, and the log
  // line is written each time.
  EXPECT_EQ(page->resultsFor("cb"), (std::vector<ZQH5Result>{kOne, kOne, kOne}));
  EXPECT_EQ(std::count(logs.begin(), logs.end(),
                       "H5ViewController: web delete DST Configuration Information Success"),
            3);
}

TEST_F(PluginTest, ScriptsCarryTheirTextAsAStringLiteral) {
  // The shared instance sends its scripts to the runtime held in the shell services, so the page
  // is put there to collect them.
  zqAppShellServices().h5Runtime = page;
  const std::string texts[] = {
      "1",
      "{\"ip\":\"10.0.0.5\",\"port\":\"80\",\"status\":\"1\"}",
      "it's",
      "a\\b \"q\"",
      "</script><script>alert(1)</script>",
      "line\nbreak\r\t",
      "\xE2\x80\xA8sep\xE2\x80\xA9",
      "名称 摄像机",
      "');alert(1);('",
  };
  // Each text must survive the trip through the script unchanged while its raw form stays out of
  // the script: no closing tag, no line separator and no line break. Quotes and brackets in the
  // text must not end the argument early.
  for (const auto &text : texts) {
    page->scripts.clear();
    ZQPlugin::shareInstance()->pageTo(text);
    ZQPlugin::shareInstance()->statusChangeWithJson(text);
    ZQPlugin::shareInstance()->audioExportStatusCallBackWithJson(text);
    ASSERT_EQ(page->scripts.size(), 3u);
    // In the order of the three calls above, as script i is matched with function i.
    const char *functions[] = {"pageTo", "statusChange", "audioExportStatusCallBack"};
    for (int i = 0; i < 3; ++i) {
      const std::string &script = page->scripts[i];
      EXPECT_EQ(ScriptedPage::argumentOf(functions[i], script), text) << script;
      EXPECT_EQ(script.find("</"), std::string::npos) << script;
      EXPECT_EQ(script.find("\xE2\x80\xA8"), std::string::npos) << script;
      EXPECT_EQ(script.find('\n'), std::string::npos) << script;
    }
  }
  EXPECT_EQ(ZQPlugin::scriptCall("pageTo", "1"), "pageTo(\"1\")");
  EXPECT_EQ(ZQPlugin::scriptCall("statusChange", "{\"status\":\"0\"}"),
            "statusChange(\"{\\\"status\\\":\\\"0\\\"}\")");
  // TearDown restores the plugin's services only, so the runtime set above is taken out here.
  zqAppShellServices().h5Runtime = nullptr;
}

TEST_F(PluginTest, JsonTextIsCompactAndKeepsSpacesInsideValues) {
  auto plugin = ZQPlugin::make(page);
  EXPECT_EQ(plugin->jsonStringWithDict({{"deviceName", "Front Door"}, {"port", "80"}}),
            "{\"deviceName\":\"Front Door\",\"port\":\"80\"}");
  EXPECT_EQ(plugin->jsonStringWithDict({}), "{}");
  EXPECT_EQ(plugin->jsonStringWithDict({{"bad", std::string("\xFF\xFE")}}), "")
      << "text that is not UTF-8 cannot be serialised";
  // A dictionary answer reaches the page as compact JSON text, not as an object.
  plugin->callBackForJSWithCallBackID("cb", Value(Value::Dict{{"Hour", "08"}}));
  plugin->failCallBackForJSWithCallBackID("cb");
  EXPECT_EQ(page->resultsFor("cb"), (std::vector<ZQH5Result>{{true, "{\"Hour\":\"08\"}"}, kError}));
  EXPECT_TRUE(ZQPlugin::isEmptyString(nullptr));
  const Value null, empty("");
  EXPECT_TRUE(ZQPlugin::isEmptyString(&null));
  // Despite its name, the check is true only for a null pointer or a null value; a present string
  // without characters does not count as empty. This agrees with the rows where an empty id is
  // accepted.
  EXPECT_FALSE(ZQPlugin::isEmptyString(&empty));
}

// The folder must be a plain relative path: absolute paths, "." and ".." parts, doubled or
// trailing slashes and backslashes all give no path. "JQAPP/../../x" shows that a good first part
// does not help.
TEST(ZQH5BundledAppPath, OpensOnlyFoldersInsideTheBundle) {
  struct Case {
    const char *folder;
    std::optional<std::string> want;
  } cases[] = {
      {"JQAPP/www", "/res/apps/JQAPP/www"},
      {"JQAPP", "/res/apps/JQAPP"},
      {"", std::nullopt},
      {"/etc", std::nullopt},
      {"../JQAPP/www", std::nullopt},
      {"JQAPP/../../x", std::nullopt},
      {"JQAPP/./www", std::nullopt},
      {"JQAPP//www", std::nullopt},
      {"JQAPP\\www", std::nullopt},
      {"JQAPP/www/", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(zqH5BundledAppPath("/res/apps", c.folder), c.want) << c.folder;
  // Without a bundle root there is nothing to open, even for a good folder.
  EXPECT_EQ(zqH5BundledAppPath("", "JQAPP/www"), std::nullopt);
  ZQH5StandInRuntime standIn("/res/apps");
  EXPECT_TRUE(standIn.openApp("JQAPP/www", "index.html", "{}"));
  EXPECT_FALSE(standIn.openApp("../outside", "index.html", "{}"));
}

}  // namespace
