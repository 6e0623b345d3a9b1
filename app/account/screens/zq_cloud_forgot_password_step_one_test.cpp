// The recovery's account step as the login screen opens it, in each of the
// three modes: the rows, the account carried over, the Next button; and
// the switch to e-mail and back.
#include <gtest/gtest.h>

#include "app/account/screens/zq_cloud_forgot_password_code_screens.h"
#include "app/account/screens/zq_cloud_forgot_password_step_one_view_controller.h"
#include "app/account/screens/zq_sign_up_test_support.h"

using namespace sign_up_test;

namespace {

class RecoveryStepOneTest : public SignUpFlowTest {};

TEST_F(RecoveryStepOneTest, OpensOnTheAccountTheLoginScreenHadTyped) {
  struct Case {
    const char *name;
    int64_t appModel;
    ZQForgotPasswordStepOneInput inputs;
    bool countryRow, phoneRow, typeButton;
    const char *field;
    bool next;
  };
  const Case cases[] = {
      {"domestic number",
       1,
       {.phoneText = "13800138000", .phoneCode = "+86"},
       false,
       true,
       false,
       "138 0013 8000",
       true},
      {"domestic user name",
       1,
       {.phoneText = "ann lee", .phoneCode = "+86"},
       false,
       true,
       false,
       "",
       false},
      {"e-mail",
       3,
       {.contact = ZQAccountContact::Email, .emailText = "ann@mail.test"},
       false,
       false,
       false,
       "ann@mail.test",
       true},
      {"international phone",
       3,
       {.contact = ZQAccountContact::Phone,
        .phoneText = "7700900123",
        .phoneCode = "+44",
        .countryName = "United Kingdom"},
       true,
       true,
       true,
       "7700900123",
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    world.storage->writeAppModel(c.appModel);
    auto *one = open<ZQCloudForgotPasswordStepOneViewController>(c.inputs);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->areaView->isVisibleTo(one), c.countryRow);
    EXPECT_EQ(one->phoneView->isVisibleTo(one), c.phoneRow);
    EXPECT_EQ(one->typeButton->isVisibleTo(one), c.typeButton);
    EXPECT_EQ(one->currentField()->text(), c.field);
    EXPECT_EQ(one->getbutton->isEnabled(), c.next);
    nav->popToViewController(login, false);
    pump();
  }
}

TEST_F(RecoveryStepOneTest, DomesticNumberIsSentWithoutBlanksAndShownWithPlus86) {
  nlohmann::json user = account_test::AccountWorld::user();
  user["Mobile"] = "13912345678";
  world.command("user " + user.dump(), "USER ");
  world.storage->writeAppModel(1);
  auto *one = open<ZQCloudForgotPasswordStepOneViewController>(
      ZQForgotPasswordStepOneInput{.phoneText = "8613912345678", .phoneCode = "+86"});
  ASSERT_NE(one, nullptr);
  QTest::keyClicks(one->phoneTextField, "13912345678");
  EXPECT_EQ(one->phoneTextField->text(), "139 1234 5678");
  tapAndWait(one->getbutton);
  std::vector<nlohmann::json> asked = requestsTo("VerificationCode");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["body"]["MobileNum"], "13912345678");
  auto *code = top<ZQCloudForgotPasswordViewController>();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->mobilePhoneNumberString, "139 1234 5678");
  EXPECT_EQ(code->mobilePhoneNumber->text(), "+86 13912345678");

  // The re-send checks and sends the number without the blanks it was
  // handed with.
  tick(60);
  world.command("clock 31", "CLOCK");
  tapAndWait(code->codeButton);
  EXPECT_EQ(lastToast(), "验证码已发送");
  asked = requestsTo("VerificationCode");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["body"]["MobileNum"], "13912345678");
  EXPECT_EQ(asked[0]["body"]["IsCheckRepeat"], "false");

  // A second code within the wait is refused on the account step.
  nav->popViewControllerAnimated(false);
  pump();
  tick(5);
  QTest::mouseClick(one->getbutton, Qt::LeftButton);
  pump();
  EXPECT_EQ(lastToast(), "验证码已发送，请54s秒后重试");
  EXPECT_TRUE(requestsTo("VerificationCode").empty());
}

TEST_F(RecoveryStepOneTest, SwitchGoesToEmailAndBackToTheDefaultCountry) {
  world.storage->writeAppModel(3);
  world.storage->writeDefalutCountry({{"US", platform::Value(true)}});
  auto *one = open<ZQCloudForgotPasswordStepOneViewController>(ZQForgotPasswordStepOneInput{
      .contact = ZQAccountContact::Phone, .phoneText = "", .phoneCode = ""});
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->phoneCodeLabel->text(), "+1") << "the default country applies";
  QTest::mouseClick(one->typeButton, Qt::LeftButton);
  EXPECT_TRUE(one->isEmailType);
  EXPECT_TRUE(one->emailTextField->isVisibleTo(one));
  EXPECT_FALSE(one->areaView->isVisibleTo(one));
  EXPECT_EQ(one->typeButton->text(), "通过手机找回");
  QTest::mouseClick(one->typeButton, Qt::LeftButton);
  EXPECT_FALSE(one->isEmailType);
  EXPECT_TRUE(one->phoneView->isVisibleTo(one));
  EXPECT_EQ(one->typeButton->text(), "通过邮箱找回");
}

}  // namespace
