// Sharing a cloud camera as its owner does it in the program: signed in on
// the login screen against the simulated account service
// (tools/cloud_sim_account.py, which lists the account's camera), the
// camera's share screen against the simulated device service and its share
// store (tools/cloud_sim.py --services-only), both over HTTPS with a CA made
// here: shared with a friend's account, which the share record then lists,
// and by a QR code, whose card shows whole in the middle of the window.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/text/zq_string_ext.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace share_device_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::Seen;

constexpr const char *kUser = "annlee";
constexpr const char *kPassword = "secret9x";

// The camera's share screen, from its row's action sheet in the device
// management.
void openShare(FlowApp &app) {
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton"));
  ASSERT_TRUE(appflow::settled(app, "共享")) << app.screenText();
  app.shot("the action sheet");
  ASSERT_TRUE(app.click("共享"));
  ASSERT_TRUE(app.waitFor("二维码共享", 10)) << app.screenText();
  app.shot("the share screen");
  // The target row's hint is worded, not the name it is looked up by.
  EXPECT_FALSE(app.shows("登录账号国内提示信息")) << app.screenText();
  EXPECT_TRUE(app.shows("请输入用户名/手机号码")) << app.screenText();
}

class ShareDeviceFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok()) << "openssl could not make the certificates";
    const std::string digest = ZQStringExt::md5String32(kPassword);
    ASSERT_TRUE(services_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim.py",
                                 "--services-only", "--services-tls", certs_.path("local.pem"),
                                 certs_.path("local.key"), "--services-user",
                                 std::string(kUser) + ":" + digest}));
    const auto ports = services_.waitLine("SERVICES ");
    ASSERT_TRUE(ports);
    servicesHost_ = "127.0.0.1:" + ports->substr(0, ports->find(' '));
    ASSERT_TRUE(
        accounts_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim_account.py",
                         "--tls", certs_.path("local.pem"), certs_.path("local.key")}));
    accountPort_ = accounts_.waitPort();
    ASSERT_GT(accountPort_, 0);
    // The account, whose login names the device service's address, and
    // its one camera ("camera 0", cloud name "jq0").
    const nlohmann::json user = {{"UserGuid", "guid-1"},
                                 {"UserName", kUser},
                                 {"Password", digest},
                                 {"Mobile", "8613912345678"},
                                 {"Email", ""},
                                 {"UserType", 1},
                                 {"CountryCode", "CN"},
                                 {"ServerAddress", servicesHost_},
                                 {"RegisterCode", "1"},
                                 {"SecretTokenKey", "key-of-guid-1"},
                                 {"UcsToken", "ucs-guid-1"}};
    ASSERT_TRUE(accounts_.writeInput("user " + user.dump() + "\n"));
    ASSERT_TRUE(accounts_.waitLine("USER "));
    ASSERT_TRUE(accounts_.writeInput("devices 1 admin;viewer\n"));
    ASSERT_TRUE(accounts_.waitLine("DEVICES"));
    // The share store: the owner, a friend of the same region, the camera.
    for (const std::string &line :
         {std::string("share-account ") + kUser + " cn", std::string("share-account bob cn"),
          std::string("share-device jq0 ") + kUser + " camera_0 admin;viewer SN0"}) {
      ASSERT_TRUE(services_.writeInput(line + "\n"));
      ASSERT_TRUE(services_.waitLine("OK")) << line;
    }
  }

  FlowOptions options() const {
    FlowOptions o;
    o.consented = true;
    o.args = {"--cloud-ca", certs_.path("ca.pem")};
    o.settings = {{"ZQ_DEFAULT_HOST_CHINA", servicesHost_},
                  {"ZQ_DEFAULT_HOST_FOREIGN", servicesHost_},
                  {"ZQ_ACCOUNT_SERVICE_PORT", std::to_string(accountPort_)}};
    return o;
  }

  testsupport::TestCertificates certs_{"share_device_flow"};
  testsupport::PeerProcess services_;
  testsupport::PeerProcess accounts_;
  std::string servicesHost_;
  int accountPort_ = 0;
};

