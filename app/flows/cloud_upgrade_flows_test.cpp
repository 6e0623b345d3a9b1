// A cloud camera's firmware upgraded as its owner does it in the program:
// signed in on the login screen against the simulated account service
// (tools/cloud_sim_account.py, which lists the camera), the camera logged in
// through the cloud (tools/cloud_sim.py: its REST side with the camera's NAT
// entry and its STUN server, over HTTPS with a CA made here): a
// tools/zeze_sim.py camera that has newer firmware and upgrades by script.
// The device management's cloud upgrade shows the newer version, starts it
// after its question, follows its stages and ends with the camera on the new
// version.
#include <gtest/gtest.h>

#include <QString>
#include <nlohmann/json.hpp>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/text/zq_string_ext.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace cloud_upgrade_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::Seen;
using json = nlohmann::json;

constexpr const char *kUser = "annlee";
constexpr const char *kPassword = "secret9x";

class CloudUpgradeFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok()) << "openssl could not make the certificates";
    const std::string digest = ZQStringExt::md5String32(kPassword);
    ASSERT_TRUE(camera_.start());
    // One channel and newer firmware to get; its upgrade goes through two
    // stages and a short reboot.
    camera_.config(json{
        {"dynamic", {{"et", "1700000000"}, {"ek", "k3y"}, {"sn", "SN0"}}},
        {"family_state",
         {{"system", {{"channels", 1}}},
          {"upgrade_info", {{"info", {{"HasNewVersion", 1}, {"NewFirmwareVersion", "V9.9.9"}}}}},
          {"upgrade_run",
           {{"script",
             {{"stages", json::array({{2, 40}, {3, 80}})},
              {"reboot_seconds", 1},
              {"new_version", "V9.9.9"},
              {"final", 8},
              {"idle", 7}}}}}}}}
                       .dump());
    ASSERT_TRUE(cloud_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim.py", "--port",
                              "0", "--tls", certs_.path("local.pem"), certs_.path("local.key")}));
    stunPort_ = cloud_.waitPort();
    ASSERT_GT(stunPort_, 0);
    const auto https = cloud_.waitLine("HTTPS ");
    ASSERT_TRUE(https);
    cloudHost_ = "127.0.0.1:" + *https;
    const std::string port = std::to_string(camera_.port);
    const json entry = {{"pl", "http;rtsp"}, {"lp", port + ";554"}, {"np", "0;0"},
                        {"ip", "127.0.0.1"}, {"li", "127.0.0.1"},   {"du", "admin"},
                        {"sn", "SN0"},       {"sip", "127.0.0.1"},  {"os", "true"},
                        {"ek", "k3y"},       {"et", "1700000000"},  {"sm", "A"},
                        {"st", "SDK3"},      {"sv", "2.0.0"},       {"ki", cloudHost_}};
    const json rest = {{"accounts",
                        {{kUser,
                          {{"password", digest},
                           {"devices", json::array({{{"ip", "127.0.0.1"},
                                                     {"n", "jq0"},
                                                     {"n2", "camera 0"},
                                                     {"t", "IPC"},
                                                     {"sn", "SN0"},
                                                     {"os", "true"}}})},
                           {"nat", {{"jq0", json::array({entry})}}}}}}}};
    ASSERT_TRUE(cloud_.writeInput("rest " + rest.dump() + "\n"));
    ASSERT_TRUE(cloud_.waitLine("OK"));

    ASSERT_TRUE(
        accounts_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim_account.py",
                         "--tls", certs_.path("local.pem"), certs_.path("local.key")}));
    accountPort_ = accounts_.waitPort();
    ASSERT_GT(accountPort_, 0);
    const json user = {{"UserGuid", "guid-1"},
                       {"UserName", kUser},
                       {"Password", digest},
                       {"Mobile", "8613912345678"},
                       {"Email", ""},
                       {"UserType", 1},
                       {"CountryCode", "CN"},
                       {"ServerAddress", cloudHost_},
                       {"RegisterCode", "1"},
                       {"SecretTokenKey", "key-of-guid-1"},
                       {"UcsToken", "ucs-guid-1"}};
    ASSERT_TRUE(accounts_.writeInput("user " + user.dump() + "\n"));
    ASSERT_TRUE(accounts_.waitLine("USER "));
    // Online, kept alive by the cloud's region, a camera of the newer SDK
    // that the cloud distributes (which logs it in over ZEZE).
    const json listed = {{"OnlineStatus", "true"}, {"KeepAliveServerAddress", cloudHost_},
                         {"SDKType", "SDK3"},      {"SDKVersion", "2.0.0"},
                         {"DistributeFlag", 1},    {"DeviceFwv", "V1.0.0"}};
    ASSERT_TRUE(accounts_.writeInput("devices 1 " + listed.dump() + "\n"));
    ASSERT_TRUE(accounts_.waitLine("DEVICES"));
  }

  FlowOptions options() const {
    FlowOptions o;
    o.consented = true;
    o.args = {
        "--cloud-ca", certs_.path("ca.pem"), "--stun-ports",
        std::to_string(stunPort_) + "," + std::to_string(testsupport::unusedPort(SOCK_DGRAM))};
    o.settings = {{"ZQ_DEFAULT_HOST_CHINA", cloudHost_},
                  {"ZQ_DEFAULT_HOST_FOREIGN", cloudHost_},
                  {"ZQ_ACCOUNT_SERVICE_PORT", std::to_string(accountPort_)}};
    return o;
  }

  testsupport::TestCertificates certs_{"cloud_upgrade_flow"};
  ns_RirIRE::zeze_test::SimDevice camera_;
  testsupport::PeerProcess cloud_;
  testsupport::PeerProcess accounts_;
  std::string cloudHost_;
  int stunPort_ = 0;
  int accountPort_ = 0;
};

