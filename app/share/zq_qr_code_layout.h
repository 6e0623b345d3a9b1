#pragma once
// The share QR list and detail screens' layout values by screen class:
// notched phones and large tablets by their current mode's pixel size,
// tablet proportions by the bounds' aspect, and the status bar's
// orientation (1, 2 portrait; 3, 4 landscape; anything else: unknown).

#include <optional>
#include <utility>

namespace zqshare {

using ZQModeSize = std::optional<std::pair<int, int>>;

bool zqQRIsNotched(const ZQModeSize &mode);
bool zqQRIsLargeTablet(const ZQModeSize &mode);  // 1668×2388 or 2048×2732
// The long side over the short side at most 1.7.
bool zqQRHasTabletProportions(double width, double height);

struct ZQQRBars {
  int navigation = 64;
  int leftInset = 0;   // the back button's
  int rightSpace = 0;  // the list's right inset
  int bottom = 49;     // the bottom bar
  bool operator==(const ZQQRBars &) const = default;
};
// Nothing for an unknown orientation (the bars keep what they have).
std::optional<ZQQRBars> zqQRBars(int orientation, const ZQModeSize &mode);

struct ZQQRCardLayout {
  int width = 280;  // the card and its text block
  int height = 360;
  int imageSide = 170;
  int imageTop = 40;
  int textTop = 22;
  bool operator==(const ZQQRCardLayout &) const = default;
};
ZQQRCardLayout zqQRCardLayout(bool tabletProportions);
// The card's top in the scroll area of a view `viewHeight` high.
double zqQRCardTop(double viewHeight, int cardHeight, bool landscape, const ZQModeSize &mode);

}  // namespace zqshare
