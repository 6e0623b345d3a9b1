#pragma once
// The cloud login screen's rules without widgets: the entry mode from the
// stored app model and login type, the rows' offsets per layout, the
// account text a phone entry sends, the split of a remembered phone account,
// and the lock-out after five wrong passwords.

#include <cstdint>
#include <optional>
#include <string>

enum class ZQCloudLoginMode { China, Email, Phone };
// App model 1 is the China service (login type ignored); otherwise login
// type 1 is the phone entry and any other the e-mail or user-name entry.
ZQCloudLoginMode zqCloudLoginMode(int64_t appModel, int64_t loginType);

enum class ZQCloudLoginLayout { Area, EmailTab, PhoneTab };
// The layout the screen shows after loading and after an area choice: the
// rows the login reads, and in the international service the tabs, so
// that the other entry stays within reach.
ZQCloudLoginLayout zqCloudLoginAreaLayout(ZQCloudLoginMode mode);

// Top offsets in points from the container's top; -1: the row is hidden.
struct ZQCloudLoginRows {
  int tabs, account, country, phone, password, login, tryNow, signUp;
  bool operator==(const ZQCloudLoginRows &) const = default;
};
ZQCloudLoginRows zqCloudLoginRows(ZQCloudLoginLayout layout);

// The account a phone entry sends: the calling code and the number with
// every "+" removed ("+44" and "7700" give "447700").
std::string zqCloudLoginPhoneAccount(const std::string &phoneCode, const std::string &phone);
// Blanks and tabs, then line breaks too, cut from both ends.
std::string zqCloudLoginTrimAccount(const std::string &account);
// The number of a remembered phone account without its calling code's
// digits; the whole account when the code does not fit.
std::string zqCloudLoginNumberOfAccount(const std::string &account, const std::string &phoneCode);

// Five wrong passwords lock the login for this long.
constexpr int kCloudLoginFailureLimit = 5;
constexpr int64_t kCloudLoginLockSeconds = 30;

// Seconds the login stays locked after the fifth failure at `failureTime`
// (whole seconds since 1970); below 1 means not locked.
int64_t zqCloudLoginWait(std::optional<int64_t> failureTime, int64_t now);
// The refusal after a wrong password or while locked: tries left for a
// count below five, else the seconds to wait.
std::string zqCloudLoginFailureText(int64_t failureCount, int64_t wait);
