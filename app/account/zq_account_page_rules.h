#pragma once
// What the account page and its change screens decide without widgets: the
// rows the page shows for the stored user record, the user-name rule, the
// account the fresh login gets after a password change, and the grouping
// of a mainland number for display.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/zq_user_info_bean.h"

// The page's rows. `userArea` empty stands for the localised "中心地区".
struct ZQAccountPageRows {
  std::string mobileTitle;  // the key "手机号码" or "电子邮箱"
  std::string mobileText;
  bool isEmailType = false;
  bool showServerRows = false;
  std::string serverAddress;
  std::string userArea;
};

// `countryByCode` looks a country code up in the "CountryByCode" table.
ZQAccountPageRows zqAccountPageRows(
    const ZQUserInfoBean &user, int64_t appModel, bool distributed,
    const std::function<std::optional<std::string>(const std::string &)> &countryByCode);

// 1 to 20 ASCII letters, digits and underscores with at least one letter.
bool zqIsValidUserName(const std::string &name);

// Empty: none, or blanks only.
bool zqIsBlank(const std::string &text);

// The fresh login after a password change: the account it is handed and
// the login type to store first (none: left as it is).
struct ZQPasswordRelogin {
  std::optional<std::string> nextAccount;
  std::optional<int64_t> loginType;
  bool operator==(const ZQPasswordRelogin &o) const {
    return nextAccount == o.nextAccount && loginType == o.loginType;
  }
};

// An international account with both an e-mail and a phone number follows
// the stored login type: 0 hands over the e-mail (the login screen would
// otherwise start with an empty account and refuse the login), 1 the
// number, which the login screen takes from the record with its code.
ZQPasswordRelogin zqPasswordRelogin(const ZQUserInfoBean &user, int64_t appModel,
                                    bool userNameLogin, int64_t storedLoginType);

// A mainland number grouped 3-4-4 for display ("138 0013 8000"); more than
// 11 characters give an empty text.
std::string zqModileNumberFormat(const std::string &text);
