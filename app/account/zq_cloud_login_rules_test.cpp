/*
 * Checks the cloud login rules against tables of inputs and fixed times, then the record of a
 * scanned QR code against scratch settings. The message texts go through the localizer, so the
 * preferred language is set before they are compared. The scan record is reached through static
 * functions and outlives a single test, so its test resets it before the first check and again
 * after writing.
 */
#include "app/account/zq_cloud_login_rules.h"

#include <gtest/gtest.h>

#include "app/account/zq_scan_qrcode_record.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/localizer.h"

TEST(CloudLoginRules, ModeFromAppModelAndLoginType) {
  struct Case {
    int64_t appModel, loginType;
    ZQCloudLoginMode mode;
    ZQCloudLoginLayout areaLayout;
  };
  // App model 1 appears with both login types to show that the type is ignored; 2 and 3 take the
  // same path.
  const Case cases[] = {
      {1, 0, ZQCloudLoginMode::China, ZQCloudLoginLayout::Area},
      {1, 1, ZQCloudLoginMode::China, ZQCloudLoginLayout::Area},
      {3, 0, ZQCloudLoginMode::Email, ZQCloudLoginLayout::EmailTab},
      {3, 1, ZQCloudLoginMode::Phone, ZQCloudLoginLayout::PhoneTab},
      {2, 1, ZQCloudLoginMode::Phone, ZQCloudLoginLayout::PhoneTab},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zqCloudLoginMode(c.appModel, c.loginType), c.mode) << c.appModel << c.loginType;
    EXPECT_EQ(zqCloudLoginAreaLayout(c.mode), c.areaLayout);
  }
}

TEST(CloudLoginRules, AccountTexts) {
  EXPECT_EQ(zqCloudLoginPhoneAccount("+44", "7700900123"), "447700900123");
  EXPECT_EQ(zqCloudLoginPhoneAccount("+1", "+5551234"), "15551234");
  EXPECT_EQ(zqCloudLoginTrimAccount(" \t ann lee \n"), "ann lee");
  EXPECT_EQ(zqCloudLoginTrimAccount("\n\t "), "");
  struct Split {
    const char *account, *code, *number;
  };
  // "44" with "+44" leaves an empty number because the code's two digits just fit; "4" is shorter
  // than they are and comes back whole.
  const Split splits[] = {{"447700900123", "+44", "7700900123"},
                          {"15551234", "+1", "5551234"},
                          {"44", "+44", ""},
                          {"4", "+44", "4"},      // code longer than the account
                          {"4477", "", "4477"}};  // no code
  for (const Split &s : splits)
    EXPECT_EQ(zqCloudLoginNumberOfAccount(s.account, s.code), s.number) << s.account;
}

TEST(CloudLoginRules, LockWaitAndMessages) {
  platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
  const int64_t t = 1'700'000'000;
  EXPECT_EQ(zqCloudLoginWait(std::nullopt, t), -1);
  EXPECT_EQ(zqCloudLoginWait(t, t), 29);      // at the fifth failure
  EXPECT_EQ(zqCloudLoginWait(t, t + 29), 0);  // unlocked
  EXPECT_EQ(zqCloudLoginWait(t, t + 30), -1);
  EXPECT_EQ(zqCloudLoginWait(t, t + 31), -1);
  // Below five failures the wait is not used, so -1 is passed; the count is taken from five,
  // leaving 4 tries down to 1.
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(zqCloudLoginFailureText(n, -1),
              "密码输入错误，您还能输入" + std::to_string(5 - n) + "次");
  EXPECT_EQ(zqCloudLoginFailureText(5, 30), "输入错误5次，请30秒后再试");
}

TEST(ScanQRCodeRecord, InMemoryTakenOnceNeverInSettings) {
  ScratchStorage scratch;
  // The storage object is built on the same scratch settings that has() looks at, so the checks
  // see what is written or purged through it.
  ZQAppStorage storage(*scratch.defaults);
  ZQScanQRCodeRecord::reset();
  EXPECT_EQ(ZQScanQRCodeRecord::current(), ZQScanQRCodeRecord{});
  ZQScanQRCodeRecord::write({"2026-12-30", "DATA", true, false});
  EXPECT_TRUE(ZQScanQRCodeRecord::current().isNeedJumpToBackPWD);
  EXPECT_FALSE(scratch.defaults->has(ZQScanQRCodeRecord::kSettingsKey));
  ZQScanQRCodeRecord::reset();
  EXPECT_EQ(ZQScanQRCodeRecord::current(), ZQScanQRCodeRecord{});
  // A record an older version stored is dropped.
  storage.writeScanQRCodeDic({{"dataString", platform::Value("DATA")}});
  ZQScanQRCodeRecord::purgeSettings(storage);
  EXPECT_FALSE(scratch.defaults->has(ZQScanQRCodeRecord::kSettingsKey));
}
