// The set-up model's five steps on fakes: the cloud answering on the main
// queue, the LAN search on a test-run queue, the Wi-Fi readings and the
// hotspot scripted, sleeps only counted.
#include "app/wifi/zq_wifi_add_dev_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/wifi/wifi_hotspot_fake.h"
#include "app/wifi/zq_wifi_connect_ap_test_support.h"
#include "app/wifi/zq_wifi_setup_settings.h"

namespace {

using ap_test::ApWorld;
using ap_test::kApName;
using ap_test::kCode;

const std::string kJoinFailed = "连接设备失败，可尝试如下操作";
const std::string kCloudFailed = "与云服务器交互失败，请确认网络后重试";

struct StepWorld : ApWorld {
  std::shared_ptr<ZQWiFiAddDevModel> model = std::make_shared<ZQWiFiAddDevModel>();
  std::optional<std::string> result;
  int answers = 0;

  StepWorld() {
    model->services = std::make_shared<ZQWiFiSetupServices>(services());
    model->wifiDevActCode = kCode;
    model->wifiDevName = "Porch";
    model->wifiSSID = "Home";
    model->wifiPwd = "secret-pw";
  }
  ~StepWorld() { platform::WifiHotspot::setShared(nullptr); }

  ZQWiFiAddDevModel::Handler handler() {
    return [this](const std::string &r) {
      result = r;
      ++answers;
    };
  }
  bool succeeded() const { return result && *result == ZQWiFiAddDevModel::kSuccess; }
  int count(const std::string &prefix) const {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string &c) { return c.rfind(prefix, 0) == 0; }));
  }
};

