// Adding a device by its registration code as a person does it in the
// program: the add page's quick add, its form reached from the scanner's
// manual entry, against tools/cloud_sim.py (the region's REST side over
// HTTPS with a CA made here, and its STUN server, whose ports the program is
// given) and the simulated ZEZE camera its NAT entry for the code names, all
// on 127.0.0.1; then the device named and seen in the device management's
// list.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/devices/zq_quick_add_device_model.h"
#include "app/flows/flow_app.h"
#include "app/foundation/zq_public_util.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/text/zq_string_ext.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace quick_add_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

class QuickAddFlow : public ::testing::Test {
 protected:
  static constexpr const char *kRegCode = "QUICKADDREGISTERCODE00001";

  void SetUp() override {
    ASSERT_TRUE(certs_.ok()) << "openssl could not make the certificates";
    ASSERT_TRUE(device_.start());
    ASSERT_TRUE(cloud_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim.py", "--port",
                              "0", "--tls", certs_.path("local.pem"), certs_.path("local.key")}));
    stunPort_ = cloud_.waitPort();
    ASSERT_GT(stunPort_, 0);
    auto https = cloud_.waitLine("HTTPS ");
    ASSERT_TRUE(https);
    region_ = "127.0.0.1:" + *https;
    // The built-in no-account user's account, whose NAT entry for the code
    // is the camera (a ZEZE one, by its SDK's version), kept alive by the
    // region.
    const std::string digest =
        ZQStringExt::md5String32(zqdevices::ZQQuickAddDeviceModel::kNoAccountPasswordDefault);
    const std::string port = std::to_string(device_.port);
    const std::string entry =
        R"({"pl": "http;rtsp", "lp": ")" + port +
        R"(;554", "np": "0;0", "ip": "127.0.0.1",)"
        R"( "li": "127.0.0.1", "du": "admin", "sn": "SNQ1", "sip": "127.0.0.1", "os": "true",)"
        R"( "st": "SDK3", "sv": "2.0.0", "ki": ")" +
        region_ + R"("})";
    ASSERT_TRUE(cloud_.writeInput(R"(rest {"accounts": {"aeqfdlhdq_fguohzu": {"password": ")" +
                                  digest + R"(", "nat": {")" + kRegCode + R"(": [)" + entry +
                                  "]}}}}\n"));
    ASSERT_TRUE(cloud_.waitLine("OK"));
    // The scanner's camera: a folder without a picture of a code.
    camera_ = (std::filesystem::temp_directory_path() / "quick_add_flow.XXXXXX").string();
    ASSERT_TRUE(mkdtemp(camera_.data()));
  }
  void TearDown() override {
    std::error_code ec;
    if (!camera_.empty()) std::filesystem::remove_all(camera_, ec);
  }

  FlowOptions options() const {
    FlowOptions o;
    o.consented = true;
    o.args = {
        "--cloud-ca",
        certs_.path("ca.pem"),
        "--scan-frames",
        camera_,
        "--stun-ports",
        std::to_string(stunPort_) + "," + std::to_string(testsupport::unusedPort(SOCK_DGRAM))};
    o.settings = {{ZQPublicUtil::kChinaHostKey, region_},
                  {ZQPublicUtil::kForeignHostKey, "fo.quick.invalid"}};
    return o;
  }

  testsupport::TestCertificates certs_{"quick_add_flow"};
  ns_RirIRE::zeze_test::SimDevice device_;
  testsupport::PeerProcess cloud_;
  int stunPort_ = 0;
  std::string region_;
  std::string camera_;
};

}  // namespace quick_add_flow

using namespace quick_add_flow;

TEST_F(QuickAddFlow, AddACameraByItsRegistrationCode) {
  FlowApp app("add a camera by its registration code", options());
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("免注册添加设备")) << app.screenText();
  ASSERT_TRUE(app.click("免注册添加设备"));
  if (app.waitFor("我知道了", 10)) {
    ASSERT_TRUE(app.click("我知道了"));
  }
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("editButton"); }, 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("注册码", 10)) << app.screenText();
  app.shot("the quick add form");
  ASSERT_TRUE(app.fill("请输入注册码", kRegCode)) << app.screenText();
  ASSERT_TRUE(app.fill("请输入密码", "admin123")) << app.screenText();
  EXPECT_TRUE(app.shows("中国服务区")) << app.screenText();
  app.shot("the form filled in");
  ASSERT_TRUE(app.click("添加")) << app.screenText();

  // Logged in through the tunnel: the device is named.
  ASSERT_TRUE(app.waitFor("我的设备", 60)) << app.screenText();
  EXPECT_FALSE(app.shows("注册码")) << app.screenText();
  app.shot("the name");
  ASSERT_TRUE(app.fill("请输入设备名称", "门口摄像机")) << app.screenText();
  ASSERT_TRUE(app.click("添加")) << app.screenText();
  ASSERT_TRUE(app.waitFor("已添加", 30)) << app.screenText();
  app.shot("added");
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 15)) << app.screenText();
  EXPECT_TRUE(app.shows("门口摄像机")) << app.screenText();
  app.shot("the device list");
}
