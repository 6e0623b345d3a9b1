/*
 * Classifies a screen by its pixel size, then computes the sharing screen's measurements from that
 * class, the orientation and the window size. Both functions are pure, so the caller asks again
 * after a rotation or a resize.
 */
#include "app/share/zq_share_device_layout.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zqshare {

namespace {

constexpr std::array<std::pair<int, int>, 6> kNotchedModes = {
    {{828, 1792}, {1125, 2436}, {1242, 2688}, {1080, 2340}, {1170, 2532}, {1284, 2778}}};
constexpr std::array<std::pair<int, int>, 2> kLargeTabletModes = {{{1668, 2388}, {2048, 2732}}};

template <size_t N>
bool modeIn(const std::array<std::pair<int, int>, N> &modes, int w, int h) {
  return std::find(modes.begin(), modes.end(), std::make_pair(w, h)) != modes.end();
}

}  // namespace

ScreenShape screenShapeForPixels(int width, int height) {
  // The mode is listed upright; a turned screen reports it the other way.
  const int w = std::min(width, height), h = std::max(width, height);
  // The match is exact, so a size in neither table is Plain. 2436 × 1125 is first turned to 1125 ×
  // 2436 and is then found as Notched.
  if (modeIn(kNotchedModes, w, h)) return ScreenShape::Notched;
  if (modeIn(kLargeTabletModes, w, h)) return ScreenShape::LargeTablet;
  return ScreenShape::Plain;
}

ShareDeviceLayout shareDeviceLayout(ScreenShape shape, bool landscape, double screenWidth,
                                    double screenHeight, double barWidth, bool changeMode) {
  ShareDeviceLayout l;
  const bool notched = shape == ScreenShape::Notched;
  l.navigationHeight = (notched && !landscape) ? 88 : 64;
  l.sideInset = (notched && landscape) ? 44 : 0;
  l.barButtonLeft = l.permissionLeft = l.permissionRight = l.sideInset;
  l.accountTitleLeft = l.sideInset + 15;
  l.accountAddButtonRight = l.sideInset + 5;
  double allowance = 0;
  // The three shapes exclude each other, so at most one allowance applies: a notched screen gets a
  // bar of 78 upright and 65 in landscape.
  if (notched) allowance = landscape ? 21 : 34;
  if (shape == ScreenShape::LargeTablet) allowance = 20;
  l.bottomBarHeight = 44 + allowance;
  // On a 390 × 844 window the frame starts at 50, 262.
  l.pickerFrame = {(screenWidth - 290) / 2, (screenHeight - 320) / 2, 290, 320};
  l.insideViewTop = (screenHeight - 320) / 2;
  l.insideViewLeft = (screenWidth - 290) / 2;
  l.shareButtonWidth = changeMode ? barWidth / 2 : barWidth;
  return l;
}

}  // namespace zqshare
