#pragma once
// Decoded pictures as the device SDKs hand them to the live callbacks:
// planes with padded rows whose bytes tell where they came from, and the
// answer of a scripted fisheye parameter request.

#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/api/talvex_media_api.h"
#include "vextal/base/vextal_sdk_api.h"

namespace live_picture_test {

// The byte of a plane's row and column; chroma planes use their own salt.
inline uint8_t sample(int64_t row, int64_t col, int salt) {
  return static_cast<uint8_t>((row * 31 + col * 7 + salt * 101) % 251);
}

constexpr int kSaltY = 0, kSaltU = 1, kSaltV = 2;

// An I420 picture with rows of `width + pad` (chroma `width / 2 + pad`)
// bytes; the padding holds 0xEE, which must never reach a pane.
struct SourcePicture {
  int64_t width, height, lineY, lineUV;
  std::vector<uint8_t> y, u, v;

  SourcePicture(int64_t w, int64_t h, int64_t pad = 24)
      : width(w), height(h), lineY(w + pad), lineUV(w / 2 + pad) {
    y.assign(static_cast<size_t>(lineY * h), 0xEE);
    u.assign(static_cast<size_t>(lineUV * ((h + 1) / 2)), 0xEE);
    v = u;
    for (int64_t i = 0; i < h; ++i)
      for (int64_t j = 0; j < w; ++j) y[i * lineY + j] = sample(i, j, kSaltY);
    for (int64_t i = 0; i < (h + 1) / 2; ++i)
      for (int64_t j = 0; j < (w + 1) / 2; ++j) {
        u[i * lineUV + j] = sample(i, j, kSaltU);
        v[i * lineUV + j] = sample(i, j, kSaltV);
      }
  }

  tagTALVEXPictureDataV30 talvex() {
    tagTALVEXPictureDataV30 d{};
    d.pucData[0] = y.data();
    d.pucData[1] = u.data();
    d.pucData[2] = v.data();
    d.dwLineSize[0] = static_cast<int32_t>(lineY);
    d.dwLineSize[1] = static_cast<int32_t>(lineUV);
    d.dwLineSize[2] = static_cast<int32_t>(lineUV);
    d.dwPicWidth = static_cast<int32_t>(width);
    d.dwPicHeight = static_cast<int32_t>(height);
    return d;
  }

  tagVEXTALPictureData vextal() {
    tagVEXTALPictureData d{};
    d.apucPlane[0] = y.data();
    d.apucPlane[1] = u.data();
    d.apucPlane[2] = v.data();
    d.aulLineSize[0] = static_cast<uint32_t>(lineY);
    d.aulLineSize[1] = static_cast<uint32_t>(lineUV);
    d.aulLineSize[2] = static_cast<uint32_t>(lineUV);
    d.ulWidth = static_cast<uint32_t>(width);
    d.ulHeight = static_cast<uint32_t>(height);
    return d;
  }
};

// YES when `rows` rows of `bytes` bytes of a pane plane (row k at
// `at(k)`) equal the source's rows `firstRow`.. from column `firstCol`.
template <class At>
bool rowsEqual(const uint8_t *plane, At at, int64_t rows, int64_t bytes, int64_t firstRow,
               int64_t firstCol, int salt) {
  for (int64_t k = 0; k < rows; ++k)
    for (int64_t j = 0; j < bytes; ++j)
      if (plane[at(k) + j] != sample(firstRow + k, firstCol + j, salt)) return false;
  return true;
}

// What the scripted parameter request answers: the centre and radius in
// ten-thousandths, or a failure.
struct FishEyeAnswer {
  bool ok = true;
  int32_t cx = 5000, cy = 5000;
  uint32_t radius = 3750;
  int calls = 0;
};

inline FishEyeAnswer &fishEyeAnswer() {
  static FishEyeAnswer answer;
  return answer;
}

inline BOOL scriptedFishEyeParam(void *, tagTALVEXPointInfo *centre, uint32_t *radius, void *) {
  FishEyeAnswer &a = fishEyeAnswer();
  ++a.calls;
  if (!a.ok) return 0;
  centre->dwX = a.cx;
  centre->dwY = a.cy;
  *radius = a.radius;
  return 1;
}

}  // namespace live_picture_test
