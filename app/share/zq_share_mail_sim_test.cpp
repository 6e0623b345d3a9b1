// The share card's mail against an SMTP server over TLS on 127.0.0.1
// (tools/mail_sim.py, aiosmtpd) whose certificate a throw-away CA issued.

#include "app/share/zq_share_mail.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/defaults.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace {

using namespace zqshare;

class ShareMailSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok());
    ASSERT_TRUE(server_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/mail_sim.py",
                               certs_.path("local.pem"), certs_.path("local.key"),
                               "owner@talvex.test", "s3cret"}));
    port_ = server_.waitPort();
    ASSERT_GT(port_, 0) << server_.errors();
  }

  ZQMailAccount account(const std::string &caFile) const {
    ZQMailAccount a;
    a.host = "127.0.0.1";
    a.port = port_;
    a.address = "owner@talvex.test";
    a.caFile = caFile;
    return a;
  }

  static ZQMailMessage cardMail() {
    ZQMailMessage m;
    m.to = {"friend@talvex.test"};
    m.subject = "文件分享";
    m.attachments.push_back(
        {"86400.000000.jpg", "image/jpeg", {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F'}});
    return m;
  }

  testsupport::TestCertificates certs_{"share_mail"};
  testsupport::PeerProcess server_;
  int port_ = 0;
};

TEST_F(ShareMailSimTest, SendsTheCardOverVerifiedTls) {
  ZQMailSendResult result = zqSendMail(account(certs_.path("ca.pem")), "s3cret", cardMail());
  ASSERT_TRUE(result.sent) << result.error << server_.errors();
  std::optional<std::string> line = server_.waitLine("MAIL ");
  ASSERT_TRUE(line);
  nlohmann::json mail = nlohmann::json::parse(*line);
  EXPECT_EQ(mail["subject"], "文件分享");
  EXPECT_EQ(mail["to"], nlohmann::json::array({"friend@talvex.test"}));
  ASSERT_EQ(mail["attachments"].size(), 1u);
  EXPECT_EQ(mail["attachments"][0]["type"], "image/jpeg");
  EXPECT_EQ(mail["attachments"][0]["name"], "86400.000000.jpg");
  EXPECT_EQ(mail["attachments"][0]["jpeg"], true);
}

TEST_F(ShareMailSimTest, RefusesAnUntrustedServerAndAWrongPassword) {
  // Without the test CA the server's certificate chains to nothing trusted.
  EXPECT_FALSE(zqSendMail(account(""), "s3cret", cardMail()).sent);
  ZQMailSendResult wrong = zqSendMail(account(certs_.path("ca.pem")), "nope", cardMail());
  EXPECT_FALSE(wrong.sent);
  EXPECT_EQ(wrong.error.find("nope"), std::string::npos);
  EXPECT_FALSE(server_.output().find("MAIL ") != std::string::npos);
}

TEST(ShareMailAccount, SettingsAndKeychain) {
  ScratchStorage scratch;
  EXPECT_FALSE(ZQMailAccount::read(*scratch.defaults));
  ZQMailAccount a;
  a.host = "smtp.talvex.test";
  a.address = "owner@talvex.test";
  a.write(*scratch.defaults);
  ASSERT_TRUE(ZQMailAccount::savePassword("s3cret"));
  std::optional<ZQMailAccount> back = ZQMailAccount::read(scratch.restart());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->host, "smtp.talvex.test");
  EXPECT_EQ(back->port, 465);
  EXPECT_EQ(ZQMailAccount::password(), "s3cret");
  // The password is not in the settings file.
  std::ifstream in(scratch.folder / "settings.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
}

}  // namespace
