// The result page on a replaced request: its two faces, both buttons back
// to the root, and sending again: each answer keeps the page or puts a new
// one in its place, so the stack holds one result page. A retrieved
// password and the payload never reach the log.
#include "app/devices/screens/zq_show_result_view_controller.h"

#include <mutex>

#include "app/cloud/zq_cloud_records.h"
#include "app/devices/screens/zq_device_pwd_recovery_test_support.h"
#include "app/devices/zq_device_pwd_recovery.h"
#include "platform/foundation/logger.h"

using recovery_test::RecoveryScreensTest;

namespace {

class ResultPage : public RecoveryScreensTest {
 protected:
  void SetUp() override {
    RecoveryScreensTest::SetUp();
    zqdevices::zqUseRecoverySend(
        [this](const std::string &date, const std::string &payload, const std::string &backType,
               zqcloud::ZQHttpApi::Handler onError, zqcloud::ZQHttpApi::Handler onSuccess) {
          sent.push_back(backType + "|" + payload + "|" + date);
          if (answer.status == 0)
            onSuccess(answer);
          else
            onError(answer);
        });
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> lock(logMutex);
      log += line + "\n";
    });
  }
  void TearDown() override {
    platform::Logger::setSink(nullptr);
    zqdevices::zqUseRecoverySend(nullptr);
    RecoveryScreensTest::TearDown();
  }
  ZQShowResultViewController *failurePage(bool isPhone = true) {
    return open<ZQShowResultViewController>(
        ZQShowResultInput{isPhone ? "短信发送失败" : "邮件发送失败", false,
                          isPhone ? ZQRecoveryContact::Phone : ZQRecoveryContact::Mailbox,
                          "QR-PAYLOAD-77", "20261231"});
  }
  static QMTKHttpResponse refused(int32_t code) {
    QMTKHttpResponse r;
    r.status = 1;
    r.apiErrorCode = code;
    return r;
  }
  static QMTKHttpResponse sentTo(const std::string &mobile, const std::string &mail) {
    auto bean = std::make_shared<ZQReFindDevicePwdBean>();
    bean->mobileNumber = mobile;
    bean->emailAddress = mail;
    QMTKHttpResponse r;
    r.data = ZQPublicUtil::ModelResult(YYRecordPtr(bean));
    return r;
  }
  int resultPages() const {
    int n = 0;
    for (auto *vc : nav->viewControllers())
      if (vc->identifier() == "ZQShowResultViewController") ++n;
    return n;
  }

  std::vector<std::string> sent;
  QMTKHttpResponse answer;
  std::mutex logMutex;
  std::string log;
};

TEST_F(ResultPage, ASuccessHasNoSendAgainAreaAFailureHasOne) {
  ZQShowResultInput success;
  success.resultString = "短信发送成功";
  success.isSuccess = true;
  success.contact = ZQRecoveryContact::Phone;
  auto *ok = open<ZQShowResultViewController>(success);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->resultLabel->text(), "短信发送成功");
  EXPECT_EQ(ok->resultImageView->property("imageName").toString(), "back_pwd_success");
  EXPECT_FALSE(ok->reSendView->isVisibleTo(ok));
  EXPECT_EQ(ok->reRendHeightConstraint, 0);
  auto *failed = failurePage();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->resultImageView->property("imageName").toString(), "back_pwd_failure");
  EXPECT_TRUE(failed->reSendView->isVisibleTo(failed));
  EXPECT_GT(failed->reRendHeightConstraint, 0);
}

TEST_F(ResultPage, BothButtonsGoBackToTheRoot) {
  for (int button = 0; button < 2; ++button) {
    nav->pushViewController(new ZQStubViewController("ZQShowPhoneViewController"), false);
    auto *page = failurePage();
    ASSERT_TRUE(page);
    (button == 0 ? page->sureButton : page->navigationBar()->backButton)->click();
    EXPECT_TRUE(settlesAt(1)) << button;
    EXPECT_EQ(topIdentifier(), "ZQRootViewController");
  }
}

TEST_F(ResultPage, SendingAgainKeepsOrReplacesThePage) {
  struct Case {
    const char *name;
    QMTKHttpResponse answer;
    bool isPhone;
    const char *toast;
    const char *newResult;  // null: the page stays
    bool newIsSuccess;
  } cases[] = {
      {"too often", refused(78), true, "获取密码过于频繁，请两分钟后重试", nullptr, false},
      {"sending failed again", refused(17), true, "发送安全码失败", "短信发送失败", false},
      {"mail failed again", refused(17), false, "发送安全码失败", "邮件发送失败", false},
      {"other", refused(25), true, "未知错误", nullptr, false},
      {"sent", sentTo("138****0000", ""), true, "", "短信发送成功", true},
      {"mailed", sentTo("", "a***@example.com"), false, "", "邮件发送成功", true},
  };
  for (const Case &c : cases) {
    presenter->clear();
    sent.clear();
    answer = c.answer;
    auto *page = failurePage(c.isPhone);
    ASSERT_TRUE(page);
    const int depth = nav->viewControllers().size();
    page->reSendButton->click();
    EXPECT_EQ(sent, std::vector<std::string>{"newPWD|QR-PAYLOAD-77|20261231"}) << c.name;
    EXPECT_EQ(lastToast(), c.toast) << c.name;
    platform::mainQueue()->drain();
    EXPECT_EQ(nav->viewControllers().size(), depth) << c.name;
    auto *top = dynamic_cast<ZQShowResultViewController *>(nav->topViewController());
    ASSERT_TRUE(top) << c.name;
    if (!c.newResult) {
      EXPECT_EQ(top, page) << c.name;
    } else {
      top->loadViewIfNeeded();
      EXPECT_NE(top, page) << c.name;
      EXPECT_EQ(top->resultString, QString::fromUtf8(c.newResult)) << c.name;
      EXPECT_EQ(top->isSuccess, c.newIsSuccess) << c.name;
      EXPECT_EQ(top->isPhone, c.isPhone) << c.name;
      // A new failure page can send again with the same request.
      EXPECT_EQ(top->dataString, c.newIsSuccess ? QString() : QString("QR-PAYLOAD-77")) << c.name;
    }
    EXPECT_EQ(resultPages(), 1) << c.name;
    nav->popToRootViewControllerAnimated(false);
  }
  EXPECT_EQ(log.find("QR-PAYLOAD-77"), std::string::npos);
}

TEST_F(ResultPage, AReplyWithoutADestinationLeavesTheFlow) {
  answer = sentTo("", "");
  failurePage()->reSendButton->click();
  EXPECT_EQ(lastToast(), "未知错误");
  EXPECT_TRUE(settlesAt(1));
}

TEST_F(ResultPage, WithoutNetworkNothingIsSent) {
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  failurePage()->reSendButton->click();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(lastToast(), "网络不可用，请检查网络设置");
}

TEST_F(ResultPage, TheShownPasswordIsNeverLogged) {
  auto *show =
      open<ZQShowDevicePwdViewController>(ZQShowDevicePwdInput{"找回成功！", "dev-Secret-9"});
  ASSERT_TRUE(show);
  EXPECT_EQ(show->passwd->text(), "dev-Secret-9");
  show->navigationBar()->backButton->click();
  EXPECT_TRUE(settlesAt(1));
  EXPECT_EQ(log.find("dev-Secret-9"), std::string::npos);
}

}  // namespace
