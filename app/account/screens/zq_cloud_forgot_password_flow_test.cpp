// The password recovery end to end on the account simulator, for an
// international phone account: the account step (an unknown number is
// refused), the code, the new password, the digest the service keeps, the
// record stored and the login screen it ends on.
#include <gtest/gtest.h>

#include "app/account/screens/zq_cloud_forgot_password_code_screens.h"
#include "app/account/screens/zq_cloud_forgot_password_step_one_view_controller.h"
#include "app/account/screens/zq_sign_up_test_support.h"

using namespace sign_up_test;

namespace {

class RecoveryTest : public SignUpFlowTest {};

TEST_F(RecoveryTest, PhoneAccountGetsANewPasswordAndLogsIn) {
  account_test::LogCapture logs;
  nlohmann::json user = account_test::AccountWorld::user();
  user["Mobile"] = "447700900123";
  user["CountryCode"] = "GB";
  world.command("user " + user.dump(), "USER ");

  auto *one = open<ZQCloudForgotPasswordStepOneViewController>(
      ZQForgotPasswordStepOneInput{.contact = ZQAccountContact::Phone,
                                   .phoneText = "7700900999",
                                   .phoneCode = "+44",
                                   .countryName = "United Kingdom"});
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->areaView->isVisibleTo(one));
  EXPECT_EQ(one->countryNameLabel->text(), "United Kingdom");
  EXPECT_EQ(one->phoneTextField->text(), "7700900999");
  EXPECT_EQ(one->typeButton->text(), "通过邮箱找回");

  // The account step: a number the service does not know is refused and
  // the screen stays as it was.
  tapAndWait(one->getbutton);
  EXPECT_EQ(lastToast(), "该手机号码未注册(11)");
  EXPECT_EQ(top(), one);
  EXPECT_FALSE(world.storage->readLastForgetAccount());
  std::vector<nlohmann::json> asked = requestsTo("VerificationCode");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(
      asked[0]["body"],
      (nlohmann::json{{"MobileNum", "447700900999"}, {"Email", ""}, {"IsCheckRepeat", "false"}}));

  one->phoneTextField->clear();
  QTest::keyClicks(one->phoneTextField, "7700900123");
  tapAndWait(one->getbutton);
  auto *code = top<ZQCloudForgotPasswordViewController>();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(world.storage->readLastForgetAccount(), std::optional<std::string>("447700900123"));
  EXPECT_EQ(code->mobilePhoneNumber->text(), "+44 7700900123");
  EXPECT_EQ(code->foreginPhone(), "447700900123");
  EXPECT_EQ(code->timeLable->text(), "60s");

  // "否" keeps the code screen.
  QTest::mouseClick(code->navigationBar()->backButton, Qt::LeftButton);
  ASSERT_TRUE(answerAlert("否"));
  pump();
  EXPECT_EQ(top(), code);

  QTest::keyClicks(code->codeTextFild, QString::fromStdString(codeSentTo("447700900123", "")));
  tapAndWait(code->nextButton);
  auto *set = top<ZQCloudForgetPasswdHSetPsdViewController>();
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(set->token.isEmpty());

  QTest::keyClicks(set->passwordField, "new!pass9");
  QTest::mouseClick(set->eyeButton, Qt::LeftButton);
  EXPECT_EQ(set->passwordField->echoMode(), QLineEdit::Normal);
  tapAndWait(set->okButton);
  const std::string digest = ZQStringExt::md5String32("new!pass9");
  std::vector<nlohmann::json> resets = requestsTo("Users/Password");
  ASSERT_EQ(resets.size(), 1u);
  EXPECT_EQ(resets[0]["body"]["NewPwd"], digest);
  EXPECT_EQ(resets[0]["body"]["Mobile"], "447700900123");

  // The service keeps the new digest: a login with it passes.
  account_test::Outcome outcome = account_test::run([&](auto success, auto failure) {
    zqaccount::ZQHttpsApi::loginWithAccount("447700900123", digest, failure, success);
  });
  EXPECT_TRUE(outcome.success) << "the account's password is the new digest";

  platform::ui::ViewController *next = top();
  ASSERT_TRUE(ZQStoryboard::isStub(next));
  EXPECT_EQ(next->identifier(), "CloudLoginViewController");
  const ZQCloudLoginInput *handed = zqInputOf<ZQCloudLoginInput>(next);
  ASSERT_TRUE(handed);
  ASSERT_TRUE(handed->atOnce);
  EXPECT_FALSE(handed->atOnce->signedUp);
  EXPECT_EQ(handed->atOnce->account, "7700900123");
  EXPECT_EQ(handed->atOnce->password.plain(), "new!pass9");

  std::shared_ptr<ZQUserInfoBean> stored = world.storage->readUserInfo();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->password, digest);
  EXPECT_EQ(stored->phoneForeignNoCode, "7700900123");
  EXPECT_EQ(stored->phoneForeignCode, "+44 7700900123");
  EXPECT_EQ(world.storage->readLoginType(), 1);
  EXPECT_TRUE(world.storage->readIsOKWholePeocessFlag());
  EXPECT_FALSE(world.storage->readIsUserWriteNameFlag());
  EXPECT_TRUE(set->passwordField->text().isEmpty());
  EXPECT_EQ(logs.all().find("new!pass9"), std::string::npos) << "passwords are never logged";
  EXPECT_EQ(logs.all().find(digest), std::string::npos);
}

}  // namespace
