// The upgrade manager in the program across a restart. The account is
// logged in to tools/cloud_sim.py (TLS, a test CA given by --cloud-ca); its
// cloud camera, cached from an earlier run, is a tools/zeze_sim.py whose
// scripted upgrade holds at stage 2, 37 %. A first run picks up the saved
// "2/37", polls the camera and, ended by SIGTERM, leaves "2/37" saved; a
// second run restores it and polls it through the later stages and the
// reboot to its end, after which nothing of it is saved.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/main/talvex_app_test_support.h"
#include "cloud/libcloud/libcloud_test_support.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/secure_store.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

constexpr const char *kRestartSavedKey = "STORAGE_UPGRADING_DEVICE_LIST";
constexpr int kRestartStunPort = 4000;

// The camera's settings: its account's dynamic password, its one video
// channel and the upgrade's script from its first status read on.
std::string restartCameraSettings(const json &stages) {
  return json{
      {"dynamic", {{"et", "1700000000"}, {"ek", "k3y"}, {"sn", "SN7"}}},
      {"family_state",
       {{"system", {{"channels", 1}}},
        {"upgrade_run",
         {{"script",
           {{"stages", stages}, {"reboot_seconds", 1}, {"new_version", "V2.0"}, {"final", 8}}}}}}}}
      .dump();
}

class UpgradeRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ca_.ok) << "openssl could not make the certificates";
    // The program asks the STUN server at its standard port for its public
    // address before it reaches a cloud camera: the simulator serves there.
    ASSERT_TRUE(cloud_.start(ca_, {"--port", std::to_string(kRestartStunPort)}))
        << "cloud_sim.py did not start (STUN port " << kRestartStunPort << " taken?)";
    ASSERT_TRUE(camera_.start()) << "zeze_sim.py did not start";
    const std::string port = std::to_string(camera_.port);
    ASSERT_TRUE(cloud_.command(
        R"(rest {"accounts": {"alice": {"password": "pw-alice", "devices": [)"
        R"({"ip": "127.0.0.1", "n": "cam7", "n2": "Gate", "t": "IPC", "sn": "SN7", "os": "true"}],)"
        R"( "nat": {"cam7": [{"pl": "http;rtsp", "lp": ")" +
        port +
        R"(;554", "np": "0;0", "ip": "127.0.0.1", "li": "127.0.0.1", "du": "admin",)"
        R"( "sn": "SN7", "sip": "127.0.0.1", "os": "true", "ek": "k3y",)"
        R"( "et": "1700000000", "sm": "A"}]}}}})"));
    home_ = scratch_.path();
    keychain_ = (home_ / "keychain").string();
    settingsPath_ = (home_ / "Library/Preferences/settings.json").string();
    storeLogin();
  }

  // What a logged-in earlier run left: the account (its record in the
  // keychain), the launch flag, the cloud host, the cached camera and its
  // saved "2/37".
  void storeLogin() {
    platform::SecureStore keys(keychain_);
    ZQKeyChain::useStore(&keys);
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->uid = "u-1";
    c->deviceJqName = "cam7";
    c->deviceName = "Gate";
    c->serialNumber = "SN7";
    c->DVRType = 0;
    c->connectModel = 0;
    c->sdkTypeProtocol = "SDK3";
    // The kinds of SDK the cloud listed for it, ZEZE calls among them.
    c->sdkTypeProtocolAll = "SDK2;SDK3";
    c->sdkVersion = "1.0.0;2.0.0";
    // Online and kept alive by the account's cloud when the list was read.
    c->keepLivingState = "true";
    c->keepLiveServerAddress = cloud_.url();
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setCloudDeviceInfo(c);
    device->setIsSupportZEZE(true);
    device->setSdkType("SDK3");
    device->setDVRType(0);
    onlyId_ = device->deviceOnlyId();
    {
      ZQDataBase db((home_ / "Documents").string());
      ZQTempInfoDao cache(db, [] { return std::string("u-1"); });
      ASSERT_TRUE(cache.saveDeviceInfo(*device));
    }
    platform::Defaults settings(settingsPath_);
    ZQAppStorage storage(settings);
    // The earlier run was not this install's first: without the flag the
    // program takes the keychain's items for a removed install's and drops
    // the login.
    storage.writeLaunchFlag(true);
    storage.writeAppModel(1);
    // The protocol chosen for the camera on the earlier run.
    storage.writeCloudDeviceSdkTypeProtocol("SDK3", *device);
    settings.set(ZQPublicUtil::kChinaHostKey, platform::Value(cloud_.url()));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "u-1";
    user->username = "alice";
    user->password = "pw-alice";
    storage.writeUserInfo(user);
    settings.set(kRestartSavedKey,
                 platform::Value(platform::Value::Dict{{onlyId_, platform::Value("2/37")}}));
    ASSERT_TRUE(settings.synchronize());
    ZQKeyChain::useStore(nullptr);
  }

  bool startApp(testsupport::PeerProcess &app) {
    testsupport::PeerProcess::Options o;
    o.env = {"APP_HOME=" + home_.string(), "TALVEX_KEYCHAIN_DIR=" + keychain_};
    return app.start({TALVEX_APP_PATH, "--headless", "--cloud-ca", ca_.path("ca.pem")}, o);
  }

  // SIGTERM, then the program's clean end.
  void terminate(testsupport::PeerProcess &app) {
    ASSERT_TRUE(app.running());
    kill(app.pid(), SIGTERM);
    const std::optional<int> status = app.waitExit(60s);
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "wait status " << *status << "\n"
        << talvex_app_test::logText(app, home_);
  }

  std::optional<platform::Value::Dict> saved() const {
    platform::Defaults settings(settingsPath_);
    return settings.dictionaryFor(kRestartSavedKey);
  }

  // The status reads the camera answered.
  size_t statusReads() {
    cJSON *log = camera_.log();
    size_t n = 0;
    for (cJSON *e = log ? log->child : nullptr; e; e = e->next) {
      const cJSON *p = cJSON_GetObjectItem(e, "path");
      if (cJSON_IsString(p) && std::string(p->valuestring) == "/ZEZE/V1.0/System/UpgradeStatus")
        ++n;
    }
    cJSON_Delete(log);
    return n;
  }
  bool waitFor(const std::function<bool()> &done) {
    const auto until = std::chrono::steady_clock::now() + 90s;
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  lctest::TestCa ca_;
  lctest::CloudSim cloud_;
  ns_RirIRE::zeze_test::SimDevice camera_;
  foundation_test::ScratchFolder scratch_;
  fs::path home_;
  std::string keychain_;
  std::string settingsPath_;
  std::string onlyId_;
};

}  // namespace

