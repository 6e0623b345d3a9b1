// The access-point page's write of the home network's settings over the
// wire: the app's ZEZE client against tools/zeze_sim.py on 127.0.0.1 as the
// camera on its set-up network (the gateway setting names the simulator's
// address and port), in the set-up scenarios of tools/zeze_sim_ap.py: the
// camera answers after one Digest round, refuses with a status, answers
// something that is not JSON, or refuses the default account; and the
// cloud settings the joined camera reports.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/foundation/zq_public_util.h"
#include "app/wifi/zq_wifi_add_dev_model.h"
#include "app/wifi/zq_wifi_connect_ap_test_support.h"
#include "app/facade/zq_zeze_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using namespace ap_test;
using ns_RirIRE::zeze_test::SimDevice;

const char *const kWiFiPath = "/ZEZE/V1.0/Channels/0/NetWork/WiFi/Configuration";

// The settings of a set-up scenario of tools/zeze_sim_ap.py.
std::string apScenario(const std::string &name) {
  std::string out;
  const int status = testsupport::runToEnd(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim_ap.py", name, "--code",
       kCode},
      std::chrono::seconds(20), &out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << out;
  return out;
}

class ApZezeSim : public testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&w.storage);
    ASSERT_TRUE(sim.start());
    sim.config(apScenario("ok"));
    gateway = "127.0.0.1:" + std::to_string(sim.port);
    w.storage.defaults().set(ZQWiFiSetupSettings::kApGatewayKey, gateway);
    w.wifi->setGatewayReadings({gateway});
  }
  void TearDown() override { ZQPublicUtil::useStorage(nullptr); }

  // The model over the fakes, with the real write to the camera.
  std::unique_ptr<ZQWifiConnectApModel> model() {
    ZQWiFiSetupServices s = w.services();
    const ZQWiFiSetupServices app = ZQWiFiSetupServices::app();
    auto homeName = w.homeName;
    auto wifi = w.wifi;
    s.sendWiFiConfiguration = [app, wifi, homeName](const std::string &g, const std::string &ssid,
                                                    const std::string &password, int32_t mode) {
      const int64_t code = app.sendWiFiConfiguration(g, ssid, password, mode);
      wifi->setSSID(homeName);  // the camera leaves set-up mode
      return code;
    };
    auto info = std::make_shared<ZQWiFiAddInfoBean>();
    info->wifiDevAddType = 1;
    info->deviceName = "Porch";
    info->wifiName = "Home \"5G\"";
    info->wifiPassword = "pa ss:word";
    auto m = std::make_unique<ZQWifiConnectApModel>(s, info);
    m->setListener([this](const Update &u) { w.updates.push_back(u); });
    return m;
  }

  ApWorld w;
  SimDevice sim;
  std::string gateway;
};

}  // namespace

TEST_F(ApZezeSim, TheSettingsArriveAfterOneDigestRound) {
  auto m = model();
  m->checkCurrentWifi();
  w.settle();
  EXPECT_EQ(m->connectResult(), 8);
  const auto sent = sim.requestsTo(kWiFiPath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].find("Digest"), std::string::npos) << sent[0];
  EXPECT_NE(sent[1].find("Digest username=\\\"admin\\\""), std::string::npos) << sent[1];
  const auto answered = sim.answeredUnder(kWiFiPath);
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered[0].method, "PUT");
  cJSON *body = cJSON_Parse(answered[0].body.c_str());
  ASSERT_TRUE(body);
  const cJSON *cfg = cJSON_GetObjectItem(body, "NormalCfg");
  EXPECT_STREQ(cJSON_GetObjectItem(cfg, "SSID")->valuestring, "Home \"5G\"");
  EXPECT_STREQ(cJSON_GetObjectItem(cfg, "Key")->valuestring, "pa ss:word");
  EXPECT_EQ(cJSON_GetObjectItem(cfg, "AuthMode")->valueint, 2);
  EXPECT_EQ(cJSON_GetObjectItem(body, "Enabled")->valueint, 1);
  EXPECT_EQ(cJSON_GetObjectItem(body, "Mode")->valueint, 0);
  cJSON_Delete(body);
  // The registration code never reaches the log.
  for (const std::string &line : w.logs) EXPECT_EQ(line.find(kCode), std::string::npos) << line;
}

