#pragma once
// The upgrade prompts' decisions, apart from their views: which account has
// answered the upgrade alert or seen the floating button in this run, and
// whether the alert, the button and the notice bar may come up now. The
// marks live in memory only, so each run starts without any.

#include <map>
#include <string>

// What the alert's tests read, in the order they are made; the first one
// that fails decides.
struct ZQUpgradeAlertContext {
  bool isLogin = false;
  bool alertSwitchOn = false;   // the stored "do remind" switch
  bool alertAlreadyUp = false;  // a view with the alert's tag is on the key window
  std::string uid;              // "" when the stored user has none
  bool upgradeScreenEntered = false;
};

enum class ZQUpgradeAlertDecision {
  kShow,
  kNotLoggedIn,
  kSwitchOff,
  kAlreadyUp,
  kNoUid,
  kAnswered,
  kScreenOpen,
};

class ZQUpgradePromptRules {
 public:
  ZQUpgradeAlertDecision alertDecision(const ZQUpgradeAlertContext &c) const;
  // Either alert button: the account answered for this run. False without
  // a uid (nothing is marked).
  bool markAlertAnswered(const std::string &uid);
  // An upgrade was started or restored for the account: the floating button
  // keeps being offered for the rest of the run.
  bool saveAccountWithSuspendShowed(const std::string &uid);
  // "true" or "false".
  std::string hasShowSuspend(const std::string &uid) const;

  // The floating button goes only onto the devices manager of a logged-in
  // account.
  static bool suspendButtonAllowed(bool isLogin, const std::string &currentScreen);
  // The notice bar is offered only to the prompts' own upgrade screen.
  static bool noticeBarOffered(bool upgradeScreenEntered, bool noticeHidden, bool hasDelegate);
  // The alert's do-not-warn-again box, given its new state: the stored switch.
  static bool alertSwitchForNoWarning(bool checked) { return !checked; }

  static constexpr const char *kDevicesManager = "ZQDevicesManagerViewController";

 private:
  std::map<std::string, std::string> accountHasShowedAlertDic_;
  std::map<std::string, std::string> accountHasShowedSuspendDic_;
};
