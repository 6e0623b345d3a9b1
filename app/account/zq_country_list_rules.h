#pragma once
// The decisions of the region picker screen that need no widget: which
// flow opened it, whether calling codes are shown, what follows the
// account service's phone-support answer, the flow's switch question, and
// whether the current region's strip is shown.

#include <cstdint>
#include <string>

// Set by the screen that opens the picker, before it is shown.
struct ZQCountryListMarks {
  bool isLoginType = false;
  bool isSignUpType = false;
  bool isBackPwdType = false;
  bool isFaceimportType = false;
  // The opener is in its e-mail (or user-name) mode, not its phone mode.
  bool isEmailType = false;
};

// Calling codes beside the names: never in the face-import picker; opened
// by the login screen, only while the stored login type is phone login
// (1); opened by another flow, only while it is in its phone mode.
bool zqCountryListShowsPhoneCode(const ZQCountryListMarks &marks, int64_t loginType);

// What a region choice leads to once the service has answered.
enum class ZQCountryChoiceStep {
  DeliverSupported,    // hand over, phone numbers supported
  DeliverUnsupported,  // hand over, phone numbers not supported
  AskToSwitch,         // ask whether to switch to e-mail; nothing handed over yet
};
ZQCountryChoiceStep zqCountryChoiceAfterSupport(const ZQCountryListMarks &marks, bool isSupport);

// The switch question's key for the flow (sign-up, then login, then
// password recovery); "" when no account flow opened the picker.
std::string zqCountrySwitchMessageKey(const ZQCountryListMarks &marks);

// The current region's strip is shown for a code of two characters or
// more whose display name is longer than one character.
bool zqCountryListShowsCurrentRegion(const std::string &code, const std::string &name);

// The strip's lead text from the localised "当前网络所属地区:", which the
// strip follows with "：" itself: a colon the translation ends with is
// dropped so that the line never shows two.
std::string zqCountryCurrentRegionLead(const std::string &localised);
