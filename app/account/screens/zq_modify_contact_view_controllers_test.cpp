// The contact change's screens without the service: the domestic number
// shown grouped and regrouped while typed, the code field's limits and the
// e-mail mode ignored in the China service area.
#include "app/account/screens/zq_modify_contact_view_controllers.h"

#include <QTest>

#include "app/account/screens/zq_account_page_test_support.h"

using account_page_test::PageTest;
using account_page_test::user;

namespace {

// Both tests fill the store before they open a step, so the screen finds its app model and user
// already there.
class ContactSteps : public PageTest {
 protected:
  template <class T>
  std::unique_ptr<T> open(bool isEmailType) {
    // openWith comes before loadViewIfNeeded, so the contact kind is already set when the views
    // are built. The window size is set in between, so the first layout has it too.
    auto screen = std::make_unique<T>();
    ZQContactStepInput input;
    input.contact = isEmailType ? ZQAccountContact::Email : ZQAccountContact::Phone;
    screen->openWith(input);
    screen->resize(platform::ui::kDefaultWindowSize);
    screen->loadViewIfNeeded();
    return screen;
  }
};

}  // namespace

// Opens step one as an e-mail change under app model 1 and expects the phone form all the same,
// with the e-mail field hidden. Step three must then group and check the new number by itself.
TEST_F(ContactSteps, DomesticNumberGroupedAndEmailFlagIgnored) {
  store.writeAppModel(1);
  store.writeUserInfo(user("13912345678", ""));
  auto one = open<ZQModifyPhonenumberOrEmailViewController>(true);
  EXPECT_EQ(one->kind(), ZQAccountKind::DomesticPhone);
  EXPECT_EQ(one->phoneCodeLabel->text(), "+86");
  EXPECT_EQ(one->mobilePhoneNumberTextField->text(), "139 1234 5678");
  EXPECT_FALSE(one->mobilePhoneNumberTextField->isEnabled());
  EXPECT_TRUE(one->emailTextField->isHidden());

  auto three = open<ZQModifyPhonenumberOrEmailStepThreeViewController>(false);
  EXPECT_EQ(three->phoneCode->text(), "+86");
  QTest::keyClicks(three->mobilePhoneNumberTextField, "1381");
  EXPECT_EQ(three->mobilePhoneNumberTextField->text(), "138 1");
  EXPECT_FALSE(three->getbutton->isEnabled());
  // Four digits are already in, so 2345678 brings the number to eleven. The x is dropped as no
  // digit, and the 9 would be a twelfth.
  QTest::keyClicks(three->mobilePhoneNumberTextField, "2345678x9");
  EXPECT_EQ(three->mobilePhoneNumberTextField->text(), "138 1234 5678") << "11 digits at most";
  EXPECT_TRUE(three->getbutton->isEnabled());
  three->mobilePhoneNumberTextField->clear();
  // This number has eleven digits too, so length alone does not enable the button.
  QTest::keyClicks(three->mobilePhoneNumberTextField, "23812345678");
  EXPECT_FALSE(three->getbutton->isEnabled()) << "a mainland number begins with 1";
}

TEST_F(ContactSteps, CodeFieldTakesSixDigits) {
  store.writeAppModel(3);
  store.writeUserInfo(user("447700900123", "ann@example.com"));
  auto two = open<ZQModifyPhonenumberOrEmailStepTwoViewController>(true);
  EXPECT_FALSE(two->nextButton->isEnabled());
  // The three letters are dropped and 7, the seventh digit, no longer fits.
  QTest::keyClicks(two->codeTextFild, "1a2b3c4567");
  EXPECT_EQ(two->codeTextFild->text(), "123456");
  EXPECT_TRUE(two->nextButton->isEnabled());
  QTest::keyClick(two->codeTextFild, Qt::Key_Backspace);
  EXPECT_EQ(two->codeTextFild->text(), "12345");
  two->codeTextFild->clear();
  EXPECT_FALSE(two->nextButton->isEnabled());
  // An empty code is refused before anything is sent.
  two->onNextButtonClicked();
  // The handler is called directly because a disabled button ignores clicks; the toast shows that
  // it checks the field itself.
  EXPECT_TRUE(toasted("验证码不能为空"));
}
