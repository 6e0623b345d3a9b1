/*
 * Parses a colour text by narrowing it step by step: trim, upper-case, strip the prefixes, check
 * the length, then read two characters per component. Any wrong length ends in kClear, so the pair
 * reads further down always have their characters.
 */
#include "app/kit/zq_color.h"

#include <cctype>
#include <cstdint>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Knows capitals only; small letters work because colorWithHexString upper-cases the text first.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A two-character group read as a hex scanner reads it: the leading digits
// count, the first other character ends it.
std::uint8_t scanGroup(const std::string &group) {
  unsigned value = 0;
  for (char c : group) {
    int d = hexDigit(c);
    if (d < 0) break;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

platform::Rgba ZQColor::colorWithHexString(const std::string &text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  std::string s = text.substr(begin, end - begin);
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (s.size() < 6) return kClear;
  if (s.rfind("0X", 0) == 0) s.erase(0, 2);
  if (s.rfind("#", 0) == 0) s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return kClear;
  std::string alpha = "FF";
  if (s.size() == 8) {
    // Taking the alpha pair off leaves RRGGBB at offsets 0, 2 and 4 for both lengths: "801B86FC"
    // gives alpha 128, then 27, 134, 252.
    alpha = s.substr(0, 2);
    s.erase(0, 2);
  }
  return platform::Rgba{scanGroup(s.substr(0, 2)), scanGroup(s.substr(2, 2)),
                        scanGroup(s.substr(4, 2)), scanGroup(alpha)};
}
