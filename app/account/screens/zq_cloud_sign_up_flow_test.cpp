// The sign-up end to end on the account simulator, on the China service:
// the code asked on step one, refused again within the wait, checked on
// step two (mismatch, expiry, countdown and re-send), the password rule on
// step three, the new account, and the login screen it ends on.
#include <gtest/gtest.h>

#include "app/account/screens/zq_cloud_sign_up_code_screens.h"
#include "app/account/screens/zq_cloud_sign_up_step_one_view_controller.h"
#include "app/account/screens/zq_sign_up_test_support.h"
#include "app/account/zq_code_wait.h"

using namespace sign_up_test;

namespace {

class SignUpTest : public SignUpFlowTest {};

TEST_F(SignUpTest, PhoneAccountFromCodeToLogin) {
  account_test::LogCapture logs;
  world.storage->writeAppModel(1);
  auto *one = open<ZQcloudSignUpDomesticStepOneViewController>(
      ZQSignUpStepOneInput{ZQAccountContact::Phone, {}, {}, login});
  ASSERT_NE(one, nullptr);

  // Step one: the number is grouped as typed; letters and a twelfth digit
  // do not go in; Next waits for the agreement.
  QTest::keyClicks(one->phoneTextField, "138a001380009");
  EXPECT_EQ(one->phoneTextField->text(), "138 0013 8000");
  EXPECT_EQ(one->phoneCodeLabel->text(), "+86");
  EXPECT_FALSE(one->getbutton->isEnabled());
  QTest::mouseClick(one->agreeButton, Qt::LeftButton);
  tapAndWait(one->getbutton);
  auto *two = top<ZQcloudSignUpDomesticStepTwoViewController>();
  ASSERT_NE(two, nullptr);
  std::vector<nlohmann::json> asked = requestsTo("VerificationCode");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(
      asked[0]["body"],
      (nlohmann::json{{"MobileNum", "13800138000"}, {"Email", ""}, {"IsCheckRepeat", "true"}}));
  const std::string firstCode = codeSentTo("13800138000", "");
  EXPECT_EQ(firstCode.size(), 6u) << "the simulator's code log has it";
  EXPECT_EQ(two->mobilePhoneNumber->text(), "+86 13800138000");
  EXPECT_EQ(two->timeLable->text(), "60s");
  EXPECT_EQ(two->nextViewController, login);

  // Back to step one ("是"), where the same account is refused within the
  // wait and nothing is sent.
  QTest::mouseClick(two->navigationBar()->backButton, Qt::LeftButton);
  ASSERT_TRUE(answerAlert("是"));
  ASSERT_TRUE(waitFor([&] { return top() == one; }));
  tick(10);
  QTest::mouseClick(one->getbutton, Qt::LeftButton);
  pump();
  EXPECT_EQ(lastToast(), zqCodeRetryText(48));
  EXPECT_EQ(lastToast(), "验证码已发送，请49s秒后重试");
  EXPECT_TRUE(requestsTo("VerificationCode").empty());

  // Once the wait is over (and the service's own pace), a new code.
  tick(50);
  world.command("clock 31", "CLOCK");
  tapAndWait(one->getbutton);
  two = top<ZQcloudSignUpDomesticStepTwoViewController>();
  ASSERT_NE(two, nullptr);
  std::string code = codeSentTo("13800138000", "");
  ASSERT_EQ(code.size(), 6u);

  // Step two: the code field takes digits only, six at most.
  QTest::keyClicks(two->codeTextFild, code == "000000" ? "1111110" : "000000x1");
  EXPECT_EQ(two->codeTextFild->text().size(), 6);
  tapAndWait(two->nextButton);
  EXPECT_EQ(lastToast(), "验证码不匹配(19)");
  EXPECT_EQ(top(), two) << "the code stays for another try";

  world.command("clock 301", "CLOCK");
  two->codeTextFild->clear();
  EXPECT_FALSE(two->nextButton->isEnabled());
  QTest::keyClicks(two->codeTextFild, QString::fromStdString(code));
  tapAndWait(two->nextButton);
  EXPECT_EQ(lastToast(), "验证码已过期(102)");

  // The countdown on the test clock: 60s … 1s, then the re-send button.
  std::vector<std::string> labels;
  for (int i = 0; i < 61; ++i) {
    labels.push_back(two->timeLable->isVisible() ? two->timeLable->text().toStdString() : "");
    tick();
  }
  EXPECT_EQ(labels.front(), "60s");
  EXPECT_EQ(labels[1], "59s");
  EXPECT_EQ(labels[59], "1s");
  EXPECT_EQ(labels[60], "");
  EXPECT_TRUE(two->codeButton->isVisible());
  tapAndWait(two->codeButton);
  EXPECT_EQ(lastToast(), "验证码已发送");
  EXPECT_EQ(two->timeLable->text(), "60s");
  EXPECT_FALSE(two->codeButton->isVisible());
  asked = requestsTo("VerificationCode");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back()["body"]["IsCheckRepeat"], "true");
  code = codeSentTo("13800138000", "");
  two->codeTextFild->clear();
  QTest::keyClicks(two->codeTextFild, QString::fromStdString(code));
  tapAndWait(two->nextButton);
  auto *three = top<ZQcloudSignUpDomesticStepThreeViewController>();
  ASSERT_NE(three, nullptr);
  EXPECT_FALSE(three->vertifyResultGuid.isEmpty());
  EXPECT_EQ(three->mobilePhoneNumberString, "13800138000");

