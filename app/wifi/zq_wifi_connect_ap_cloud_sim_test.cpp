// The access-point page's cloud add against the device service of
// tools/cloud_sim.py over TLS through the app's cloud client: "Register"
// answering 0, 21, 22 or 5, then "v2/m" with a record or none. The camera's
// access point is a fake here (its wire has a test of its own).
#include <gtest/gtest.h>

#include <sstream>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"
#include "app/wifi/zq_wifi_add_dev_model.h"
#include "app/wifi/zq_wifi_connect_ap_test_support.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace {

using namespace ap_test;
using json = nlohmann::json;

const std::string kApCloudDigest = ZQStringExt::md5String32("ap-password");

class ApCloudSim : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    certs_ = new cloud_test::Certificates("zq_wifi_connect_ap_cloud_sim_test");
    cloud_ = new testsupport::PeerProcess;
    if (!certs_->ok() ||
        !cloud_->start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                        "--services-only", "--services-tls", certs_->path("local.pem"),
                        certs_->path("local.key"), "--services-user", "ap:" + kApCloudDigest}))
      return;
    if (auto line = cloud_->waitLine("SERVICES ")) port_ = *line;
  }
  static void TearDownTestSuite() {
    delete cloud_;
    delete certs_;
    cloud_ = nullptr;
    certs_ = nullptr;
  }

  void SetUp() override {
    ASSERT_FALSE(port_.empty()) << "simulator or certificates missing";
    ZQPublicUtil::useStorage(&w.storage);
    w.storage.writeAppModel(3);
    w.storage.defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value("127.0.0.1:" + port_));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "U1";
    user->username = "ap";
    user->password = kApCloudDigest;
    w.storage.writeUserInfo(user);
    zqcloud::ZQHttpApi::useStorage(&w.storage);
    http_ = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs_->path("ca.pem")));
    ZQAfnetWorkManager::useManager(http_.get());
    command("unscript Register");
    command("unscript v2/m");
    seen_ = requests().size();
  }
  void TearDown() override {
    platform::mainQueue()->drain();
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    http_.reset();
  }

  // The fakes, with the app's cloud calls and code table.
  std::unique_ptr<ZQWifiConnectApModel> model() {
    ZQWiFiSetupServices s = w.services();
    const ZQDeviceAddBatchServices app = ZQDeviceAddBatchServices::app();
    s.device.bindDevice = app.bindDevice;
    s.device.getDeviceInfoList = app.getDeviceInfoList;
    s.device.httpErrorText = [](int32_t code) {
      return app::ZQCodeManager::httpApiErrorByCode(code);
    };
    auto info = std::make_shared<ZQWiFiAddInfoBean>();
    info->wifiDevAddType = 1;
    info->deviceName = "Porch";
    info->wifiName = "Home";
    info->wifiPassword = "secret-pw";
    auto m = std::make_unique<ZQWifiConnectApModel>(s, info);
    m->setListener([this](const Update &u) { w.updates.push_back(u); });
    return m;
  }
  // Runs the steps; the cloud answers on the main queue from the client's
  // thread.
  void run(ZQWifiConnectApModel &m, const std::function<bool()> &done) {
    m.checkCurrentWifi();
    for (int i = 0; i < 2000 && !done(); ++i) {
      w.settle();
      if (!done()) platform::mainQueue()->runUntil([&] { return !w.background.empty(); }, 0.01);
    }
    w.settle();
  }
  static void command(const std::string &line) {
    ASSERT_TRUE(cloud_->writeInput(line + "\n"));
    ASSERT_TRUE(cloud_->waitLine("OK"));
  }
  // "Register <sn> <name>" and "GET <path>" of the service's requests.
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    std::istringstream lines(cloud_->output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("REQ ", 0) != 0) continue;
      json req = json::parse(line.substr(4), nullptr, false);
      if (!req.is_object()) continue;
      const std::string path = req.value("path", "");
      if (req["body"].is_object() && req["body"].value("t", "") == "Register")
        out.push_back("Register " + req["body"].value("sn", "") + " " +
                      req["body"].value("n2", ""));
      else if (path.find("v2/m") != std::string::npos)
        out.push_back("GET " + path);
    }
    return out;
  }
  std::vector<std::string> sent() const {
    auto all = requests();
    return std::vector<std::string>(all.begin() + std::min(seen_, all.size()), all.end());
  }
  bool atUserStateOrEnd() const {
    if (w.updates.empty()) return false;
    const auto &u = w.updates.back();
    return u.kind != ZQWifiConnectApUpdate::Kind::Working;
  }

  ApWorld w;
  std::unique_ptr<ZQAfnetWorkManager> http_;
  size_t seen_ = 0;
  static cloud_test::Certificates *certs_;
  static testsupport::PeerProcess *cloud_;
  static std::string port_;
};

cloud_test::Certificates *ApCloudSim::certs_ = nullptr;
testsupport::PeerProcess *ApCloudSim::cloud_ = nullptr;
std::string ApCloudSim::port_;

}  // namespace

