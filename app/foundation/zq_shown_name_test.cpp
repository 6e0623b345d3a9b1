#include "app/foundation/zq_shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zqtext::zqShownDeviceName;

TEST(ZQShownName, DirectionControlsOfADevicesNameAreShownAsMarks) {
  const std::string m(zqtext::kShownDirectionMark);
  const struct {
    std::string given, shown;
  } kCases[] = {
      {"Gate\u202Ekcab", "Gate" + m + "kcab"},
      {"\u202Aa\u202Bb\u202Cc\u202D", m + "a" + m + "b" + m + "c" + m},
      {"\u2066x\u2067\u2068\u2069", m + "x" + m + m + m},
      {"l\u200Er\u200F", "l" + m + "r" + m},
      {"\u061C1", m + "1"},
      // Their neighbours direct nothing, and other scripts stay as written.
      {"\u200D\u202F\u2065\u206A", "\u200D\u202F\u2065\u206A"},
      {"前门 камера שער", "前门 камера שער"},
      // Cut or broken sequences are left as they came.
      {"a\xE2\x80", "a\xE2\x80"},
      {"\xD8", "\xD8"},
      {"", ""},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(zqShownDeviceName(c.given), c.shown);
  }
}

}  // namespace
