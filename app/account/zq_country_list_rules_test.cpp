/*
 * Checks the picker's decisions as tables of marks and expected answers, with no widget or service
 * behind them. Four small builders make the marks of one flow each, and the cases vary the mode,
 * the stored login type or the service's answer around them. The text rules are checked with
 * Chinese as well as ASCII input, because there bytes and characters differ.
 */
#include "app/account/zq_country_list_rules.h"

#include <gtest/gtest.h>

namespace {

// The values go by position: login, sign-up, recovery, face import, e-mail. Reordering the
// struct's bool fields would still compile but would silently change which flow these builders
// describe.
ZQCountryListMarks login(bool email) { return {true, false, false, false, email}; }
ZQCountryListMarks signUp(bool email) { return {false, true, false, false, email}; }
ZQCountryListMarks recovery(bool email) { return {false, false, true, false, email}; }
ZQCountryListMarks faceImport() { return {false, false, false, true, false}; }

}  // namespace

TEST(CountryListRules, CallingCodesFollowTheFlowAndItsMode) {
  struct Case {
    ZQCountryListMarks marks;
    int64_t loginType;
    bool shown;
  } cases[] = {
      // The login screen goes by the stored login type, not by its mark.
      {login(false), 1, true},    {login(true), 1, true},   {login(false), 0, false},
      {signUp(false), 0, true},   {signUp(true), 1, false}, {recovery(false), 0, true},
      {recovery(true), 1, false}, {faceImport(), 1, false},
  };
  // The marks are printed with a failure because the rows have no names; the digits tell which one
  // it was.
  for (const Case &c : cases)
    EXPECT_EQ(zqCountryListShowsPhoneCode(c.marks, c.loginType), c.shown)
        << c.marks.isLoginType << c.marks.isSignUpType << c.marks.isEmailType << c.loginType;
}

TEST(CountryListRules, UnsupportedRegionAsksOnlyInPhoneModeOfAFlow) {
  using Step = ZQCountryChoiceStep;
  struct Case {
    ZQCountryListMarks marks;
    bool isSupport;
    Step step;
  } cases[] = {
      {login(false), true, Step::DeliverSupported},
      {login(false), false, Step::AskToSwitch},
      {signUp(false), false, Step::AskToSwitch},
      {recovery(false), false, Step::AskToSwitch},
      {login(true), false, Step::DeliverUnsupported},
      {signUp(true), true, Step::DeliverSupported},
      // No flow: nothing to switch to.
      {ZQCountryListMarks{}, false, Step::DeliverUnsupported},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqCountryChoiceAfterSupport(c.marks, c.isSupport), c.step)
        << c.marks.isLoginType << c.marks.isSignUpType << c.marks.isEmailType << c.isSupport;
}

TEST(CountryListRules, SwitchQuestionGoesBySignUpThenLoginThenRecovery) {
  EXPECT_EQ(zqCountrySwitchMessageKey(signUp(false)), "该地区不支持手机号注册，是否切换至邮箱注册");
  EXPECT_EQ(zqCountrySwitchMessageKey(login(false)),
            "该地区不支持手机号登录，是否切换至用户名或邮箱登录");
  EXPECT_EQ(zqCountrySwitchMessageKey(recovery(false)),
            "该地区不支持手机号找回密码，是否切换至邮箱找回密码");
  // With all three flow marks set, the sign-up question must win, which pins the order of the
  // checks.
  EXPECT_EQ(zqCountrySwitchMessageKey({true, true, true, false, false}),
            zqCountrySwitchMessageKey(signUp(false)));
  EXPECT_EQ(zqCountrySwitchMessageKey({false, false, false, false, false}), "");
}

TEST(CountryListRules, CurrentRegionStripNeedsACodeAndAName) {
  EXPECT_TRUE(zqCountryListShowsCurrentRegion("CN", "China"));
  EXPECT_FALSE(zqCountryListShowsCurrentRegion("C", "China"));
  EXPECT_FALSE(zqCountryListShowsCurrentRegion("", "China"));
  EXPECT_FALSE(zqCountryListShowsCurrentRegion("XX", ""));
  // One character but three bytes: counting bytes would wrongly show the strip for it.
  EXPECT_FALSE(zqCountryListShowsCurrentRegion("XX", "中"));
  EXPECT_TRUE(zqCountryListShowsCurrentRegion("XX", "中国"));
}

TEST(CountryListRules, StripLeadNeverEndsInAColon) {
  EXPECT_EQ(zqCountryCurrentRegionLead("当前网络所属地区:"), "当前网络所属地区");
  // Ends in the full-width colon, which the loop reaches only after ":" has failed to match.
  EXPECT_EQ(zqCountryCurrentRegionLead("Region of the current network："),
            "Region of the current network");
  EXPECT_EQ(zqCountryCurrentRegionLead("Current region"), "Current region");
  EXPECT_EQ(zqCountryCurrentRegionLead(""), "");
}