TEST(WiFiAddDevModelJoin, EachAnswerOfTheHotspotAndTheNameRead) {
  struct Case {
    const char *name;
    std::string before;  // the joined network's name before the step
    bool hotspot;
    int error;
    std::string after;  // its name once the service answered ("" no Wi-Fi)
    bool success;
    int32_t code;
    int sleeps;
  } cases[] = {
      {"already on it", kApName, true, 0, kApName, true, 0, 0},
      {"joined", "HomeNet", true, 0, kApName, true, 0, 0},
      {"service error 5", "HomeNet", true, 5, "HomeNet", false, 5, 0},
      {"error 8 while on it", "HomeNet", true, 8, kApName, true, 0, 0},
      {"error 8 elsewhere", "HomeNet", true, 8, "HomeNet", false, 8, 0},
      {"no name in 10 reads", "HomeNet", true, 0, "", false, -1, 10},
      {"another name", "HomeNet", true, 0, "IPCWiFiOTHER", false, -1, 0},
      {"no hotspot service", "HomeNet", false, 0, "", false, -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StepWorld w;
    w.wifi->setSSID(c.before);
    std::shared_ptr<ScriptedWifiHotspot> hotspot;
    if (c.hotspot) {
      hotspot = ScriptedWifiHotspot::install();
      hotspot->error = c.error;
      hotspot->onAnswer = [&w, after = c.after](const std::string &, int) {
        w.wifi->setSSID(after);
      };
    }
    w.model->connectApModelWiFiWithHandle(w.handler());
    w.settle();
    EXPECT_EQ(w.answers, 1);
    EXPECT_EQ(w.succeeded(), c.success) << w.result.value_or("<none>");
    if (!c.success) {
      EXPECT_EQ(w.model->errorCode, c.code);
      EXPECT_EQ(w.result.value_or(""), kJoinFailed);
      EXPECT_EQ(w.model->errorReson, kJoinFailed);
    }
    EXPECT_EQ(w.sleeps, c.sleeps);
    if (hotspot) {
      EXPECT_EQ(hotspot->joins(), c.before == kApName
                                      ? std::vector<std::string>{}
                                      : std::vector<std::string>{kApName + " 93071846"});
    }
  }
}

TEST(WiFiAddDevModelJoin, TheJoinUsesThePassphraseSetting) {
  StepWorld w;
  w.storage.defaults().set(ZQWiFiSetupSettings::kApPassphraseKey, std::string("lab-pass-1"));
  w.wifi->setSSID("HomeNet");
  auto hotspot = ScriptedWifiHotspot::install();
  hotspot->onAnswer = [&w](const std::string &ssid, int) { w.wifi->setSSID(ssid); };
  w.model->connectApModelWiFiWithHandle(w.handler());
  EXPECT_TRUE(w.succeeded());
  EXPECT_EQ(hotspot->joins(), std::vector<std::string>{kApName + " lab-pass-1"});
}

TEST(WiFiAddDevModelSend, GatewayWaitsTheWriteAndItsAnswers) {
  struct Case {
    const char *name;
    std::vector<std::string> gateways;
    std::string password;
    bool offAccessPoint;
    int64_t put;
    bool success;
    int32_t code;
    int sleeps;
    std::string sent;  // the PUT, "" none
  } cases[] = {
      {"access point's gateway at once",
       {"192.168.1.1"},
       "secret-pw",
       false,
       0,
       true,
       0,
       0,
       "put 192.168.1.1 Home secret-pw 2"},
      {"never the access point's: used after 5 s",
       {"10.0.0.1"},
       "secret-pw",
       false,
       0,
       true,
       0,
       5,
       "put 10.0.0.1 Home secret-pw 2"},
      {"no address: fails after 15 s", {"0.0.0.0"}, "secret-pw", false, 0, false, -1, 15, ""},
      {"left the access point", {"192.168.1.1"}, "secret-pw", true, 0, false, -1, 0, ""},
      {"the camera answers 5",
       {"192.168.1.1"},
       "secret-pw",
       false,
       5,
       false,
       5,
       0,
       "put 192.168.1.1 Home secret-pw 2"},
      {"empty password keeps AuthMode 2",
       {"192.168.1.1"},
       "",
       false,
       0,
       true,
       0,
       0,
       "put 192.168.1.1 Home  2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StepWorld w;
    w.model->wifiPwd = c.password;
    w.wifi->setGatewayReadings(c.gateways);
    w.wifi->setSSID(c.offAccessPoint ? "HomeNet" : kApName);
    w.putResult = c.put;
    w.model->sendNetInfoToDeviceByZEZEWithHandle(w.handler());
    EXPECT_EQ(w.answers, 1);
    EXPECT_EQ(w.succeeded(), c.success);
    EXPECT_EQ(w.sleeps, c.sleeps);
    EXPECT_EQ(w.puts(), c.sent.empty() ? 0 : 1);
    if (!c.sent.empty()) {
      EXPECT_EQ(w.calls.back(), c.sent);
    }
    if (!c.success) {
      EXPECT_EQ(w.model->errorCode, c.code);
      EXPECT_EQ(*w.result, "配置设备失败。请确认设备状态后重试(" + std::to_string(c.code) + ")");
    }
    // Neither the home network's name in a PUT nor its password is logged.
    for (const std::string &line : w.logs) {
      EXPECT_EQ(line.find("secret-pw"), std::string::npos) << line;
      EXPECT_EQ(line.find(kCode), std::string::npos) << line;
    }
  }
}

TEST(WiFiAddDevModelCloud, RegisterAndQueryAnswers) {
  {
    SCOPED_TRACE("registered");
    StepWorld w;
    w.model->bindCloudDeviceWithHandle(w.handler());
    w.settle();
    EXPECT_TRUE(w.succeeded());
    EXPECT_EQ(w.model->wifiDevJqName, "jq-1");
    EXPECT_EQ(w.calls, std::vector<std::string>{"bind " + kCode + " Porch"});
  }
  for (int code : {21, 22, 5}) {
    SCOPED_TRACE(code);
    StepWorld w;
    QMTKHttpResponse failure;
    failure.status = 1;
    failure.apiErrorCode = code;
    w.bindFailure = failure;
    w.model->bindCloudDeviceWithHandle(w.handler());
    w.settle();
    EXPECT_EQ(w.model->errorCode, code);
    EXPECT_EQ(*w.result, "cloud error " + std::to_string(code));
  }
  {
    SCOPED_TRACE("no network");
    StepWorld w;
    QMTKHttpResponse failure;
    failure.status = 2;
    w.bindFailure = failure;
    w.model->bindCloudDeviceWithHandle(w.handler());
    w.settle();
    EXPECT_EQ(w.model->errorCode, -1);
    EXPECT_EQ(*w.result, kCloudFailed);
  }
  {
    SCOPED_TRACE("queried");
    StepWorld w;
    w.model->wifiDevJqName = "jq-1";
    w.model->queryCloudDeviceInfoWithHandle(w.handler());
    w.settle();
    ASSERT_TRUE(w.succeeded());
    ASSERT_TRUE(w.model->wifiDevInfo);
    const auto cloud = w.model->wifiDevInfo->cloudDeviceInfo();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->uid, "U1");
    EXPECT_EQ(cloud->lastRunTime, 42);
    EXPECT_EQ(w.count("post ADDDEVICE_FINISH"), 1);
  }
  {
    SCOPED_TRACE("empty list");
    StepWorld w;
    w.model->wifiDevJqName = "jq-1";
    w.emptyList = true;
    w.model->queryCloudDeviceInfoWithHandle(w.handler());
    w.settle();
    EXPECT_EQ(w.model->errorCode, -1);
    EXPECT_EQ(*w.result, kCloudFailed);
    EXPECT_EQ(w.count("post "), 0);
  }
  {
    SCOPED_TRACE("no cloud name: nothing fetched");
    StepWorld w;
    w.model->queryCloudDeviceInfoWithHandle(w.handler());
    w.settle();
    EXPECT_EQ(w.answers, 1);
    EXPECT_EQ(w.model->errorCode, -1);
    EXPECT_EQ(w.count("list "), 0);
  }
}

std::shared_ptr<ZQDeviceInfoBean> StoredCamera(const std::string &ip, int port) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = ip;
  row->port = port;
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  return device;
}

