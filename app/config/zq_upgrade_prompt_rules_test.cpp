#include "app/config/zq_upgrade_prompt_rules.h"

#include <gtest/gtest.h>

using D = ZQUpgradeAlertDecision;

TEST(ZQUpgradePromptRules, AlertTestsStopAtTheFirstThatFails) {
  struct Case {
    const char *name;
    ZQUpgradeAlertContext c;
    D want;
  };
  const ZQUpgradeAlertContext ok{true, true, false, "u1", false};
  auto with = [&](auto edit) {
    ZQUpgradeAlertContext c = ok;
    edit(c);
    return c;
  };
  const Case cases[] = {
      {"all pass", ok, D::kShow},
      {"logged out", with([](auto &c) {
         c.isLogin = false;
         c.alertSwitchOn = false;
       }),
       D::kNotLoggedIn},
      {"switch off", with([](auto &c) {
         c.alertSwitchOn = false;
         c.uid = "";
       }),
       D::kSwitchOff},
      {"already up", with([](auto &c) { c.alertAlreadyUp = true; }), D::kAlreadyUp},
      {"no uid", with([](auto &c) {
         c.uid = "";
         c.upgradeScreenEntered = true;
       }),
       D::kNoUid},
      {"screen open", with([](auto &c) { c.upgradeScreenEntered = true; }), D::kScreenOpen},
  };
  ZQUpgradePromptRules rules;
  for (const Case &c : cases) EXPECT_EQ(rules.alertDecision(c.c), c.want) << c.name;
}

TEST(ZQUpgradePromptRules, OneAlertPerAccountAndRun) {
  ZQUpgradePromptRules rules;
  ZQUpgradeAlertContext c{true, true, false, "u1", false};
  EXPECT_EQ(rules.alertDecision(c), D::kShow);
  EXPECT_TRUE(rules.markAlertAnswered("u1"));
  EXPECT_EQ(rules.alertDecision(c), D::kAnswered);
  c.uid = "u2";  // another account logs in: its own alert
  EXPECT_EQ(rules.alertDecision(c), D::kShow);
  EXPECT_FALSE(rules.markAlertAnswered(""));
  ZQUpgradePromptRules nextRun;  // marks are not stored
  c.uid = "u1";
  EXPECT_EQ(nextRun.alertDecision(c), D::kShow);
}

TEST(ZQUpgradePromptRules, SuspendMarkPerAccount) {
  ZQUpgradePromptRules rules;
  EXPECT_EQ(rules.hasShowSuspend("u1"), "false");
  EXPECT_TRUE(rules.saveAccountWithSuspendShowed("u1"));
  EXPECT_EQ(rules.hasShowSuspend("u1"), "true");
  EXPECT_EQ(rules.hasShowSuspend("u2"), "false");
  EXPECT_FALSE(rules.saveAccountWithSuspendShowed(""));
  EXPECT_EQ(rules.hasShowSuspend(""), "false");
}

TEST(ZQUpgradePromptRules, ButtonOnlyOnTheDevicesManagerAndNoticeOnlyInTheScreen) {
  EXPECT_TRUE(ZQUpgradePromptRules::suspendButtonAllowed(true, "ZQDevicesManagerViewController"));
  EXPECT_FALSE(ZQUpgradePromptRules::suspendButtonAllowed(false, "ZQDevicesManagerViewController"));
  EXPECT_FALSE(ZQUpgradePromptRules::suspendButtonAllowed(true, "ZQLiveViewController"));
  EXPECT_FALSE(ZQUpgradePromptRules::suspendButtonAllowed(true, ""));
  EXPECT_TRUE(ZQUpgradePromptRules::noticeBarOffered(true, true, true));
  EXPECT_FALSE(ZQUpgradePromptRules::noticeBarOffered(false, true, true));
  EXPECT_FALSE(ZQUpgradePromptRules::noticeBarOffered(true, false, true));
  EXPECT_FALSE(ZQUpgradePromptRules::noticeBarOffered(true, true, false));
  EXPECT_FALSE(ZQUpgradePromptRules::alertSwitchForNoWarning(true));  // ticked: off
  EXPECT_TRUE(ZQUpgradePromptRules::alertSwitchForNoWarning(false));
}
