#include "app/share/zq_share_expiry.h"

#include <cmath>
#include <limits>

#include "app/foundation/zq_public_util.h"

namespace zqshare {

std::string proposeExpiry(double now, const std::optional<std::string> &recordExpired,
                          std::optional<double> recordDate) {
  double moment = now + static_cast<double>(kDefaultShareSeconds);
  if (recordExpired) {
    const std::string whole = recordExpired->substr(0, recordExpired->find('.'));
    long long seconds = 0;
    try {
      seconds = whole.empty() ? 0 : std::stoll(whole);
    } catch (...) {
      seconds = 0;
    }
    moment = std::trunc(recordDate.value_or(now) + static_cast<double>(seconds));
  }
  return ZQPublicUtil::getDateStringWithDate(std::trunc(moment));
}

std::optional<double> expiryDate(const std::string &text) {
  auto date = ZQPublicUtil::getDateWithGregorianDateString(text);
  if (!date) return std::nullopt;
  // A lenient reading turns 31 April into 1 May; only a text that reads back
  // as itself names a real moment.
  if (ZQPublicUtil::getDateStringWithDate(*date) != text) return std::nullopt;
  return date;
}

bool earlierThanCurrentDate(const std::string &text, double now) {
  auto date = expiryDate(text);
  return !date || *date < std::floor(now);
}

std::optional<int64_t> validitySeconds(const std::string &text, double now) {
  auto date = expiryDate(text);
  if (!date) return std::nullopt;
  return static_cast<int64_t>(std::trunc(*date - now));
}

std::optional<std::string> validityText32(const std::string &text, double now) {
  auto seconds = validitySeconds(text, now);
  if (!seconds) return std::nullopt;
  const int64_t lo = std::numeric_limits<int32_t>::min();
  const int64_t hi = std::numeric_limits<int32_t>::max();
  return std::to_string(*seconds < lo ? lo : (*seconds > hi ? hi : *seconds));
}

}  // namespace zqshare