TEST(WiFiAddDevModelDiscovery, NoneFoundStaleRecordAndFailedAdd) {
  ZQDiscoveryDeviceInfoBean camera;
  camera.ip = "10.78.0.10";
  camera.port = 80;
  camera.deviceSN = "SN1";
  {
    SCOPED_TRACE("none found");
    StepWorld w;
    w.model->discoveryLocalDeviceWithHandle(w.handler());
    w.settle();
    EXPECT_EQ(w.model->errorCode, -1);
    EXPECT_EQ(w.result->rfind("未在本地局域网中查询到匹配的设备\n", 0), 0u) << *w.result;
  }
  {
    SCOPED_TRACE("found; a stale record at another port goes after the add");
    StepWorld w;
    w.found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, camera);
    w.stored = {StoredCamera("10.78.0.10", 8000), StoredCamera("10.78.0.10", 80)};
    w.model->discoveryLocalDeviceWithHandle(w.handler());
    w.settle();
    ASSERT_TRUE(w.succeeded());
    ASSERT_TRUE(w.model->wifiDevInfo);
    EXPECT_EQ(w.calls,
              (std::vector<std::string>{"search " + kCode, "add 10.78.0.10:80 admin Default",
                                        "delete 10.78.0.10:8000 with favourites"}));
    EXPECT_EQ(w.count("post "), 0);
  }
  {
    SCOPED_TRACE("the add fails: the stale record stays");
    StepWorld w;
    w.found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, camera);
    w.stored = {StoredCamera("10.78.0.10", 8000)};
    w.addError = 7;
    w.model->discoveryLocalDeviceWithHandle(w.handler());
    w.settle();
    EXPECT_EQ(w.model->errorCode, -1);
    EXPECT_EQ(*w.result, "登录设备失败，请确保设备选择无误或将设备恢复出厂设置后重试");
    EXPECT_EQ(w.count("delete "), 0);
  }
}

}  // namespace
