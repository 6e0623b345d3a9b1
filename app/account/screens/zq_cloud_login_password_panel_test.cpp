// The password row against a host of its own: a handed or typed password
// kept only as its digest and masked, a remembered digest replaced by what
// is typed over the mask, and the eye button that never shows a digest.
#include "app/account/screens/zq_cloud_login_password_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/text/zq_string_ext.h"
#include "platform/foundation/localizer.h"

namespace zq_cloud_login_password_panel_test {

struct FakeHost : ZQCloudLoginPasswordPanel::Host {
  std::string account = "ann lee";
  std::optional<std::vector<std::string>> record;
  int *typed = nullptr;
  std::string accountText() override { return account; }
  std::optional<std::vector<std::string>> rememberedRecord(const std::string &) override {
    return record;
  }
  void passwordTyped() override { ++*typed; }
};

class CloudLoginPasswordPanel : public testing::Test {
 protected:
  void SetUp() override {
    platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
    auto fake = std::make_unique<FakeHost>();
    fake->typed = &typed;
    host = fake.get();
    panel = std::make_unique<ZQCloudLoginPasswordPanel>(std::move(fake), &screen);
    screen.show();
  }
  void type(const QString &text) {
    panel->passwordTextField->setFocus();
    QTest::keyClicks(panel->passwordTextField, text);
  }
  QWidget screen;
  int typed = 0;
  FakeHost *host = nullptr;
  std::unique_ptr<ZQCloudLoginPasswordPanel> panel;
};

TEST_F(CloudLoginPasswordPanel, HandedAndTypedPasswordsAreKeptOnlyAsTheirDigest) {
  QString handed = "secret9x";
  panel->forgetPlainPassword(handed);
  EXPECT_TRUE(handed.isEmpty());
  EXPECT_TRUE(panel->isMD5());
  EXPECT_EQ(panel->usingPassword(), ZQStringExt::md5String32("secret9x"));
  EXPECT_EQ(panel->passwordTextField->text(), "********");
  EXPECT_EQ(panel->passwordTextField->echoMode(), QLineEdit::Password);

  // Typing over the mask replaces the digest with what was typed.
  panel->passwordTextField->selectAll();
  type("n");
  type("ew1");
  EXPECT_EQ(typed, 4);
  EXPECT_FALSE(panel->isMD5());
  EXPECT_EQ(panel->usingPassword(), "new1");
  EXPECT_EQ(panel->passwordTextField->text(), "new1");

  // Covered: the typed text goes too.
  QString none;
  panel->forgetPlainPassword(none);
  EXPECT_TRUE(panel->isMD5());
  EXPECT_EQ(panel->usingPassword(), ZQStringExt::md5String32("new1"));
  EXPECT_EQ(panel->passwordTextField->text(), "********");
  // Nothing plain left: a second covering changes nothing.
  panel->forgetPlainPassword(none);
  EXPECT_EQ(panel->usingPassword(), ZQStringExt::md5String32("new1"));
}

TEST_F(CloudLoginPasswordPanel, TheEyeNeverShowsADigestOnlyTypedText) {
  host->record = std::vector<std::string>{"0123456789abcdef0123456789abcdef", "", ""};
  panel->keepTypedAccounts();
  panel->useRemembered("0123456789abcdef0123456789abcdef", true);
  EXPECT_EQ(panel->passwordTextField->text(), "********");
  panel->plainTextButton->click();
  EXPECT_EQ(panel->passwordTextField->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(panel->plainTextButton->text(), "隐藏");
  EXPECT_TRUE(panel->passwordTextField->text().isEmpty());
  EXPECT_TRUE(panel->usingPassword().empty());

  // Typed text is shown as it is.
  panel->plainTextButton->click();
  type("mine2");
  panel->plainTextButton->click();
  EXPECT_EQ(panel->passwordTextField->text(), "mine2");
  EXPECT_EQ(panel->usingPassword(), "mine2");

  // Emptied: nothing in use, the text hidden again.
  panel->emptyPasswordInUse();
  EXPECT_TRUE(panel->passwordTextField->text().isEmpty());
  EXPECT_FALSE(panel->plainTextButton->isChecked());
  EXPECT_EQ(panel->passwordTextField->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(panel->usingPassword().empty());
}

}  // namespace zq_cloud_login_password_panel_test
