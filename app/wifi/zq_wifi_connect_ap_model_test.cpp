// The access-point page's steps over fake services: the background queue is
// a list the test runs, sleeps only count, the Wi-Fi readings are scripted.
#include "app/wifi/zq_wifi_connect_ap_model.h"

#include <gtest/gtest.h>

#include "app/wifi/zq_wifi_connect_ap_test_support.h"

namespace {

using namespace ap_test;

// The text state 4 shows when the settings were not taken. The tests expect it bare when no
// gateway address was found, and followed by a code in parentheses, such as "(5)" or "(-1)", when
// the write itself failed.
const std::string kConfigureFailed = "配置设备失败。请确认设备状态后重试";

}  // namespace

// The whole cloud path with nothing going wrong. In a trail, S is a user state, W a work state, A
// the question about a local add and F the finish, each with its state number. The finish is F8
// because state 8 ends the flow without setting a further state.
TEST(WifiConnectApModel, CloudAddRunsFromTheInstructionsToTheFinishedPage) {
  ApWorld w;
  auto m = w.model(1);
  m->setConnectResult(0);
  w.settle();
  m->checkCurrentWifi();
  w.settle();
  EXPECT_EQ(w.trail(), "S0 W1 W3 W5 W8 F8");
  // The whole call list is compared, so an extra call fails the test as much as a wrong order. The
  // settings must be written before the bind, because the camera's network is left in between, and
  // the record is fetched with the name the bind returned.
  EXPECT_EQ(w.calls, (std::vector<std::string>{"put 192.168.1.1 Home secret-pw 2",
                                               "bind " + kCode + " Porch", "list jq-1",
                                               "post ADDDEVICE_FINISH"}));
  EXPECT_EQ(m->wifiAddInfo()->registerCode, kCode);
  EXPECT_EQ(m->devJqName(), "jq-1");
  ASSERT_TRUE(w.updates.back().device);
  EXPECT_EQ(w.updates.back().device, m->wifiAddDeviceInfo());
  auto cloud = m->wifiAddDeviceInfo()->cloudDeviceInfo();
  EXPECT_EQ(cloud->uid, "U1");
  EXPECT_EQ(cloud->lastRunTime, 42);
  // The first gateway reading and the first network check both succeed here, so a sleep would mean
  // a wait that is not needed.
  EXPECT_EQ(w.sleeps, 0);
  EXPECT_EQ(w.offMain, 0);
}

