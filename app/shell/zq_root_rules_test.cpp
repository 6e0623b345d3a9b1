// The root container's decisions as tables: the first section by the
// stored flags, the app-lock kinds with the repair, the auto-login's
// replies, and the orientations of the app and of its window.
#include "app/shell/zq_root_rules.h"

#include <gtest/gtest.h>

#include "app/codes/zq_code_manager.h"
#include "app/shell/zq_full_screen_flag.h"

// Live needs both consent and an earlier launch; either one alone still leads to the welcome
// section. The two alarm rows have opposite flags and the same result, which shows that the alarm
// is decided before them.
TEST(ZQRootRules, FirstSectionByConsentLaunchAndWaitingAlarm) {
  struct Case {
    bool consent, launched, alarm;
    const char *identifier;
    bool openedForAlarm;
  };
  const Case cases[] = {
      {false, false, false, zqroot::kWelcome, false},
      {true, false, false, zqroot::kWelcome, false},  // first launch, whatever the consent
      {false, true, false, zqroot::kWelcome, false},
      {true, true, false, zqroot::kLive, false},
      {true, true, true, zqroot::kEvents, true},
      {false, false, true, zqroot::kEvents, true},
  };
  for (const Case &c : cases) {
    const zqroot::FirstSection s = zqroot::firstSection(c.consent, c.launched, c.alarm);
    EXPECT_EQ(s.identifier, c.identifier) << c.consent << c.launched << c.alarm;
    EXPECT_EQ(s.openedForAlarm, c.openedForAlarm);
  }
}

// The neighbours on both sides of the valid range matter here: 9003 and -1 must ask for the
// repair, while 9000, also without a lock screen, must not. Otherwise a valid "no lock" would be
// rewritten at each start.
TEST(ZQRootRules, AppLockKindsAndTheRepairOfAnyOther) {
  struct Case {
    int64_t stored;
    const char *lockScreen;
    bool repair;
  };
  const Case cases[] = {
      {9000, "", false},
      {9001, "ZQTextPWDCheckViewController", false},
      {9002, "ZQGeustruePWDCheckViewController", false},
      {0, "", true},  // never written
      {9003, "", true},
      {-1, "", true},
  };
  for (const Case &c : cases) {
    const zqroot::AppLock lock = zqroot::appLockFor(c.stored);
    EXPECT_EQ(lock.lockScreen, c.lockScreen) << c.stored;
    EXPECT_EQ(lock.repair, c.repair) << c.stored;
  }
}

// A toast and a notice never come together: status 2 passes its text on as a toast and ignores the
// code, any other status looks the code up and ignores the text.
TEST(ZQRootRules, AutoLoginRepliesAndWhatTheyLeadTo) {
  struct Case {
    const char *what;
    zqroot::LoginOutcome outcome;
    std::optional<std::string> toast, notice;
    bool logOut;
  };
  // The outcomes are computed while the table is built. Expected notices come from the same lookup
  // as the code under test, so the rows check which code is used and not its wording.
  const Case cases[] = {
      {"network failure", zqroot::loginErrorOutcome(2, "网络不可用，请检查网络设置", 0),
       "网络不可用，请检查网络设置", std::nullopt, false},
      {"16", zqroot::loginErrorOutcome(1, "", 16), std::nullopt,
       app::ZQCodeManager::httpApiErrorByCode(16), true},
      {"other code", zqroot::loginErrorOutcome(1, "", 10001), std::nullopt,
       app::ZQCodeManager::httpApiErrorByCode(10001), false},
      {"refused kind", zqroot::loginSuccessOutcome(false), std::nullopt, std::nullopt, true},
      {"accepted", zqroot::loginSuccessOutcome(true), std::nullopt, std::nullopt, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.outcome.errorToast, c.toast) << c.what;
    EXPECT_EQ(c.outcome.noticeError, c.notice) << c.what;
    EXPECT_EQ(c.outcome.logOut, c.logOut) << c.what;
  }
}

TEST(ZQRootRules, OrientationsOfTheAppAndOfItsWindow) {
  struct Case {
    std::optional<std::string> current;
    bool advertisement, fullScreen;
    bool rotate;
    unsigned mask;
  };
  // The mask 26 is portrait 2 + landscape right 8 + landscape left 16. The advertisement and full
  // screen rows stop the turning but keep the mask at 26; only the welcome section narrows it to
  // 2.
  const Case cases[] = {
      {std::nullopt, false, false, true, 26},  {zqroot::kWelcome, false, false, false, 2},
      {zqroot::kLive, false, false, true, 26}, {zqroot::kLive, true, false, false, 26},
      {zqroot::kLive, false, true, false, 26}, {zqroot::kEvents, false, false, true, 26},
  };
  for (const Case &c : cases) {
    // No current section behaves like any section other than welcome.
    EXPECT_EQ(zqroot::rootShouldAutorotate(c.current, c.advertisement, c.fullScreen), c.rotate)
        << c.current.value_or("none");
    EXPECT_EQ(zqroot::rootSupportedInterfaceOrientations(c.current), c.mask);
  }
  // Drawing drops portrait: 26 - 2 = 24.
  EXPECT_EQ(zqroot::windowSupportedInterfaceOrientations(true), 24u);
  EXPECT_EQ(zqroot::windowSupportedInterfaceOrientations(false), 26u);
}

// The flag belongs to the class and outlives the test, so it is switched off again at the end. The
// first check holds only if nothing earlier in the process has set it.
TEST(ZQFullScreenFlag, StartsOffAndHoldsWhatIsSet) {
  EXPECT_FALSE(ZQFullScreenFlag::isFullScreen());
  ZQFullScreenFlag::setFullScreen(true);
  EXPECT_TRUE(ZQFullScreenFlag::isFullScreen());
  ZQFullScreenFlag::setFullScreen(false);
  EXPECT_FALSE(ZQFullScreenFlag::isFullScreen());
}
