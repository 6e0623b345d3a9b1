/*
 * Derives what the account page and its follow-up screens show or hand on, mostly from the stored
 * user record. App model 1 is tested before the e-mail is looked at, so a domestic account stays a
 * phone account whatever else the record holds. Elsewhere zqIsBlank decides whether an e-mail or a
 * number counts as present.
 */
#include "app/account/zq_account_page_rules.h"

#include <regex>

bool zqIsBlank(const std::string &text) { return text.find_first_not_of(' ') == std::string::npos; }

ZQAccountPageRows zqAccountPageRows(
    const ZQUserInfoBean &user, int64_t appModel, bool distributed,
    const std::function<std::optional<std::string>(const std::string &)> &countryByCode) {
  ZQAccountPageRows rows;
  if (appModel == 1) {
    rows.mobileTitle = "手机号码";
    rows.mobileText = "+86 " + user.mobile;
  } else if (zqIsBlank(user.email)) {
    rows.mobileTitle = "手机号码";
    rows.mobileText = user.phoneForeignCode;
  } else {
    rows.mobileTitle = "电子邮箱";
    rows.mobileText = user.email;
    rows.isEmailType = true;
  }
  rows.showServerRows = distributed && appModel != 1;
  if (rows.showServerRows) {
    rows.serverAddress = user.serverAddress;
    // The std::function may be empty, and calling an empty one would throw, so it is tested first.
    if (user.userType == "0" && countryByCode) {
      rows.userArea = countryByCode(user.areaCode).value_or("");
    }
  }
  return rows;
}

bool zqIsValidUserName(const std::string &name) {
  // Not only digits, not only underscores, not only both: a letter.
  static const std::regex allowed("[0-9A-Za-z_]{1,20}");
  if (!std::regex_match(name, allowed)) return false;
  return name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") !=
         std::string::npos;
}

ZQPasswordRelogin zqPasswordRelogin(const ZQUserInfoBean &user, int64_t appModel,
                                    bool userNameLogin, int64_t storedLoginType) {
  if (userNameLogin) return {user.username, std::nullopt};
  if (appModel == 1) return {user.mobile, std::nullopt};
  // With just one of the two on record the stored type may name the other, so the matching type is
  // returned as well.
  if (zqIsBlank(user.mobile)) return {user.email, 0};
  if (zqIsBlank(user.email)) return {user.mobile, 1};
  if (storedLoginType == 0) return {user.email, std::nullopt};
  return {user.mobile, std::nullopt};
}

std::string zqModileNumberFormat(const std::string &text) {
  const size_t n = text.size();
  if (n > 11) return {};
  if (n < 3) return text;
  if (n < 7) return text.substr(0, 3) + " " + text.substr(3);
  // At exactly 7 characters substr(7) is empty, not out of range, so "1391234" gives "139 1234 "
  // with its trailing blank.
  return text.substr(0, 3) + " " + text.substr(3, 4) + " " + text.substr(7);
}
