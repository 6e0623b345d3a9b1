/*
 * Sorts an account into one of three kinds and turns it into the text a screen shows and the
 * values a request sends. The first step's route reads separate phone and e-mail fields, the later
 * route a single string whose meaning depends on the kind. Both clean a number with the same
 * helpers, so the same number and code give equal sent values on either route. No state is kept
 * between calls.
 */
#include "app/account/zq_account_kind.h"

#include <algorithm>

namespace {

std::string zqAccountTrimmed(const std::string &text) {
  const char *space = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(space);
  // A text of white space only ends here; substr with npos as its start would throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string zqAccountWithout(std::string text, char c) {
  text.erase(std::remove(text.begin(), text.end(), c), text.end());
  return text;
}

}  // namespace

ZQAccountKind zqAccountKindOf(int64_t appModel, bool isEmailType) {
  if (appModel == 1) return ZQAccountKind::DomesticPhone;
  return isEmailType ? ZQAccountKind::Email : ZQAccountKind::ForeignPhone;
}

std::string zqAccountWithoutBlanks(const std::string &text) {
  // Only plain spaces go from the middle; tabs and line breaks go at the ends, so " 138 0013
  // 8000\n" becomes "13800138000".
  return zqAccountTrimmed(zqAccountWithout(text, ' '));
}

ZQAccountSent zqAccountFromFields(ZQAccountKind kind, const std::string &phoneField,
                                  const std::string &phoneCode, const std::string &emailField) {
  switch (kind) {
    case ZQAccountKind::DomesticPhone: {
      const std::string account = zqAccountWithoutBlanks(phoneField);
      return {account, account, ""};
    }
    case ZQAccountKind::ForeignPhone: {
      // Blanks stay: the service reads the calling code's digits and the
      // number as the user grouped them.
      const std::string account = zqAccountWithout(phoneCode + phoneField, '+');
      return {account, account, ""};
    }
    case ZQAccountKind::Email: return {emailField, "", emailField};
  }
  return {};
}

std::string zqAccountShown(ZQAccountKind kind, const std::string &mobilePhoneNumberString,
                           const std::string &phoneCodeStr) {
  switch (kind) {
    case ZQAccountKind::DomesticPhone: return "+86 " + mobilePhoneNumberString;
    case ZQAccountKind::ForeignPhone: return phoneCodeStr + " " + mobilePhoneNumberString;
    case ZQAccountKind::Email: return mobilePhoneNumberString;
  }
  return {};
}

ZQAccountSent zqAccountSentLater(ZQAccountKind kind, const std::string &mobilePhoneNumberString,
                                 const std::string &phoneCodeStr) {
  switch (kind) {
    case ZQAccountKind::DomesticPhone: {
      const std::string phone = zqAccountWithoutBlanks(mobilePhoneNumberString);
      return {phone, phone, ""};
    }
    case ZQAccountKind::ForeignPhone: {
      // "+44" and "7700 900123" join to "447700 900123"; a "+" typed in the number itself goes
      // too.
      const std::string phone = zqAccountWithout(phoneCodeStr + mobilePhoneNumberString, '+');
      return {phone, phone, ""};
    }
    case ZQAccountKind::Email: return {mobilePhoneNumberString, "", mobilePhoneNumberString};
  }
  return {};
}