TEST_F(ApZezeSim, ARefusingCameraShowsItsCode) {
  struct Case {
    const char *scenario;
    const char *reason;
  } cases[] = {{"status5", "(5)"}, {"nonjson", "(-1)"}, {"refused", "(-1)"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scenario);
    sim.post("/__sim/reset");
    sim.config(apScenario(c.scenario));
    w.updates.clear();
    w.wifi->setSSID(kApName);
    auto m = model();
    m->checkCurrentWifi();
    w.settle();
    EXPECT_EQ(m->connectResult(), 4);
    EXPECT_EQ(m->errorReason(), std::string("配置设备失败。请确认设备状态后重试") + c.reason);
    // The challenged try and the answer (refused again for "refused").
    EXPECT_EQ(sim.requestsTo(kWiFiPath).size(), 2u);
  }
}

TEST_F(ApZezeSim, NothingIsSentOnceTheComputerLeftTheAccessPoint) {
  w.wifi->setGatewayReadings({"0.0.0.0", gateway});
  w.onSleep = [this](int) { w.wifi->setSSID("HomeNet"); };
  auto m = model();
  m->checkCurrentWifi();
  w.settle();
  EXPECT_EQ(m->connectResult(), 4);
  EXPECT_TRUE(sim.requestsTo(kWiFiPath).empty());
}

TEST_F(ApZezeSim, TheJoinedCameraReportsItsActiveCodeOrNoCloudSettings) {
  struct Case {
    const char *scenario;
    int64_t code;
    std::string activeCode;  // "-": no "Data"
  } cases[] = {
      {"cloud25", 0, kCode}, {"cloud24", 0, kCode.substr(0, 24)}, {"cloud-nodata", 0, "-"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scenario);
    sim.post("/__sim/reset");
    sim.config(apScenario(c.scenario));
    int64_t code = -2;
    std::string active = "<none>";
    ZQZezeApi::getDevCloudInfoWithDevIp(gateway, [&](int64_t result, const nlohmann::json &reply) {
      code = result;
      const auto data = reply.find("Data");
      active = data == reply.end() ? "-" : data->value("ActiveCode", "<none>");
    });
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(active, c.activeCode);
  }
}

// The newer flow's model writes the same body, AuthMode 2 also without a
// password.
TEST_F(ApZezeSim, TheSetUpModelSendsAuthMode2AlsoWithoutAPassword) {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  ZQWiFiSetupServices s = w.services();
  s.sendWiFiConfiguration = ZQWiFiSetupServices::app().sendWiFiConfiguration;
  model->services = std::make_shared<ZQWiFiSetupServices>(s);
  model->wifiDevActCode = kCode;
  model->wifiSSID = "家 Home";
  model->wifiPwd = "";
  std::string result;
  model->sendNetInfoToDeviceByZEZEWithHandle([&result](const std::string &r) { result = r; });
  EXPECT_EQ(result, ZQWiFiAddDevModel::kSuccess) << model->errorReson;
  const auto answered = sim.answeredUnder(kWiFiPath);
  ASSERT_EQ(answered.size(), 1u);
  cJSON *body = cJSON_Parse(answered[0].body.c_str());
  ASSERT_TRUE(body);
  const cJSON *cfg = cJSON_GetObjectItem(body, "NormalCfg");
  EXPECT_STREQ(cJSON_GetObjectItem(cfg, "SSID")->valuestring, "家 Home");
  EXPECT_STREQ(cJSON_GetObjectItem(cfg, "Key")->valuestring, "");
  EXPECT_EQ(cJSON_GetObjectItem(cfg, "AuthMode")->valueint, 2);
  EXPECT_EQ(cJSON_GetObjectItem(body, "Enabled")->valueint, 1);
  EXPECT_EQ(cJSON_GetObjectItem(body, "Mode")->valueint, 0);
  cJSON_Delete(body);
}
