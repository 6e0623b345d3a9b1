/*
 * Normalizes a user's area code, derives the phone fields from it and formats the description;
 * each of these may rewrite user.areaCode.
 */
#include "app/cloud/zq_account_records.h"

std::string zqUserAreaCode(ZQUserInfoBean &user) {
  if (user.areaCode == "VL") user.areaCode = "VN";
  return user.areaCode;
}

void zqFillForeignPhoneFields(ZQUserInfoBean &user, const ZQCountryCodeLookup &countries) {
  const std::string area = zqUserAreaCode(user);
  user.phoneCode = countries.getPhoneCodeWithCountryCode
                       ? countries.getPhoneCodeWithCountryCode(area)
                       : std::string();
  // The "+" is left out of the count: "+84" gives 2, so "84912345678" becomes "912345678". An
  // empty code gives -1 and takes the fallback.
  const long digits = static_cast<long>(user.phoneCode.size()) - 1;
  if (digits < 0 || digits > static_cast<long>(user.mobile.size())) {
    user.phoneForeignNoCode = user.phoneForeignCode = user.mobile;
    return;
  }
  user.phoneForeignNoCode = user.mobile.substr(static_cast<size_t>(digits));
  user.phoneForeignCode = user.phoneCode + " " + user.phoneForeignNoCode;
}

std::string zqUserDescription(ZQUserInfoBean &user) {
  return "\nuserName:" + user.username + ",userType:" + user.userType +
         ",areaCode:" + zqUserAreaCode(user) + ",serverAddress:" + user.serverAddress + "\n";
}
