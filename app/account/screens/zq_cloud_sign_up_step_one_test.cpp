// The sign-up's first step on the account simulator: the three account
// kinds as a table (the rows shown, what is sent, what step two gets), the
// country list's answer, the agreement box and links.
#include <gtest/gtest.h>

#include "app/kit/screens/zq_web_page_test_support.h"
#include "app/account/screens/zq_cloud_sign_up_code_screens.h"
#include "app/account/screens/zq_cloud_sign_up_step_one_view_controller.h"
#include "app/account/screens/zq_country_list_seam.h"
#include "app/account/screens/zq_sign_up_test_support.h"

using namespace sign_up_test;

namespace {

class SignUpStepOneTest : public SignUpFlowTest {
 protected:
  ZQcloudSignUpDomesticStepOneViewController *openStepOne(ZQSignUpStepOneInput input) {
    input.nextViewController = login;
    return open<ZQcloudSignUpDomesticStepOneViewController>(input);
  }
};

TEST_F(SignUpStepOneTest, EachKindIsSentAndHandedOnItsOwnWay) {
  world.command("user " + account_test::AccountWorld::user().dump(), "USER ");
  struct Case {
    const char *name;
    int64_t appModel;
    ZQSignUpStepOneInput inputs;
    const char *typed;
    bool phoneRow;
    const char *mobileSent, *emailSent, *handedAccount, *handedCode, *handedCountry, *shown;
  };
  const Case cases[] = {
      // China: phone whatever the opener's e-mail flag says.
      {"domestic phone",
       1,
       {ZQAccountContact::Email},
       "13800138000",
       true,
       "13800138000",
       "",
       "13800138000",
       "",
       "",
       "+86 13800138000"},
      // Opened from a phone login: that country and calling code, ready.
      {"international phone",
       3,
       {ZQAccountContact::Phone, "GB", "+44"},
       "7700900123",
       true,
       "447700900123",
       "",
       "7700900123",
       "+44",
       "GB",
       "+44 7700900123"},
      {"international e-mail",
       3,
       {ZQAccountContact::Email},
       "new@mail.example",
       false,
       "",
       "new@mail.example",
       "new@mail.example",
       "",
       "",
       "new@mail.example"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    world.storage->writeAppModel(c.appModel);
    world.storage->saveIsOKWholePeocessFlag(true);
    auto *one = openStepOne(c.inputs);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->phoneView->isVisibleTo(one), c.phoneRow);
    EXPECT_EQ(one->emailTextField->isVisibleTo(one), !c.phoneRow);
    QTest::keyClicks(one->currentField(), c.typed);
    QTest::mouseClick(one->agreeButton, Qt::LeftButton);
    tapAndWait(one->getbutton);
    std::vector<nlohmann::json> asked = requestsTo("VerificationCode");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["body"],
              (nlohmann::json{
                  {"MobileNum", c.mobileSent}, {"Email", c.emailSent}, {"IsCheckRepeat", "true"}}));
    EXPECT_EQ(codeSentTo(c.mobileSent, c.emailSent).size(), 6u);
    auto *two = top<ZQcloudSignUpDomesticStepTwoViewController>();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->mobilePhoneNumberString, c.handedAccount);
    EXPECT_EQ(two->phoneCodeStr, c.handedCode);
    EXPECT_EQ(two->countryCodeStr, c.handedCountry);
    EXPECT_EQ(two->timeLable->text(), "60s") << "a full wait from the request";
    EXPECT_EQ(two->nextViewController, login);
    EXPECT_EQ(two->mobilePhoneNumber->text(), c.shown);
    nav->popToViewController(login, false);
    pump();
  }
}

TEST_F(SignUpStepOneTest, RefusalsLeaveTheScreenAsItWas) {
  world.command("user " + account_test::AccountWorld::user().dump(), "USER ");
  world.storage->writeAppModel(3);
  auto *one = openStepOne({ZQAccountContact::Phone, "CN", "+86"});
  ASSERT_NE(one, nullptr);
  QTest::keyClicks(one->phoneTextField, "13912345678");
  EXPECT_FALSE(one->getbutton->isEnabled()) << "not without the agreement";
  QTest::mouseClick(one->agreeButton, Qt::LeftButton);
  EXPECT_TRUE(one->getbutton->isEnabled());
  tapAndWait(one->getbutton);
  EXPECT_EQ(lastToast(), "该手机号码已注册(10)");
  EXPECT_EQ(top(), one);
  EXPECT_EQ(one->phoneTextField->text(), "13912345678");
  EXPECT_FALSE(world.storage->readLastSendSmsCodeTime());
  QTest::mouseClick(one->agreeButton, Qt::LeftButton);
  EXPECT_FALSE(one->getbutton->isEnabled());

  // An e-mail address takes 64 characters at most.
  world.storage->writeAppModel(3);
  auto *mail = openStepOne({ZQAccountContact::Email});
  QTest::keyClicks(mail->emailTextField, QString(70, 'a'));
  EXPECT_EQ(mail->emailTextField->text().size(), 64);
}

