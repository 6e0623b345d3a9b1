// The share QR code record's expiry text for display.

#include <cctype>
#include <cstdlib>
#include <string>

#include "app/cloud/zq_cloud_records.h"
#include "app/foundation/zq_date_extensions.h"
#include "platform/foundation/clock.h"

namespace {

// The leading decimal count of a text ("90 s" reads 90; "" and "abc" read 0).
double zqQRLeadingSeconds(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const char *start = text.c_str() + i;
  char *end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return 0;
  return value;
}

}  // namespace

std::string ZQQRCodeInfoBean::transFormShareExpirationTime() const {
  if (shareExpirationTime.find('-') != std::string::npos) return shareExpirationTime;
  const double at = platform::Clock::current()->wallNow() + zqQRLeadingSeconds(shareExpirationTime);
  return ZQDateExtension::stringWithFormat(at, ZQDateExtension::dbFormatString());
}
