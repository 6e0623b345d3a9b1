#include "app/devices/zq_device_pwd_recovery.h"

#include <gtest/gtest.h>

#include "app/cloud/zq_cloud_records.h"
#include "app/codes/zq_code_manager.h"

namespace {

using zqdevices::ZQRecoveryStep;
using Next = ZQRecoveryStep::Next;

TEST(DevicePwdRecovery, SendProblemsInOrder) {
  const std::string twenty = "AB12CD34EF56GH78IJ90";
  struct Case {
    int network;
    std::string serial;
    std::string toast;
  } cases[] = {
      {0, twenty, "网络不可用，请检查网络设置"},
      {0, "", "网络不可用，请检查网络设置"},
      {2, "", "输入项不能为空"},
      {1, twenty.substr(0, 19), "序列号格式不正确"},
      {1, twenty + "1", "序列号格式不正确"},
      {2, "AB12CD34EF56GH78IJ9-", "序列号格式不正确"},
      {2, "AB12CD34EF56GH78IJ9 ", "序列号格式不正确"},
      // 20 bytes, but not ASCII.
      {2, "AB12CD34EF56GH78I\xc3\xa9", "序列号格式不正确"},
      {2, twenty, ""},
      {-1, "01234567890123456789", ""},
      {2, "abcdefghijklmnopqrst", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqdevices::zqRecoverySendProblem(c.network, c.serial), c.toast) << c.serial;
}

TEST(DevicePwdRecovery, DateTextIsTheDaysOwnYear) {
  // The last days of December belong to the next week-based year.
  EXPECT_EQ(zqdevices::zqRecoveryDateText(2026, 12, 28), "20261228");
  EXPECT_EQ(zqdevices::zqRecoveryDateText(2024, 12, 30), "20241230");
  EXPECT_EQ(zqdevices::zqRecoveryDateText(2027, 1, 1), "20270101");
}

ZQRecoveryStep step(Next next, std::string toast, std::string passwd = "", std::string result = "",
                    bool success = false) {
  ZQRecoveryStep s;
  s.next = next;
  s.toast = std::move(toast);
  s.passwdString = std::move(passwd);
  s.resultString = std::move(result);
  s.isSuccess = success;
  return s;
}

TEST(DevicePwdRecovery, ManualEntryAnswers) {
  ZQReFindDevicePwdBean withPwd;
  withPwd.devicePwd = "p4ss";
  ZQReFindDevicePwdBean phoneOnly;
  phoneOnly.mobileNumber = "138****0000";
  EXPECT_EQ(zqdevices::zqManualEntrySuccessStep(&withPwd),
            step(Next::ShowPassword, "", "p4ss", "找回成功！"));
  EXPECT_EQ(zqdevices::zqManualEntrySuccessStep(&phoneOnly), step(Next::Stay, "未知错误"));
  EXPECT_EQ(zqdevices::zqManualEntrySuccessStep(nullptr), step(Next::Stay, "未知错误"));
  EXPECT_EQ(zqdevices::zqManualEntryErrorStep(0), step(Next::PopToRoot, "未知错误"));
  EXPECT_EQ(zqdevices::zqManualEntryErrorStep(2),
            step(Next::PopToRoot, app::ZQCodeManager::httpApiErrorByCode(2)));
}

TEST(DevicePwdRecovery, PhoneScreenAnswers) {
  ZQReFindDevicePwdBean mail;
  mail.emailAddress = "a***@x.org";
  struct Case {
    bool error;
    int32_t code;
    const ZQReFindDevicePwdBean *reply;
    bool isPhone;
    ZQRecoveryStep want;
  } cases[] = {
      {true, 78, nullptr, true, step(Next::Stay, "获取密码过于频繁，请两分钟后重试")},
      {true, 17, nullptr, true, step(Next::ShowResult, "", "", "短信发送失败")},
      {true, 17, nullptr, false, step(Next::ShowResult, "", "", "邮件发送失败")},
      {true, 0, nullptr, true, step(Next::Pop, "未知错误")},
      {true, 2, nullptr, false, step(Next::Pop, "未知错误")},
      {false, 0, &mail, true, step(Next::ShowResult, "", "", "短信发送成功", true)},
      {false, 0, &mail, false, step(Next::ShowResult, "", "", "邮件发送成功", true)},
      {false, 0, nullptr, false, step(Next::PopToRoot, "未知错误")},
  };
  for (const Case &c : cases) {
    const ZQRecoveryStep got = c.error ? zqdevices::zqPhoneErrorStep(c.code, c.isPhone)
                                       : zqdevices::zqPhoneSuccessStep(c.reply, c.isPhone);
    EXPECT_EQ(got, c.want) << c.code << " " << c.isPhone;
  }
}

TEST(DevicePwdRecovery, RequestsSendTheirBackTypeAndPayload) {
  std::vector<std::string> sent;
  zqdevices::zqUseRecoverySend([&](const std::string &date, const std::string &payload,
                                   const std::string &backType, auto onError, auto) {
    sent.push_back(backType + "|" + payload + "|" + date);
    QMTKHttpResponse r;
    r.apiErrorCode = 78;
    onError(r);
  });
  std::vector<ZQRecoveryStep> steps;
  zqdevices::zqRequestPasswordBySerial("SERIAL", "20261231",
                                       [&](const ZQRecoveryStep &s) { steps.push_back(s); });
  zqdevices::zqRequestPasswordSent("QR", "2026-12-31 10:00:00", true,
                                   [&](const ZQRecoveryStep &s) { steps.push_back(s); });
  zqdevices::zqUseRecoverySend(nullptr);
  EXPECT_EQ(sent,
            (std::vector<std::string>{"oldPWD|SERIAL|20261231", "newPWD|QR|2026-12-31 10:00:00"}));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].next, Next::PopToRoot);
  EXPECT_EQ(steps[1].next, Next::Stay);
}

}  // namespace
