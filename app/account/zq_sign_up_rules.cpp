/*
 * Turns an account kind into the rows to show, the check its fields must pass and the record to
 * store. Only zqFillSignedUpRecord changes anything, namely the record it is given.
 */
#include "app/account/zq_sign_up_rules.h"

#include "app/account/zq_country_list.h"
#include "app/cloud/zq_account_records.h"
#include "app/text/zq_string_ext.h"

ZQSignUpLayout zqSignUpOpeningLayout(ZQAccountKind kind) {
  switch (kind) {
    // The flags follow the struct's order: country row, phone row, e-mail row, kind switch.
    case ZQAccountKind::DomesticPhone: return {false, true, false, false};
    case ZQAccountKind::ForeignPhone: return {true, true, false, true};
    case ZQAccountKind::Email: return {false, false, true, false};
  }
  return {};
}

bool zqAccountFieldsValid(ZQAccountKind kind, const std::string &phoneField,
                          const std::string &phoneCode, const std::string &emailField) {
  switch (kind) {
    case ZQAccountKind::DomesticPhone:
      return ZQStringExt::isMobileNumber(zqAccountWithoutBlanks(phoneField));
    case ZQAccountKind::ForeignPhone:
      return !ZQStringExt::isEmpty(phoneCode) &&
             ZQStringExt::isForeignPhone(zqAccountWithoutBlanks(phoneField));
    case ZQAccountKind::Email: return ZQStringExt::isEmail(emailField);
  }
  return false;
}

std::string zqDomesticGrouping(const std::string &text) {
  // Blanks count too, so the text must come ungrouped: "138 0013 8000" has 13 characters and gives
  // an empty result.
  if (text.size() > 11) return {};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (i == 2 || i == 6) out += ' ';
  }
  return out;
}

bool zqIsValiEmail(const std::string &text) {
  return ZQStringExt::matchesPattern(text, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
}

ZQStoredAccount zqFillSignedUpRecord(ZQUserInfoBean &record, ZQAccountKind kind,
                                     const ZQAccountSent &sent, const std::string &digest) {
  ZQStoredAccount stored;
  switch (kind) {
    case ZQAccountKind::Email:
      record.email = sent.email;
      stored.loginType = 0;
      break;
    case ZQAccountKind::ForeignPhone:
      record.mobile = sent.phone;
      stored.loginType = 1;
      break;
    // loginType keeps its -1 here, which marks it as unwritten.
    case ZQAccountKind::DomesticPhone: record.mobile = sent.phone; break;
  }
  record.password = digest;
  // Comes after mobile is set, because the split works on the record; the caller must have filled
  // in areaCode beforehand.
  if (kind == ZQAccountKind::ForeignPhone) zqFillForeignPhoneFields(record, zqCountryCodeLookup());
  return stored;
}
