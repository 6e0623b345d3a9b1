/*
 * Works out the cloud login screen's mode, row positions, account text and lock-out messages from
 * plain values. The mode picks the layout, and the layout picks the row offsets. A remembered
 * phone account is taken apart by undoing the join that zqCloudLoginPhoneAccount makes. Failure
 * count and time are passed in, not kept here, and the wait in the refusal text is a parameter
 * too.
 */
#include "app/account/zq_cloud_login_rules.h"

#include <algorithm>

#include "platform/foundation/localizer.h"

ZQCloudLoginMode zqCloudLoginMode(int64_t appModel, int64_t loginType) {
  if (appModel == 1) return ZQCloudLoginMode::China;
  return loginType == 1 ? ZQCloudLoginMode::Phone : ZQCloudLoginMode::Email;
}

ZQCloudLoginLayout zqCloudLoginAreaLayout(ZQCloudLoginMode mode) {
  switch (mode) {
    case ZQCloudLoginMode::Phone: return ZQCloudLoginLayout::PhoneTab;
    case ZQCloudLoginMode::Email: return ZQCloudLoginLayout::EmailTab;
    case ZQCloudLoginMode::China: break;
  }
  return ZQCloudLoginLayout::Area;
}

ZQCloudLoginRows zqCloudLoginRows(ZQCloudLoginLayout layout) {
  switch (layout) {
    // Country and phone are hidden here; in the phone layout they take two rows in place of the
    // account's one, which moves the password from 142 down to 201.
    case ZQCloudLoginLayout::EmailTab: return {24, 83, -1, -1, 142, 201, 255, 315};
    case ZQCloudLoginLayout::PhoneTab: return {24, -1, 83, 142, 201, 255, 315, 366};
    case ZQCloudLoginLayout::Area: break;
  }
  return {-1, 24, -1, -1, 83, 142, 201, 255};
}

std::string zqCloudLoginPhoneAccount(const std::string &phoneCode, const std::string &phone) {
  std::string account = phoneCode + phone;
  account.erase(std::remove(account.begin(), account.end(), '+'), account.end());
  return account;
}

namespace {
std::string trim(const std::string &text, const char *set) {
  const size_t first = text.find_first_not_of(set);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(set) - first + 1);
}
}  // namespace

std::string zqCloudLoginTrimAccount(const std::string &account) {
  return trim(trim(account, " \t"), " \t\r\n");
}

std::string zqCloudLoginNumberOfAccount(const std::string &account, const std::string &phoneCode) {
  // The "+" is not part of the account, hence one less: "+44" gives 2, and "447700900123" is cut
  // to "7700900123". The signed type lets an empty code become -1 and not a huge number.
  const int64_t k = int64_t(phoneCode.size()) - 1;
  if (k < 0 || k > int64_t(account.size())) return account;
  return account.substr(size_t(k));
}

int64_t zqCloudLoginWait(std::optional<int64_t> failureTime, int64_t now) {
  if (!failureTime) return -1;
  const int64_t d = *failureTime + kCloudLoginLockSeconds - now;
  // At the failure d is 30 and the wait 29; after 29 seconds d is 1 and the wait 0, which counts
  // as unlocked.
  return d >= 0 ? d - 1 : d;
}

namespace {
std::string formatted(const std::string &key, int64_t number) {
  std::string text = platform::Localizer::localizedString(key);
  const std::string value = std::to_string(number);
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + value.size()))
    text.replace(at, 1, value);
  return text;
}
}  // namespace

std::string zqCloudLoginFailureText(int64_t failureCount, int64_t wait) {
  if (failureCount > kCloudLoginFailureLimit - 1)
    return formatted("输入错误5次，请%秒后再试", wait);
  return formatted("密码输入错误，您还能输入%次", kCloudLoginFailureLimit - failureCount);
}