TEST_F(ApCloudSim, TheCameraIsBoundAndItsRecordFetched) {
  command(R"(script v2/m once 0 [{"sn":")" + kCode + R"(","n":"jq-AP","n2":"Porch","t":"IPC"}])");
  auto m = model();
  run(*m, [&] { return atUserStateOrEnd(); });
  EXPECT_EQ(w.trail(), "W1 W3 W5 W8 F8");
  EXPECT_EQ(sent(), (std::vector<std::string>{"Register " + kCode + " Porch",
                                              "GET v2/m/" + m->devJqName()}));
  ASSERT_TRUE(m->wifiAddDeviceInfo());
  EXPECT_EQ(m->wifiAddDeviceInfo()->cloudDeviceInfo()->deviceJqName, "jq-AP");
  EXPECT_EQ(m->wifiAddDeviceInfo()->cloudDeviceInfo()->uid, "U1");
}

TEST_F(ApCloudSim, RefusedBindsAndAMissingRecordShowTheirTexts) {
  struct Case {
    std::string script;
    std::string trail;
    std::string reason;
  } cases[] = {
      {"script Register once 21", "W1 W3 S6", app::ZQCodeManager::httpApiErrorByCode(21)},
      {"script Register once 5", "W1 W3 S7", app::ZQCodeManager::httpApiErrorByCode(5)},
      {"script Register once 22", "W1 W3 A", app::ZQCodeManager::httpApiErrorByCode(22)},
      {"script v2/m once 0 []", "W1 W3 W5 S9", "获取设备信息失败，请尝试刷新"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.script);
    command("unscript Register");
    command("unscript v2/m");
    command(c.script);
    w.updates.clear();
    w.wifi->setSSID(kApName);
    auto m = model();
    run(*m, [&] { return atUserStateOrEnd(); });
    EXPECT_EQ(w.trail(), c.trail);
    EXPECT_EQ(w.updates.back().reason, c.reason);
  }
}

// The newer flow's model on the same service: Register's refusals keep
// their codes, a connection refused is a network failure, an empty v2/m
// fails the query.
TEST_F(ApCloudSim, TheSetUpModelsRegisterAndQueryAnswers) {
  const std::string kCloudFailed = "与云服务器交互失败，请确认网络后重试";
  auto setUpModel = [this] {
    auto m = std::make_shared<ZQWiFiAddDevModel>();
    ZQWiFiSetupServices s = w.services();
    const ZQDeviceAddBatchServices app = ZQDeviceAddBatchServices::app();
    s.device.bindDevice = app.bindDevice;
    s.device.getDeviceInfoList = app.getDeviceInfoList;
    s.device.httpErrorText = [](int32_t code) {
      return app::ZQCodeManager::httpApiErrorByCode(code);
    };
    m->services = std::make_shared<ZQWiFiSetupServices>(s);
    m->wifiDevActCode = kCode;
    m->wifiDevName = "Porch";
    return m;
  };
  // Runs one step until its handler ran.
  auto step = [](const std::function<void(const ZQWiFiAddDevModel::Handler &)> &start) {
    std::optional<std::string> result;
    start([&result](const std::string &r) { result = r; });
    platform::mainQueue()->runUntil([&] { return result.has_value(); }, 20);
    return result.value_or("<none>");
  };
  struct Case {
    std::string script;
    int32_t code;
    std::string reason;
  } cases[] = {
      {"script Register once 21", 21, app::ZQCodeManager::httpApiErrorByCode(21)},
      {"script Register once 22", 22, app::ZQCodeManager::httpApiErrorByCode(22)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.script);
    command("unscript Register");
    command(c.script);
    auto m = setUpModel();
    EXPECT_EQ(step([&](auto h) { m->bindCloudDeviceWithHandle(h); }), c.reason);
    EXPECT_EQ(m->errorCode, c.code);
  }
  command("unscript Register");
  {
    SCOPED_TRACE("registered, then an empty v2/m");
    command("script v2/m once 0 []");
    auto m = setUpModel();
    EXPECT_EQ(step([&](auto h) { m->bindCloudDeviceWithHandle(h); }), ZQWiFiAddDevModel::kSuccess);
    ASSERT_FALSE(m->wifiDevJqName.empty());
    EXPECT_EQ(step([&](auto h) { m->queryCloudDeviceInfoWithHandle(h); }), kCloudFailed);
    EXPECT_EQ(m->errorCode, -1);
    EXPECT_EQ(sent().back(), "GET v2/m/" + m->wifiDevJqName);
  }
  {
    SCOPED_TRACE("the service cannot be reached");
    testsupport::RefusingPort refusing;
    w.storage.defaults().set(ZQPublicUtil::kForeignHostKey,
                             platform::Value("127.0.0.1:" + std::to_string(refusing.port())));
    auto m = setUpModel();
    EXPECT_EQ(step([&](auto h) { m->bindCloudDeviceWithHandle(h); }), kCloudFailed);
    EXPECT_EQ(m->errorCode, -1);
  }
}
