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

}  // namespace
