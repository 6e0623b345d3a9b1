#pragma once
// Colours given as hex texts ("#1b86fc", "0x801b86fc"): the screens' colour
// constants and the theme tables all go through this one parser. Components
// are 8 bits here, so value / 255 is kept exactly.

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
};