TEST_F(ShareDeviceFlow, SignInShareACameraByQRCodeAndFindItInTheShareRecord) {
  FlowApp app("share a camera by QR code", options());
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  appflow::dragOutSideMenu(app);
  ASSERT_TRUE(appflow::settled(app, "实时预览")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("p2pAccountBtn"));
  ASSERT_TRUE(app.waitFor("忘记密码", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("请输入用户名/手机号码", kUser)) << app.screenText();
  ASSERT_TRUE(app.fill("密码", kPassword)) << app.screenText();
  app.shot("the login screen filled in");
  ASSERT_TRUE(app.clickNamed("loginButton"));
  ASSERT_TRUE(app.waitFor("查看回放", 30)) << app.screenText();
  app.shot("signed in");

  // The device management lists the account's camera.
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitFor("camera 0", 30)) << app.screenText();
  app.shot("the device list");
  // Shared with a friend's account; the share screen closes on success.
  ASSERT_NO_FATAL_FAILURE(openShare(app));
  ASSERT_TRUE(app.clickNamed("inputCloudAccountsCoverBtn")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("inputCloudAccountsTextView"); }, 10))
      << app.screenText();
  app.type("bob");
  app.shot("the friend's account");
  ASSERT_TRUE(app.clickNamed("inputCloudAccountsSubmitButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("bob", 10)) << app.screenText();
  ASSERT_TRUE(app.clickNamed("shareButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("共享成功", 15)) << app.screenText();
  app.shot("shared");
  ASSERT_TRUE(app.waitGone("二维码共享", 10)) << app.screenText();

  // The share record lists the friend.
  ASSERT_NO_FATAL_FAILURE(openShare(app));
  ASSERT_TRUE(app.click("共享记录"));
  ASSERT_TRUE(app.waitFor("bob", 15)) << app.screenText();
  EXPECT_TRUE(app.shows("camera_0")) << app.screenText();
  EXPECT_TRUE(app.shows("实况")) << "the live view it was given: " << app.screenText();
  app.shot("the share record");

  // A QR code for it: its card shows whole, in the middle of the window.
  ASSERT_TRUE(app.click("‹"));
  ASSERT_TRUE(app.waitFor("二维码共享", 10)) << app.screenText();
  ASSERT_TRUE(app.click("二维码共享"));
  ASSERT_TRUE(app.waitFor("生成二维码", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("6-20位字母与数字组合", "abc12345")) << app.screenText();
  app.shot("the QR tab");
  ASSERT_TRUE(app.click("生成二维码"));
  ASSERT_TRUE(app.waitFor("二维码详情", 15)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "共享权限：")) << app.screenText();
  EXPECT_TRUE(app.shows("admin")) << app.screenText();
  app.shot("the QR card");
  QWidget *card = app.iconOf("QWidget", "qrBgCardView");
  ASSERT_TRUE(card) << app.screenText();
  const QRect shown(card->mapTo(app.window(), QPoint(0, 0)), card->size());
  EXPECT_TRUE(app.window()->rect().contains(shown))
      << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
  EXPECT_LE(std::abs(shown.center().x() - app.window()->rect().center().x()), 1) << shown.x();
  for (const char *text : {"camera 0", "有效期："})
    for (const Seen &v : app.seen())
      if (v.text == text) {
        EXPECT_TRUE(shown.contains(v.rect)) << text;
      }
}

TEST_F(ShareDeviceFlow, AShareTheCloudRefusesSaysWhyAndKeepsTheScreen) {
  FlowApp app("a share the cloud refuses", options());
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  appflow::dragOutSideMenu(app);
  ASSERT_TRUE(appflow::settled(app, "实时预览")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("p2pAccountBtn"));
  ASSERT_TRUE(app.waitFor("忘记密码", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("请输入用户名/手机号码", kUser)) << app.screenText();
  ASSERT_TRUE(app.fill("密码", kPassword)) << app.screenText();
  ASSERT_TRUE(app.clickNamed("loginButton"));
  ASSERT_TRUE(app.waitFor("查看回放", 30)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitFor("camera 0", 30)) << app.screenText();

  // The cloud turns the share down in words only, serving no one.
  ASSERT_NO_FATAL_FAILURE(openShare(app));
  ASSERT_TRUE(services_.writeInput("share-answer ShareSetV2 Refused\n"));
  ASSERT_TRUE(services_.waitLine("OK"));
  ASSERT_TRUE(app.clickNamed("inputCloudAccountsCoverBtn")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("inputCloudAccountsTextView"); }, 10))
      << app.screenText();
  app.type("bob");
  ASSERT_TRUE(app.clickNamed("inputCloudAccountsSubmitButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("bob", 10)) << app.screenText();
  ASSERT_TRUE(app.clickNamed("shareButton")) << app.screenText();
  EXPECT_TRUE(app.waitFor("共享失败，请稍后再试", 15)) << app.screenText();
  app.shot("the refusal");
  // The screen stays as the user left it, and the next try goes through.
  ASSERT_TRUE(app.waitGone("共享失败，请稍后再试", 15)) << app.screenText();
  EXPECT_TRUE(app.shows("二维码共享")) << app.screenText();
  EXPECT_TRUE(app.shows("bob")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("shareButton")) << app.screenText();
  EXPECT_TRUE(app.waitFor("共享成功", 15)) << app.screenText();
  app.shot("shared on the next try");
}

// The cloud refuses the list of the account's share QR codes with a code
// the app has no text for, and says why in words: the screen says that
// reason with the code, not "未知错误".
TEST_F(ShareDeviceFlow, ARefusedQRCodeListSaysTheReasonTheCloudGave) {
  FlowApp app("a refused QR code list says the cloud's reason", options());
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  appflow::dragOutSideMenu(app);
  ASSERT_TRUE(appflow::settled(app, "实时预览")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("p2pAccountBtn"));
  ASSERT_TRUE(app.waitFor("忘记密码", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("请输入用户名/手机号码", kUser)) << app.screenText();
  ASSERT_TRUE(app.fill("密码", kPassword)) << app.screenText();
  ASSERT_TRUE(app.clickNamed("loginButton"));
  ASSERT_TRUE(app.waitFor("查看回放", 30)) << app.screenText();
  ASSERT_TRUE(services_.writeInput("share-fail v2/q * once 2\n"));
  ASSERT_TRUE(services_.waitLine("OK"));
  // The side menu by live view's menu button, its account button on top.
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("ZQBaseNavigationMenuButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "实时预览")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("p2pAccountBtn"));
  ASSERT_TRUE(app.waitFor("我的分享二维码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("我的分享二维码")) << app.screenText();
  EXPECT_TRUE(app.waitFor("user or password wrong(2)", 15)) << app.screenText();
  app.shot("the refusal's reason");
  EXPECT_FALSE(app.shows("未知错误(2)")) << app.screenText();
}

}  // namespace share_device_flow
