// The recovery screens on a recorded request: the serial field's limit and
// the send button, the date sheet, the password screen and the phone
// screen's inputs and checks. The service's answers are in
// zq_device_pwd_recovery_sim_test.cpp.
#include "app/devices/screens/zq_device_pwd_recovery_screens.h"

#include <QToolButton>
#include <QClipboard>
#include <QGuiApplication>

#include "app/devices/screens/zq_device_pwd_recovery_test_support.h"
#include "app/devices/zq_device_pwd_recovery.h"
#include "app/kit/screens/zq_label_copy.h"

using recovery_test::RecoveryScreensTest;

namespace {

class RecoveryScreens : public RecoveryScreensTest {
 protected:
  void SetUp() override {
    RecoveryScreensTest::SetUp();
    zqdevices::zqUseRecoverySend(
        [this](const std::string &date, const std::string &payload, const std::string &backType,
               auto, auto) { sent.push_back(backType + "|" + payload + "|" + date); });
  }
  void TearDown() override {
    zqdevices::zqUseRecoverySend(nullptr);
    RecoveryScreensTest::TearDown();
  }
  std::vector<std::string> sent;
};

TEST_F(RecoveryScreens, SerialFieldHoldsTwentyAndEnablesSendAtTwenty) {
  auto *screen = open<ZQOtherReSetDevicePwdViewController>(ZQOtherReSetDevicePwdInput{});
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationTitleLabel->text(), "找回设备密码");
  QLineEdit *field = screen->DiviceList;
  EXPECT_FALSE(screen->sureButton->isEnabled());
  QTest::keyClicks(field, "AB12CD34EF56GH78IJ9");
  EXPECT_FALSE(screen->sureButton->isEnabled());
  QTest::keyClick(field, Qt::Key_0);
  EXPECT_TRUE(screen->sureButton->isEnabled());
  QTest::keyClick(field, Qt::Key_X);  // a 21st: refused
  EXPECT_EQ(field->text(), "AB12CD34EF56GH78IJ90");
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_FALSE(screen->sureButton->isEnabled());
  // The clear button clears on the next turn of the loop.
  auto *clearButton = field->findChild<QToolButton *>();
  ASSERT_TRUE(clearButton);
  clearButton->click();
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return field->text().isEmpty(); }, 5));
  EXPECT_FALSE(screen->sureButton->isEnabled());
  // A paste that would make it longer is refused whole; one of 20 fits.
  QGuiApplication::clipboard()->setText("0123456789012345678901234");
  QTest::keySequence(field, QKeySequence::Paste);
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_FALSE(screen->sureButton->isEnabled());
  QGuiApplication::clipboard()->setText("01234567890123456789");
  QTest::keySequence(field, QKeySequence::Paste);
  EXPECT_EQ(field->text(), "01234567890123456789");
  EXPECT_TRUE(screen->sureButton->isEnabled());
  // Set from code, a longer text is cut.
  field->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(field->text(), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(RecoveryScreens, DateSheetOpensClosesAndWritesTheLabel) {
  auto *screen = open<ZQOtherReSetDevicePwdViewController>(ZQOtherReSetDevicePwdInput{});
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->datePicker->isHidden());
  EXPECT_EQ(screen->dateLable->text(), QString::fromStdString(screen->datePicker->getDateString()));
  screen->dateButton->click();
  EXPECT_FALSE(screen->datePicker->isHidden());
  screen->dateButton->click();
  EXPECT_TRUE(screen->datePicker->isHidden());
  screen->dateButton->click();
  screen->datePicker->datePicker->setDate(QDate(2026, 12, 31));
  screen->datePicker->sureButtonWidget->click();
  EXPECT_TRUE(screen->datePicker->isHidden());
  EXPECT_EQ(screen->dateLable->text(), "2026-12-31");
}

TEST_F(RecoveryScreens, SendChecksBeforeAnyRequest) {
  auto *screen = open<ZQOtherReSetDevicePwdViewController>(ZQOtherReSetDevicePwdInput{});
  ASSERT_TRUE(screen);
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  screen->DiviceList->setText("AB12CD34EF56GH78IJ90");
  screen->sureButtonClick();
  EXPECT_EQ(lastToast(), "网络不可用，请检查网络设置");
  platform::Reachability::setStatus(platform::kReachabilityViaWWAN);
  screen->DiviceList->clear();
  screen->sureButtonClick();
  EXPECT_EQ(lastToast(), "输入项不能为空");
  screen->DiviceList->setText("AB12CD34EF56GH78IJ9-");
  screen->sureButton->click();
  EXPECT_EQ(lastToast(), "序列号格式不正确");
  EXPECT_TRUE(sent.empty());
  screen->DiviceList->setText("01234567890123456789");
  screen->datePicker->datePicker->setDate(QDate(2026, 12, 29));
  screen->sureButton->click();
  EXPECT_EQ(sent, std::vector<std::string>{"oldPWD|01234567890123456789|20261229"});
}

TEST_F(RecoveryScreens, PasswordScreenShowsCopiesAndGoesBackToTheRoot) {
  open<ZQOtherReSetDevicePwdViewController>(ZQOtherReSetDevicePwdInput{});
  auto *screen =
      open<ZQShowDevicePwdViewController>(ZQShowDevicePwdInput{"找回成功！", "p4ss-W0rd"});
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->titlepwd->text(), "找回成功！");
  EXPECT_EQ(screen->passwd->text(), "p4ss-W0rd");
  EXPECT_TRUE(ZQLabelCopy::isCopyable(screen->passwd));
  ZQLabelCopy::copyText(screen->passwd);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "p4ss-W0rd");
  EXPECT_FALSE(screen->gestureRecognizerShouldBegin(nullptr));
  screen->navigationBar()->backButton->click();
  ASSERT_TRUE(settlesAt(1));
  EXPECT_EQ(topIdentifier(), "ZQRootViewController");
}

TEST_F(RecoveryScreens, PhoneScreenShowsItsAddressAndNeedsTheNetwork) {
  struct Case {
    bool isPhone;
    const char *address;
    const char *note;
  } cases[] = {{true, "138****0000", "密码将以短信的形式发送给已绑定的手机号"},
               {false, "a***@x.org", "密码将以邮件的形式发送给已绑定的邮箱"}};
  for (const Case &c : cases) {
    auto *screen = open<ZQShowPhoneViewController>(ZQShowPhoneInput{
        c.address, c.isPhone ? ZQRecoveryContact::Phone : ZQRecoveryContact::Mailbox, "QR-1",
        "2026-12-30 10:00:00"});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->phoneLabel->text(), c.address);
    EXPECT_EQ(screen->sendPhoneLabel->text(), QString::fromUtf8(c.note));
  }
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  auto *screen = dynamic_cast<ZQShowPhoneViewController *>(top());
  screen->getPwdButton->click();
  EXPECT_EQ(lastToast(), "网络不可用，请检查网络设置");
  EXPECT_TRUE(sent.empty());
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  screen->getPwdButton->click();
  EXPECT_EQ(sent, std::vector<std::string>{"newPWD|QR-1|2026-12-30 10:00:00"});
  // Back from the phone screen goes to the root.
  screen->navigationBar()->backButton->click();
  ASSERT_TRUE(settlesAt(1));
}

}  // namespace