TEST(WifiConnectApModel, GatewayWaitsForTheAccessPointsAddressThenForAnyAddress) {
  struct Case {
    std::vector<std::string> readings;
    size_t reads;
    int sleeps;
    std::string put;  // empty: none, state 4
  } cases[] = {
      {{"192.168.1.1"}, 1, 0, "192.168.1.1"},
      {{"0.0.0.0", "0.0.0.0", "192.168.1.1"}, 3, 2, "192.168.1.1"},
      {{"10.0.0.5"}, 5, 5, "10.0.0.5"},
      {{"0.0.0.0"}, 5 + 9, 5 + 10, ""},
      {{"0.0.0.0", "0.0.0.0", "0.0.0.0", "0.0.0.0", "0.0.0.0", "0.0.0.0", "10.1.1.1"},
       7,
       7,
       "10.1.1.1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.readings.back() + " after " + std::to_string(c.readings.size()));
    ApWorld w;
    w.wifi->setGatewayReadings(c.readings);
    auto m = w.model();
    m->checkCurrentWifi();
    w.settle();
    EXPECT_EQ(w.wifi->gatewayReads(), c.reads);
    EXPECT_EQ(w.sleeps, c.sleeps);
    EXPECT_EQ(w.oddSleeps, 0);
    if (c.put.empty()) {
      EXPECT_EQ(w.puts(), 0);
      // Without an address there is nothing to write to, so the flow stops at state 4 and the
      // reason carries no code.
      EXPECT_EQ(m->connectResult(), 4);
      EXPECT_EQ(m->errorReason(), kConfigureFailed);
    } else {
      ASSERT_FALSE(w.calls.empty());
      EXPECT_EQ(w.calls.front(), "put " + c.put + " Home secret-pw 2");
    }
  }
}

// A positive answer and -1 are handled alike: both end in state 4 with the number added to the
// text.
TEST(WifiConnectApModel, ACameraThatRefusesTheSettingsShowsItsCodeAndRetries) {
  for (int64_t code : {int64_t{5}, int64_t{-1}}) {
    ApWorld w;
    w.putResult = code;
    auto m = w.model();
    m->checkCurrentWifi();
    w.settle();
    EXPECT_EQ(w.trail(), "W1 S4");
    EXPECT_EQ(w.updates.back().reason, kConfigureFailed + "(" + std::to_string(code) + ")");
    // The retry goes back to the camera.
    w.wifi->setSSID(kApName);
    w.putResult = 0;
    EXPECT_FALSE(m->failedNextButton());
    w.settle();
    // Both attempts count, so 2 shows that the retry from state 4 writes the settings again
    // instead of going on to the bind.
    EXPECT_EQ(w.puts(), 2);
    EXPECT_EQ(m->connectResult(), 8);
  }
}

// The settings hold the home network's passphrase, so the network name has to be checked again
// after the wait for the gateway, not just when the button is pressed.
TEST(WifiConnectApModel, TheSettingsNeverGoOffTheCamerasAccessPoint) {
  // The computer roams while the gateway is awaited: to the home network,
  // or to another camera's set-up network.
  for (const std::string &roamed : {std::string("HomeNet"), "IPCWiFi" + std::string(25, 'Z')}) {
    SCOPED_TRACE(roamed);
    ApWorld w;
    // The first reading forces one sleep, in which the computer roams. The second is the address
    // the wait is looking for, so the address alone must not be enough to start the write.
    w.wifi->setGatewayReadings({"0.0.0.0", "192.168.1.1"});
    w.onSleep = [&](int) { w.wifi->setSSID(roamed); };
    auto m = w.model();
    m->checkCurrentWifi();
    w.settle();
    EXPECT_EQ(w.puts(), 0);
    EXPECT_EQ(m->connectResult(), 4);
    // The -1 comes from the model here, since no write reached the camera.
    EXPECT_EQ(m->errorReason(), kConfigureFailed + "(-1)");
  }
}

// The name must start with the exact, case-sensitive prefix and go on with a valid 25-character
// code. A name without the prefix is just the wrong network; one with the prefix but a bad code,
// such as 24 or 26 characters, also brings a warning about the code.
TEST(WifiConnectApModel, TheJoinedNetworkMustBeACameraWithAValidCode) {
  struct Case {
    std::string ssid;
    bool codeToast;
  } cases[] = {
      {"", false},
      {"HomeNet", false},
      {"ipcwifi" + kCode, false},
      {"IPCWiFi" + kCode.substr(1), true},
      {"IPCWiFi" + kCode + "Z", true},
      {"IPCWiFiABCDEFGHIJKLMNOPQRSTUV-X", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ssid);
    ApWorld w;
    w.wifi->setSSID(c.ssid);
    auto m = w.model();
    m->checkCurrentWifi();
    w.settle();
    // The trail has no W1: the name is checked before a work state starts, so the page stays on
    // the instructions.
    EXPECT_EQ(w.trail(), "S2");
    EXPECT_EQ(w.updates.back().reason, "请根据提示连接到正确的Wi-Fi");
    // A refused name must leave no code behind, because the later bind and LAN search take the
    // code from here.
    EXPECT_TRUE(m->wifiAddInfo()->registerCode.empty());
    EXPECT_EQ(w.warnings, c.codeToast ? std::vector<std::string>{"请输入有效的注册码"}
                                      : std::vector<std::string>{});
    EXPECT_EQ(w.puts(), 0);
    // The failure view's button of state 2 checks again.
    w.wifi->setSSID(kApName);
    m->failedNextButton();
    w.settle();
    EXPECT_EQ(w.puts(), 1);
  }
}

// The kind of failure selects the state. Cloud code 21 gives state 6, from which the user can just
// leave; a failed transport, another cloud code or a missing network gives state 7, which can be
// retried.
TEST(WifiConnectApModel, BindFailuresShowTheirTextAndTheRetryBindsAgain) {
  auto refused = [](int64_t status, int32_t code) {
    QMTKHttpResponse r;
    r.status = status;
    r.apiErrorCode = code;
    // This text must not reach the page: the row with status 2 expects the general message about
    // the cloud server instead.
    r.info = "transport";
    return r;
  };
  struct Case {
    std::optional<QMTKHttpResponse> failure;
    int network;
    int64_t state;
    std::string reason;
  } cases[] = {
      {refused(2, 0), 2, 7, "与云服务器交互失败，请确认网络后重试"},
      {refused(1, 21), 2, 6, "cloud error 21"},
      {refused(1, 5), 2, 7, "cloud error 5"},
      {std::nullopt, 0, 7, "网络不可用，请检查网络设置"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reason);
    ApWorld w;
    w.bindFailure = c.failure;
    w.networkStatus = c.network;
    auto m = w.model(1);
    m->checkCurrentWifi();
    w.settle();
    EXPECT_EQ(w.trail(), "W1 W3 S" + std::to_string(c.state));
    EXPECT_EQ(w.updates.back().reason, c.reason);
    EXPECT_EQ(m->errorReason(), c.reason);
    if (c.network == 0) {
      // With no network, the bind step sleeps once for each of its 15 tries before it gives up.
      EXPECT_EQ(w.sleeps, ZQWifiConnectApModel::kNetworkTries);
    }
    w.updates.clear();
    w.bindFailure.reset();
    w.networkStatus = 2;
    if (c.state == 6) {
      // True tells the page to end the set-up, and the empty trail shows that no step was started.
      EXPECT_TRUE(m->failedNextButton());
      w.settle();
      EXPECT_EQ(w.trail(), "");
    } else {
      EXPECT_FALSE(m->failedNextButton());
      w.settle();
      // The retry resumes at state 3. The camera already has its settings, so state 1 is not run
      // again.
      EXPECT_EQ(w.trail(), "W3 W5 W8 F8");
    }
  }
}

// Being connected is not enough for the bind: while the computer is still on the camera's own
// network, a try counts as having no network, and all 15 are used up.
TEST(WifiConnectApModel, NoNetworkWhileStillOnTheCamerasAccessPoint) {
  ApWorld w;
  w.homeName = kApName;  // the computer stays on the camera's network
  auto m = w.model(1);
  m->checkCurrentWifi();
  w.settle();
  EXPECT_EQ(m->connectResult(), 7);
  EXPECT_EQ(m->errorReason(), "网络不可用，请检查网络设置");
  EXPECT_EQ(w.sleeps, ZQWifiConnectApModel::kNetworkTries);
}

// Cloud code 22 leaves the flow at state 3 with a question instead of a failure. Type 1 is the
// cloud add and type 2 the local one; the answer decides which type state 3 runs with next.
TEST(WifiConnectApModel, AnotherAccountsCameraAsksAndEitherEndsOrAddsItLocally) {
  QMTKHttpResponse taken;
  taken.status = 1;
  taken.apiErrorCode = 22;
  for (bool add : {false, true}) {
    SCOPED_TRACE(add ? "add locally" : "cancel");
    ApWorld w;
    w.bindFailure = taken;
    auto m = w.model(1);
    m->checkCurrentWifi();
    w.settle();
    EXPECT_EQ(w.trail(), "W1 W3 A");
    EXPECT_EQ(w.updates.back().reason, "cloud error 22");
    EXPECT_EQ(m->connectResult(), 3);  // nothing set until the answer
    w.updates.clear();
    m->answerLocalAdd(add);
    w.settle();
    if (!add) {
      EXPECT_EQ(w.trail(), "S6");
      EXPECT_EQ(m->wifiAddInfo()->wifiDevAddType, 1);
      EXPECT_TRUE(m->failedNextButton());
      continue;
    }
    EXPECT_EQ(m->wifiAddInfo()->wifiDevAddType, 2);
    EXPECT_EQ(w.calls.back(), "search " + kCode);
    // State 3 runs a second time, now as a LAN search. The fake LAN has no camera, so it ends in
    // state 11.
    EXPECT_EQ(w.trail(), "W3 S11");
    // Back from the page: the cloud add is the flow's choice again.
    m->leaving();
    EXPECT_EQ(m->wifiAddInfo()->wifiDevAddType, 1);
  }
}

// An empty list counts as a failure too, with its own text, although the request itself succeeded.
TEST(WifiConnectApModel, CloudRecordFailuresShowTheirTextAndTheRetryFetchesAgain) {
  QMTKHttpResponse transport;
  transport.status = 2;
  QMTKHttpResponse coded;
  coded.status = 1;
  coded.apiErrorCode = 8;
  struct Case {
    std::optional<QMTKHttpResponse> failure;
    bool empty;
    std::string reason;
  } cases[] = {
      {transport, false, "与云服务器交互失败，请确认网络后重试"},
      {coded, false, "cloud error 8"},
      {std::nullopt, true, "获取设备信息失败，请尝试刷新"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reason);
    ApWorld w;
    w.listFailure = c.failure;
    w.emptyList = c.empty;
    auto m = w.model(1);
    m->checkCurrentWifi();
    w.settle();
    EXPECT_EQ(w.trail(), "W1 W3 W5 S9");
    EXPECT_EQ(w.updates.back().reason, c.reason);
    w.updates.clear();
    w.listFailure.reset();
    w.emptyList = false;
    EXPECT_FALSE(m->failedNextButton());
    w.settle();
    // The retry starts at state 5: the bind has succeeded and must not be repeated.
    EXPECT_EQ(w.trail(), "W5 W8 F8");
    // One post over both runs shows that the failed run did not announce a finished add.
    EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "post ADDDEVICE_FINISH"), 1);
  }
}

