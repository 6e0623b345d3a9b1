// A cloud session that the account service ends while the program runs, as
// its owner meets it: signed in on the login screen against the simulated
// account service (tools/cloud_sim_account.py), the device management
// listing the account's cameras; then the service replaces the account's
// token key (a sign-in elsewhere), so it refuses the program's signed
// requests. The program signs in again with the stored password and the
// list comes back from the service; when the password changed too, it says
// so and opens the login screen. Signed in, a camera is added by its P2P
// registration code (the add page's 扫一扫, its manual entry): a code short
// of its length is refused and says so; a whole one is registered to the
// account and the camera listed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/text/zq_string_ext.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace cloud_account_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using json = nlohmann::json;

constexpr const char *kUser = "annlee";
constexpr const char *kPassword = "secret9x";

class CloudAccountFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok());
    digest_ = ZQStringExt::md5String32(kPassword);
    ASSERT_TRUE(services_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim.py",
                                 "--services-only", "--services-tls", certs_.path("local.pem"),
                                 certs_.path("local.key"), "--services-user",
                                 std::string(kUser) + ":" + digest_}));
    const auto ports = services_.waitLine("SERVICES ");
    ASSERT_TRUE(ports);
    servicesHost_ = "127.0.0.1:" + ports->substr(0, ports->find(' '));
    ASSERT_TRUE(
        accounts_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim_account.py",
                         "--tls", certs_.path("local.pem"), certs_.path("local.key")}));
    accountPort_ = accounts_.waitPort();
    ASSERT_GT(accountPort_, 0);
    ASSERT_TRUE(accounts_.writeInput("user " + user("key-of-guid-1").dump() + "\n"));
    ASSERT_TRUE(accounts_.waitLine("USER "));
    ASSERT_TRUE(accounts_.writeInput("devices 2\n"));
    ASSERT_TRUE(accounts_.waitLine("DEVICES"));
  }
  json user(const std::string &key) const {
    return {{"UserGuid", "guid-1"},
            {"UserName", kUser},
            {"Password", digest_},
            {"Mobile", "8613912345678"},
            {"Email", ""},
            {"UserType", 1},
            {"CountryCode", "CN"},
            {"ServerAddress", servicesHost_},
            {"RegisterCode", "1"},
            {"SecretTokenKey", key},
            {"UcsToken", "ucs-guid-1"}};
  }
  // Signed in, the device management lists the account's two cameras; in
  // the landscape window (`landscape`) live view opens on its panes, whose
  // bars hold the menu.
  void signInAndListTheCameras(FlowApp &app, bool landscape = false) {
    ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
    app.pump(1);
    appflow::dragOutSideMenu(app);
    ASSERT_TRUE(appflow::settled(app, "实时预览")) << app.screenText();
    ASSERT_TRUE(app.clickNamed("p2pAccountBtn"));
    ASSERT_TRUE(app.waitFor("忘记密码", 10)) << app.screenText();
    ASSERT_TRUE(app.fill("请输入用户名/手机号码", kUser)) << app.screenText();
    ASSERT_TRUE(app.fill("密码", kPassword)) << app.screenText();
    ASSERT_TRUE(app.clickNamed("loginButton"));
    if (landscape) {
      ASSERT_TRUE(app.waitFor("REC", 30)) << app.screenText();
      ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "camera 1"));
    } else {
      ASSERT_TRUE(app.waitFor("查看回放", 30)) << app.screenText();
      ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
    }
    ASSERT_TRUE(app.waitFor("camera 1", 30)) << app.screenText();
    app.shot("the device list");
  }
  // The service ends the session: a new token key, and with `password`
  // a new password; the account now has a third camera.
  void endTheSession(const std::string &password) {
    json changed = user("key-after-another-sign-in");
    changed["Password"] = password;
    ASSERT_TRUE(accounts_.writeInput("user " + changed.dump() + "\n"));
    ASSERT_TRUE(accounts_.waitLine("USER "));
    ASSERT_TRUE(accounts_.writeInput("devices 3\n"));
    ASSERT_TRUE(accounts_.waitLine("DEVICES"));
  }
  // The list pulled down (the wheel up at its top) asks the service again.
  static void pullTheList(FlowApp &app) {
    const std::vector<appflow::Seen> seen = app.seen();
    for (const appflow::Seen &v : seen)
      if (v.text == "camera 0") app.wheelAt(v.rect.center(), 3);
  }
  void aShortCodeIsRefusedClearOfTheForm(FlowApp &app);
  FlowOptions options() const {
    FlowOptions o;
    o.consented = true;
    o.args = {"--cloud-ca", certs_.path("ca.pem")};
    o.settings = {{"ZQ_DEFAULT_HOST_CHINA", servicesHost_},
                  {"ZQ_DEFAULT_HOST_FOREIGN", servicesHost_},
                  {"ZQ_ACCOUNT_SERVICE_PORT", std::to_string(accountPort_)}};
    return o;
  }
  testsupport::TestCertificates certs_{"cloud_account_flow"};
  testsupport::PeerProcess services_;
  testsupport::PeerProcess accounts_;
  std::string servicesHost_, digest_;
  int accountPort_ = 0;
};

TEST_F(CloudAccountFlow, ASessionTheServiceEndedSignsInAgainAndTheListComesBack) {
  FlowApp app("a session the service ended", options());
  ASSERT_NO_FATAL_FAILURE(signInAndListTheCameras(app));
  ASSERT_NO_FATAL_FAILURE(endTheSession(digest_));
  pullTheList(app);
  EXPECT_TRUE(app.waitFor("camera 2", 30)) << app.screenText();
  EXPECT_TRUE(app.shows("共3台，在线0台")) << app.screenText();
  app.shot("the list after signing in again");
  // Signed in again on the service's login, with the digest it stored.
  size_t logins = 0;
  std::istringstream lines(accounts_.output());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("REQ ", 0) == 0 && line.find("\"/API/v1/Login\"") != std::string::npos) ++logins;
  EXPECT_EQ(logins, 2u) << accounts_.output();
  EXPECT_FALSE(app.shows("用户名、密码不匹配")) << app.screenText();
}

