#include "app/config/zq_upgrade_prompt_rules.h"

ZQUpgradeAlertDecision ZQUpgradePromptRules::alertDecision(const ZQUpgradeAlertContext &c) const {
  if (!c.isLogin) return ZQUpgradeAlertDecision::kNotLoggedIn;
  if (!c.alertSwitchOn) return ZQUpgradeAlertDecision::kSwitchOff;
  if (c.alertAlreadyUp) return ZQUpgradeAlertDecision::kAlreadyUp;
  if (c.uid.empty()) return ZQUpgradeAlertDecision::kNoUid;
  auto it = accountHasShowedAlertDic_.find(c.uid);
  if (it != accountHasShowedAlertDic_.end() && it->second == "true")
    return ZQUpgradeAlertDecision::kAnswered;
  if (c.upgradeScreenEntered) return ZQUpgradeAlertDecision::kScreenOpen;
  return ZQUpgradeAlertDecision::kShow;
}

bool ZQUpgradePromptRules::markAlertAnswered(const std::string &uid) {
  if (uid.empty()) return false;
  accountHasShowedAlertDic_[uid] = "true";
  return true;
}

bool ZQUpgradePromptRules::saveAccountWithSuspendShowed(const std::string &uid) {
  if (uid.empty()) return false;
  accountHasShowedSuspendDic_[uid] = "true";
  return true;
}

std::string ZQUpgradePromptRules::hasShowSuspend(const std::string &uid) const {
  auto it = accountHasShowedSuspendDic_.find(uid);
  return !uid.empty() && it != accountHasShowedSuspendDic_.end() && it->second == "true" ? "true"
                                                                                         : "false";
}

bool ZQUpgradePromptRules::suspendButtonAllowed(bool isLogin, const std::string &currentScreen) {
  return isLogin && currentScreen == kDevicesManager;
}

bool ZQUpgradePromptRules::noticeBarOffered(bool upgradeScreenEntered, bool noticeHidden,
                                            bool hasDelegate) {
  return upgradeScreenEntered && noticeHidden && hasDelegate;
}