TEST(WifiConnectApModel, NothingOnTheLanShowsTheHintAndTheRetrySearchesAgain) {
  ApWorld w;
  auto m = w.model(0);
  m->checkCurrentWifi();
  w.settle();
  EXPECT_EQ(w.trail(), "W1 W3 S11");
  EXPECT_EQ(w.updates.back().reason,
            "未在本地局域网中查询到匹配的设备\n请确认这台电脑与刚才输入的Wi-"
            "Fi处于同一局域网后回到本应用重试，也可以在添加设备中通过局域网搜索或IP地址添加。");
  EXPECT_FALSE(m->failedNextButton());
  w.settle();
  EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "search " + kCode), 2);
}

TEST(WifiConnectApModel, ACameraFoundOnTheLanIsAddedAndItsEarlierEntryThenGoes) {
  auto camera = [](const std::string &ip, int64_t port) {
    ZQDiscoveryDeviceInfoBean d;
    d.ip = ip;
    d.port = port;
    d.deviceSN = "SN-7";
    return d;
  };
  auto entry = [](const std::string &ip, int32_t port) {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->ip = ip;
    row->port = port;
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setLocalDeviceInfo(row);
    return d;
  };
  for (int32_t refused : {0, 3}) {
    SCOPED_TRACE(refused);
    ApWorld w;
    w.found = std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>(
        std::vector<ZQDiscoveryDeviceInfoBean>{camera("10.78.0.9", 80), camera("10.78.0.10", 80)});
    w.stored = {entry("10.78.0.9", 8000), entry("10.78.0.9", 80), entry("10.78.0.5", 8000)};
    w.addError = refused;
    auto m = w.model(0);
    m->checkCurrentWifi();
    w.settle();
    if (refused) {
      EXPECT_EQ(w.trail(), "W1 W3 S11");
      EXPECT_EQ(w.updates.back().reason,
                "登录设备失败，请确保设备选择无误或将设备恢复出厂设置后重试");
      // The earlier entry stays when the new one could not log in.
      EXPECT_EQ(w.calls.back(), "add 10.78.0.9:80 admin Default");
      EXPECT_FALSE(m->wifiAddDeviceInfo());
      continue;
    }
    EXPECT_EQ(w.trail(), "W1 W3 W10 F10");
    EXPECT_EQ(w.calls, (std::vector<std::string>{
                           "put 192.168.1.1 Home secret-pw 2", "search " + kCode,
                           "add 10.78.0.9:80 admin Default",
                           "delete 10.78.0.9:8000 with favourites", "post ADDDEVICE_FINISH"}));
    ASSERT_TRUE(m->wifiAddDeviceInfo());
    EXPECT_EQ(w.updates.back().device, m->wifiAddDeviceInfo());
    // The name comes from the settings the user entered and the serial number from the discovery
    // answer.
    EXPECT_EQ(m->wifiAddDeviceInfo()->localDeviceInfo()->deviceName, "Porch");
    EXPECT_EQ(m->wifiAddDeviceInfo()->localDeviceInfo()->serialNumber, "SN-7");
  }
}

