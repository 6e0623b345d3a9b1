#include "app/foundation/zq_shown_name.h"

namespace zqtext {

namespace {

// The length of the direction control that starts `s` at `i`, 0 if none.
std::size_t directionControlAt(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // U+061C: D8 9C.
  if (i + 1 < s.size() && byte(i) == 0xD8 && byte(i + 1) == 0x9C) return 2;
  if (i + 2 >= s.size() || byte(i) != 0xE2) return 0;
  const unsigned char b1 = byte(i + 1), b2 = byte(i + 2);
  // U+200E, U+200F: E2 80 8E/8F; U+202A..U+202E: E2 80 AA..AE.
  if (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) return 3;
  // U+2066..U+2069: E2 81 A6..A9.
  if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) return 3;
  return 0;
}

}  // namespace

std::string zqShownDeviceName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    if (const std::size_t n = directionControlAt(name, i)) {
      out += kShownDirectionMark;
      i += n;
    } else {
      out += name[i++];
    }
  }
  return out;
}

}  // namespace zqtext
