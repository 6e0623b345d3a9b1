#pragma once
// The share expiry as the share screen proposes, shows and tests it: a
// Gregorian "yyyy-MM-dd HH:mm:ss" text in the phone's zone. A text that
// names no real date (the picker offers 31 April) counts as no date, so it
// is refused like a past one rather than sent as a validity of 0 s.

#include <cstdint>
#include <optional>
#include <string>

namespace zqshare {

constexpr int64_t kDefaultShareSeconds = 2592000;  // 30 days

// The proposed expiry: `recordDate` plus the whole seconds of
// `recordExpired` (text before its first "." ) in change mode, else now plus
// 30 days; written in the phone's zone.
std::string proposeExpiry(double now, const std::optional<std::string> &recordExpired,
                          std::optional<double> recordDate);
// The moment a text names, nothing when it does not parse or names a day or
// time that does not exist (written back it would read differently).
std::optional<double> expiryDate(const std::string &text);
// Strictly earlier than `now`; a text naming no real date counts as earlier.
bool earlierThanCurrentDate(const std::string &text, double now);
// Seconds from `now` to the expiry, truncated toward zero; nothing for a
// text naming no real date.
std::optional<int64_t> validitySeconds(const std::string &text, double now);
// The same, saturated to 32 bits, as decimal text (the QR code's validity).
std::optional<std::string> validityText32(const std::string &text, double now);

}  // namespace zqshare
