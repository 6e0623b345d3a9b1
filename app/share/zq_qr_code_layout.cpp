/*
 * Computes bar sizes and the card's place from the orientation, the mode and the view's size,
 * keeping no state. A missing mode counts as neither notched nor large, so it gets the ordinary
 * phone's values.
 */
#include "app/share/zq_qr_code_layout.h"

#include <algorithm>

#include "app/foundation/zq_notched_screen.h"

namespace zqshare {

bool zqQRIsNotched(const ZQModeSize &mode) {
  return mode && zqIsNotchedScreenPixelSize(mode->first, mode->second);
}

bool zqQRIsLargeTablet(const ZQModeSize &mode) {
  // The pairs must match in this order; a mode given as 2732×2048 is not recognised.
  return mode && (*mode == std::pair{1668, 2388} || *mode == std::pair{2048, 2732});
}

bool zqQRHasTabletProportions(double width, double height) {
  const double shortSide = std::min(width, height), longSide = std::max(width, height);
  // The first test guards the division, so an empty view gives false. 1366 / 1024 is about 1.33
  // and passes; 667 / 375 is about 1.78 and doesn't.
  return shortSide > 0 && longSide / shortSide <= 1.7;
}

std::optional<ZQQRBars> zqQRBars(int orientation, const ZQModeSize &mode) {
  const bool notched = zqQRIsNotched(mode), large = zqQRIsLargeTablet(mode);
  ZQQRBars bars;
  if (orientation == 1 || orientation == 2) {
    bars.navigation = notched ? 88 : 64;
    bars.bottom = notched ? 83 : large ? 69 : 49;
    return bars;
  }
  if (orientation == 3 || orientation == 4) {
    bars.navigation = 64;
    bars.leftInset = bars.rightSpace = notched ? 44 : 0;
    bars.bottom = notched ? 70 : large ? 69 : 49;
    return bars;
  }
  return std::nullopt;
}

ZQQRCardLayout zqQRCardLayout(bool tablet) {
  if (tablet) return {420, 540, 255, 55, 68};
  return {};
}

double zqQRCardTop(double h, int k, bool landscape, const ZQModeSize &mode) {
  const bool notched = zqQRIsNotched(mode), large = zqQRIsLargeTablet(mode);
  if (!landscape) {
    const double n = notched ? 88 : 64, b = notched ? 34 : large ? 20 : 0;
    return (h - n - b - 49 - k) / 2;
  }
  const double b = notched ? 21 : large ? 20 : 0;
  // Only landscape stops at 0: 375 - 64 - 21 - 49 leaves 241, too little for a card of 360.
  const double room = h - 64 - b - 49;
  return room > k ? (room - k) / 2 : 0;
}

}  // namespace zqshare
