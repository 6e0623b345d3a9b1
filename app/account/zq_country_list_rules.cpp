/*
 * Decides from the opener's marks and plain strings alone, and keeps no state between calls. The
 * answer after a region choice leans on the switch question's key: an empty key is how it learns
 * that no account flow opened the picker.
 */
#include "app/account/zq_country_list_rules.h"

#include <unicode/unistr.h>

bool zqCountryListShowsPhoneCode(const ZQCountryListMarks &marks, int64_t loginType) {
  if (marks.isFaceimportType) return false;
  // Tested before the e-mail mark, so a login picker in e-mail mode still shows codes when
  // loginType is 1.
  if (marks.isLoginType) return loginType == 1;
  return !marks.isEmailType;
}

ZQCountryChoiceStep zqCountryChoiceAfterSupport(const ZQCountryListMarks &marks, bool isSupport) {
  if (isSupport) return ZQCountryChoiceStep::DeliverSupported;
  // Without a flow there is no question to ask: the answer is handed over.
  if (marks.isEmailType || zqCountrySwitchMessageKey(marks).empty())
    return ZQCountryChoiceStep::DeliverUnsupported;
  return ZQCountryChoiceStep::AskToSwitch;
}

std::string zqCountrySwitchMessageKey(const ZQCountryListMarks &marks) {
  if (marks.isSignUpType) return "该地区不支持手机号注册，是否切换至邮箱注册";
  if (marks.isLoginType) return "该地区不支持手机号登录，是否切换至用户名或邮箱登录";
  if (marks.isBackPwdType) return "该地区不支持手机号找回密码，是否切换至邮箱找回密码";
  return "";
}

bool zqCountryListShowsCurrentRegion(const std::string &code, const std::string &name) {
  // Characters, not bytes: a name of one Chinese character is one.
  return code.size() >= 2 && icu::UnicodeString::fromUTF8(name).countChar32() > 1;
}

std::string zqCountryCurrentRegionLead(const std::string &localised) {
  std::string lead = localised;
  for (const std::string colon : {":", "："}) {
    // "：" takes three bytes in UTF-8 and ":" one, so both steps go by the colon's own length.
    if (lead.size() >= colon.size() &&
        lead.compare(lead.size() - colon.size(), colon.size(), colon) == 0) {
      lead.erase(lead.size() - colon.size());
      break;
    }
  }
  return lead;
}