TEST_F(CloudUpgradeFlow, SignInUpgradeACloudCameraAndSeeItsProgressAndNewVersion) {
  FlowApp app("upgrade a cloud camera", options());
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  appflow::dragOutSideMenu(app);
  ASSERT_TRUE(appflow::settled(app, "实时预览")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("p2pAccountBtn"));
  ASSERT_TRUE(app.waitFor("忘记密码", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("请输入用户名/手机号码", kUser)) << app.screenText();
  ASSERT_TRUE(app.fill("密码", kPassword)) << app.screenText();
  ASSERT_TRUE(app.clickNamed("loginButton"));
  // Nothing the login asks of the service fails: no time-out is said on
  // the way to the device list, nor while it shows.
  bool timeoutSaid = false;
  auto saysTimeout = [&] { return timeoutSaid = timeoutSaid || app.shows("网络连接超时"); };
  ASSERT_TRUE(app.waitUntil([&] { return saysTimeout(), app.shows("查看回放"); }, 30))
      << app.screenText();

  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitUntil([&] { return saysTimeout(), app.shows("camera 0"); }, 30))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return saysTimeout(), app.shows("共1台，在线1台"); }, 60))
      << app.screenText();
  app.shot("the device list");
  app.waitUntil(saysTimeout, 5);
  EXPECT_FALSE(timeoutSaid) << "the device list said 网络连接超时";

  // Its cloud upgrade: the version page names the newer firmware.
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton"));
  ASSERT_TRUE(appflow::settled(app, "云升级")) << app.screenText();
  app.shot("the action sheet");
  ASSERT_TRUE(app.click("云升级"));
  ASSERT_TRUE(app.waitFor("V9.9.9", 15)) << app.screenText();
  ASSERT_TRUE(app.waitFor("有更高版本", 15)) << app.screenText();
  EXPECT_TRUE(app.shows("最新版本")) << app.screenText();
  app.shot("the version page");

  // Started after the question; the page follows the camera's stages.
  ASSERT_TRUE(app.clickNamed("startUpgradeBtn")) << app.screenText();
  ASSERT_TRUE(app.waitFor("准备升级", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("升级过程将持续一段时间，升级过程中请勿断开设备网络与电源，确定现在升级？"))
      << app.screenText();
  app.shot("the start question");
  ASSERT_TRUE(app.click("升级"));
  ASSERT_TRUE(
      app.waitUntil([&] { return app.shows("下载中:(40%)") || app.shows("传输中:(80%)"); }, 30))
      << app.screenText();
  app.shot("the progress");

  // Through the reboot to its end: the camera runs the new version.
  ASSERT_TRUE(app.waitFor("camera 0设备升级成功", 60)) << app.screenText();
  app.shot("upgraded");
  ASSERT_TRUE(app.waitFor("最新", 10)) << app.screenText();
  // The page's rows come back one by one after the version check.
  EXPECT_TRUE(app.waitFor("当前版本", 10)) << app.screenText();
  EXPECT_TRUE(app.waitFor("V9.9.9", 10)) << app.screenText();
  EXPECT_FALSE(app.shows("有更高版本")) << app.screenText();
}

}  // namespace cloud_upgrade_flow
