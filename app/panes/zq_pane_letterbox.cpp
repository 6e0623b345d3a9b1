#include "app/panes/zq_pane_letterbox.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any picture or screen, and small enough that the products
// below stay exact in a long double.
constexpr int64_t kLetterboxMaxTerm = int64_t{1} << 24;

bool letterboxTermOk(int64_t v) { return v > 0 && v <= kLetterboxMaxTerm; }

}  // namespace

ZQPaneRect zqPaneLetterbox(int64_t areaWidth, int64_t areaHeight, int64_t pictureWidth,
                           int64_t pictureHeight, ZQSampleAspect sar) {
  if (!letterboxTermOk(areaWidth) || !letterboxTermOk(areaHeight)) return {};
  const ZQPaneRect whole{0, 0, static_cast<int>(areaWidth), static_cast<int>(areaHeight)};
  if (!letterboxTermOk(pictureWidth) || !letterboxTermOk(pictureHeight) ||
      !letterboxTermOk(sar.num) || !letterboxTermOk(sar.den))
    return whole;
  const long double dw = static_cast<long double>(pictureWidth) * sar.num;
  const long double dh = static_cast<long double>(pictureHeight) * sar.den;
  int64_t w = areaWidth, h = areaHeight;
  if (areaWidth * dh > areaHeight * dw)  // the area is wider: bars left and right
    w = std::clamp<int64_t>(std::llround(areaHeight * dw / dh), 1, areaWidth);
  else
    h = std::clamp<int64_t>(std::llround(areaWidth * dh / dw), 1, areaHeight);
  return {static_cast<int>((areaWidth - w) / 2), static_cast<int>((areaHeight - h) / 2),
          static_cast<int>(w), static_cast<int>(h)};
}

ZQSampleAspect zqPaneSampleAspect(int64_t pictureWidth, int64_t pictureHeight, bool hnvrDevice) {
  if (hnvrDevice && pictureHeight > pictureWidth && pictureWidth > 0) return {2, 1};
  return {};
}

ZQPaneZoomWindow zqPaneZoomWindow(float ratio, float x, float y) {
  if (!(ratio > 1)) return {};
  const float h = 0.5f / ratio;
  const float d = 2 * h;
  float left = x - h;
  if (x - h < 0)
    left = 0;
  else if (x + h > 1)
    left = 1 - d;
  float top = y + h;
  if (y + h > 1)
    top = 1;
  else if (y - h < 0)
    top = d;
  return {left, top, d};
}