// Setting a work state directly skips the steps that supply its input: state 3 needs the
// registration code, state 5 the name returned by the bind. Without it, the flow returns to state
// 0 and makes no cloud call.
TEST(WifiConnectApModel, AMissingCodeOrCloudNameSendsTheUserBackToTheInstructions) {
  {
    ApWorld w;
    auto m = w.model(1);
    m->setConnectResult(3);
    w.settle();
    EXPECT_EQ(w.trail(), "W3 S0");
    EXPECT_EQ(w.toasts(), std::vector<std::string>{"请根据提示连接到正确的Wi-Fi"});
  }
  {
    ApWorld w;
    auto m = w.model(1);
    m->setConnectResult(5);
    w.settle();
    EXPECT_EQ(w.trail(), "W5 S0");
    EXPECT_TRUE(w.calls.empty());
  }
}

// The highest state is 11, so 12 produces no update.
TEST(WifiConnectApModel, StatesOutsideTheTableAndTheListenerGoneAreIgnored) {
  ApWorld w;
  auto m = w.model(1);
  m->setConnectResult(12);
  w.settle();
  EXPECT_EQ(w.trail(), "");
  // The page goes while the settings are being written.
  m->checkCurrentWifi();
  // The work is queued but has not run yet. It goes on to the final post without the model, while
  // the page, which is gone, gets no update.
  m.reset();
  w.settle();
  EXPECT_EQ(w.trail(), "");
  EXPECT_EQ(w.calls.back(), "post ADDDEVICE_FINISH");
}