  // Step three: the password rule's refusals, nothing sent.
  struct Refused {
    const char *password, *why;
  };
  const Refused refused[] = {{"123456", "digits only"},
                             {"abcdef", "letters only"},
                             {"!@#$%^", "other characters only"},
                             {"ab1cd", "five characters"},
                             {"abcdefghij1234567890x", "21 characters"}};
  for (const Refused &r : refused) {
    warnings.clear();
    three->passwordField->setText(r.password);
    QTest::mouseClick(three->okButton, Qt::LeftButton);
    pump();
    EXPECT_EQ(warnings, std::vector<std::string>{"密码校验"}) << r.why;
  }
  EXPECT_TRUE(requestsTo("Users").empty());
  three->passwordField->clear();
  QTest::keyClicks(three->passwordField, QString(31, 'a'));
  EXPECT_EQ(three->passwordField->text().size(), 30) << "a 31st character cannot be typed";

  three->passwordField->clear();
  QTest::keyClicks(three->passwordField, "abc12345");

  // A success that brings no record is reported and stores nothing; the
  // screen stays for another try with the same proof.
  world.command(R"(next {"Result": 0, "Description": "ok"})", "NEXT");
  tapAndWait(three->okButton);
  EXPECT_NE(lastToast().find("(-30010)"), std::string::npos) << lastToast();
  EXPECT_EQ(top(), three);
  EXPECT_FALSE(world.storage->readUserInfo());
  ASSERT_EQ(requestsTo("Users").size(), 1u);

  tapAndWait(three->okButton);
  std::vector<nlohmann::json> signUps = requestsTo("Users");
  ASSERT_EQ(signUps.size(), 1u);
  const std::string digest = ZQStringExt::md5String32("abc12345");
  EXPECT_EQ(signUps[0]["body"]["Password"], digest);
  EXPECT_EQ(signUps[0]["body"]["Mobile"], "13800138000");
  EXPECT_EQ(signUps[0]["body"]["Email"], "");

  // The login screen logs in at once with the new account; the follow-up of
  // the login screen below carries over.
  platform::ui::ViewController *next = top();
  ASSERT_TRUE(ZQStoryboard::isStub(next));
  EXPECT_EQ(next->identifier(), "CloudLoginViewController");
  EXPECT_NE(next, login);
  const ZQCloudLoginInput *handed = zqInputOf<ZQCloudLoginInput>(next);
  ASSERT_TRUE(handed);
  ASSERT_TRUE(handed->atOnce);
  EXPECT_TRUE(handed->atOnce->signedUp);
  EXPECT_TRUE(handed->findNewDevice);
  EXPECT_EQ(handed->atOnce->password.plain(), "abc12345");
  world.sim.writeInput("users\n");
  auto users = world.sim.waitLine("USERS ");
  ASSERT_TRUE(users);
  const nlohmann::json made = nlohmann::json::parse(*users).back();
  EXPECT_EQ(handed->atOnce->account, made["UserName"].get<std::string>());

  std::shared_ptr<ZQUserInfoBean> stored = world.storage->readUserInfo();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->password, digest);
  EXPECT_EQ(stored->mobile, "13800138000");
  EXPECT_TRUE(world.storage->readIsOKWholePeocessFlag());
  EXPECT_FALSE(world.storage->readLastSendSmsCodeTime());
  EXPECT_TRUE(three->passwordField->text().isEmpty()) << "the password went on; none stays";
  EXPECT_EQ(logs.all().find("abc12345"), std::string::npos) << "passwords are never logged";
  EXPECT_EQ(logs.all().find(digest), std::string::npos);
}

}  // namespace