TEST_F(CloudAccountFlow, ASessionEndedByAPasswordChangeSaysSoAndOpensTheLogin) {
  FlowApp app("a session ended by a password change", options());
  ASSERT_NO_FATAL_FAILURE(signInAndListTheCameras(app));
  ASSERT_NO_FATAL_FAILURE(endTheSession(ZQStringExt::md5String32("changed7y")));
  pullTheList(app);
  EXPECT_TRUE(app.waitFor("用户名、密码不匹配", 30)) << app.screenText();
  app.shot("the session ended");
  EXPECT_TRUE(app.waitFor("忘记密码", 30)) << "the login screen: " << app.screenText();
  EXPECT_FALSE(app.shows("camera 2")) << app.screenText();
}

// The add page's P2P form from the device list's +, its name typed, and a
// code short of its 25 letters and digits saved: the refusal says so where
// it covers none of the form's controls (开始预览 below the rows among
// them).
void CloudAccountFlow::aShortCodeIsRefusedClearOfTheForm(FlowApp &app) {
  // The list's + once the side menu has slid away.
  ASSERT_TRUE(appflow::settled(app, "+")) << app.screenText();
  ASSERT_TRUE(app.click("+")) << app.screenText();
  ASSERT_TRUE(app.waitFor("扫一扫", 10)) << app.screenText();
  app.shot("the add page");
  ASSERT_TRUE(app.click("扫一扫")) << app.screenText();
  if (app.waitFor("我知道了", 5)) {
    ASSERT_TRUE(app.click("我知道了"));
  }
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("editButton"); }, 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("注册码", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("P2P")) << app.screenText();
  ASSERT_TRUE(app.fill("设备名称", "车库")) << app.screenText();
  ASSERT_TRUE(app.fill("注册码", "SNGARAGE0001")) << app.screenText();
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  const QString refusal = QStringLiteral("请输入有效的注册码");
  ASSERT_TRUE(app.waitFor(refusal, 5)) << app.screenText();
  app.shot("a short code refused");
  // The refusal's words and every control of the form the window shows.
  QRect said;
  std::vector<appflow::Seen> controls;
  for (const appflow::Seen &v : app.seen()) {
    // The toast's box: its words and the margin round them.
    if (v.text == refusal) said = v.rect.adjusted(-20, -20, 20, 20);
    if (qobject_cast<QAbstractButton *>(v.widget) || qobject_cast<QLineEdit *>(v.widget))
      controls.push_back(v);
  }
  ASSERT_FALSE(said.isEmpty()) << app.screenText();
  for (const appflow::Seen &c : controls)
    EXPECT_FALSE(said.intersects(c.rect))
        << "the refusal lies over \"" << c.text.toStdString() << "\": " << app.screenText();
}

TEST_F(CloudAccountFlow, ACameraAddedByItsSerialIsRegisteredToTheAccount) {
  const char *kSerial = "SNGARAGE00000000000000001";
  FlowApp app("a camera added by its serial", options());
  ASSERT_NO_FATAL_FAILURE(signInAndListTheCameras(app));
  ASSERT_NO_FATAL_FAILURE(aShortCodeIsRefusedClearOfTheForm(app));
  // The service registers the code to the account and then hands out its
  // record.
  const std::string record =
      nlohmann::json::array(
          {{{"sn", kSerial}, {"n", std::string("jq-") + kSerial}, {"n2", "车库"}, {"t", "IPC"}}})
          .dump();
  ASSERT_TRUE(services_.writeInput("script v2/m once 0 " + record + "\n"));
  ASSERT_TRUE(app.fill("注册码", kSerial)) << app.screenText();
  app.shot("the P2P form filled");
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  EXPECT_TRUE(app.waitFor("设备添加成功", 20)) << app.screenText();
  app.shot("saved");
  EXPECT_TRUE(app.waitFor("车库", 20)) << app.screenText();
  EXPECT_TRUE(app.waitFor("共3台，在线0台", 10)) << app.screenText();
  app.pump(1);
  app.shot("the device list");
  // Registered once, by the code and the name typed, to the signed-in user.
  std::vector<json> registers;
  std::istringstream lines(services_.output());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("REQ ", 0) != 0) continue;
    const json req = json::parse(line.substr(4), nullptr, false);
    if (req.is_object() && req["body"].is_object() && req["body"].value("t", "") == "Register")
      registers.push_back(req["body"]);
  }
  ASSERT_EQ(registers.size(), 1u) << services_.output();
  EXPECT_EQ(registers[0].value("sn", ""), kSerial);
  EXPECT_EQ(registers[0].value("n2", ""), "车库");
  EXPECT_EQ(registers[0].value("u", ""), kUser);
}

// The same refusal in the landscape window the program opens on a wide
// screen.
TEST_F(CloudAccountFlow, AShortCodeIsRefusedClearOfTheFormInALandscapeWindow) {
  FlowOptions wide = options();
  wide.desktopWindow = true;
  FlowApp app("a short code refused, landscape", wide);
  ASSERT_NO_FATAL_FAILURE(signInAndListTheCameras(app, true));
  ASSERT_NO_FATAL_FAILURE(aShortCodeIsRefusedClearOfTheForm(app));
}

}  // namespace cloud_account_flow
