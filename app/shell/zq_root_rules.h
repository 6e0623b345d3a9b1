#pragma once
// The root container's decisions, apart from its screens: the first
// section, the app-lock kind, what a reply of the cloud auto-login leads
// to, and the orientations of the whole app and of its window.

#include <cstdint>
#include <optional>
#include <string>

namespace zqroot {

// Section identifiers the root opens.
inline constexpr const char *kMenu = "MenuViewController";
inline constexpr const char *kWelcome = "welcomeLoginNavigationController";
inline constexpr const char *kLive = "LiveNavigationController";
inline constexpr const char *kEvents = "EventsManagerNavigationController";
inline constexpr const char *kCloudLogin = "CloudLoginNavigationController";
// The lock screens' identifiers.
inline constexpr const char *kTextLock = "ZQTextPWDCheckViewController";
inline constexpr const char *kGestureLock = "ZQGeustruePWDCheckViewController";

// The user-defaults key of the app-lock kind and its values.
inline constexpr const char *kPasswordTypeKey = "kPasswordType";
inline constexpr int64_t kPasswordNone = 9000;
inline constexpr int64_t kPasswordText = 9001;
inline constexpr int64_t kPasswordGesture = 9002;

struct FirstSection {
  std::string identifier;
  // The alarm events section opened because an alarm push was waiting: the
  // waiting flag is cleared and "opened at start" is set.
  bool openedForAlarm = false;
};
// Live once consent is given and the app ran before, else the welcome
// section; a waiting alarm push opens the alarm events instead.
FirstSection firstSection(bool consentGiven, bool launchedBefore, bool alarmPending);

struct AppLock {
  // The lock screen's identifier; empty for no lock.
  std::string lockScreen;
  // The stored value was none of the three kinds: store 9000 instead.
  bool repair = false;
};
AppLock appLockFor(int64_t storedKind);

// What a reply of the auto-login leads to.
struct LoginOutcome {
  std::optional<std::string> errorToast;   // a network failure's text
  std::optional<std::string> noticeError;  // shown by shownoticeAlertWithError
  bool logOut = false;                     // cloudLoginFailToOut
};
// An error reply: status 2 is a network failure; any other carries a code,
// 16 meaning that user name and password do not match.
LoginOutcome loginErrorOutcome(int64_t status, const std::string &info, int32_t apiErrorCode);
// A success: with a reply nothing more; without one the account kind was
// refused.
LoginOutcome loginSuccessOutcome(bool hasReply);

// The app's orientations: upright while the welcome section is current;
// no turning then, while the advertisement is up or a pane is full screen.
bool rootShouldAutorotate(const std::optional<std::string> &currentIdentifier,
                          bool advertisementShown, bool fullScreen);
unsigned rootSupportedInterfaceOrientations(const std::optional<std::string> &currentIdentifier);
// The window's rule: both landscapes while the HTML5 screen draws, else
// every orientation but upside down.
unsigned windowSupportedInterfaceOrientations(bool isDrawArea);

}  // namespace zqroot
