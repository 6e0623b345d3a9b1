#pragma once
// Pictures in the layout the app's YUV views take (zq_yuv_flat_gl.h), for
// their tests and screenshots.
#include <cstdint>
#include <vector>

#include "app/panes/screens/zq_yuv_flat_gl.h"

namespace zq_yuv_pictures {

// One colour all over.
inline std::vector<uint8_t> flat(int width, int height, uint8_t y, uint8_t u, uint8_t v) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::vector<uint8_t> bytes(l.frameSize, 128);
  std::fill(bytes.begin(), bytes.begin() + l.uOffset, y);
  const int64_t chroma = int64_t{l.chromaWidth} * l.chromaHeight;
  std::fill(bytes.begin() + l.uOffset, bytes.begin() + l.uOffset + chroma, u);
  std::fill(bytes.begin() + l.vOffset, bytes.begin() + l.vOffset + chroma, v);
  return bytes;
}

// Dark left of column `edge`, light from it on, in luma and chroma alike
// (the chroma edge at edge / 2): rows read at a wrong stride move the edge.
inline std::vector<uint8_t> edge(int width, int height, int edgeColumn) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::vector<uint8_t> bytes(l.frameSize, 128);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      bytes[int64_t{row} * width + col] = col < edgeColumn ? 30 : 220;
  for (int row = 0; row < l.chromaHeight; ++row)
    for (int col = 0; col < l.chromaWidth; ++col) {
      const int64_t at = int64_t{row} * l.chromaWidth + col;
      const uint8_t c = col < edgeColumn / 2 ? 100 : 160;
      bytes[l.uOffset + at] = c;
      bytes[l.vOffset + at] = c;
    }
  return bytes;
}

// Seven colour bars over a grey ramp in the bottom quarter.
inline std::vector<uint8_t> bars(int width, int height) {
  static const uint8_t kBars[][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                                     {106, 202, 222}, {81, 90, 240},  {41, 240, 110}};
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::vector<uint8_t> bytes(l.frameSize, 128);
  const int rampTop = height * 3 / 4;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      bytes[int64_t{row} * width + col] =
          row < rampTop ? kBars[col * 7 / width][0] : static_cast<uint8_t>(16 + col * 219 / width);
  for (int row = 0; row < l.chromaHeight; ++row)
    for (int col = 0; col < l.chromaWidth; ++col) {
      const int64_t at = int64_t{row} * l.chromaWidth + col;
      const bool ramp = row * 2 >= rampTop;
      const uint8_t *bar = kBars[col * 2 * 7 / width];
      bytes[l.uOffset + at] = ramp ? 128 : bar[1];
      bytes[l.vOffset + at] = ramp ? 128 : bar[2];
    }
  return bytes;
}

}  // namespace zq_yuv_pictures
