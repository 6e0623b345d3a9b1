#include "app/kit/screens/zq_kit_colors.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_kit_style.h"

namespace zq_kit_colors_test {

struct PaletteAlphaCase {
  std::uint32_t rgb;
  int alpha;
  int r, g, b;
};

// The colours the screens painted as numbers before they named the palette:
// the same four components come back, the alpha untouched.
TEST(ZQKitColors, ColorWithPaletteKeepsTheComponentsAndTheAlpha) {
  const PaletteAlphaCase cases[] = {
      {ZQKitPalette::kBlack, 128, 0, 0, 0},          {ZQKitPalette::kBlack, 0, 0, 0, 0},
      {ZQKitPalette::kWhite, 255, 255, 255, 255},    {ZQKitPalette::kWhite, 25, 255, 255, 255},
      {ZQKitPalette::kScanBlue, 0, 74, 150, 229},    {ZQKitPalette::kThemeBlue, 28, 27, 134, 252},
      {ZQKitPalette::kToastGround, 191, 51, 51, 51}, {ZQKitPalette::kGesturePad, 0, 74, 74, 74},
  };
  for (const PaletteAlphaCase &c : cases) {
    const QColor colour = ZQKitStyle::colour(c.rgb, c.alpha);
    EXPECT_EQ(colour.rgba(), QColor(c.r, c.g, c.b, c.alpha).rgba()) << std::hex << c.rgb;
    EXPECT_EQ(colour.alpha(), c.alpha) << std::hex << c.rgb;
  }
}

// An alpha out of 0..255 is refused as QColor(r, g, b, a) refuses it, so a
// computed alpha that strays draws what it drew before.
TEST(ZQKitColors, ColorWithPaletteRefusesAnAlphaOutOfRange) {
  for (const int alpha : {-1, 256}) {
    EXPECT_FALSE(ZQKitStyle::colour(ZQKitPalette::kWhite, alpha).isValid()) << alpha;
    EXPECT_EQ(ZQKitStyle::colour(ZQKitPalette::kWhite, alpha).isValid(),
              QColor(255, 255, 255, alpha).isValid())
        << alpha;
  }
}

}  // namespace zq_kit_colors_test