TEST_F(UpgradeRestart, StoppedAtTwoOf37TheNextRunPollsItToTheEnd) {
  // The first run: the device stays at 2/37 however often it is asked.
  json held = json::array();
  for (int i = 0; i < 1000; ++i) held.push_back({2, 37});
  camera_.config(restartCameraSettings(held));
  {
    testsupport::PeerProcess app;
    ASSERT_TRUE(startApp(app));
    std::string text;
    ASSERT_TRUE(talvex_app_test::waitForLog(app, home_, {"[upgrade] resume Gate 2/37"}, text))
        << text;
    // Logged in through the cloud account and polled.
    ASSERT_TRUE(waitFor([&] { return statusReads() >= 2; }))
        << talvex_app_test::logText(app, home_);
    terminate(app);
  }
  auto first = saved();
  ASSERT_TRUE(first.has_value());
  ASSERT_EQ(first->count(onlyId_), 1u);
  EXPECT_EQ(first->at(onlyId_).asString(), "2/37");

  // The second run: the device goes on from 2/37 through 3 and 4 and a
  // reboot to 8 with the new version.
  camera_.config(restartCameraSettings(json::array({{2, 37}, {3, 60}, {4, 90}})));
  testsupport::PeerProcess app;
  ASSERT_TRUE(startApp(app));
  std::string text;
  ASSERT_TRUE(talvex_app_test::waitForLog(app, home_, {"[upgrade] resume Gate 2/37"}, text))
      << text;
  ASSERT_TRUE(waitFor([&] {
    return talvex_app_test::logText(app, home_).find("Gate设备升级成功") != std::string::npos;
  })) << talvex_app_test::logText(app, home_);
  terminate(app);
  auto second = saved();
  EXPECT_TRUE(!second || second->count(onlyId_) == 0u);
}
