// Signing up for a cloud account as a person does it, against the simulated
// account service (tools/cloud_sim_account.py): from the login screen's 注册,
// the phone number and the agreement, the code the service sent, the
// password; the service then holds the new account.
#include <gtest/gtest.h>

#include <QString>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/text/zq_string_ext.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace cloud_sign_up_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

constexpr const char *kPhone = "13800001111";

class CloudSignUpFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok());
    ASSERT_TRUE(services_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim.py",
                                 "--services-only", "--services-tls", certs_.path("local.pem"),
                                 certs_.path("local.key")}));
    const auto ports = services_.waitLine("SERVICES ");
    ASSERT_TRUE(ports);
    servicesHost_ = "127.0.0.1:" + ports->substr(0, ports->find(' '));
    ASSERT_TRUE(
        accounts_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim_account.py",
                         "--tls", certs_.path("local.pem"), certs_.path("local.key")}));
    accountPort_ = accounts_.waitPort();
    ASSERT_GT(accountPort_, 0);
    // A new account's services are the services simulator's.
    ASSERT_TRUE(accounts_.writeInput("config {\"server_address\": \"" + servicesHost_ + "\"}\n"));
    ASSERT_TRUE(accounts_.waitLine("CONFIG "));
  }
  // The bodies of the service's requests to `path`, in order.
  std::vector<nlohmann::json> requestsTo(const std::string &method, const std::string &path) {
    std::vector<nlohmann::json> out;
    std::istringstream lines(accounts_.output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("REQ ", 0) != 0) continue;
      const nlohmann::json r = nlohmann::json::parse(line.substr(4), nullptr, false);
      if (r.is_object() && r.value("method", "") == method && r.value("path", "") == path)
        out.push_back(r["body"]);
    }
    return out;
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
  // The last code the service sent to `phone`, "" none yet.
  std::string codeSentTo(const std::string &phone) {
    std::string code;
    std::istringstream lines(accounts_.output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("CODE ", 0) != 0) continue;
      const nlohmann::json sent = nlohmann::json::parse(line.substr(5), nullptr, false);
      if (sent.is_object() && sent.value("MobileNum", "").find(phone) != std::string::npos)
        code = sent.value("Code", "");
    }
    return code;
  }
  testsupport::TestCertificates certs_{"cloud_sign_up_flow"};
  testsupport::PeerProcess services_;
  testsupport::PeerProcess accounts_;
  std::string servicesHost_;
  int accountPort_ = 0;
};

TEST_F(CloudSignUpFlow, APhoneNumberSignsUpWithTheCodeTheServiceSent) {
  FlowApp app("sign up with a phone number", options());
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  appflow::dragOutSideMenu(app);
  ASSERT_TRUE(appflow::settled(app, "实时预览")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("p2pAccountBtn"));
  ASSERT_TRUE(app.waitFor("忘记密码", 10)) << app.screenText();
  app.shot("the login");
  ASSERT_TRUE(app.clickNamed("singUpBtn"));
  ASSERT_TRUE(app.waitFor("下一步", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("+86")) << app.screenText();
  app.shot("sign up: the first step");
  // 下一步 waits for the number and the agreement.
  // The field groups the number's digits as it is typed.
  ASSERT_TRUE(app.clickNamed("phoneTextField"));
  app.type(kPhone);
  ASSERT_TRUE(app.waitFor("138 0000 1111", 5)) << app.screenText();
  EXPECT_FALSE(app.click("下一步")) << "下一步 acts before the agreement";
  ASSERT_TRUE(app.clickNamed("agreeButton"));
  app.shot("sign up: the number and the agreement");
  ASSERT_TRUE(app.click("下一步")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return !codeSentTo(kPhone).empty(); }, 15)) << accounts_.output();
  ASSERT_TRUE(app.waitFor("已将验证码发送到手机", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("+86 13800001111")) << app.screenText();
  ASSERT_TRUE(app.fill("请输入验证码", QString::fromStdString(codeSentTo(kPhone))))
      << app.screenText();
  app.shot("sign up: the code");
  ASSERT_TRUE(app.click("下一步")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设置密码", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("请输入密码", "secret9x")) << app.screenText();
  app.shot("sign up: the password");
  ASSERT_TRUE(app.click("注册")) << app.screenText();
  // Signed up and signed in with the new account: live view opens. The
  // services, which do not know the new account yet, refuse the notice
  // the login asks for: nothing is wrong for the person, and nothing is
  // said of it, least of all a time-out.
  std::string said;
  auto watch = [&] {
    for (const char *text : {"网络连接超时", "user or password wrong"})
      if (said.empty() && app.shows(text)) said = text;
  };
  ASSERT_TRUE(app.waitUntil([&] { return watch(), app.shows("查看回放"); }, 30))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil(
      [&] { return watch(), services_.output().find("notice.json") != std::string::npos; }, 30))
      << services_.output();
  app.waitUntil([&] { return watch(), !said.empty(); }, 10);
  EXPECT_EQ(said, "") << "said after the refused notice";
  // It went with the account's pair, which the services refuse (they have
  // no user of their own here).
  bool paired = false;
  std::istringstream lines(services_.output());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("REQ ", 0) != 0) continue;
    const nlohmann::json r = nlohmann::json::parse(line.substr(4), nullptr, false);
    if (r.is_object() && r.value("path", "").rfind("notice.json", 0) == 0)
      paired = paired || r.value("auth", "").rfind("Basic ", 0) == 0;
  }
  EXPECT_TRUE(paired) << services_.output();
  app.shot("signed up and signed in");

  // The service made the account of the number, the proof of its code and
  // the password's digest, and the program signed in as it.
  const std::string digest = ZQStringExt::md5String32("secret9x");
  const std::vector<nlohmann::json> made = requestsTo("POST", "/API/v1/Users");
  ASSERT_EQ(made.size(), 1u) << accounts_.output();
  EXPECT_EQ(made[0].value("Mobile", ""), kPhone);
  EXPECT_EQ(made[0].value("Password", ""), digest);
  EXPECT_FALSE(made[0].value("VertifyResultGuid", "").empty());
  const std::vector<nlohmann::json> logins = requestsTo("POST", "/API/v1/Login");
  ASSERT_EQ(logins.size(), 1u) << accounts_.output();
  EXPECT_EQ(logins[0].value("Password", ""), digest);
}

}  // namespace cloud_sign_up_flow
