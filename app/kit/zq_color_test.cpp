#include "app/kit/zq_color.h"

#include <gtest/gtest.h>

namespace {

using platform::Rgba;

TEST(ZQColor, HexTextsReadAsColoursAndTheRestIsClear) {
  const Rgba blue{27, 134, 252, 255};
  const std::pair<const char *, Rgba> cases[] = {
      {"#1b86fc", blue},
      {"1B86FC", blue},
      {"0x1b86fc", blue},
      {"0X1B86FC", blue},
      {"0x#1b86fc", blue},  // "0X" first, then "#"
      {" #1b86fc\n", blue},
      {"\t1b86fc ", blue},
      {"#801b86fc", {27, 134, 252, 128}},
      {"0x001b86fc", {27, 134, 252, 0}},
      {"#GG0000", {0, 0, 0, 255}},  // a group without a leading hex digit reads 0
      {"#1G0000", {1, 0, 0, 255}},  // leading digits count
      {"#FFF", ZQColor::kClear},
      {"", ZQColor::kClear},
      {"   ", ZQColor::kClear},
      {"#1b86f", ZQColor::kClear},
      {"#1b86fc0", ZQColor::kClear},
      {"#1b86fc000", ZQColor::kClear},
      {"##1b86fc", ZQColor::kClear},   // only one "#" is skipped
      {"#1b 86f", {27, 0, 111, 255}},  // a blank ends its group
  };
  for (const auto &[text, expected] : cases) {
    Rgba c = ZQColor::colorWithHexString(text);
    EXPECT_TRUE(c == expected) << '"' << text << "\" -> " << int(c.r) << ',' << int(c.g) << ','
                               << int(c.b) << ',' << int(c.a);
  }
}

// The palette's numbers as texts: six small hex digits after "#", ended by a
// zero, and read back by the parser as the same opaque colour.
TEST(ZQColor, PaletteNumbersBecomeSmallHexTextsThatReadBack) {
  static_assert(ZQColor::hexText(0x1B86FC)[0] == '#' && ZQColor::hexText(0x1B86FC)[7] == '\0');
  const std::pair<std::uint32_t, const char *> cases[] = {
      {0x1B86FC, "#1b86fc"}, {0x000000, "#000000"}, {0xFFFFFF, "#ffffff"}, {0x0A0B0C, "#0a0b0c"},
      {0xF00000, "#f00000"}, {0x00000F, "#00000f"}, {0xABCDEF, "#abcdef"},
  };
  for (const auto &[rgb, expected] : cases) {
    const std::array<char, 8> text = ZQColor::hexText(rgb);
    EXPECT_STREQ(text.data(), expected) << std::hex << rgb;
    const Rgba back = ZQColor::colorWithHexString(text.data());
    EXPECT_TRUE(
        (back == Rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb), 255}))
        << expected;
  }
}

}  // namespace
