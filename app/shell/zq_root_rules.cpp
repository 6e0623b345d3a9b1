/*
 * Turns stored flags, login replies and screen state into plain results for the root container to
 * act on. The functions keep no state and change nothing: clearing a flag, storing a repaired
 * value or logging out is left to the caller, who reads the request from the returned struct.
 */
#include "app/shell/zq_root_rules.h"

#include "app/codes/zq_code_manager.h"

namespace {

// The platform's orientation masks: portrait 2, landscape right 8, left 16.
constexpr unsigned kRootMaskPortrait = 2;
constexpr unsigned kRootMaskLandscapes = 8 | 16;

}  // namespace

namespace zqroot {

FirstSection firstSection(bool consentGiven, bool launchedBefore, bool alarmPending) {
  // Tested first, so a waiting alarm wins even before consent or a first launch.
  if (alarmPending) return {kEvents, true};
  return {consentGiven && launchedBefore ? kLive : kWelcome, false};
}

AppLock appLockFor(int64_t storedKind) {
  switch (storedKind) {
    case kPasswordNone: return {};
    case kPasswordText: return {kTextLock, false};
    case kPasswordGesture: return {kGestureLock, false};
    default: return {"", true};
  }
}

LoginOutcome loginErrorOutcome(int64_t status, const std::string &info, int32_t apiErrorCode) {
  LoginOutcome out;
  if (status == 2) {
    out.errorToast = info;
    return out;
  }
  out.noticeError = app::ZQCodeManager::httpApiErrorByCode(apiErrorCode);
  // Only code 16 ends the session; other codes show their notice and leave the user logged in.
  out.logOut = apiErrorCode == 16;
  return out;
}

LoginOutcome loginSuccessOutcome(bool hasReply) {
  LoginOutcome out;
  out.logOut = !hasReply;
  return out;
}

bool rootShouldAutorotate(const std::optional<std::string> &currentIdentifier,
                          bool advertisementShown, bool fullScreen) {
  if (currentIdentifier && *currentIdentifier == kWelcome) return false;
  return !advertisementShown && !fullScreen;
}

unsigned rootSupportedInterfaceOrientations(const std::optional<std::string> &currentIdentifier) {
  if (currentIdentifier && *currentIdentifier == kWelcome) return kRootMaskPortrait;
  return kRootMaskPortrait | kRootMaskLandscapes;
}

unsigned windowSupportedInterfaceOrientations(bool isDrawArea) {
  // Gives 8 | 16 = 24 while drawing, otherwise 2 | 24 = 26.
  return isDrawArea ? kRootMaskLandscapes : kRootMaskPortrait | kRootMaskLandscapes;
}

}  // namespace zqroot