TEST(WifiConnectApModel, TheInstructionsQuoteThePassphraseOfTheSettings) {
  ApWorld w;
  auto m = w.model();
  EXPECT_EQ(m->instructionText(),
            "请在电脑的网络设置中连接名为'IPCWiFi+xxx'的WiFi，密码93071846\n"
            "连接成功后回到本应用继续下一步");
  // The model already exists when the setting changes, so the passphrase must be read on each call
  // and not kept from construction.
  w.storage.defaults().set(ZQWiFiSetupSettings::kApPassphraseKey, std::string("55667788"));
  EXPECT_EQ(m->instructionText(),
            "请在电脑的网络设置中连接名为'IPCWiFi+xxx'的WiFi，密码55667788\n"
            "连接成功后回到本应用继续下一步");
}

// Runs the paths that log a network name or a code: a successful check, a roam during the wait and
// a name with an invalid code.
TEST(WifiConnectApModel, LogsNeverCarryTheRegistrationCode) {
  EXPECT_EQ(ZQWifiConnectApModel::maskedCode(kCode), "ABCD*******************XY");
  EXPECT_EQ(ZQWifiConnectApModel::maskedNetworkName(kApName), "IPCWiFiABCD*******************XY");
  EXPECT_EQ(ZQWifiConnectApModel::maskedNetworkName("HomeNet"), "HomeNet");
  ApWorld w;
  w.wifi->setGatewayReadings({"0.0.0.0", "192.168.1.1"});
  // This name shares the first 24 characters with the real code, so logging it unmasked would give
  // away nearly all of it.
  w.onSleep = [&](int) { w.wifi->setSSID("IPCWiFi" + kCode.substr(0, 24) + "Q"); };
  auto m = w.model(1);
  m->checkCurrentWifi();
  w.settle();
  w.wifi->setSSID("IPCWiFi" + kCode + "1");
  m->checkCurrentWifi();
  w.settle();
  std::lock_guard<std::mutex> g(w.logLock);
  bool sawSuccess = false;
  for (const std::string &line : w.logs) {
    // Searches for the 19 middle characters, the part masking hides. The first four and last two
    // may appear.
    EXPECT_EQ(line.find(kCode.substr(4, 19)), std::string::npos) << line;
    sawSuccess |= line.find("[ConnectAp][checkCurrentWifi][suc][ABCD*") != std::string::npos;
  }
  // Guards against an empty pass: without it, the loop would also succeed if nothing had been
  // logged.
  EXPECT_TRUE(sawSuccess);
}
