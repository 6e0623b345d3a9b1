/*
 * Computes the face crop screen's rectangles from the screen size and a screen class found by its
 * pixel mode. Each orientation sizes the two bars first, then fits the 3:4 window into the space
 * left between them. Button rectangles are relative to their own bar, while the bars, window and
 * dimmed area share the screen's coordinates.
 */
#include "app/library/zq_face_crop_layout.h"

namespace {

constexpr double kTopBar = 62.7, kBottomBar = 120.5, kButton = 87.5, kClose = 30;

// Some steps are worked in single precision, as the window's sizes are.
double single(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

ZQFaceCropScreenClass ZQFaceCropLayout::screenClass(
    std::optional<std::pair<int, int>> modePixelSize) {
  if (!modePixelSize) return ZQFaceCropScreenClass::kPlain;
  static const std::pair<int, int> notched[] = {{828, 1792},  {1125, 2436}, {1242, 2688},
                                                {1080, 2340}, {1170, 2532}, {1284, 2778}};
  static const std::pair<int, int> tablets[] = {{1668, 2388}, {2048, 2732}};
  // Pairs match exactly and in portrait order, so 2436 x 1125 counts as plain.
  for (const auto &s : notched)
    if (*modePixelSize == s) return ZQFaceCropScreenClass::kNotched;
  for (const auto &s : tablets)
    if (*modePixelSize == s) return ZQFaceCropScreenClass::kLargeTablet;
  return ZQFaceCropScreenClass::kPlain;
}

ZQFaceCropLayout ZQFaceCropLayout::portrait(double W, double H, ZQFaceCropScreenClass screen) {
  const double e = screen == ZQFaceCropScreenClass::kNotched       ? 34
                   : screen == ZQFaceCropScreenClass::kLargeTablet ? 20
                                                                   : 0;
  ZQFaceCropLayout l;
  const double top = kTopBar + e, bottom = kBottomBar + e;
  l.navigationItemView = {0, 0, W, top};
  l.backButton = {30, top - 16.35 - kClose, kClose, kClose};
  l.bottomToolBars = {0, H - bottom, W, bottom};
  l.cancelButton = {50, 16.5, kButton, kButton};
  l.sureButton = {W - 50 - kButton, 16.5, kButton, kButton};
  const double h0 = single((W - 40) * 4 / 3);
  // The extra goes into both bars, hence twice here.
  const double free = H - kTopBar - kBottomBar - 2 * e;
  // On 320 x 480 the full-width window needs 373.33 points but only 296.8 are free. The height
  // becomes 256.8, the width 192.6, and the window is centred at x = 63.7.
  if (free < h0) {
    const double height = single(free - 40);
    const double width = single(height * 3 * 0.25);
    l.cropFrame = {(W - width) * 0.5, top + 20, width, height};
  } else {
    l.cropFrame = {20, single((free - h0) * 0.5) + top, W - 40, h0};
  }
  l.shadowView = {0, 0, W, H - bottom};
  return l;
}

ZQFaceCropLayout ZQFaceCropLayout::landscape(double W, double H, ZQFaceCropScreenClass screen) {
  const double r = screen == ZQFaceCropScreenClass::kNotched       ? 21
                   : screen == ZQFaceCropScreenClass::kLargeTablet ? 20
                                                                   : 0;
  const double left = screen == ZQFaceCropScreenClass::kNotched ? 44 : 0;
  ZQFaceCropLayout l;
  const double bar = kTopBar + left, tools = kBottomBar + r;
  l.navigationItemView = {0, 0, bar, H};
  // Measured up from the bar's lower end: 50 points, plus 21 on a notched screen.
  l.backButton = {bar - 16.35 - kClose, H - (50 + r) - kClose, kClose, kClose};
  l.bottomToolBars = {W - tools, 0, tools, H};
  l.sureButton = {16.5, 50, kButton, kButton};
  l.cancelButton = {16.5, H - 50 - kButton, kButton, kButton};
  // Here the height is fixed and the width follows: 375 - 40 = 335 gives 251.25. On 667 x 375 that
  // leaves 232.55 points, half of which puts the window at 62.7 + 116.28 = 178.97.
  const double width = single((H - 40) * 3 * 0.25);
  const double free = W - tools - bar;
  l.cropFrame = {single((free - width) * 0.5) + bar, 20, width, H - 40};
  l.shadowView = {0, 0, W - tools, H};
  return l;
}
