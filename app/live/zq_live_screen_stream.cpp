#include "app/live/zq_live_screen_stream.h"

#include "app/kit/zq_kit_palette.h"

namespace zq_live {

ZQLiveStreamOptionsMode zqLiveStreamOptionsMode(bool portrait, bool fullScreen, bool longScreen) {
  if (portrait)
    return longScreen ? ZQLiveStreamOptionsMode::PortraitLong
                      : ZQLiveStreamOptionsMode::PortraitOther;
  return fullScreen ? ZQLiveStreamOptionsMode::FullScreen : ZQLiveStreamOptionsMode::Landscape;
}

ZQLiveStreamOptionsLayout zqLiveStreamOptionsLayout(ZQLiveStreamOptionsMode mode, double w,
                                                    double h) {
  ZQLiveStreamOptionsLayout l;
  switch (mode) {
    case ZQLiveStreamOptionsMode::PortraitLong: {
      l.container = {0, 0, w + 40, 45};
      const double third = (0.3 * w - 11) / 2;
      l.options = {ZQLiveRect{0.05 * w, 0, 0.3 * w, 45}, ZQLiveRect{0.35 * w, 0, 0.3 * w, 45},
                   ZQLiveRect{0.65 * w, 0, third, 45},
                   ZQLiveRect{0.65 * w + third + 11, 0, third, 45}};
      break;
    }
    case ZQLiveStreamOptionsMode::PortraitOther:
      l.container = {0, 0, 72, 109};
      // The user-defined option lies over the right part of the third row.
      l.options = {ZQLiveRect{0, 0, 48, 34}, ZQLiveRect{0, 34, 48, 34}, ZQLiveRect{0, 68, 48, 34},
                   ZQLiveRect{30, 68, 48, 34}};
      break;
    case ZQLiveStreamOptionsMode::Landscape: {
      l.container = {w + 120, 0, 120, h};
      l.containerAlpha = 0.9;
      const double f = (h - 180) / 2;
      for (int i = 0; i < 4; ++i) l.options[i] = {0, f + 55.0 * i, 120, 15};
      break;
    }
    case ZQLiveStreamOptionsMode::FullScreen:
      l.container = {w - 80, (h - 200) * 2 / 3, 80, 200};
      l.containerAlpha = 0.6;
      for (int i = 0; i < 4; ++i) l.options[i] = {0, 50.0 * i, 80, 50};
      break;
  }
  return l;
}

double zqLiveStreamSideViewShownX(const ZQLiveScreenProfile &p) {
  return p.width - p.landscapeSideInset() - 120;
}

ZQLiveStreamOptionsLook zqLiveStreamOptionsLook(bool portrait, bool longScreen) {
  if (!portrait)
    return {ZQKitPalette::kWhite, ZQKitPalette::kFaint, "custom_suspended_normal",
            "custom_selected", "custom_disable"};
  if (longScreen)
    return {ZQKitPalette::kWhite, ZQKitPalette::kSecondaryText, "custom_normal", "custom_selected",
            "custom_disable"};
  return {ZQKitPalette::kListText, ZQKitPalette::kFaint, "custom_normal_portrait",
          "custom_selected", "custom_disable"};
}

ZQLiveRect zqLiveStreamButtonBuiltFrame(double w) {
  return {0.6 * w + (0.2 * w - 49) / 2, 0, 49, 49};
}

std::string zqLiveStreamButtonFirstImage(bool landscapeOrFullScreen) {
  return landscapeOrFullScreen ? "image_quality_fluency1" : "image_quality_fluency_normal1";
}

bool zqLiveStreamOptionIsCurrent(int chosen, int running, bool demoChannel4, bool settled) {
  if (!settled) return false;
  return chosen == running || (demoChannel4 && chosen == running + 1);
}

}  // namespace zq_live