// The country list stands in here: the screen hands it the flow and takes
// its answer.
class FakeCountryList : public ZQBaseViewController, public ZQCountryListSelecting {
 public:
  void addDidSelectCountryBlock(DidSelectCountry block) override { chosen = std::move(block); }
  DidSelectCountry chosen;
};

TEST_F(SignUpStepOneTest, CountryChoiceDecidesTheKind) {
  world.storage->writeAppModel(3);
  world.storage->writeDefalutCountry({{"GB", platform::Value(true)}});
  std::vector<ZQCountryListRequest> requests;
  QPointer<FakeCountryList> list;
  zqSetCountryListMaker([&](const ZQCountryListRequest &r) {
    requests.push_back(r);
    list = new FakeCountryList;
    return list.data();
  });
  auto *one = openStepOne({ZQAccountContact::Phone, "GB", "+44"});
  ASSERT_NE(one, nullptr);
  QTest::keyClicks(one->phoneTextField, "7700900123");

  // No phone sign-up there: both fields emptied, e-mail, no switch.
  QTest::mouseClick(one->areaView, Qt::LeftButton);
  ASSERT_TRUE(list);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].isSignUpType);
  EXPECT_FALSE(requests[0].isEmailType);
  EXPECT_EQ(requests[0].defaultCountryCode, "GB");
  EXPECT_EQ(one->presentedViewController(), list.data());
  list->chosen("Germany", "DE", "+49", false);
  pump();
  EXPECT_TRUE(one->isEmailType);
  EXPECT_TRUE(one->emailTextField->isVisibleTo(one));
  EXPECT_FALSE(one->phoneView->isVisibleTo(one));
  EXPECT_FALSE(one->typeButton->isVisibleTo(one));
  EXPECT_TRUE(one->phoneTextField->text().isEmpty());
  EXPECT_EQ(one->countryNameLabel->text(), "Germany");
  EXPECT_EQ(one->countryCodeStr, "DE");
  EXPECT_EQ(one->presentedViewController(), nullptr);

  // Phone sign-up there: the kind stays, the switch shows.
  QTest::mouseClick(one->areaView, Qt::LeftButton);
  ASSERT_TRUE(list);
  list->chosen("United States", "US", "+1", true);
  pump();
  EXPECT_TRUE(one->isEmailType);
  EXPECT_TRUE(one->typeButton->isVisibleTo(one));
  EXPECT_EQ(one->typeButton->text(), "手机号码注册");
  EXPECT_EQ(one->phoneCodeLabel->text(), "+1");
  QTest::mouseClick(one->typeButton, Qt::LeftButton);
  EXPECT_FALSE(one->isEmailType);
  EXPECT_TRUE(one->phoneView->isVisibleTo(one));
  zqSetCountryListMaker(nullptr);
}

TEST_F(SignUpStepOneTest, AgreementLinksOpenTheInternationalPages) {
  world.storage->writeAppModel(3);
  auto *one = openStepOne({ZQAccountContact::Email});
  ASSERT_NE(one, nullptr);
  struct Link {
    QPushButton *button;
    const char *title, *address;
  };
  const Link links[] = {
      {one->showButton, "服务协议", "https://www.talvex.example/doc/termsofservice.html"},
      {one->privacyButton, "隐私政策", "https://www.talvex.example/doc/privacypolicy.html"}};
  for (const Link &l : links) {
    QTest::mouseClick(l.button, Qt::LeftButton);
    pump();
    platform::ui::ViewController *page = top();
    EXPECT_EQ(page->identifier(), "ZQBaseWebViewController");
    EXPECT_EQ(QString::fromStdString(zqWebPageOf(page).title), l.title);
    EXPECT_EQ(QString::fromStdString(zqWebPageOf(page).url), l.address);
    EXPECT_EQ(zqWebPageOf(page).source, ZQWebPageSource::Remote);
    nav->popViewControllerAnimated(false);
    pump();
  }
}

}  // namespace
