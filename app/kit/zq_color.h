#pragma once
// Colours given as hex texts ("#1b86fc", "0x801b86fc"): the screens' colour
// constants and the theme tables all go through this one parser. Components
// are 8 bits here, so value / 255 is kept exactly.

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics/bitmap.h"

class ZQColor {
 public:
  static constexpr platform::Rgba kClear{0, 0, 0, 0};

  // Never fails: the clear colour for a text it does not accept. Blanks and
  // line breaks around the text are dropped and case does not matter; one
  // leading "0X" and then one "#" are skipped; 6 digits are RRGGBB (opaque),
  // 8 are AARRGGBB. A group that does not start with a hex digit reads 0.
  static platform::Rgba colorWithHexString(const std::string &text);

  // The palette's 0xRRGGBB as the text the theme tables hold, "#rrggbb" in
  // small letters and ended by a zero, so a table takes its colours from the
  // palette rather than writing them a second time.
  static constexpr std::array<char, 8> hexText(std::uint32_t rgb) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::array<char, 8> text{'#'};
    for (int i = 0; i < 6; ++i) text[6 - i] = kDigits[(rgb >> (4 * i)) & 0xF];
    return text;
  }
};
